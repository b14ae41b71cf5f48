// The app's fields under a dark desktop theme: what they draw on the app's white screens (text,
// placeholders, carets, selections, clear buttons) is in the app's own colours, as under a light
// theme; and the line edit's clear button keeps what Qt's own did.
#include "harness/AppFixture.h"
#include "harness/DarkDesktop.h"
#include "harness/Fades.h"
#include "harness/Ui.h"
#include "platform/lists/SearchBar.h"
#include "platform/views/TextField.h"
#include "platform/views/TextView.h"
#include "platform/views/View.h"

#include <QAction>
#include <QApplication>
#include <QStyleHints>
#include <QTest>
#include <QToolButton>

using namespace platform;
using namespace qorvtest;

namespace {

class OwnColoursTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // A caret that blinks would be drawn in one picture and not in another.
        m_flashTime = QGuiApplication::styleHints()->cursorFlashTime();
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    }
    void TearDown() override
    {
        QGuiApplication::styleHints()->setCursorFlashTime(m_flashTime);
        AppFixture::TearDown();
    }

    // A white screen of the app, as its forms have.
    View* whiteScreen()
    {
        auto* screen = new View(QRectF(0, 0, 320, 568), app().window());
        screen->setBackgroundColor(Qt::white);
        screen->show();
        return screen;
    }
    static TextField* field(View* screen, int y, const QString& placeholder)
    {
        auto* f = new TextField(QRectF(10, y, 280, 30), screen);
        f->setPlaceholderText(placeholder);
        f->show();
        return f;
    }
    static QToolButton* clearButton(TextField* f)
    {
        const auto* clear = f->findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction"));
        for (QToolButton* button : f->findChildren<QToolButton*>())
            if (clear && button->defaultAction() == clear) return button;
        return nullptr;
    }

private:
    int m_flashTime = 0;
};

TEST_F(OwnColoursTest, TypedTextAndPlaceholdersAreDarkOnTheWhiteScreenUnderADarkDesktop)
{
    // The desktop's theme is dark before the screen is made, as when the app starts on it.
    DarkDesktop dark;
    View* screen = whiteScreen();
    TextField* typed = field(screen, 10, QStringLiteral("请输入手机号"));
    TextField* empty = field(screen, 50, QStringLiteral("请输入密码"));
    auto* search = new SearchBar(QRectF(0, 90, 320, 44), screen);
    search->show();
    auto* emptySearch = new SearchBar(QRectF(0, 140, 320, 44), screen);
    emptySearch->setPlaceholder(QStringLiteral("搜索城市"));
    emptySearch->show();
    auto* note = new TextView(screen);
    note->setFrame(10, 200, 280, 60);
    note->show();
    processEvents();
    typeInto(typed, QStringLiteral("13800138000"));
    ASSERT_TRUE(tap(search->textField()));
    QTest::keyClicks(search->textField(), QStringLiteral("chengdu"));
    ASSERT_TRUE(tap(note));
    QTest::keyClicks(note, QStringLiteral("dinner at 7"));
    ASSERT_EQ(typed->text(), QStringLiteral("13800138000"));
    ASSERT_EQ(search->text(), QStringLiteral("chengdu"));
    ASSERT_EQ(note->text(), QStringLiteral("dinner at 7"));

    struct Case {
        const char* what;
        QWidget* widget;
        bool placeholder;
    } cases[] = {
        {"typed number", typed, false},         {"placeholder", empty, true},
        {"typed search", search->textField(), false}, {"search placeholder", emptySearch->textField(), true},
        {"text view", note, false},
    };
    int textDarkest = 0;  // of the palest text
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ink ink = inkOf(drawnOver(screen, c.widget));
        // Far more than a caret's worth of dark pixels: the characters themselves.
        EXPECT_GT(ink.darkPixels, 40);
        if (!c.placeholder) textDarkest = std::max(textDarkest, ink.darkest);
    }
    // A placeholder is still told from typed text: it is paler.
    for (const Case& c : cases) {
        if (!c.placeholder) continue;
        SCOPED_TRACE(c.what);
        EXPECT_GT(inkOf(drawnOver(screen, c.widget)).darkest, textDarkest + 40);
    }
    delete screen;
}

// Text, a placeholder, a caret in a selection, clear buttons in a field that takes editing and in
// one that does not, a search bar and a text view: all drawn alike under a dark desktop theme
// (its palette and its icon theme's clear icon) and under the light one.
TEST_F(OwnColoursTest, AFormLooksTheSameUnderADarkDesktopAsUnderTheLightOne)
{
    auto drawForm = [this] {
        View* screen = whiteScreen();
        TextField* name = field(screen, 10, QStringLiteral("请输入客户姓名"));
        name->setText(QStringLiteral("zhang san"));
        name->setClearButtonAlways(true);
        TextField* fixed = field(screen, 50, QString());
        fixed->setText(QStringLiteral("13800138000"));
        fixed->setClearButtonAlways(true);
        fixed->setEnabled(false);
        TextField* empty = field(screen, 90, QStringLiteral("请输入客户手机"));
        empty->setClearButtonAlways(true);
        auto* search = new SearchBar(QRectF(0, 130, 320, 44), screen);
        search->setText(QStringLiteral("chengdu"));
        search->show();
        auto* note = new TextView(screen);
        note->setFrame(10, 190, 280, 60);
        note->setText(QStringLiteral("dinner at 7"));
        note->show();
        processEvents();
        // The caret in a selection of the field being edited.
        EXPECT_TRUE(tap(name));
        key(Qt::Key_End);
        key(Qt::Key_Left, Qt::ShiftModifier);
        key(Qt::Key_Left, Qt::ShiftModifier);
        EXPECT_EQ(name->selectedText(), QStringLiteral("an"));
        EXPECT_TRUE(waitForFieldFades(screen));
        QImage image = screen->grab().toImage();
        delete screen;
        processEvents();
        return image;
    };
    const QImage light = drawForm();
    QImage darkImage;
    {
        DarkDesktop dark;
        darkImage = drawForm();
    }
    ASSERT_EQ(light.size(), darkImage.size());
    int differing = 0;
    for (int y = 0; y < light.height(); ++y)
        for (int x = 0; x < light.width(); ++x)
            if (light.pixel(x, y) != darkImage.pixel(x, y)) ++differing;
    EXPECT_EQ(differing, 0);
}

// Qt's own clear button shows beside text only, takes no room beside an empty field, and a click
// on it empties the field: the app's look for it keeps all of that.
TEST_F(OwnColoursTest, TheClearButtonShowsBesideTextOnlyAndAClickEmptiesTheField)
{
    View* screen = whiteScreen();
    TextField* plain = field(screen, 10, QStringLiteral("请输入客户手机"));
    TextField* clearable = field(screen, 50, QStringLiteral("请输入客户手机"));
    for (TextField* f : {plain, clearable}) f->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    clearable->setClearButtonAlways(true);
    QToolButton* button = clearButton(clearable);
    ASSERT_TRUE(button);
    processEvents();
    // Compared with no caret in either.
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    EXPECT_FALSE(button->isVisible());
    EXPECT_EQ(drawnOver(screen, clearable), drawnOver(screen, plain)) << "the placeholder stands where it would";

    typeInto(clearable, QStringLiteral("138"));
    ASSERT_TRUE(waitForFieldFades(screen));
    EXPECT_TRUE(button->isVisible());
    const QImage drawn = drawnOver(clearable, button);
    int marked = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) marked += drawn.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(marked, 20) << "the button is drawn";
    ASSERT_TRUE(clickAt(button, button->rect().center(), Qt::LeftButton));
    EXPECT_EQ(clearable->text(), QString());
    ASSERT_TRUE(waitForFieldFades(screen));
    clearable->clearFocus();
    EXPECT_FALSE(button->isVisible());
    EXPECT_EQ(drawnOver(screen, clearable), drawnOver(screen, plain));
    delete screen;
}

}  // namespace

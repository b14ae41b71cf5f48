// Text fields under a desktop's keyboard and mouse: every way text enters (keys, pastes of both
// clipboards, a drop from another program, the context menu, an input method's commit) meets the
// same field rules; an input method's composition drawn as the line edit draws it and gone with its
// commit, with the focus and before an alert takes the keys; undo and redo; the word and cut keys;
// the app's own context menu, action for action the line edit's, and Qt's translated one; keys
// beyond the Basic Multilingual Plane; the editable text view's composition and Backspace; Escape
// in a search bar.
#include "harness/AppFixture.h"
#include "harness/DarkDesktop.h"
#include "harness/Ui.h"
#include "platform/lists/SearchBar.h"
#include "platform/views/AlertView.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/TextField.h"
#include "platform/views/TextView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QStyleHints>
#include <QTextCharFormat>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

using namespace platform;
using namespace qorvtest;

namespace {

// Refuses a change that would leave more than 15 characters, as the profile's service line does.
class LimitedDelegate : public TextFieldDelegate {
public:
    int refused = 0;
    int ended = 0;
    bool textFieldShouldChangeCharacters(TextField& field, int, int length, const QString& replacement) override
    {
        if (field.text().size() - length + replacement.size() <= 15) return true;
        ++refused;
        return false;
    }
    void textFieldDidEndEditing(TextField&) override { ++ended; }
};

class TextEntryTest : public AppFixture {
protected:
    TextField* field(TextField::Keyboard keyboard = TextField::Keyboard::Default, bool secure = false)
    {
        // One under the other: a field that another lies over is covered, and keys never reach it.
        const auto living = std::count_if(fields.begin(), fields.end(), [](const auto& p) { return !p.isNull(); });
        const double y = 10 + 40 * static_cast<double>(living);
        auto* f = new TextField(QRectF(10, y, 280, 30), app().window());
        f->setKeyboardType(keyboard);
        f->setSecureTextEntry(secure);
        f->show();
        f->setFocus();
        fields.emplace_back(f);
        // The keys go where the focus is once the window is active.
        EXPECT_TRUE(waitFor([f] { return f->hasFocus(); }));
        return f;
    }
    // The text a middle click pastes: the desktop's selection clipboard where it has one.
    static void setSelectionClipboard(const QString& text)
    {
        if (QGuiApplication::clipboard()->supportsSelection())
            QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
        else
            TextField::simulateSelectionClipboard(text);
    }
    void TearDown() override
    {
        for (auto& f : fields) delete f.data();
        AppFixture::TearDown();
    }
    std::vector<QPointer<TextField>> fields;
};

// The caret drawn steadily rather than blinking, so that what two focused fields draw compares.
class SteadyCaret {
public:
    SteadyCaret() : m_flash(QGuiApplication::styleHints()->cursorFlashTime()) { QGuiApplication::styleHints()->setCursorFlashTime(0); }
    ~SteadyCaret() { QGuiApplication::styleHints()->setCursorFlashTime(m_flash); }
    SteadyCaret(const SteadyCaret&) = delete;
    SteadyCaret& operator=(const SteadyCaret&) = delete;

private:
    int m_flash;
};

QImage drawn(QWidget* w) { return w->grab().toImage(); }

// Sends a key carrying `text` to the window, as a compose key or a typing tool sends a character
// no key of the layout has.
void typeKey(const QString& text)
{
    QWindow* window = QApplication::activeWindow() ? QApplication::activeWindow()->windowHandle() : nullptr;
    if (!window) return;
    QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, text, Qt::NoModifier);
    processEvents();
}

// A context menu as the person sees it: each action's enabled state, separators as such.
QStringList menuStates()
{
    QStringList out;
    if (QMenu* menu = openMenu()) {
        for (QAction* a : menu->actions()) out << (a->isSeparator() ? QStringLiteral("|") : a->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
        menu->close();
        processEvents();
    }
    return out;
}

// What the field draws next to what a field that holds `text` draws, both with the focus and the
// caret at the end. The reference is given the focus by a click, as a person would; the field
// draws first, before it loses the focus.
bool drawsAsTextAlone(TextField* field, TextField* reference, const QString& text)
{
    const QImage shown = drawn(field);
    reference->setText(text);
    if (!tap(reference)) return false;
    key(Qt::Key_End);
    return shown == drawn(reference);
}

enum class Way { CtrlV, ShiftInsert, MiddleClick, Drop, MenuPaste };

const char* name(Way way)
{
    switch (way) {
    case Way::CtrlV: return "Ctrl+V";
    case Way::ShiftInsert: return "Shift+Insert";
    case Way::MiddleClick: return "middle click";
    case Way::Drop: return "drop";
    case Way::MenuPaste: return "menu paste";
    }
    return "";
}

TEST_F(TextEntryTest, EveryWayTextEntersTakesTheFieldsRules)
{
    struct Case {
        const char* label;
        TextField::Keyboard keyboard;
        bool secure;
        bool limited;
        const char* offered;
        const char* result;
        NumberReader::Unit unit = NumberReader::Unit::None;
        const char* message = "";  // what the indicator says
    } cases[] = {
        // The digits a number field can use; the country code of a phone goes.
        {"phone", TextField::Keyboard::PhonePad, false, false, "+86 138-0013-8000 abc\n", "13800138000"},
        {"number", TextField::Keyboard::NumberPad, false, false, "6222 0000-1234\r\n", "622200001234"},
        {"price", TextField::Keyboard::DecimalPad, false, false, " 3.25 元\n", "3.25"},
        // An amount counted in 万元 takes one its label names in 万元, and no bank letter's in 元.
        {"amount in 万元", TextField::Keyboard::DecimalPad, false, false, "贷款金额（万元）：105", "105",
         NumberReader::Unit::TenThousandYuan},
        {"amount in 元", TextField::Keyboard::DecimalPad, false, false, "贷款金额（元）：1,050,000", "",
         NumberReader::Unit::TenThousandYuan, "单位不符,此处填写万元!"},
        // Nor one in a label's word, a percent, or a sentence's two numbers.
        {"amount in 港币", TextField::Keyboard::DecimalPad, false, false, "港币报价：150万", "",
         NumberReader::Unit::TenThousandYuan, "单位不符,此处填写万元!"},
        {"a percent", TextField::Keyboard::DecimalPad, false, false, "首付30%", "", NumberReader::Unit::TenThousandYuan,
         "这是百分比,此处填写万元!"},
        // Words without a digit are told so in an amount's field; a pad for digits only rings.
        {"words without a digit", TextField::Keyboard::DecimalPad, false, false, "一百五十万", "",
         NumberReader::Unit::TenThousandYuan, "没有数字,请填写阿拉伯数字!"},
        {"two numbers", TextField::Keyboard::DecimalPad, false, false, "贷款100，30年", "",
         NumberReader::Unit::TenThousandYuan, "有两个数字,请只填一个!"},
        // No line end enters a single-line field: a copied password's would make it wrong unseen.
        {"password", TextField::Keyboard::Default, true, false, "s3cret pw\n", "s3cret pw"},
        {"two lines", TextField::Keyboard::Default, false, false, "成都市\n高新区", "成都市 高新区"},
        // The delegate is asked: 28 characters do not go into a 15-character line.
        {"limited", TextField::Keyboard::Default, false, true, "一二三四五六七八九十一二三四五六七八九十一二三四五六七八", ""},
        {"nothing usable", TextField::Keyboard::NumberPad, false, false, "abc", ""},
    };
    for (const Way way : {Way::CtrlV, Way::ShiftInsert, Way::MiddleClick, Way::Drop, Way::MenuPaste}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name(way)) + " into " + c.label);
            ProgressHUD::reset();
            TextField* f = field(c.keyboard, c.secure);
            f->setNumberUnit(c.unit);
            LimitedDelegate limit;
            if (c.limited) f->setDelegate(&limit);
            const QString offered = QString::fromUtf8(c.offered);
            QGuiApplication::clipboard()->setText(offered);
            setSelectionClipboard(offered);
            const QPoint inside(40, 15);
            switch (way) {
            case Way::CtrlV: key(Qt::Key_V, Qt::ControlModifier); break;
            case Way::ShiftInsert: key(Qt::Key_Insert, Qt::ShiftModifier); break;
            case Way::MiddleClick: ASSERT_TRUE(clickAt(f, inside, Qt::MiddleButton)); break;
            case Way::Drop: dropText(f, inside, offered); break;
            case Way::MenuPaste:
                ASSERT_TRUE(clickAt(f, inside, Qt::RightButton));
                ASSERT_TRUE(clickMenuItem(QStringLiteral("粘贴")));
                break;
            }
            EXPECT_EQ(f->text(), QString::fromUtf8(c.result));
            EXPECT_EQ(hudStatus().toStdString(), c.message);
            if (c.limited) {
                EXPECT_EQ(limit.refused, 1);
            }
            f->setDelegate(nullptr);
            delete f;
        }
    }
}

TEST_F(TextEntryTest, UndoAndRedoStepThroughTypingPastingAndDeleting)
{
    TextField* f = field();
    QTest::keyClicks(f, "abc");
    QGuiApplication::clipboard()->setText("12");
    key(Qt::Key_V, Qt::ControlModifier);
    key(Qt::Key_Backspace);
    ASSERT_EQ(f->text(), "abc1");
    const QStringList undone = {"abc12", "abc", ""};
    for (const QString& expected : undone) {
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(f->text(), expected);
    }
    const QStringList redone = {"abc", "abc12", "abc1"};
    for (const QString& expected : redone) {
        key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(f->text(), expected);
    }
    // A drop and a refused paste: the one is undone, the other left no step behind.
    ASSERT_TRUE(dropText(f, QPoint(200, 15), "xy"));
    EXPECT_EQ(f->text(), "abc1xy");
    TextField* digits = field(TextField::Keyboard::NumberPad);
    QTest::keyClicks(digits, "12");
    QGuiApplication::clipboard()->setText("-");
    key(Qt::Key_V, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(digits->text(), "");
    ASSERT_TRUE(tap(f));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f->text(), "abc1");
}

TEST_F(TextEntryTest, ShiftDeleteCutsAndCtrlBackspaceDeletesAWordThroughTheRules)
{
    TextField* f = field();
    QTest::keyClicks(f, "hello big world");
    key(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(f->text(), "hello big ");
    key(Qt::Key_Home);
    key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(f->text(), "big ");
    QGuiApplication::clipboard()->setText("before");
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(f->text(), "");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "big ");

    // A password is never cut out to the clipboard, so it stays.
    TextField* secret = field(TextField::Keyboard::Default, true);
    QTest::keyClicks(secret, "pw");
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(secret->text(), "pw");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "big ");

    // Deleting asks the delegate too: a field whose delegate refuses keeps its text.
    class NoDeletes : public TextFieldDelegate {
        bool textFieldShouldChangeCharacters(TextField&, int, int length, const QString&) override { return length == 0; }
    } noDeletes;
    TextField* kept = field();
    QTest::keyClicks(kept, "keep this");
    kept->setDelegate(&noDeletes);
    key(Qt::Key_Backspace, Qt::ControlModifier);
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(kept->text(), "keep this");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "big ");
    kept->setDelegate(nullptr);
}

// The menu in the app's language; a keyboard picks an action by its access key while the menu is
// open, as in the line edit's menu.
TEST_F(TextEntryTest, TheRightClickMenuSpeaksTheAppsLanguageAndKeepsTheEditGoing)
{
    const auto items = [] {
        QStringList out;
        if (QMenu* menu = openMenu())
            for (QAction* a : menu->actions()) out << menuItemTitle(a);
        return out;
    };
    TextField* f = field();
    LimitedDelegate log;
    f->setDelegate(&log);
    QTest::keyClicks(f, "abc");
    ASSERT_TRUE(clickAt(f, QPoint(40, 15), Qt::RightButton));
    EXPECT_EQ(items(), (QStringList{"撤销", "重做", "", "剪切", "复制", "粘贴", "删除", "", "全选"}));
    key(Qt::Key_A);
    EXPECT_FALSE(openMenu());
    EXPECT_EQ(f->selectedText(), "abc");
    ASSERT_TRUE(clickAt(f, QPoint(40, 15), Qt::RightButton));
    key(Qt::Key_T);
    EXPECT_FALSE(openMenu());
    EXPECT_EQ(f->text(), "");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "abc");
    // The menu took the keys for a moment; the field's edit went on under it.
    EXPECT_TRUE(f->hasFocus());
    EXPECT_EQ(log.ended, 0);
    f->setDelegate(nullptr);

    TextField* secret = field(TextField::Keyboard::Default, true);
    ASSERT_TRUE(clickAt(secret, QPoint(40, 15), Qt::RightButton));
    EXPECT_EQ(items(), (QStringList{"撤销", "重做", "", "粘贴", "删除", "", "全选"}));
    key(Qt::Key_P);
    EXPECT_EQ(secret->text(), "abc");
}

// Each action shows its shortcut as the line edit's menu shows it, delete's key too, and has an
// access key; the menu is drawn opaque in the app's light colours with readable actions, also
// when the desktop's theme is dark and the field has a style sheet of its own.
TEST_F(TextEntryTest, TheMenuShowsItsShortcutsAndIsDrawnInTheAppsColours)
{
    DarkDesktop dark;
    TextField* f = field();
    f->setBorderStyleNone(false);
    auto* plain = new QLineEdit(app().window());
    plain->setGeometry(f->geometry().translated(0, 40));
    plain->show();
    QGuiApplication::clipboard()->setText("xy");
    std::vector<std::vector<MenuItemLook>> looks;
    for (QWidget* w : {static_cast<QWidget*>(f), static_cast<QWidget*>(plain)}) {
        ASSERT_TRUE(tap(w));
        QTest::keyClicks(w, "abc");
        key(Qt::Key_Left, Qt::ShiftModifier);
        ASSERT_TRUE(clickAt(w, QPoint(40, 15), Qt::RightButton));
        if (w == f) {
            EXPECT_TRUE(openMenuIsReadable());
        }
        looks.push_back(openMenuLook());
        if (QMenu* menu = openMenu()) menu->close();
        processEvents();
    }
    delete plain;
    const std::vector<MenuItemLook>& ours = looks[0];
    const std::vector<MenuItemLook>& lineEdit = looks[1];
    ASSERT_EQ(ours.size(), 7u);
    ASSERT_EQ(lineEdit.size(), ours.size());
    const QKeySequence::StandardKey keys[] = {QKeySequence::Undo,  QKeySequence::Redo,   QKeySequence::Cut,
                                              QKeySequence::Copy,  QKeySequence::Paste,  QKeySequence::Delete,
                                              QKeySequence::SelectAll};
    for (size_t i = 0; i < ours.size(); ++i) {
        SCOPED_TRACE(ours[i].title.toStdString());
        const QString shortcut = QKeySequence(keys[i]).toString(QKeySequence::NativeText);
        EXPECT_EQ(ours[i].shortcut, shortcut);
        if (!lineEdit[i].shortcut.isEmpty()) {
            EXPECT_EQ(ours[i].shortcut, lineEdit[i].shortcut);
        }
    }
    QSet<QChar> accessKeys;
    for (const MenuItemLook& item : ours) accessKeys.insert(item.accessKey);
    EXPECT_EQ(accessKeys.size(), int(ours.size()));

    // A password's menu lacks cut and copy, and is otherwise the same menu with the same look.
    TextField* secret = field(TextField::Keyboard::Default, true);
    ASSERT_TRUE(tap(secret));
    QTest::keyClicks(secret, "abc");
    key(Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_TRUE(clickAt(secret, QPoint(40, 15), Qt::RightButton));
    EXPECT_TRUE(openMenuIsReadable());
    std::vector<MenuItemLook> secretLook = openMenuLook();
    if (QMenu* menu = openMenu()) menu->close();
    processEvents();
    std::vector<MenuItemLook> expected = ours;
    std::erase_if(expected, [](const MenuItemLook& item) {
        return item.title.startsWith(QStringLiteral("剪切")) || item.title.startsWith(QStringLiteral("复制"));
    });
    ASSERT_EQ(secretLook.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(secretLook[i].title, expected[i].title);
        EXPECT_EQ(secretLook[i].shortcut, expected[i].shortcut);
        EXPECT_EQ(secretLook[i].accessKey, expected[i].accessKey);
    }
}

// The field's menu takes over the line edit's: every action the line edit's menu has, in the same
// order and enabled in the same states (undo and redo with the history, cut, copy and delete with
// a selection, paste with a clipboard, select all with more to select, a read-only field's copy
// and select all), and each acting as the keys do, through the field's rules. A password keeps no
// cut and no copy, and undoes only what was typed, as the line edit's does.
TEST_F(TextEntryTest, TheRightClickMenuHasTheLineEditsActionsEnabledAsItEnablesThem)
{
    struct Variant {
        const char* label;
        bool secure;
        bool readOnly;
    };
    for (const Variant& v : {Variant{"text", false, false}, Variant{"password", true, false}, Variant{"read-only", false, true}}) {
        SCOPED_TRACE(v.label);
        TextField* f = field(TextField::Keyboard::Default, v.secure);
        auto* plain = new QLineEdit(app().window());
        plain->setGeometry(f->geometry().translated(0, 40));
        plain->setEchoMode(v.secure ? QLineEdit::Password : QLineEdit::Normal);
        plain->show();
        for (QWidget* w : {static_cast<QWidget*>(f), static_cast<QWidget*>(plain)}) {
            w->setProperty("readOnly", v.readOnly);
            if (v.readOnly) w->setProperty("text", QStringLiteral("abc"));
        }
        // Each step given to both, the same history behind each menu.
        const std::vector<std::pair<const char*, std::function<void()>>> steps = {
            {"nothing typed", [] { QGuiApplication::clipboard()->clear(); }},
            {"typed", [] { QTest::keyClicks(QApplication::focusWidget(), "abc"); }},
            {"all selected", [] { key(Qt::Key_A, Qt::ControlModifier); }},
            {"one selected", [] {
                 key(Qt::Key_End);
                 key(Qt::Key_Left, Qt::ShiftModifier);
             }},
            {"undone", [] { key(Qt::Key_Z, Qt::ControlModifier); }},
            {"clipboard filled", [] { QGuiApplication::clipboard()->setText("xy"); }},
            {"pasted", [] { key(Qt::Key_V, Qt::ControlModifier); }},
        };
        std::vector<QStringList> inField, inPlain;
        for (QWidget* w : {static_cast<QWidget*>(f), static_cast<QWidget*>(plain)}) {
            ASSERT_TRUE(tap(w));
            for (const auto& [label, act] : steps) {
                act();
                ASSERT_TRUE(clickAt(w, QPoint(40, 15), Qt::RightButton)) << label;
                (w == f ? inField : inPlain).push_back(menuStates());
            }
        }
        ASSERT_EQ(inField.size(), steps.size());
        for (size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE(steps[i].first);
            QStringList expected = inPlain[i];
            ASSERT_GE(expected.size(), 3) << "the line edit's menu opened";
            if (v.secure) expected.remove(3, 2);  // the line edit's cut and copy, never enabled for a password
            EXPECT_EQ(inField[i], expected);
        }
        EXPECT_EQ(f->text(), plain->text());
        delete plain;
    }

    // Undo, redo and delete from the menu act as the keys do: a refused deletion leaves the text.
    class NoDeletes : public TextFieldDelegate {
        bool textFieldShouldChangeCharacters(TextField&, int, int length, const QString&) override { return length == 0; }
    } noDeletes;
    TextField* f = field();
    QTest::keyClicks(f, "ab");
    QGuiApplication::clipboard()->setText("wrong");
    key(Qt::Key_V, Qt::ControlModifier);
    const auto fromMenu = [f](const char* item) {
        return clickAt(f, QPoint(40, 15), Qt::RightButton) && clickMenuItem(QString::fromUtf8(item));
    };
    ASSERT_TRUE(fromMenu("撤销"));
    EXPECT_EQ(f->text(), "ab");
    ASSERT_TRUE(fromMenu("重做"));
    EXPECT_EQ(f->text(), "abwrong");
    key(Qt::Key_A, Qt::ControlModifier);
    f->setDelegate(&noDeletes);
    ASSERT_TRUE(fromMenu("删除"));
    EXPECT_EQ(f->text(), "abwrong");
    f->setDelegate(nullptr);
    ASSERT_TRUE(fromMenu("删除"));
    EXPECT_EQ(f->text(), "");
    ASSERT_TRUE(fromMenu("撤销"));
    EXPECT_EQ(f->text(), "abwrong");
}

// Where the line edit's typing was right, the field's is the same: a character outside the Basic
// Multilingual Plane arrives as two UTF-16 units and goes in whole, and so do a zero-width joiner
// and a private-use character; a number pad's rules still keep them out. The editable text view
// takes them too, and its Backspace takes such a character whole.
TEST_F(TextEntryTest, KeysBeyondTheBasicPlaneAndJoinersAreTypedAsTheLineEditTypesThem)
{
    // U+1FAE8 and U+1FACE are newer than Qt's character tables, which know them as unassigned.
    const QStringList keys = {QStringLiteral("a"), QString::fromUtf8("😀"), QString::fromUtf8("𠮷"),
                              QString(QChar(0x200D)), QString(QChar(0xE000)), QString::fromUtf8("\U0001FAE8"),
                              QString::fromUtf8("\U0001FACE")};
    TextField* f = field();
    auto* plain = new QLineEdit(app().window());
    plain->setGeometry(f->geometry().translated(0, 40));
    plain->show();
    for (QWidget* w : {static_cast<QWidget*>(f), static_cast<QWidget*>(plain)}) {
        ASSERT_TRUE(tap(w));
        for (const QString& k : keys) typeKey(k);
    }
    EXPECT_EQ(f->text(), keys.join(QString()));
    EXPECT_EQ(f->text(), plain->text());
    delete plain;

    TextField* digits = field(TextField::Keyboard::NumberPad);
    ASSERT_TRUE(tap(digits));
    for (const QString& k : keys) typeKey(k);
    typeKey(QStringLiteral("7"));
    EXPECT_EQ(digits->text(), "7");

    auto* text = new TextView(app().window());
    text->setFrame(10, 200, 280, 80);
    text->show();
    ASSERT_TRUE(tap(text->viewport()));
    for (const QString& k : keys) typeKey(k);
    EXPECT_EQ(text->text(), keys.join(QString()));
    for (int i = 0; i < 5; ++i) key(Qt::Key_Backspace);
    EXPECT_EQ(text->text(), QString::fromUtf8("a😀"));
    key(Qt::Key_Backspace);
    EXPECT_EQ(text->text(), "a");
    delete text;
}

TEST_F(TextEntryTest, QtsOwnMenuOfAReadOnlyTextSpeaksChinese)
{
    auto* text = new TextView(app().window());
    text->setFrame(10, 60, 280, 80);
    text->setText(QStringLiteral("地铁口 学区房"));
    text->setReadOnly(true);
    text->show();
    ASSERT_TRUE(clickAt(text->viewport(), QPoint(40, 20), Qt::RightButton));
    QMenu* menu = openMenu();
    ASSERT_TRUE(menu);
    QStringList seen;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) seen << a->text();
    menu->close();
    EXPECT_EQ(seen.filter(QStringLiteral("复制")).size(), 1) << seen.join(", ").toStdString();
    EXPECT_EQ(seen.filter(QStringLiteral("Copy")).size(), 0) << seen.join(", ").toStdString();
    delete text;
}

TEST_F(TextEntryTest, ACompositionShowsUntilItsCommitAndThenOnlyTheFieldsTextIsDrawn)
{
    SteadyCaret steady;
    struct Case {
        const char* label;
        TextField::Keyboard keyboard;
        bool limited;
        const char* before;
        const char* composing;
        const char* committed;
        const char* after;
    } cases[] = {
        {"a name typed in pinyin", TextField::Keyboard::Default, false, "", "zhong", "中", "中"},
        {"digits the input method passes on", TextField::Keyboard::NumberPad, false, "1", "38", "38", "138"},
        // A commit the field's rules or its delegate refuse leaves no composition behind either.
        {"a phone refuses a character", TextField::Keyboard::PhonePad, false, "138", "yi", "一", "138"},
        {"the delegate refuses", TextField::Keyboard::Default, true, "abcdefghijklmno", "liu", "六", "abcdefghijklmno"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TextField* reference = field(c.keyboard);
        TextField* f = field(c.keyboard);
        LimitedDelegate limit;
        if (c.limited) f->setDelegate(&limit);
        ASSERT_TRUE(tap(f));
        QTest::keyClicks(f, QString::fromUtf8(c.before));
        const QImage before = drawn(f);
        ASSERT_TRUE(compose(QString::fromUtf8(c.composing)));
        EXPECT_TRUE(drawn(f) != before) << "the composition shows while it goes on";
        EXPECT_EQ(f->text(), QString::fromUtf8(c.before));
        ASSERT_TRUE(commitComposition(QString::fromUtf8(c.committed)));
        EXPECT_EQ(f->text(), QString::fromUtf8(c.after));
        EXPECT_TRUE(drawsAsTextAlone(f, reference, QString::fromUtf8(c.after)));
        f->setDelegate(nullptr);
        delete f;
        delete reference;
    }
}

// Where the line edit's own handling of an input method was right, the field's is the same: the
// composition with the input method's marks and its caret inside it, a commit that goes on
// composing, a range the input method replaces, and what the field tells the input method of its
// text. A plain line edit given the same events draws what the field draws.
TEST_F(TextEntryTest, AnInputMethodsCompositionIsDrawnAsTheLineEditDrawsIt)
{
    SteadyCaret steady;
    TextField* f = field();
    auto* plain = new QLineEdit(app().window());
    plain->setGeometry(f->geometry().translated(0, 40));
    plain->setFont(f->font());
    plain->setFrame(false);
    plain->setStyleSheet(f->styleSheet());
    plain->show();
    const auto steps = [](QWidget* w) {
        struct Step {
            QImage shown;
            QString surrounding;
            int cursor;
        };
        std::vector<Step> out;
        const auto record = [&] {
            QInputMethodQueryEvent query(Qt::ImSurroundingText | Qt::ImCursorPosition);
            QCoreApplication::sendEvent(w, &query);
            out.push_back({drawn(w), query.value(Qt::ImSurroundingText).toString(),
                           query.value(Qt::ImCursorPosition).toInt()});
        };
        EXPECT_TRUE(tap(w));
        QTest::keyClicks(w, "ab");
        key(Qt::Key_Left);
        // The caret stands inside the composition, after its second letter.
        QTextCharFormat marked;
        marked.setBackground(Qt::yellow);
        QInputMethodEvent composing("zhong", {{QInputMethodEvent::TextFormat, 0, 2, marked},
                                             {QInputMethodEvent::Cursor, 2, 1, QVariant()}});
        EXPECT_TRUE(inputMethod(composing));
        record();
        EXPECT_TRUE(commitComposition("中", "guo"));
        record();
        // The input method corrects the character before the caret.
        QInputMethodEvent corrected;
        corrected.setCommitString("钟", -1, 1);
        EXPECT_TRUE(inputMethod(corrected));
        record();
        return out;
    };
    const auto inField = steps(f);
    const auto inPlain = steps(plain);
    ASSERT_EQ(inField.size(), inPlain.size());
    for (size_t i = 0; i < inField.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(inField[i].shown == inPlain[i].shown);
        EXPECT_EQ(inField[i].surrounding, inPlain[i].surrounding);
        EXPECT_EQ(inField[i].cursor, inPlain[i].cursor);
    }
    EXPECT_EQ(f->text(), "a钟b");
    EXPECT_EQ(plain->text(), "a钟b");
    delete plain;
}

TEST_F(TextEntryTest, CommittedTextIsUndoneAndCompositionsEndWithTheFocusAndTakeTheRules)
{
    SteadyCaret steady;
    TextField* reference = field();
    TextField* f = field();
    TextField* other = field();
    // A commit is undone and redone with the typing before it; the input method deleting before the caret
    // leaves the caret where it was in what is left.
    ASSERT_TRUE(tap(f));
    QTest::keyClicks(f, "ab");
    ASSERT_TRUE(compose("zhong"));
    ASSERT_TRUE(commitComposition("中"));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f->text(), "");
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f->text(), "ab中");
    key(Qt::Key_Left);
    QInputMethodEvent deleted;
    deleted.setCommitString(QString(), -1, 1);
    ASSERT_TRUE(inputMethod(deleted));
    key(Qt::Key_X);
    EXPECT_EQ(f->text(), "ax中");

    // A composition the focus leaves behind is gone: the field draws its text alone.
    ASSERT_TRUE(compose("guo"));
    ASSERT_TRUE(tap(other));
    reference->setText(f->text());
    EXPECT_TRUE(drawn(f) == drawn(reference));

    // A composition over a selection replaces it as typing does: the delegate is asked, and a
    // field whose delegate refuses keeps its text, the composition going in after it.
    class NoDeletes : public TextFieldDelegate {
        bool textFieldShouldChangeCharacters(TextField&, int, int length, const QString&) override { return length == 0; }
    } noDeletes;
    for (const bool refuses : {false, true}) {
        SCOPED_TRACE(refuses ? "refused" : "allowed");
        f->setDelegate(refuses ? &noDeletes : nullptr);
        ASSERT_TRUE(tap(f));
        key(Qt::Key_A, Qt::ControlModifier);
        const QString was = f->text();
        ASSERT_TRUE(compose("guo"));
        ASSERT_TRUE(commitComposition("国"));
        EXPECT_EQ(f->text(), refuses ? was + "国" : QString("国"));
        f->setDelegate(nullptr);
    }
}

// An alert that comes up over a composition (a session ended while the broker was typing a name in
// pinyin) takes the keys: before it does, the input method commits what it composed or, where it
// commits nothing, the composition goes. Nothing stays drawn that is not the field's text, neither
// under the alert nor after it is answered; the same for the editable text view.
TEST_F(TextEntryTest, ACompositionIsSettledBeforeAnAlertTakesTheKeys)
{
    SteadyCaret steady;
    TextField* reference = field();
    TextField* f = field();
    ASSERT_TRUE(tap(f));
    ASSERT_TRUE(commitComposition(QStringLiteral("张")));
    ASSERT_TRUE(compose(QStringLiteral("san")));
    const QImage composing = drawn(f);
    AlertView::create(QString(), QStringLiteral("登录已失效"), nullptr, QStringLiteral("确定"))->show();
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(alertShown());
    key(Qt::Key_Return);
    ASSERT_FALSE(alertShown());
    EXPECT_EQ(f->text(), QStringLiteral("张"));
    ASSERT_TRUE(f->hasFocus()) << "the field keeps the focus under an alert";
    EXPECT_TRUE(drawn(f) != composing);
    EXPECT_TRUE(drawsAsTextAlone(f, reference, f->text()));

    // A spinner that the commit itself brings up (a change that asks the server) settles the
    // composition that came with the commit: the input method starts afresh and it is not drawn.
    class AsksTheServer : public TextFieldDelegate {
        bool textFieldShouldChangeCharacters(TextField&, int, int, const QString&) override
        {
            ProgressHUD::show(QStringLiteral("加载中..."));
            return true;
        }
    } asks;
    ASSERT_TRUE(tap(f));
    f->setDelegate(&asks);
    ASSERT_TRUE(compose(QStringLiteral("san")));
    ASSERT_TRUE(commitComposition(QStringLiteral("三"), QStringLiteral("ge")));
    f->setDelegate(nullptr);
    ProgressHUD::reset();
    EXPECT_EQ(f->text(), QStringLiteral("张三"));
    EXPECT_TRUE(drawsAsTextAlone(f, reference, f->text()));

    // A message that takes no keys (the indicator's text) leaves the composition going.
    ASSERT_TRUE(tap(f));
    ASSERT_TRUE(compose(QStringLiteral("si")));
    const QImage stillComposing = drawn(f);
    ProgressHUD::showTextWithStatus(QStringLiteral("数字格式无法识别!"));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(drawn(f) == stillComposing);
    ASSERT_TRUE(commitComposition(QStringLiteral("四")));
    EXPECT_EQ(f->text(), QStringLiteral("张三四"));
    ProgressHUD::reset();

    auto* referenceView = new TextView(app().window());
    referenceView->setFrame(10, 200, 280, 60);
    referenceView->show();
    auto* view = new TextView(app().window());
    view->setFrame(10, 270, 280, 60);
    view->show();
    ASSERT_TRUE(tap(view->viewport()));
    ASSERT_TRUE(commitComposition(QStringLiteral("张")));
    ASSERT_TRUE(compose(QStringLiteral("san")));
    AlertView::create(QString(), QStringLiteral("登录已失效"), nullptr, QStringLiteral("确定"))->show();
    processEvents();
    key(Qt::Key_Return);
    ASSERT_FALSE(alertShown());
    EXPECT_EQ(view->text(), QStringLiteral("张"));
    const QImage shown = drawn(view);
    referenceView->setText(view->text());
    ASSERT_TRUE(tap(referenceView->viewport()));
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(shown == drawn(referenceView));
    delete view;
    delete referenceView;
}

// The editable text view (the SMS composer's) draws an input method's composition as the text
// edit draws it and takes it away with the commit, also a refused one, and when the focus leaves;
// a commit that goes on composing keeps both, and a range the input method replaces is honoured.
TEST_F(TextEntryTest, AnEditableTextViewDrawsAndClearsACompositionAsTheFieldDoes)
{
    SteadyCaret steady;
    auto* reference = new TextView(app().window());
    reference->setFrame(10, 10, 280, 60);
    reference->show();
    auto* view = new TextView(app().window());
    view->setFrame(10, 80, 280, 60);
    view->show();
    auto* other = new TextView(app().window());
    other->setFrame(10, 150, 280, 60);
    other->show();
    // What the view draws next to what a view holding only its text draws, both focused at the end.
    const auto drawsItsTextAlone = [&] {
        const QImage shown = drawn(view);
        reference->setText(view->text());
        if (!tap(reference->viewport())) return false;
        key(Qt::Key_End, Qt::ControlModifier);
        const bool same = shown == drawn(reference);
        return tap(view->viewport()) && same;
    };
    int asked = 0;
    view->shouldChangeText = [&asked](int, int, const QString& replacement) {
        ++asked;
        return replacement != QStringLiteral("禁");
    };
    ASSERT_TRUE(tap(view->viewport()));
    const QImage empty = drawn(view);
    ASSERT_TRUE(compose(QStringLiteral("zhong")));
    EXPECT_TRUE(drawn(view) != empty) << "the composition shows while it goes on";
    EXPECT_EQ(view->text(), QString());
    ASSERT_TRUE(commitComposition(QStringLiteral("中"), QStringLiteral("guo")));
    EXPECT_EQ(view->text(), QStringLiteral("中"));
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(commitComposition(QStringLiteral("国")));
    EXPECT_EQ(view->text(), QStringLiteral("中国"));
    EXPECT_TRUE(drawsItsTextAlone());
    // The input method corrects the character before the caret.
    QInputMethodEvent corrected;
    corrected.setCommitString(QStringLiteral("果"), -1, 1);
    ASSERT_TRUE(inputMethod(corrected));
    EXPECT_EQ(view->text(), QStringLiteral("中果"));
    // A refused commit leaves no composition behind.
    ASSERT_TRUE(compose(QStringLiteral("jin")));
    ASSERT_TRUE(commitComposition(QStringLiteral("禁")));
    EXPECT_EQ(view->text(), QStringLiteral("中果"));
    EXPECT_TRUE(drawsItsTextAlone());
    // A composition the focus leaves behind is gone.
    ASSERT_TRUE(compose(QStringLiteral("guo")));
    ASSERT_TRUE(tap(other->viewport()));
    reference->setText(view->text());
    ASSERT_TRUE(tap(other->viewport()));
    EXPECT_TRUE(drawn(view) == drawn(reference));
    view->shouldChangeText = nullptr;
    delete other;
    delete view;
    delete reference;
}

class SearchLog : public SearchBarDelegate {
public:
    QStringList events;
    void searchBarCancelButtonClicked(SearchBar& bar) override
    {
        events << "cancel";
        bar.setText(QString());
    }
};

TEST_F(TextEntryTest, EscapeEndsASearch)
{
    SearchLog log;
    auto* bar = new SearchBar(QRectF(0, 62, 320, 44), app().window());
    bar->setPlaceholder(QStringLiteral("输入电话、姓名进行搜索"));
    bar->setDelegate(&log);
    bar->show();
    ASSERT_TRUE(tap(bar->textField()));
    QTest::keyClicks(bar->textField(), "13");
    key(Qt::Key_Escape);
    EXPECT_EQ(log.events, QStringList{"cancel"});
    EXPECT_EQ(bar->text(), "");
    EXPECT_FALSE(bar->isFirstResponder());
    bar->setDelegate(nullptr);
    delete bar;
}

}  // namespace

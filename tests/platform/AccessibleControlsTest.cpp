// What a screen reader hears of the platform's controls: names worked out from what is drawn
// around them, kept true as those texts change, and the state each shows.
#include "harness/AppFixture.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/PageControl.h"
#include "platform/views/RangeSlider.h"
#include "platform/views/SegmentedControl.h"
#include "platform/views/Switch.h"
#include "platform/views/TextField.h"
#include "platform/views/View.h"

#include <QAccessible>
#include <QAccessibleInterface>

using namespace platform;
using namespace qorvtest;

namespace {

QAccessibleInterface* heard(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }
// As text gtest prints readably in a failure.
std::string nameOf(QWidget* w) { return heard(w) ? heard(w)->text(QAccessible::Name).toStdString() : "(no interface)"; }

class AccessibleControlsTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        form = new View(QRectF(0, 0, 320, 400), app().window());
        form->show();
    }
    Label* label(const QRectF& frame, const QString& text, QWidget* parent = nullptr)
    {
        auto* l = new Label(frame, parent ? parent : form);
        l->setText(text);
        l->show();
        return l;
    }
    View* form = nullptr;
};

TEST_F(AccessibleControlsTest, AFieldIsNamedByItsCaptionOrElseItsPlaceholderAndFollowsThem)
{
    // A caption on the field's line, in a frame as wide as the line, names it without its colon.
    Label* caption = label(QRectF(10, 10, 300, 44), QStringLiteral("贷款金额："));
    auto* amount = new TextField(QRectF(120, 15, 180, 34), form);
    amount->setPlaceholderText(QStringLiteral("请输入金额"));
    amount->show();
    // A caption on another line, or a field without one, leaves the placeholder.
    label(QRectF(10, 60, 100, 20), QStringLiteral("备注"));
    auto* alone = new TextField(QRectF(120, 100, 180, 34), form);
    alone->setPlaceholderText(QStringLiteral("请输入手机号"));
    alone->show();

    EXPECT_EQ(heard(amount)->role(), QAccessible::EditableText);
    EXPECT_EQ(nameOf(amount), "贷款金额");
    EXPECT_EQ(heard(amount)->text(QAccessible::Description).toStdString(), "请输入金额");
    EXPECT_EQ(nameOf(alone), "请输入手机号");
    // The same interface answers anew when the texts change.
    caption->setText(QStringLiteral("商业贷款："));
    alone->setPlaceholderText(QStringLiteral("请输入密码"));
    EXPECT_EQ(nameOf(amount), "商业贷款");
    EXPECT_EQ(nameOf(alone), "请输入密码");

    // A password is read as hidden, and editing by the screen reader goes through the field.
    alone->setSecureTextEntry(true);
    alone->setText(QStringLiteral("qorv2026"));
    EXPECT_TRUE(heard(alone)->state().passwordEdit);
    EXPECT_NE(heard(alone)->text(QAccessible::Value).toStdString(), "qorv2026");
    EXPECT_EQ(heard(alone)->text(QAccessible::Value).size(), 8);
    auto* editable = heard(amount)->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    editable->insertText(0, QStringLiteral("150"));
    EXPECT_EQ(amount->text().toStdString(), "150");
}

TEST_F(AccessibleControlsTest, AButtonIsNamedByWhatItDraws)
{
    struct Case {
        const char* what;
        std::function<Button*()> make;
        QString name;
    };
    const std::vector<Case> cases{
        {"its title",
         [&] {
             auto* b = new Button(QRectF(10, 10, 80, 30), form);
             b->setTitle(QStringLiteral("提交推荐"));
             return b;
         },
         QStringLiteral("提交推荐")},
        {"the word drawn in its picture",
         [&] {
             auto* b = new Button(QRectF(100, 10, 60, 49), form);
             b->setImageNamed(QStringLiteral("buildding-n"));
             return b;
         },
         QStringLiteral("楼盘")},
        {"the label shown under its picture",
         [&] {
             auto* b = new Button(QRectF(10, 100, 40, 40), form);
             b->setImageNamed(QStringLiteral("back_n"));
             label(QRectF(0, 145, 60, 20), QStringLiteral("我的店铺"))->setTextAlignment(Qt::AlignCenter);
             return b;
         },
         QStringLiteral("我的店铺")},
        {"a name given by hand where nothing is drawn",
         [&] {
             auto* b = new Button(QRectF(200, 100, 40, 40), form);
             b->setImageNamed(QStringLiteral("back_n"));
             b->setAccessibleName(QStringLiteral("返回"));
             return b;
         },
         QStringLiteral("返回")},
    };
    for (const Case& c : cases) {
        Button* b = c.make();
        b->show();
        EXPECT_EQ(nameOf(b), c.name.toStdString()) << c.what;
        EXPECT_EQ(heard(b)->role(), QAccessible::Button) << c.what;
    }
}

TEST_F(AccessibleControlsTest, ARowIsReadByItsTextsAndItsTickSaysWhetherItIsTicked)
{
    auto* row = new TableViewCell(TableViewCellStyle::Default, {}, form);
    row->setGeometry(0, 200, 320, 50);
    row->show();
    auto* tick = new Button(QRectF(10, 13, 24, 24), row->contentView());
    tick->setImageNamed(QStringLiteral("check_n"));
    tick->setImageNamed(QStringLiteral("check_p"), Button::Selected);
    tick->setAttribute(Qt::WA_TransparentForMouseEvents);
    tick->show();
    // Drawn right to left in the code, read left to right.
    label(QRectF(200, 0, 110, 50), QStringLiteral("888.88"), row->contentView());
    label(QRectF(44, 0, 150, 50), QStringLiteral("玉林公馆"), row->contentView());
    // A button of the row reads its own title, not in the row's.
    auto* own = new Button(QRectF(250, 10, 60, 30), row->contentView());
    own->setTitle(QStringLiteral("短信"));
    own->show();

    EXPECT_EQ(heard(row)->role(), QAccessible::ListItem);
    EXPECT_EQ(nameOf(row), "玉林公馆，888.88");
    EXPECT_EQ(heard(tick)->role(), QAccessible::CheckBox);
    EXPECT_EQ(nameOf(tick), "玉林公馆，888.88");
    EXPECT_TRUE(heard(tick)->state().checkable);
    EXPECT_FALSE(heard(tick)->state().checked);
    tick->setSelected(true);
    EXPECT_TRUE(heard(tick)->state().checked);

    // A tab is chosen, not checked.
    auto* tab = new Button(QRectF(0, 300, 100, 49), form);
    tab->setImageNamed(QStringLiteral("friends-n"));
    tab->setImageNamed(QStringLiteral("friends-p"), Button::Selected);
    tab->setActsAsTab(true);
    tab->setSelected(true);
    EXPECT_EQ(heard(tab)->role(), QAccessible::PageTab);
    EXPECT_TRUE(heard(tab)->state().selected);
    EXPECT_FALSE(heard(tab)->state().checkable);
}

TEST_F(AccessibleControlsTest, SwitchesSegmentsDotsAndSlidersSayTheirState)
{
    label(QRectF(10, 10, 200, 31), QStringLiteral("消息提醒"));
    auto* sw = new Switch(QRectF(250, 10, 51, 31), form);
    sw->show();
    EXPECT_EQ(heard(sw)->role(), QAccessible::CheckBox);
    EXPECT_EQ(nameOf(sw), "消息提醒");
    EXPECT_FALSE(heard(sw)->state().checked);
    sw->setOn(true);
    EXPECT_TRUE(heard(sw)->state().checked);

    auto* segments = new SegmentedControl({QStringLiteral("已推荐"), QStringLiteral("未推荐")}, form);
    segments->setFrame(10, 60, 200, 29);
    segments->show();
    segments->setSelectedSegmentIndex(1);
    QAccessibleInterface* list = heard(segments);
    ASSERT_EQ(list->childCount(), 2);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name).toStdString(), "已推荐");
    EXPECT_EQ(list->child(1)->role(), QAccessible::PageTab);
    EXPECT_FALSE(list->child(0)->state().selected);
    EXPECT_TRUE(list->child(1)->state().selected);
    EXPECT_EQ(list->indexOfChild(list->child(1)), 1);

    auto* dots = new PageControl(QRectF(10, 100, 200, 20), form);
    dots->setNumberOfPages(3);
    dots->setCurrentPage(1);
    dots->show();
    EXPECT_EQ(nameOf(dots), "第 2 页，共 3 页");
    ASSERT_NE(heard(dots)->valueInterface(), nullptr);
    EXPECT_EQ(heard(dots)->valueInterface()->currentValue().toInt(), 2);

    auto* slider = new RangeSlider(QRectF(10, 160, 300, 34), form);
    slider->setMinimumValue(0);
    slider->setMaximumValue(500);
    slider->setLowerValue(50, 300, false);
    slider->show();
    label(QRectF(10, 130, 100, 20), QStringLiteral("预算金额"));
    EXPECT_EQ(heard(slider)->role(), QAccessible::Slider);
    EXPECT_EQ(nameOf(slider), "预算金额");
    ASSERT_EQ(heard(slider)->childCount(), 2);
    EXPECT_EQ(heard(slider)->child(0)->valueInterface()->currentValue().toDouble(), 50);
    EXPECT_EQ(heard(slider)->child(1)->valueInterface()->currentValue().toDouble(), 300);
}

}  // namespace

// What a screen reader hears of the platform's controls: names worked out from what is drawn
// around them, kept true as those texts change, and the state each shows.
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/lists/DatePicker.h"
#include "platform/lists/PickerView.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/ControlAccessibility.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/PageControl.h"
#include "platform/views/RangeSlider.h"
#include "platform/views/SegmentedControl.h"
#include "platform/views/Switch.h"
#include "platform/views/TextField.h"
#include "platform/views/ImageView.h"
#include "platform/views/View.h"
#include "rules/AccessibleEvents.h"
#include "rules/AccessibleRules.h"
#include "ui/QVSwitch.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>

using namespace platform;
using namespace qorvtest;

namespace {

// Qt makes an interface at the first query and keeps it for that object, so later calls for the
// same widget return the same one. A name or state that differs between two calls must therefore
// have been worked out at the moment of asking.
QAccessibleInterface* heard(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }
// Declared ahead because the row test uses it before the definition, which stands further down
// among the tests.
std::vector<std::string> partsHeard(QWidget* view);
// As text gtest prints readably in a failure.
std::string nameOf(QWidget* w) { return heard(w) ? heard(w)->text(QAccessible::Name).toStdString() : "(no interface)"; }

// Each test gets a fresh 320 by 400 form in the application's window and places its controls on it
// by hand. The frames are real input here: which label names which control depends on where both
// lie, so moving a rectangle can change the expected text.
class AccessibleControlsTest : public AppFixture {
protected:
    void SetUp() override
    {
        // The base goes first, since the form is built as a child of the application's window.
        AppFixture::SetUp();
        form = new View(QRectF(0, 0, 320, 400), app().window());
        form->show();
    }
    // Labels go straight on the form unless another parent is given, and the frame is in that
    // parent's coordinates. The call to show() is needed because Qt keeps a child hidden when it
    // is added to a parent already on screen, and a hidden label names nothing.
    Label* label(const QRectF& frame, const QString& text, QWidget* parent = nullptr)
    {
        auto* l = new Label(frame, parent ? parent : form);
        l->setText(text);
        l->show();
        return l;
    }
    // Belongs to the window through its Qt parent, so the fixture does not delete it.
    View* form = nullptr;
};

// Two fields are set against each other: one has both a caption and a placeholder, the other only
// a placeholder. All four texts then change after the interfaces have already been queried once.
TEST_F(AccessibleControlsTest, AFieldIsNamedByItsCaptionOrElseItsPlaceholderAndFollowsThem)
{
    // A caption on the field's line, in a frame as wide as the line, names it without its colon.
    Label* caption = label(QRectF(10, 10, 300, 44), QStringLiteral("贷款金额："));
    // The field spans y 15 to 49 and the caption y 10 to 54, so both are centred on 32 and share a
    // line. The caption's frame runs from x 10 to 310, right across the field's 120 to 300, so an
    // overlap must not rule a label out as a caption.
    auto* amount = new TextField(QRectF(120, 15, 180, 34), form);
    amount->setPlaceholderText(QStringLiteral("请输入金额"));
    amount->show();
    // A caption on another line, or a field without one, leaves the placeholder.
    label(QRectF(10, 60, 100, 20), QStringLiteral("备注"));
    // The only label near it ends at y 80 and this field starts at y 100, so no caption shares its
    // line and the placeholder has to serve as its name.
    auto* alone = new TextField(QRectF(120, 100, 180, 34), form);
    alone->setPlaceholderText(QStringLiteral("请输入手机号"));
    alone->show();

    EXPECT_EQ(heard(amount)->role(), QAccessible::EditableText);
    EXPECT_EQ(nameOf(amount), "贷款金额");
    // With the caption as the name, the placeholder is not lost: it moves to the description.
    EXPECT_EQ(heard(amount)->text(QAccessible::Description).toStdString(), "请输入金额");
    EXPECT_EQ(nameOf(alone), "请输入手机号");
    // The same interface answers anew when the texts change.
    caption->setText(QStringLiteral("商业贷款："));
    // Both interfaces exist by now, so a name stored when they were made would still give the old
    // text here.
    alone->setPlaceholderText(QStringLiteral("请输入密码"));
    EXPECT_EQ(nameOf(amount), "商业贷款");
    EXPECT_EQ(nameOf(alone), "请输入密码");

    // A password is read as hidden, and editing by the screen reader goes through the field.
    alone->setSecureTextEntry(true);
    alone->setText(QStringLiteral("qorv2026"));
    EXPECT_TRUE(heard(alone)->state().passwordEdit);
    // The value must not be the password, yet it keeps its length: the eight characters of the
    // text are heard as eight others.
    EXPECT_NE(heard(alone)->text(QAccessible::Value).toStdString(), "qorv2026");
    EXPECT_EQ(heard(alone)->text(QAccessible::Value).size(), 8);
    auto* editable = heard(amount)->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    editable->insertText(0, QStringLiteral("150"));
    // Read back from the field itself and not through the interface, which shows that the inserted
    // text really reached the control.
    EXPECT_EQ(amount->text().toStdString(), "150");
}

// Each case leaves a single source for the name, in turn the title, the picture, a label below and
// a name set by hand, so a failure points at that one source.
TEST_F(AccessibleControlsTest, AButtonIsNamedByWhatItDraws)
{
    // The button comes from a function so that it is built only when its case runs. Earlier
    // buttons and labels stay on the form, which is why the frames of the cases are kept apart.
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
             // There is no title, no name set by hand and no label on the form yet, so the
             // expected word can only come from the picture that was set.
             b->setImageNamed(QStringLiteral("buildding-n"));
             return b;
         },
         QStringLiteral("楼盘")},
        {"the label shown under its picture",
         [&] {
             auto* b = new Button(QRectF(10, 100, 40, 40), form);
             b->setImageNamed(QStringLiteral("back_n"));
             // The button covers x 10 to 50 and ends at y 140. The label covers x 0 to 60 and
             // starts at y 145, so both are centred on x 30 with a gap of 5, which makes the label
             // the button's caption.
             label(QRectF(0, 145, 60, 20), QStringLiteral("我的店铺"))->setTextAlignment(Qt::AlignCenter);
             return b;
         },
         QStringLiteral("我的店铺")},
        {"a name given by hand where nothing is drawn",
         [&] {
             auto* b = new Button(QRectF(200, 100, 40, 40), form);
             // The same picture as in the case before, but at x 200, well away from that case's
             // label, which ends at x 60. The picture yields no word of its own, so the name set
             // by hand is what remains.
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

// A row is heard once: its texts are its name and a tick it flips its checked state; its parts are
// only its own controls.
TEST_F(AccessibleControlsTest, ARowIsReadByItsTextsAndItsTickSaysWhetherItIsTicked)
{
    // Labels and buttons go into the row's contentView(), and the questions below are put to the
    // row itself.
    auto* row = new TableViewCell(TableViewCellStyle::Default, {}, form);
    row->setGeometry(0, 200, 320, 50);
    row->show();
    auto* tick = new Button(QRectF(10, 13, 24, 24), row->contentView());
    tick->setImageNamed(QStringLiteral("check_n"));
    // A picture for Selected that differs from the normal one is what makes this button count as a
    // tick with two states.
    tick->setImageNamed(QStringLiteral("check_p"), Button::Selected);
    // Presses pass through the tick to the row behind it. That sets it apart from the button made
    // below: the tick is heard as the row's state, while the other button stays a part of its own.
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
    // The texts are ordered by place, x 44 before x 200, and joined by a full-width comma. The
    // title of the row's own button is left out because it is heard as a part.
    EXPECT_EQ(nameOf(row), "玉林公馆，888.88");
    EXPECT_TRUE(heard(row)->state().checkable);
    EXPECT_FALSE(heard(row)->state().checked);
    // The tick is missing from the parts as well as from the name, so its state is said once, by
    // the row.
    EXPECT_EQ(partsHeard(row), std::vector<std::string>{"短信"});
    // Only the tick changes, and the row is asked. The row's state has to be read from the tick
    // when it is queried.
    tick->setSelected(true);
    EXPECT_TRUE(heard(row)->state().checked);

    // A tab is chosen, not checked.
    auto* tab = new Button(QRectF(0, 300, 100, 49), form);
    tab->setImageNamed(QStringLiteral("friends-n"));
    tab->setImageNamed(QStringLiteral("friends-p"), Button::Selected);
    // Its two pictures differ just as the tick's do, which would otherwise make it checkable.
    // Acting as a tab turns the same selected flag into the selected state and the page tab role.
    tab->setActsAsTab(true);
    tab->setSelected(true);
    EXPECT_EQ(heard(tab)->role(), QAccessible::PageTab);
    EXPECT_TRUE(heard(tab)->state().selected);
    EXPECT_FALSE(heard(tab)->state().checkable);
}

// The four controls share one form, so they are stacked with free space between them. Otherwise
// one control's label could be taken for the caption of the next.
TEST_F(AccessibleControlsTest, SwitchesSegmentsDotsAndSlidersSayTheirState)
{
    // Shares y 10 to 41 with the switch and ends at x 210, to the left of the switch at x 250, so
    // it serves as the caption on the switch's line.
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
    // An assertion that stops the test, since the lines below use both children without a check of
    // their own.
    ASSERT_EQ(list->childCount(), 2);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name).toStdString(), "已推荐");
    EXPECT_EQ(list->child(1)->role(), QAccessible::PageTab);
    EXPECT_FALSE(list->child(0)->state().selected);
    EXPECT_TRUE(list->child(1)->state().selected);
    // Child and index must agree in both directions, because a screen reader walks down by index
    // and finds its place again by asking for it.
    EXPECT_EQ(list->indexOfChild(list->child(1)), 1);

    auto* dots = new PageControl(QRectF(10, 100, 200, 20), form);
    dots->setNumberOfPages(3);
    // Pages are set counting from 0 and heard counting from 1. Index 1 of three pages is read as
    // page 2 of 3, and the value interface gives 2 as well.
    dots->setCurrentPage(1);
    dots->show();
    EXPECT_EQ(nameOf(dots), "第 2 页，共 3 页");
    ASSERT_NE(heard(dots)->valueInterface(), nullptr);
    EXPECT_EQ(heard(dots)->valueInterface()->currentValue().toInt(), 2);

    auto* slider = new RangeSlider(QRectF(10, 160, 300, 34), form);
    slider->setMinimumValue(0);
    slider->setMaximumValue(500);
    // Sets both ends in one call. They come back as the slider's two children, the lower value 50
    // first and the upper value 300 second.
    slider->setLowerValue(50, 300, false);
    slider->show();
    // Made after the slider, and it ends at y 150, ten above the slider's top. The caption is
    // found by place at the time of asking, so the order of creation does not matter.
    label(QRectF(10, 130, 100, 20), QStringLiteral("预算金额"));
    EXPECT_EQ(heard(slider)->role(), QAccessible::Slider);
    EXPECT_EQ(nameOf(slider), "预算金额");
    ASSERT_EQ(heard(slider)->childCount(), 2);
    EXPECT_EQ(heard(slider)->child(0)->valueInterface()->currentValue().toDouble(), 50);
    EXPECT_EQ(heard(slider)->child(1)->valueInterface()->currentValue().toDouble(), 300);
}

// The names of a view's parts, as a screen reader walks them.
std::vector<std::string> partsHeard(QWidget* view)
{
    std::vector<std::string> out;
    QAccessibleInterface* iface = heard(view);
    // Asks for the children in index order, so the result shows the order of reading as well as
    // the names. A null child is written as "(null)" and so shows up in the comparison. The view
    // itself must have an interface.
    for (int i = 0; i < iface->childCount(); ++i)
        out.push_back(iface->child(i) ? iface->child(i)->text(QAccessible::Name).toStdString() : "(null)");
    return out;
}

// The rule under test is that a button can be checked only if its Selected picture is used for no
// other state. Having a Selected picture is not enough.
TEST_F(AccessibleControlsTest, AButtonIsCheckableOnlyWhenItsSelectedLookIsItsOwn)
{
    // A submit button shows its pressed picture while selected: a plain button.
    auto* submit = new Button(QRectF(10, 10, 120, 40), form);
    submit->setBackgroundImageNamed(QStringLiteral("btn_n.png"));
    submit->setBackgroundImageNamed(QStringLiteral("btn_p.png"), Button::Highlighted);
    // The same picture serves Highlighted and Selected, so being selected looks just like being
    // pressed and says nothing a listener could call checked.
    submit->setBackgroundImageNamed(QStringLiteral("btn_p.png"), Button::Selected);
    submit->setTitle(QStringLiteral("保存"));
    // A heart filled while selected: a toggle, whatever the row it is in.
    auto* heart = new Button(QRectF(200, 10, 30, 30), form);
    heart->setBackgroundImageNamed(QStringLiteral("collect_n"));
    // No other state uses this picture, so the filled heart can only mean that the button is on.
    heart->setBackgroundImageNamed(QStringLiteral("collect_p"), Button::Selected);
    heart->setAccessibleName(QStringLiteral("收藏"));
    for (Button* b : {submit, heart}) b->show();

    EXPECT_EQ(heard(submit)->role(), QAccessible::Button);
    EXPECT_FALSE(heard(submit)->state().checkable);
    submit->setSelected(true);
    // The button really is selected now, and still it may not claim to be checked.
    EXPECT_FALSE(heard(submit)->state().checked);
    EXPECT_TRUE(heard(heart)->state().checkable);
    EXPECT_FALSE(heard(heart)->state().checked);
    heart->setSelected(true);
    EXPECT_TRUE(heard(heart)->state().checked);

    // A row's whole edge over its tick picture is a control of its own: it says the tick's state,
    // and that it ticks; the row says what.
    auto* row = new TableViewCell(TableViewCellStyle::Default, {}, form);
    row->setGeometry(0, 100, 320, 89);
    row->show();
    auto* picture = new ImageView(QRectF(12, 32, 24, 24), row->contentView());
    picture->setImageNamed(QStringLiteral("check_n"));
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    label(QRectF(48, 10, 200, 20), QStringLiteral("李强"), row->contentView());
    // The button covers x 0 to 48 over the row's full height of 89, and the picture at x 12 to 36
    // lies inside it. The picture takes no mouse, so the button is what gets pressed.
    auto* edge = new Button(QRectF(0, 0, 48, 89), row->contentView());
    // This button has neither a title nor pictures to tell its meaning from. The call is what
    // gives it the check box role and the spoken word for selecting.
    edge->setTicks(true);
    for (QWidget* w : std::initializer_list<QWidget*>{picture, edge}) w->show();
    EXPECT_EQ(heard(edge)->role(), QAccessible::CheckBox);
    EXPECT_EQ(nameOf(edge), "选择");
    EXPECT_EQ(nameOf(row), "李强");
    // Name and parts share the work: the row's name holds only the person, and the tick is heard
    // as the row's single part.
    EXPECT_EQ(partsHeard(row), std::vector<std::string>{"选择"});
    EXPECT_FALSE(heard(edge)->state().checked);
    edge->setSelected(true);
    EXPECT_TRUE(heard(edge)->state().checked);
}

// Every kind of thing that must be left out is mixed in with what must be heard. The final list is
// therefore a check on both the order and the omissions.
TEST_F(AccessibleControlsTest, AViewIsHeardInReadingOrderWithoutDecorationOrWhatIsNotSeen)
{
    // Made bottom up, as a form adds its button first and a list its last row first.
    auto* save = new Button(QRectF(20, 330, 280, 44), form);
    save->setTitle(QStringLiteral("保存"));
    save->show();
    label(QRectF(10, 200, 200, 30), QStringLiteral("客户电话"));
    label(QRectF(160, 100, 100, 30), QStringLiteral("李强"));
    label(QRectF(10, 100, 100, 30), QStringLiteral("客户姓名"));
    label(QRectF(10, 10, 300, 30), QStringLiteral("基本信息"));
    // Decoration: an empty label drawn as a line, an unnamed picture, a mark drawn as a button
    // that takes no press.
    label(QRectF(10, 60, 300, 1), QString());
    auto* plain = new ImageView(QRectF(10, 250, 20, 20), form);
    // The picture has no accessible name. The picture made further down is given one, and that
    // alone decides that it is heard and this one is not.
    plain->setImageNamed(QStringLiteral("rr_side"));
    plain->show();
    auto* mark = new Button(QRectF(10, 290, 80, 2), form);
    mark->setBackgroundImageNamed(QStringLiteral("btn_n.png"));
    // Its Selected picture differs from the normal one, which elsewhere makes a toggle. Here that
    // must not count, since nothing can press it.
    mark->setBackgroundImageNamed(QStringLiteral("btn_p.png"), Button::Selected);
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    // With the mouse passing through and no keyboard focus, there is no way to act on the button,
    // so it is treated as decoration.
    mark->setFocusPolicy(Qt::NoFocus);
    mark->show();
    // Not seen: a hidden label, and one above the top of the view that holds it (a pull header).
    label(QRectF(200, 200, 100, 30), QStringLiteral("隐藏"))->hide();
    auto* list = new View(QRectF(0, 380, 320, 20), form);
    list->show();
    // The label lies at y -40 to -10 of a view that starts at 0. Qt clips children to their
    // parent, so nothing of it is drawn even though it counts as shown. Visibility alone therefore
    // cannot decide what is heard.
    label(QRectF(0, -40, 200, 30), QStringLiteral("下拉可以刷新了"), list);
    // A named picture is heard where it is drawn.
    auto* book = new ImageView(QRectF(280, 100, 27, 27), form);
    book->setImageNamed(QStringLiteral("telephonebook_n"));
    book->setAccessibleName(QStringLiteral("通讯录"));
    book->show();

    // Lines are read from top to bottom and each line from left to right: y 10, then y 100 with x
    // 10, 160 and 280, then y 200, and the button at y 330.
    const std::vector<std::string> expected{"基本信息", "客户姓名", "李强", "通讯录", "客户电话", "保存"};
    EXPECT_EQ(partsHeard(form), expected);
    // The button was made first and is heard last of the six, so its index follows the reading
    // order and not the order of creation.
    EXPECT_EQ(heard(form)->indexOfChild(heard(save)), 5);
    EXPECT_EQ(heard(form)->indexOfChild(heard(mark)), -1);
    // The check over every screen finds nothing to say against it.
    EXPECT_EQ(qorvtest::rules::accessibleMisses(app().window(), QStringLiteral("form")), QStringList());
}

// Covers controls that have both a name and a spoken value. The name comes from the caption around
// them, and the value follows what the control shows at that moment.
TEST_F(AccessibleControlsTest, ASwitchSaysTheWordItShowsAndASliderItsCaptionAndValues)
{
    label(QRectF(10, 10, 100, 44), QStringLiteral("性别"));
    auto* sex = new ui::QVSwitch(QRectF(240, 18, 60, 28), form);
    sex->setOnTitle(QStringLiteral("男"));
    sex->setOffTitle(QStringLiteral("女"));
    sex->setOn(true);
    sex->show();
    // The caption is the name and the word on the switch is the value, so flipping it changes what
    // is said but not what the switch is called.
    EXPECT_EQ(nameOf(sex), "性别");
    EXPECT_EQ(heard(sex)->text(QAccessible::Value).toStdString(), "男");
    // The two words drawn on the switch are not parts of their own. If they were, the word would
    // be heard twice.
    EXPECT_EQ(heard(sex)->childCount(), 0);
    sex->setOn(false);
    EXPECT_EQ(heard(sex)->text(QAccessible::Value).toStdString(), "女");

    // A budget: its caption over it, a value riding on each handle.
    auto* band = new View(QRectF(0, 100, 320, 100), form);
    band->show();
    Label* caption = label(QRectF(12, 4, 296, 24), QStringLiteral("预算金额  0-140 (万元)"), band);
    auto* slider = new RangeSlider(QRectF(20, 56, 280, 34), band);
    slider->setMinimumValue(0);
    slider->setMaximumValue(500);
    slider->setStepValue(10);
    slider->setLowerValue(0, 140, false);
    slider->show();
    // The slider starts at x 20 of the band, so a handle's centre lies at 20 + c.x(). A label 44
    // wide that starts 22 further left is centred on it. These labels sit at y 34 to 52, between
    // the caption and the slider, and still must not become part of its name.
    for (const QPointF& c : {slider->lowerCenter(), slider->upperCenter()})
        label(QRectF(20 + c.x() - 22, 34, 44, 18), QString::number(int(c.x())), band)->setTextAlignment(Qt::AlignCenter);
    // The caption holds two spaces in a row and the name only one, so runs of blanks are closed
    // up.
    EXPECT_EQ(nameOf(slider), "预算金额 0-140 (万元)");
    // The slider as a whole reads both ends, joined by a dash with spaces around it. The single
    // numbers belong to its handles.
    EXPECT_EQ(heard(slider)->text(QAccessible::Value).toStdString(), "0 – 140");
    caption->setText(QStringLiteral("预算金额  10-140 (万元)"));
    EXPECT_EQ(nameOf(slider), "预算金额 10-140 (万元)");

    // Tab reaches each handle in turn, each heard as a slider with its value.
    QWidget* first = slider->handleStop(0);
    QWidget* second = slider->handleStop(1);
    ASSERT_TRUE(first && second);
    // A widget gets keyboard focus only in an active window, so the window is activated and its
    // events are run before the focus is set.
    app().window()->activateWindow();
    processEvents();
    first->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(first->hasFocus());
    key(Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus()) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    EXPECT_EQ(heard(second)->role(), QAccessible::Slider);
    ASSERT_NE(heard(second)->valueInterface(), nullptr);
    // The second stop is the upper handle, so it reports 140 and not the slider's whole range.
    EXPECT_EQ(heard(second)->valueInterface()->currentValue().toDouble(), 140);
    // Only the caption's words are looked for, which leaves the handle free to say more about
    // itself, such as which end it is.
    EXPECT_NE(nameOf(second).find("预算金额"), std::string::npos);
}

// ---- Only what is on top ----

TEST_F(AccessibleControlsTest, WhatLiesUnderAnotherScreenIsNeitherHeardNorActedOn)
{
    label(QRectF(10, 10, 100, 30), QStringLiteral("手机号"));
    auto* field = new TextField(QRectF(120, 10, 180, 30), form);
    auto* sign = new Button(QRectF(20, 60, 280, 44), form);
    sign->setTitle(QStringLiteral("登录"));
    // Counts real presses through the button's target, so the test sees what the application would
    // see.
    int signedIn = 0;
    sign->addTarget([&] { ++signedIn; });
    auto* sw = new Switch(QRectF(20, 120, 51, 31), form);
    auto* dots = new PageControl(QRectF(20, 170, 200, 20), form);
    dots->setNumberOfPages(3);
    for (QWidget* w : std::initializer_list<QWidget*>{field, sign, sw, dots}) w->show();
    // A screen laid over all of them, as the tabs lie over the login form.
    auto* cover = new View(QRectF(0, 0, 320, 400), form);
    // The filled background makes the view a cover. It has the full size of the form and, made
    // after the controls, is stacked above them by Qt.
    cover->setBackgroundColor(Qt::white);
    cover->show();
    label(QRectF(10, 10, 200, 30), QStringLiteral("我的"), cover);

    // The cases run twice, first under the cover and then without it. The function act goes
    // through the interface as a screen reader would, and acted looks at the control itself, so a
    // request that was only reported as done would not pass.
    struct Covered {
        const char* what;
        QWidget* control;
        std::function<void(QAccessibleInterface*)> act;
        std::function<bool()> acted;
    };
    const std::vector<Covered> cases{
        {"a button pressed", sign, [](QAccessibleInterface* i) { i->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); },
         [&] { return signedIn > 0; }},
        {"a switch flipped", sw, [](QAccessibleInterface* i) { i->actionInterface()->doAction(QAccessibleActionInterface::toggleAction()); },
         [&] { return sw->isOn(); }},
        {"a field typed into", field, [](QAccessibleInterface* i) { i->editableTextInterface()->insertText(0, QStringLiteral("138")); },
         [&] { return !field->text().isEmpty(); }},
        {"the dots turned", dots, [](QAccessibleInterface* i) { i->valueInterface()->setCurrentValue(2); },
         [&] { return dots->currentPage() != 0; }},
    };
    for (const Covered& c : cases) {
        SCOPED_TRACE(c.what);
        // The control is gone from the form's children, but its interface can still be reached
        // from the widget itself. Leaving it out of the tree is thus not enough, and the action
        // has to be refused as well.
        EXPECT_EQ(heard(form)->indexOfChild(heard(c.control)), -1);
        c.act(heard(c.control));
        EXPECT_FALSE(c.acted());
    }
    EXPECT_EQ(qorvtest::rules::accessibleMisses(app().window(), QStringLiteral("form")), QStringList());

    // A sheet over the lower part leaves what shows above it heard; gone, everything acts.
    cover->setFrame(QRectF(0, 110, 320, 290));
    // The cover now starts at y 110. The button ends at y 104 and is heard again, while the switch
    // at y 120 to 151 is still underneath.
    EXPECT_NE(heard(form)->indexOfChild(heard(sign)), -1);
    EXPECT_EQ(heard(form)->indexOfChild(heard(sw)), -1);
    cover->hide();
    // The same actions must now work. This relies on the first round having changed nothing: a
    // switch that had already been flipped would be turned off again here and fail.
    for (const Covered& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(heard(form)->indexOfChild(heard(c.control)), -1);
        c.act(heard(c.control));
        EXPECT_TRUE(c.acted());
    }
}

// ---- Each text once, in the control that shows it ----

TEST_F(AccessibleControlsTest, EachTextIsHeardOnceInTheControlThatShowsIt)
{
    // A count laid on a picture button's corner.
    auto* bell = new Button(QRectF(10, 29, 20, 30), form);
    bell->setImageNamed(QStringLiteral("back_n"));
    bell->setAccessibleName(QStringLiteral("消息"));
    bell->show();
    // The badge covers x 19 to 43 and y 20 to 44, the button x 10 to 30 and y 29 to 59. They
    // overlap at the button's upper right corner, so the count is added to the button's name after
    // a comma.
    Label* badge = label(QRectF(19, 20, 24, 24), QStringLiteral("6"));
    badge->setTextAlignment(Qt::AlignCenter);
    // A caption, its field and its unit.
    Label* amountCaption = label(QRectF(10, 80, 80, 40), QStringLiteral("贷款总额"));
    // The field and its caption are both centred on y 100. The unit is on that line too but starts
    // at x 204, after the field's end at 200, so it is no caption and stays a part of its own.
    auto* amount = new TextField(QRectF(100, 85, 100, 30), form);
    amount->setText(QStringLiteral("100"));
    amount->show();
    label(QRectF(204, 80, 40, 40), QStringLiteral("万元"));
    // A value laid under a button that changes it, with the caption on its line.
    Label* termCaption = label(QRectF(10, 130, 80, 40), QStringLiteral("按揭年限"));
    // Has the same left edge, top and height as the button made next, which is wider and has no
    // title. The button takes its name from the caption first and from this value second.
    Label* termValue = label(QRectF(100, 130, 150, 40), QStringLiteral("20年(240期)"));
    auto* term = new Button(QRectF(100, 130, 210, 40), form);
    term->show();
    // A row of label-value pairs, and a medal drawn with its rank.
    auto* row = new TableViewCell(TableViewCellStyle::Default, {}, form);
    row->setGeometry(0, 180, 320, 80);
    row->show();
    label(QRectF(12, 4, 40, 24), QStringLiteral("均价："), row->contentView());
    label(QRectF(52, 4, 100, 24), QStringLiteral("10462元/平"), row->contentView());
    label(QRectF(12, 40, 60, 24), QStringLiteral("电 话:"), row->contentView())->setTextAlignment(Qt::AlignLeft);
    // A text after a colon follows it directly, without the comma that joins other texts. This
    // holds for the full-width colon of the first line and for the plain one on this line.
    label(QRectF(200, 40, 100, 24), QStringLiteral("028-80031111"), row->contentView());
    auto* medal = new ImageView(QRectF(270, 4, 36, 36), row->contentView());
    // The medal's picture adds "1" to the row's name. It spans y 4 to 40 at x 270, so it is read
    // at the end of the first line, before the line that starts at y 40.
    medal->setImageNamed(QStringLiteral("1"));
    medal->show();

    EXPECT_EQ(nameOf(bell), "消息，6");
    EXPECT_EQ(nameOf(amount), "贷款总额");
    EXPECT_EQ(nameOf(term), "按揭年限，20年(240期)");
    EXPECT_EQ(nameOf(row), "均价：10462元/平，1，电 话:028-80031111");
    // Every label and the medal are already said in the row's name, so the row has no parts left.
    EXPECT_TRUE(partsHeard(row).empty());
    // These four labels are spoken by the control they belong to, and hearing them again as
    // children of the form would repeat them.
    for (QWidget* said : std::initializer_list<QWidget*>{badge, amountCaption, termCaption, termValue})
        EXPECT_EQ(heard(form)->indexOfChild(heard(said)), -1) << static_cast<Label*>(said)->text().toStdString();
    // Five parts in reading order. The row's text is taken from nameOf() because its exact wording
    // has been checked above.
    const std::vector<std::string> expected{"消息，6", "贷款总额", "万元", "按揭年限，20年(240期)", nameOf(row)};
    EXPECT_EQ(partsHeard(form), expected);
    EXPECT_EQ(qorvtest::rules::accessibleMisses(app().window(), QStringLiteral("form")), QStringList());
}

// ---- Choices ----

class Terms : public PickerViewDataSource, public PickerViewDelegate {
public:
    // The calculator's way: each row a label of the delegate's own.
    int numberOfComponentsInPickerView(PickerView&) override { return 1; }
    int numberOfRowsInComponent(PickerView&, int) override { return 30; }
    // The cast gives null both when there is nothing to reuse and when the widget is no Label, and
    // a new one is made in either case. Text and alignment are set on every call, since a reused
    // label still shows the row it was used for before.
    QWidget* viewForRow(PickerView&, int row, int, QWidget* reusing) override
    {
        auto* l = qobject_cast<Label*>(reusing);
        if (!l) l = new Label();
        l->setTextAlignment(Qt::AlignCenter);
        // Rows count from 0 and years from 1: row 19 becomes 20 years and (19 + 1) * 12 = 240
        // months.
        l->setText(QStringLiteral("%1年(%2期)").arg(row + 1).arg((row + 1) * 12));
        return l;
    }
    // At 36 a row, the wheel 180 high in the test below has room for five rows, which is the least
    // number of children expected there.
    qreal rowHeightForComponent(PickerView&, int) override { return 36; }
};

// Two kinds of wheel are compared. One with a single column is itself the list of rows, while one
// with several columns is a group with a list for each.
TEST_F(AccessibleControlsTest, AWheelSaysTheRowInItsBandAsItsChoiceAndADateEachColumn)
{
    Terms terms;
    Label* caption = label(QRectF(20, 0, 280, 30), QStringLiteral("按揭年限"));
    auto* wheel = new PickerView(QRectF(20, 30, 280, 180), form);
    wheel->setDataSource(&terms);
    wheel->setDelegate(&terms);
    // The row comes first and the column second. Row 19 of column 0 is the entry for 20 years.
    wheel->selectRow(19, 0);
    wheel->show();
    QAccessibleInterface* list = heard(wheel);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(nameOf(wheel), "按揭年限");
    EXPECT_EQ(heard(form)->indexOfChild(heard(caption)), -1);
    // Collects every child that says it is selected. Comparing the result with a list of one name
    // checks both that the right row is chosen and that no other row claims to be.
    auto chosen = [](QAccessibleInterface* column) {
        std::vector<std::string> out;
        for (int i = 0; i < column->childCount(); ++i)
            if (column->child(i)->state().selected) out.push_back(column->child(i)->text(QAccessible::Name).toStdString());
        return out;
    };
    EXPECT_EQ(list->text(QAccessible::Value).toStdString(), "20年(240期)");
    EXPECT_EQ(chosen(list), std::vector<std::string>{"20年(240期)"});
    EXPECT_GE(list->childCount(), 5);

    // Turned by the keys: the new row is the choice, and a screen reader is told so.
    app().window()->activateWindow();
    processEvents();
    wheel->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(wheel->hasFocus());
    // Recording starts after the wheel has taken focus, so the focus event looked for below must
    // come from the key press.
    qorvtest::rules::EventRecording told;
    QTest::keyClick(wheel, Qt::Key_Down);
    // One step down from row 19 is row 20, read as 21 years and 21 * 12 = 252 months.
    EXPECT_EQ(list->text(QAccessible::Value).toStdString(), "21年(252期)");
    EXPECT_EQ(chosen(list), std::vector<std::string>{"21年(252期)"});
    const auto& events = told.events();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [&](const auto& e) {
        return e.type == QAccessible::ValueChanged && e.object == wheel && e.value == QStringLiteral("21年(252期)");
    }));
    // Besides the wheel's change of value, focus has to be reported on the row that is now chosen,
    // recognised here by its name.
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [&](const auto& e) {
        return e.type == QAccessible::Focus && e.iface && e.iface->text(QAccessible::Name) == QStringLiteral("21年(252期)");
    }));
    EXPECT_EQ(qorvtest::rules::accessibleMisses(app().window(), QStringLiteral("form")), QStringList());

    // A date and time: a group of lists, one a column, each its choice.
    wheel->hide();
    auto* date = new DatePicker(QRectF(0, 220, 320, 160), form);
    date->setDatePickerMode(DatePicker::Mode::DateAndTime);
    // The hour and the minute have one digit each and are expected with a leading zero, in the
    // group's value as well as in the column's row.
    date->setDate(QDateTime(QDate(2025, 12, 13), QTime(8, 0)));
    date->show();
    QAccessibleInterface* group = heard(date->pickerView());
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    EXPECT_EQ(nameOf(date->pickerView()), "日期和时间");
    EXPECT_EQ(group->text(QAccessible::Value).toStdString(), "2025年 12月 13日 08时 00分");
    // The columns are year, month, day, hour and minute, so the hour is child 3.
    ASSERT_EQ(group->childCount(), 5);
    QAccessibleInterface* hours = group->child(3);
    EXPECT_EQ(hours->role(), QAccessible::List);
    EXPECT_EQ(hours->text(QAccessible::Name).toStdString(), "时");
    EXPECT_EQ(hours->text(QAccessible::Value).toStdString(), "08时");
    // The row is heard as the bare number, while the column's value adds the unit. The unit alone
    // is the column's name.
    EXPECT_EQ(chosen(hours), std::vector<std::string>{"08"});
    EXPECT_EQ(group->indexOfChild(hours), 3);
    // Moving up from a column must lead back to the same group interface it was reached from.
    EXPECT_EQ(hours->parent(), group);
    EXPECT_EQ(qorvtest::rules::accessibleMisses(app().window(), QStringLiteral("form")), QStringList());
}

// Two options, one ticked by a picture drawn in its row only (the booking's 现在接送 / 预约时间), and
// a row of another section.
class Options : public TableViewDataSource {
public:
    // The row of section 0 that carries the tick. It is read only when a cell is built, so a
    // change shows after the next reloadData().
    int chosen = 0;
    int numberOfSectionsInTableView(TableView&) override { return 2; }
    int numberOfRowsInSection(TableView&, int s) override { return s == 0 ? 2 : 1; }
    // Every call builds a new cell, and only the chosen one gets a tick. The other option holds
    // nothing that says it could be ticked, so its state must come from the ticked row in the same
    // section. The single row of section 1 has no such neighbour.
    TableViewCell* cellForRowAtIndexPath(TableView&, const IndexPath& p) override
    {
        auto* cell = new TableViewCell(TableViewCellStyle::Default);
        auto* text = new Label(QRectF(30, 0, 200, 44), cell->contentView());
        text->setText(p.section == 1 ? QStringLiteral("接客位置") : p.row == 0 ? QStringLiteral("现在接送") : QStringLiteral("预约时间"));
        if (p.section == 0 && p.row == chosen) {
            auto* tick = new ImageView(QRectF(10, 15, 15, 15), cell->contentView());
            tick->setImageNamed(QStringLiteral("ok"));
            // Marks this picture as a tick, so that it is taken as the row's state and not as a
            // plain picture.
            ControlAccessibility::markTick(tick);
        }
        return cell;
    }
};

TEST_F(AccessibleControlsTest, ASetOfOptionsSaysWhichIsTicked)
{
    // The test keeps its own share of the source, so it can change the choice after handing it to
    // the list.
    auto options = std::make_shared<Options>();
    auto* list = new TableView(QRectF(0, 0, 320, 300), TableViewStyle::Plain, form);
    list->setDataSource(options);
    list->show();
    list->reloadData();
    processEvents();
    // Gives one of three words: "-" for a row that cannot be ticked, otherwise whether it is
    // ticked. A cell that is not there yields an empty state and reads "-" too.
    auto state = [&](int section, int row) {
        TableViewCell* cell = list->cellForRowAtIndexPath({section, row});
        const QAccessible::State s = cell ? heard(cell)->state() : QAccessible::State();
        return std::string(!s.checkable ? "-" : s.checked ? "ticked" : "not ticked");
    };
    EXPECT_EQ(state(0, 0), "ticked");
    EXPECT_EQ(state(0, 1), "not ticked");
    // The section has no tick in any row, so its row must not be called unticked: it is no option
    // at all.
    EXPECT_EQ(state(1, 0), "-");
    options->chosen = 1;
    list->reloadData();
    processEvents();
    // Both rows are checked after the change, since the tick has to leave the first row as well as
    // arrive at the second.
    EXPECT_EQ(state(0, 0), "not ticked");
    EXPECT_EQ(state(0, 1), "ticked");
    EXPECT_EQ(qorvtest::rules::accessibleMisses(app().window(), QStringLiteral("form")), QStringList());
}

// ---- What a screen reader is told ----

// Whether an event names the widget, or a part of it (a segment, a wheel's row).
bool namesWidget(const qorvtest::rules::HeardEvent& e, QWidget* w)
{
    if (e.object == w) return true;
    // A part such as a segment has no object of its own, so the climb goes on to the first
    // ancestor that has one, and that ancestor decides. An event from a child widget therefore
    // does not count for the widget around it. Without an interface the loop is skipped and the
    // answer is no.
    for (QAccessibleInterface* i = e.iface; i; i = i->parent()) {
        if (i->object() == w) return true;
        if (i->object()) return false;
    }
    return false;
}

// A plain list of three rows, named by their number counted from 1, for the case that moves the
// current row.
class RowsOfOne : public TableViewDataSource {
public:
    int numberOfRowsInSection(TableView&, int) override { return 3; }
    TableViewCell* cellForRowAtIndexPath(TableView&, const IndexPath& p) override
    {
        auto* cell = new TableViewCell(TableViewCellStyle::Default);
        cell->textLabel()->setText(QStringLiteral("第%1行").arg(p.row + 1));
        return cell;
    }
};

// Every case makes a control, changes it as a user or the program would and looks for one kind of
// event naming the right widget. Other events may come along, since only the presence of the
// expected one is checked.
TEST_F(AccessibleControlsTest, EachChangeASightedPersonSeesSendsItsNotification)
{
    // Several cases set keyboard focus, which needs an active window.
    app().window()->activateWindow();
    processEvents();
    auto rows = std::make_shared<RowsOfOne>();
    struct Case {
        const char* what;
        std::function<QWidget*()> make;      // the control, shown
        std::function<void(QWidget*)> act;   // as a person does
        QAccessible::Event type;
        std::function<QWidget*(QWidget*)> target;  // what the event names (a part of it counts)
        // A further condition on the event, such as which state changed or what value was told.
        // The default accepts everything, for cases where the type and the widget say enough.
        std::function<bool(const qorvtest::rules::HeardEvent&)> also = [](const auto&) { return true; };
    };
    auto self = [](QWidget* w) { return w; };
    const std::vector<Case> cases{
        {"a heart tapped",
         [&] {
             auto* heart = new Button(QRectF(280, 10, 30, 30), form);
             heart->setBackgroundImageNamed(QStringLiteral("collect_n"));
             heart->setBackgroundImageNamed(QStringLiteral("collect_p"), Button::Selected);
             // The flip is done by the button's target, so the tap has to run the target before
             // there is any change of state to report.
             heart->addTarget([heart] { heart->setSelected(!heart->isSelected()); });
             return heart;
         },
         [](QWidget* w) { tap(w); }, QAccessible::StateChanged, self,
         [](const auto& e) { return bool(e.changed.checked); }},
        {"a tick its row flips",
         [&] {
             auto* row = new TableViewCell(TableViewCellStyle::Default, {}, form);
             row->setGeometry(0, 60, 320, 50);
             label(QRectF(44, 0, 200, 50), QStringLiteral("玉林公馆"), row->contentView());
             auto* tick = new Button(QRectF(10, 13, 24, 24), row->contentView());
             tick->setImageNamed(QStringLiteral("check_n"));
             tick->setImageNamed(QStringLiteral("check_p"), Button::Selected);
             tick->setAttribute(Qt::WA_TransparentForMouseEvents);
             // The action gets only the row, and finds the tick in it again by this name. The
             // event must then name the row, because the row is what speaks for the tick.
             tick->setObjectName(QStringLiteral("tick"));
             return row;
         },
         [](QWidget* w) { w->findChild<Button*>(QStringLiteral("tick"))->setSelected(true); }, QAccessible::StateChanged, self,
         [](const auto& e) { return bool(e.changed.checked); }},
        {"a switch tapped", [&] { return new Switch(QRectF(20, 120, 51, 31), form); }, [](QWidget* w) { tap(w); },
         QAccessible::StateChanged, self, [](const auto& e) { return bool(e.changed.checked); }},
        {"a 男/女 switch flipped by Space",
         [&] {
             auto* sex = new ui::QVSwitch(QRectF(240, 120, 60, 28), form);
             sex->setOnTitle(QStringLiteral("男"));
             sex->setOffTitle(QStringLiteral("女"));
             return sex;
         },
         [](QWidget* w) {
             w->setFocus(Qt::TabFocusReason);
             QTest::keyClick(w, Qt::Key_Space);
         },
         QAccessible::StateChanged, self, [](const auto& e) { return bool(e.changed.checked); }},
        {"a segment chosen by a tap",
         [&] {
             auto* s = new SegmentedControl({QStringLiteral("已推荐"), QStringLiteral("未推荐")}, form);
             s->setFrame(10, 170, 200, 29);
             // Starts on the first segment. The tap at x 150 of a control 200 wide falls in its
             // right half, so the choice really moves to the second one.
             s->setSelectedSegmentIndex(0);
             return s;
         },
         [](QWidget* w) { tapAt(w, QPoint(150, 14)); }, QAccessible::StateChanged, self,
         [](const auto& e) { return e.changed.selected && e.iface && e.iface->text(QAccessible::Name) == QStringLiteral("未推荐"); }},
        {"the segments' ring moved by Right",
         [&] {
             auto* s = new SegmentedControl({QStringLiteral("推荐客户"), QStringLiteral("带看楼盘")}, form);
             s->setFrame(10, 170, 200, 29);
             // Right moves from the first segment to the second, and here the focus event is what
             // counts, carrying the name of the segment reached.
             s->setSelectedSegmentIndex(0);
             return s;
         },
         [](QWidget* w) {
             w->setFocus(Qt::TabFocusReason);
             QTest::keyClick(w, Qt::Key_Right);
         },
         QAccessible::Focus, self, [](const auto& e) { return e.iface && e.iface->text(QAccessible::Name) == QStringLiteral("带看楼盘"); }},
        {"page dots turned by Right",
         [&] {
             auto* dots = new PageControl(QRectF(10, 210, 200, 20), form);
             dots->setNumberOfPages(3);
             return dots;
         },
         [](QWidget* w) {
             w->setFocus(Qt::TabFocusReason);
             QTest::keyClick(w, Qt::Key_Right);
         },
         QAccessible::ValueChanged, self},
        {"a budget's handle moved by Right",
         [&] {
             auto* slider = new RangeSlider(QRectF(10, 240, 300, 34), form);
             slider->setMaximumValue(500);
             slider->setStepValue(10);
             // The lower handle starts at 0 with a step of 10, so one press of Right must be told
             // as the value 10.
             slider->setLowerValue(0, 500, false);
             return slider;
         },
         [](QWidget* w) {
             QWidget* handle = static_cast<RangeSlider*>(w)->handleStop(0);
             handle->setFocus(Qt::TabFocusReason);
             QTest::keyClick(handle, Qt::Key_Right);
         },
         QAccessible::ValueChanged, [](QWidget* w) { return static_cast<RangeSlider*>(w)->handleStop(0); },
         [](const auto& e) { return e.value == QStringLiteral("10"); }},
        {"a wheel turned by the mouse's wheel",
         [&] {
             // The wheel is turned at (160, 60), the middle of its 320 by 120 frame. A turn of 120
             // is one notch in Qt's units and moves it from row 0 to row 1, told as 2 years and 24
             // months.
             auto* wheel = new PickerView(QRectF(0, 280, 320, 120), form);
             // Static because the wheel is handed only the address. A local object would be gone
             // when this function returns, before the wheel is shown and turned.
             static Terms terms;
             wheel->setDataSource(&terms);
             wheel->setDelegate(&terms);
             return wheel;
         },
         [](QWidget* w) { wheelAt(w, QPoint(160, 60), QPoint(0, -120)); }, QAccessible::ValueChanged, self,
         [](const auto& e) { return e.value == QStringLiteral("2年(24期)"); }},
        {"a list's current row moved by Down",
         [&] {
             auto* list = new TableView(QRectF(0, 0, 320, 200), TableViewStyle::Plain, form);
             list->setDataSource(rows);
             list->reloadData();
             return list;
         },
         [](QWidget* w) {
             // The second row is expected after a single Down, so taking focus has to count as
             // standing on the first row.
             w->setFocus(Qt::TabFocusReason);
             QTest::keyClick(w, Qt::Key_Down);
         },
         QAccessible::Focus,
         [](QWidget* w) -> QWidget* {
             auto* list = static_cast<TableView*>(w);
             // There may be no current row, and then there is no target cell to name.
             const auto row = list->currentRow();
             return row ? list->cellForRowAtIndexPath(*row) : nullptr;
         },
         [](const auto& e) { return e.iface && e.iface->text(QAccessible::Name) == QStringLiteral("第2行"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* control = c.make();
        control->show();
        // The events of showing the control are run before the recording starts, so what is
        // recorded belongs to the action.
        processEvents();
        qorvtest::rules::EventRecording told;
        c.act(control);
        // Looked up after the action, since for the list the target is the row that the key has
        // just made current.
        QWidget* target = c.target(control);
        const auto& events = told.events();
        // One and the same event must have the type, name the target and meet the extra condition.
        // Three events that each meet one of them do not count.
        const bool sent = std::any_of(events.begin(), events.end(), [&](const qorvtest::rules::HeardEvent& e) {
            return e.type == c.type && namesWidget(e, target) && c.also(e);
        });
        QStringList heardNow;
        // Turns the events into text so that a failure shows what was heard instead.
        for (const auto& e : events) heardNow << qorvtest::rules::describeEvent(e);
        EXPECT_TRUE(sent) << "heard: " << heardNow.join(QStringLiteral("; ")).toStdString();
        // Clears the form for the next case. Some cases use the same frame, and the list covers
        // the upper half, so a control left behind could lie over the next one.
        delete control;
    }
}

// The check over every screen, against interfaces made to lie: each lie is a miss naming the
// screen and the control.
class LyingInterfaces : public AccessibleControlsTest {
protected:
    // Qt offers each new object to the installed factories by class name. Returning null passes
    // the object on, so only widgets that carry a matching "lie" property get a false interface
    // and the rest keep their usual one. Testing the class name as well ties each lie to one kind
    // of control.
    static QAccessibleInterface* liar(const QString& className, QObject* object)
    {
        auto* w = qobject_cast<QWidget*>(object);
        if (!w) return nullptr;
        const QString lie = object->property("lie").toString();
        if (lie == QLatin1String("no state") && className == QLatin1String("platform::Button"))
            return new QAccessibleWidget(w, QAccessible::Button, QStringLiteral("收藏"));
        if (lie == QLatin1String("reversed") && className == QLatin1String("platform::View")) return new Reversed(w);
        if (lie == QLatin1String("everything") && className == QLatin1String("platform::View")) return new Reversed(w, false);
        if (lie == QLatin1String("no choice") && className == QLatin1String("platform::PickerView"))
            return new QAccessibleWidget(w, QAccessible::List, QStringLiteral("按揭年限"));
        if (lie == QLatin1String("named by its row") && className == QLatin1String("platform::Button"))
            return new QAccessibleWidget(w, QAccessible::CheckBox, QStringLiteral("李强，13710332598"));
        return nullptr;
    }
    // A view whose parts are heard bottom up, as Qt gives them when they were made bottom up; or,
    // not reversed, every part shown, whatever lies over it and whatever says it already.
    class Reversed : public QAccessibleWidget {
    public:
        // With reversed set to false the parts keep their order. The lie is then only that nothing
        // is left out.
        explicit Reversed(QWidget* w, bool reversed = true) : QAccessibleWidget(w, QAccessible::Client), m_reversed(reversed) {}
        // The list is built anew on each call from the direct children that are shown. Qt appends
        // a new child at the end, so putting each one in front turns a top-down form into one
        // heard bottom up.
        QList<QWidget*> parts() const
        {
            QList<QWidget*> out;
            for (QObject* o : widget()->children())
                if (auto* c = qobject_cast<QWidget*>(o); c && c->isVisible()) m_reversed ? out.prepend(c) : out.append(c);
            return out;
        }
        bool m_reversed;
        int childCount() const override { return int(parts().size()); }
        QAccessibleInterface* child(int i) const override
        {
            // An index out of range gives null, and the count comes from the same parts() as the
            // child.
            return i >= 0 && i < childCount() ? QAccessible::queryAccessibleInterface(parts().at(i)) : nullptr;
        }
        // A child that is no widget casts to null, which is never in the list, so the answer is
        // -1.
        int indexOfChild(const QAccessibleInterface* c) const override { return int(parts().indexOf(qobject_cast<QWidget*>(c->object()))); }
    };
    void SetUp() override
    {
        AccessibleControlsTest::SetUp();
        // The factory is installed for the whole process, so TearDown() has to take it out again
        // or later tests would be offered it too.
        QAccessible::installFactory(liar);
    }
    void TearDown() override
    {
        // Removed before the base is torn down, the reverse of the order in SetUp().
        QAccessible::removeFactory(liar);
        AccessibleControlsTest::TearDown();
    }
    // The screen's name given here opens each line of the result, which is why the expectations
    // below start with it.
    QStringList misses() { return qorvtest::rules::accessibleMisses(app().window(), QStringLiteral("测试页")); }
    // All the parts must be found in one and the same line, in whatever order they stand. Parts
    // spread over two lines do not count, so one miss cannot be pieced together from several.
    static bool anyHas(const QStringList& lines, std::initializer_list<const char*> parts)
    {
        for (const QString& line : lines) {
            bool all = true;
            for (const char* p : parts) all = all && line.contains(QString::fromUtf8(p));
            if (all) return true;
        }
        return false;
    }
};

TEST_F(LyingInterfaces, TheCheckHearsAHeartThatLostItsStateATreeReversedAndDecorationHeard)
{
    // Two rows of a list, the first one's heart filled.
    auto* heartA = new Button(QRectF(280, 10, 30, 30), form);
    auto* list = new View(QRectF(0, 60, 320, 120), form);
    list->show();
    // The two rows are made from top to bottom. A truthful view reads them so, while the reversed
    // one gives the second row first.
    label(QRectF(10, 10, 100, 20), QStringLiteral("第一行"), list);
    label(QRectF(10, 60, 100, 20), QStringLiteral("第二行"), list);
    heartA->setBackgroundImageNamed(QStringLiteral("collect_n"));
    heartA->setBackgroundImageNamed(QStringLiteral("collect_p"), Button::Selected);
    heartA->setAccessibleName(QStringLiteral("收藏"));
    heartA->setSelected(true);
    heartA->show();
    // A line drawn as an empty label, which a truthful view leaves out.
    label(QRectF(10, 50, 300, 1), QString(), list);
    // The screen has to pass before any lie is told. Otherwise a miss found later could come from
    // the layout and not from the lie.
    ASSERT_EQ(misses(), QStringList());

    // The plain interface gives the role and the name but no checked state, although the heart is
    // selected and drawn with its filled picture.
    heartA->setProperty("lie", QStringLiteral("no state"));
    list->setProperty("lie", QStringLiteral("reversed"));
    // Interfaces are kept per object: new objects take the lies.
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(heard(heartA)));
    // The check above has already made an interface for each widget. Without dropping them the
    // factory would not be asked again and the new property would have no effect.
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(heard(list)));
    const QStringList found = misses();
    // The miss names the screen, the kind of control and the picture it shows, and says that the
    // control is on.
    EXPECT_TRUE(anyHas(found, {"测试页: Button", "collect_p", "says no checked state (shows on)"})) << found.join('\n').toStdString();
    EXPECT_TRUE(anyHas(found, {"测试页: Label '第一行'", "heard after Label '第二行'", "above"})) << found.join('\n').toStdString();
    EXPECT_TRUE(anyHas(found, {"测试页: Label ''", "decoration is not heard"})) << found.join('\n').toStdString();
}

// Gives its rows as titles where the other source supplies a label for each, so the wheel is
// checked for both ways of filling it.
class TermsOnce : public PickerViewDataSource, public PickerViewDelegate {
public:
    int numberOfComponentsInPickerView(PickerView&) override { return 1; }
    int numberOfRowsInComponent(PickerView&, int) override { return 30; }
    QString titleForRow(PickerView&, int row, int) override { return QStringLiteral("%1年").arg(row + 1); }
};

// Three lies are told on one screen, each by a different widget: a view that leaves nothing out, a
// wheel that is silent about its choice and a tick that repeats its row.
TEST_F(LyingInterfaces, TheCheckHearsWhatIsCoveredAWheelWithoutItsChoiceAndATextHeardTwice)
{
    // A caption and its field (made top down, heard in order), a screen laid over a button.
    auto* lines = new View(QRectF(0, 0, 320, 120), form);
    lines->show();
    label(QRectF(10, 10, 80, 30), QStringLiteral("贷款总额"), lines);
    // Ends at y 40, above the covering view that starts at y 50, so the field stays in sight and
    // keeps its caption as its name.
    auto* amount = new TextField(QRectF(100, 10, 180, 30), lines);
    amount->show();
    auto* sign = new Button(QRectF(20, 60, 280, 44), lines);
    sign->setTitle(QStringLiteral("登录"));
    sign->show();
    // Covers y 50 to 120 and so the whole button at y 60 to 104. A truthful view leaves that
    // button out.
    auto* cover = new View(QRectF(0, 50, 320, 70), lines);
    cover->setBackgroundColor(Qt::white);
    cover->show();
    label(QRectF(10, 10, 200, 30), QStringLiteral("我的"), cover);
    // A wheel, its caption over it.
    TermsOnce terms;
    label(QRectF(20, 130, 280, 30), QStringLiteral("按揭年限"));
    auto* wheel = new PickerView(QRectF(20, 160, 280, 180), form);
    wheel->setDataSource(&terms);
    wheel->setDelegate(&terms);
    wheel->selectRow(19, 0);
    wheel->show();
    // A row whose tick is a control of its own.
    auto* row = new TableViewCell(TableViewCellStyle::Default, {}, form);
    // Starts at y 340, just where the wheel ends, so neither lies over the other.
    row->setGeometry(0, 340, 320, 50);
    row->show();
    label(QRectF(48, 0, 100, 50), QStringLiteral("李强"), row->contentView());
    label(QRectF(150, 0, 160, 50), QStringLiteral("13710332598"), row->contentView());
    auto* tick = new Button(QRectF(0, 0, 48, 50), row->contentView());
    // Makes the tick a check box of its own, which should say only that it selects. The lie told
    // later gives it the row's two texts as its name.
    tick->setTicks(true);
    tick->show();
    ASSERT_EQ(misses(), QStringList());

    // The view now lists all its shown children, which brings back both the covered button and the
    // caption that the field already speaks. One lie thus leads to two misses.
    lines->setProperty("lie", QStringLiteral("everything"));
    // A plain list interface has the right role and name but gives no value and no chosen row, so
    // two misses are expected from it.
    wheel->setProperty("lie", QStringLiteral("no choice"));
    tick->setProperty("lie", QStringLiteral("named by its row"));
    for (QWidget* w : std::initializer_list<QWidget*>{lines, wheel, tick})
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(heard(w)));
    const QStringList found = misses();
    const std::string all = found.join('\n').toStdString();
    // The covering view starts at y 50, so its label at y 10 lies at y 60 to 90 of the outer view,
    // right over the button. That is why the miss names the label as what is on top.
    EXPECT_TRUE(anyHas(found, {"测试页: Button '登录'", "heard though Label '我的'", "lies over it"})) << all;
    EXPECT_TRUE(anyHas(found, {"测试页: Label '贷款总额'", "heard twice", "TextField"})) << all;
    EXPECT_TRUE(anyHas(found, {"测试页: PickerView", "says no value for the row in its band"})) << all;
    // The number of chosen rows is part of the message, and none is as much a miss as several
    // would be for a wheel of one column.
    EXPECT_TRUE(anyHas(found, {"测试页: PickerView", "0 of its rows say they are chosen"})) << all;
    EXPECT_TRUE(anyHas(found, {"测试页: Button", "heard twice: as its row and as a check box"})) << all;
}

}  // namespace

// What a screen reader hears of the platform's controls: names worked out from what is drawn
// around them, kept true as those texts change, and the state each shows.
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/PageControl.h"
#include "platform/views/RangeSlider.h"
#include "platform/views/SegmentedControl.h"
#include "platform/views/Switch.h"
#include "platform/views/TextField.h"
#include "platform/views/ImageView.h"
#include "platform/views/View.h"
#include "rules/AccessibleRules.h"
#include "ui/QVSwitch.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>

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

// The names of a view's parts, as a screen reader walks them.
std::vector<std::string> partsHeard(QWidget* view)
{
    std::vector<std::string> out;
    QAccessibleInterface* iface = heard(view);
    for (int i = 0; i < iface->childCount(); ++i)
        out.push_back(iface->child(i) ? iface->child(i)->text(QAccessible::Name).toStdString() : "(null)");
    return out;
}

TEST_F(AccessibleControlsTest, AButtonIsCheckableOnlyWhenItsSelectedLookIsItsOwn)
{
    // A submit button shows its pressed picture while selected: a plain button.
    auto* submit = new Button(QRectF(10, 10, 120, 40), form);
    submit->setBackgroundImageNamed(QStringLiteral("btn_n.png"));
    submit->setBackgroundImageNamed(QStringLiteral("btn_p.png"), Button::Highlighted);
    submit->setBackgroundImageNamed(QStringLiteral("btn_p.png"), Button::Selected);
    submit->setTitle(QStringLiteral("保存"));
    // A heart filled while selected: a toggle, whatever the row it is in.
    auto* heart = new Button(QRectF(200, 10, 30, 30), form);
    heart->setBackgroundImageNamed(QStringLiteral("collect_n"));
    heart->setBackgroundImageNamed(QStringLiteral("collect_p"), Button::Selected);
    heart->setAccessibleName(QStringLiteral("收藏"));
    for (Button* b : {submit, heart}) b->show();

    EXPECT_EQ(heard(submit)->role(), QAccessible::Button);
    EXPECT_FALSE(heard(submit)->state().checkable);
    submit->setSelected(true);
    EXPECT_FALSE(heard(submit)->state().checked);
    EXPECT_TRUE(heard(heart)->state().checkable);
    EXPECT_FALSE(heard(heart)->state().checked);
    heart->setSelected(true);
    EXPECT_TRUE(heard(heart)->state().checked);

    // A row's whole edge over its tick picture says the tick's state, named by the row.
    auto* row = new TableViewCell(TableViewCellStyle::Default, {}, form);
    row->setGeometry(0, 100, 320, 89);
    row->show();
    auto* picture = new ImageView(QRectF(12, 32, 24, 24), row->contentView());
    picture->setImageNamed(QStringLiteral("check_n"));
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    label(QRectF(48, 10, 200, 20), QStringLiteral("李强"), row->contentView());
    auto* edge = new Button(QRectF(0, 0, 48, 89), row->contentView());
    edge->setTicks(true);
    for (QWidget* w : std::initializer_list<QWidget*>{picture, edge}) w->show();
    EXPECT_EQ(heard(edge)->role(), QAccessible::CheckBox);
    EXPECT_EQ(nameOf(edge), "李强");
    EXPECT_FALSE(heard(edge)->state().checked);
    edge->setSelected(true);
    EXPECT_TRUE(heard(edge)->state().checked);
}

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
    plain->setImageNamed(QStringLiteral("rr_side"));
    plain->show();
    auto* mark = new Button(QRectF(10, 290, 80, 2), form);
    mark->setBackgroundImageNamed(QStringLiteral("btn_n.png"));
    mark->setBackgroundImageNamed(QStringLiteral("btn_p.png"), Button::Selected);
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    mark->setFocusPolicy(Qt::NoFocus);
    mark->show();
    // Not seen: a hidden label, and one above the top of the view that holds it (a pull header).
    label(QRectF(200, 200, 100, 30), QStringLiteral("隐藏"))->hide();
    auto* list = new View(QRectF(0, 380, 320, 20), form);
    list->show();
    label(QRectF(0, -40, 200, 30), QStringLiteral("下拉可以刷新了"), list);
    // A named picture is heard where it is drawn.
    auto* book = new ImageView(QRectF(280, 100, 27, 27), form);
    book->setImageNamed(QStringLiteral("telephonebook_n"));
    book->setAccessibleName(QStringLiteral("通讯录"));
    book->show();

    const std::vector<std::string> expected{"基本信息", "客户姓名", "李强", "通讯录", "客户电话", "保存"};
    EXPECT_EQ(partsHeard(form), expected);
    EXPECT_EQ(heard(form)->indexOfChild(heard(save)), 5);
    EXPECT_EQ(heard(form)->indexOfChild(heard(mark)), -1);
    // The check over every screen finds nothing to say against it.
    EXPECT_EQ(qorvtest::rules::accessibleMisses(app().window(), QStringLiteral("form")), QStringList());
}

TEST_F(AccessibleControlsTest, ASwitchSaysTheWordItShowsAndASliderItsCaptionAndValues)
{
    label(QRectF(10, 10, 100, 44), QStringLiteral("性别"));
    auto* sex = new ui::QVSwitch(QRectF(240, 18, 60, 28), form);
    sex->setOnTitle(QStringLiteral("男"));
    sex->setOffTitle(QStringLiteral("女"));
    sex->setOn(true);
    sex->show();
    EXPECT_EQ(nameOf(sex), "性别");
    EXPECT_EQ(heard(sex)->text(QAccessible::Value).toStdString(), "男");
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
    for (const QPointF& c : {slider->lowerCenter(), slider->upperCenter()})
        label(QRectF(20 + c.x() - 22, 34, 44, 18), QString::number(int(c.x())), band)->setTextAlignment(Qt::AlignCenter);
    EXPECT_EQ(nameOf(slider), "预算金额 0-140 (万元)");
    EXPECT_EQ(heard(slider)->text(QAccessible::Value).toStdString(), "0 – 140");
    caption->setText(QStringLiteral("预算金额  10-140 (万元)"));
    EXPECT_EQ(nameOf(slider), "预算金额 10-140 (万元)");

    // Tab reaches each handle in turn, each heard as a slider with its value.
    QWidget* first = slider->handleStop(0);
    QWidget* second = slider->handleStop(1);
    ASSERT_TRUE(first && second);
    app().window()->activateWindow();
    processEvents();
    first->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(first->hasFocus());
    key(Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus()) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    EXPECT_EQ(heard(second)->role(), QAccessible::Slider);
    ASSERT_NE(heard(second)->valueInterface(), nullptr);
    EXPECT_EQ(heard(second)->valueInterface()->currentValue().toDouble(), 140);
    EXPECT_NE(nameOf(second).find("预算金额"), std::string::npos);
}

// The check over every screen, against interfaces made to lie: each lie is a miss naming the
// screen and the control.
class LyingInterfaces : public AccessibleControlsTest {
protected:
    static QAccessibleInterface* liar(const QString& className, QObject* object)
    {
        auto* w = qobject_cast<QWidget*>(object);
        if (!w) return nullptr;
        const QString lie = object->property("lie").toString();
        if (lie == QLatin1String("no state") && className == QLatin1String("platform::Button"))
            return new QAccessibleWidget(w, QAccessible::Button, QStringLiteral("收藏"));
        if (lie == QLatin1String("reversed") && className == QLatin1String("platform::View")) return new Reversed(w);
        return nullptr;
    }
    // A view whose parts are heard bottom up, as Qt gives them when they were made bottom up.
    class Reversed : public QAccessibleWidget {
    public:
        explicit Reversed(QWidget* w) : QAccessibleWidget(w, QAccessible::Client) {}
        QList<QWidget*> parts() const
        {
            QList<QWidget*> out;
            for (QObject* o : widget()->children())
                if (auto* c = qobject_cast<QWidget*>(o); c && c->isVisible()) out.prepend(c);
            return out;
        }
        int childCount() const override { return int(parts().size()); }
        QAccessibleInterface* child(int i) const override
        {
            return i >= 0 && i < childCount() ? QAccessible::queryAccessibleInterface(parts().at(i)) : nullptr;
        }
        int indexOfChild(const QAccessibleInterface* c) const override { return int(parts().indexOf(qobject_cast<QWidget*>(c->object()))); }
    };
    void SetUp() override
    {
        AccessibleControlsTest::SetUp();
        QAccessible::installFactory(liar);
    }
    void TearDown() override
    {
        QAccessible::removeFactory(liar);
        AccessibleControlsTest::TearDown();
    }
    QStringList misses() { return qorvtest::rules::accessibleMisses(app().window(), QStringLiteral("测试页")); }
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
    label(QRectF(10, 10, 100, 20), QStringLiteral("第一行"), list);
    label(QRectF(10, 60, 100, 20), QStringLiteral("第二行"), list);
    heartA->setBackgroundImageNamed(QStringLiteral("collect_n"));
    heartA->setBackgroundImageNamed(QStringLiteral("collect_p"), Button::Selected);
    heartA->setAccessibleName(QStringLiteral("收藏"));
    heartA->setSelected(true);
    heartA->show();
    // A line drawn as an empty label, which a truthful view leaves out.
    label(QRectF(10, 50, 300, 1), QString(), list);
    ASSERT_EQ(misses(), QStringList());

    heartA->setProperty("lie", QStringLiteral("no state"));
    list->setProperty("lie", QStringLiteral("reversed"));
    // Interfaces are kept per object: new objects take the lies.
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(heard(heartA)));
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(heard(list)));
    const QStringList found = misses();
    EXPECT_TRUE(anyHas(found, {"测试页: Button", "collect_p", "says no checked state (shows on)"})) << found.join('\n').toStdString();
    EXPECT_TRUE(anyHas(found, {"测试页: Label '第一行'", "heard after Label '第二行'", "above"})) << found.join('\n').toStdString();
    EXPECT_TRUE(anyHas(found, {"测试页: Label ''", "decoration is not heard"})) << found.join('\n').toStdString();
}

}  // namespace

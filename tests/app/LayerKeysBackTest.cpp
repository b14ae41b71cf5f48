// A layer over a form (an option picker, the time panel, the contact picker, a sheet, an alert, a
// dropped list, the status filter, the QR card, the picture viewer) gives the keys back as it
// closes, however it closes: the field a person was typing in when it opened has them again, and
// the next key lands there. A field that has gone meanwhile hands them to its form's first field,
// a field the layer's choice chose on purpose keeps them, a screen the choice pushed or popped
// keeps them off the form under it, and nobody gets them when nobody had them. Every layer is
// opened by a click and closed by a click or a key, as a person does.
#include "account/InfoDetailViewController.h"
#include "calculator/ChoseTypeViewController.h"
#include "calculator/FangDaiViewController.h"
#include "clients/book/actionSheetView.h"
#include "clients/booking/ContactShowingsCarViewController.h"
#include "clients/form/NowRecommendViewController.h"
#include "earnings/CodeView.h"
#include "harness/Ui.h"
#include "platform/kits/ImagePicker.h"
#include "platform/kits/PeoplePicker.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/ActionSheet.h"
#include "platform/views/AlertView.h"
#include "platform/views/Button.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/TextField.h"
#include "ui/DropDownListView.h"
#include "ui/ImageDetailView.h"
#include "ui/ServerFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

using namespace qorvtest;
using platform::TextField;

namespace {

// A form of three fields under a drop-down filter bar, with buttons that open the layers whose own
// screens have no field: the status filter, the QR card and the picture viewer, each opened as its
// screen opens it. The bar's options do to the form what a layer's choice may do to the screen
// under it.
class LayerHost : public platform::ViewController,
                  public clients::actionSheetDelegate,
                  public ui::DropDownChooseDataSource,
                  public ui::DropDownChooseDelegate {
public:
    enum Option { Keep, HideNote, DeleteNote, FocusAddress, NextPage, Back };
    static QStringList options() { return {"保留", "隐藏备注", "删除备注", "聚焦地址", "下一页", "返回"}; }

    QPointer<TextField> name, note, address;
    QPointer<ui::DropDownListView> bar;
    QPointer<TextField> nextPageField;
    int statusRow = -1;

    void clickWithIndex(int index) override { statusRow = index; }
    int numberOfSections() override { return 1; }
    int numberOfRowsInSection(int) override { return int(options().size()); }
    QString titleInSection(int, int index) override { return options().value(index); }
    int defaultShowSection(int) override { return 0; }
    void chooseAtSection(int, int index) override
    {
        switch (Option(index)) {
        case Keep: break;
        case HideNote: note->hide(); break;
        case DeleteNote: delete note.data(); break;
        case FocusAddress: address->setFocus(Qt::OtherFocusReason); break;
        case NextPage: {
            auto next = std::make_shared<platform::ViewController>();
            nextPageField = new TextField(QRectF(20, 60, 280, 30), next->view());
            nextPageField->setPlaceholderText("下一页的字段");
            navigationController()->pushViewController(next, false);
            break;
        }
        case Back: navigationController()->popViewController(false); break;
        }
    }

protected:
    void viewDidLoad() override
    {
        platform::View* root = view();
        bar = ui::DropDownListView::initWithFrame(QRectF(0, 0, root->width(), 40), this, this, root);
        const auto field = [root](const char* placeholder, int y) {
            auto* f = new TextField(QRectF(20, y, 280, 30), root);
            f->setPlaceholderText(QString::fromUtf8(placeholder));
            return f;
        };
        name = field("名称", 60);
        note = field("备注", 100);
        address = field("地址", 140);
        const auto button = [root](const char* title, int y, std::function<void()> action) {
            auto* b = new platform::Button(QRectF(20, y, 280, 40), root);
            b->setTitle(QString::fromUtf8(title));
            b->addTarget(std::move(action));
        };
        const auto weak = weakAs<LayerHost>();
        button("状态", 200, [weak] { clients::actionSheetView::showOverWindow(weak); });
        button("二维码", 250, [] {
            QWidget* w = window();
            auto* card = new earnings::CodeView(QString(), QRectF(w->rect()), w);
            card->show();
            card->raise();
        });
        button("看图", 300, [] {
            QWidget* w = window();
            auto* viewer = new ui::ImageDetailView(QRectF(w->rect()), {QStringLiteral("pic/1.jpg")}, 0, w);
            viewer->show();
            viewer->raise();
        });
    }
};

template <class T>
T* shownLayer()
{
    for (T* layer : window()->findChildren<T*>())
        if (layer->isVisible()) return layer;
    return nullptr;
}

class LayerKeysBackTest : public uitest::DemoStackFixture {
protected:
    void SetUp() override
    {
        uitest::DemoStackFixture::SetUp();
        // The time panel opens on a minute inside working hours, which 确定 takes.
        clock().set(QDateTime(QDate(2026, 3, 10), QTime(9, 15)).toMSecsSinceEpoch());
        QDir().mkpath(dataDir());
        QFile book(QDir(dataDir()).filePath("contacts.vcf"));
        ASSERT_TRUE(book.open(QIODevice::WriteOnly));
        for (int i = 1; i <= 3; ++i)
            book.write(QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:联系人%1\r\nTEL;TYPE=CELL:1390001100%1\r\nEND:VCARD\r\n")
                           .arg(i)
                           .toUtf8());
    }
    void backToRoot()
    {
        platform::AlertView::dismissAll();
        platform::ActionSheet::dismissAll();
        for (const auto& screen : nav->viewControllers())
            if (screen->presentedViewController()) screen->dismissViewController(false);
        nav->popToRootViewController(false);
        // A layer over the window that failed to close would take the next case's clicks.
        for (QWidget* layer : window()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (qobject_cast<clients::actionSheetView*>(layer) || qobject_cast<earnings::CodeView*>(layer) ||
                qobject_cast<ui::ImageDetailView*>(layer))
                layer->deleteLater();
        processEvents();
        platform::ProgressHUD::reset();
    }
};

// How a layer closes, and the field that has the keys then: the one clicked into before it
// opened unless named; none when `nobody`.
struct Way {
    const char* label;
    std::function<void()> close;
    std::function<TextField*()> keysTo = {};
    bool nobody = false;
};

// A layer over a form: the form pushed (the field a person clicks into before opening the layer,
// or none), how a person opens it, whether it shows, and every way it closes.
struct Layer {
    const char* label;
    std::function<TextField*()> form;
    std::function<void()> open;
    std::function<bool()> isOpen;
    std::vector<Way> ways;
};

TEST_F(LayerKeysBackTest, EveryLayerGivesTheKeysBackToTheFieldThatHadThemHoweverItCloses)
{
    platform::ImagePicker::setTestImage(QImage(20, 20, QImage::Format_RGB32));
    platform::ImagePicker::setCameraAvailableForTesting(false);

    std::shared_ptr<calculator::FangDaiViewController> calc;
    std::shared_ptr<clients::ContactShowingsCarViewController> booking;
    std::shared_ptr<clients::NowRecommendViewController> client;
    std::shared_ptr<account::InfoDetailViewController> profile;
    std::shared_ptr<LayerHost> host;

    const auto bookingFor = [&](bool withClient) {
        auto b = std::make_shared<clients::ContactShowingsCarViewController>();
        b->setIsnews(!withClient);
        b->setLsid("1");
        b->setLhname("玉林公馆");
        if (withClient) {
            b->setCid("2");
            b->setCname("客户二");
            b->setCsex("1");
        }
        booking = push(b);
        return booking->laddressField();
    };
    const auto people = [&] {
        return std::dynamic_pointer_cast<platform::PeoplePicker>(client->presentedViewController());
    };
    const auto openHost = [&] {
        host = push(std::make_shared<LayerHost>());
        return host->note.data();
    };
    const auto dropList = [&] { ASSERT_TRUE(tap(host->bar->titleButton(0))); };
    const auto option = [&](LayerHost::Option o) {
        return [&, o] { ASSERT_TRUE(tap(host->bar->mTableView()->cellForRowAtIndexPath({0, int(o)}))); };
    };
    const auto escape = [] { key(Qt::Key_Escape); };
    const auto enter = [] { key(Qt::Key_Return); };
    const auto altLeft = [] { key(Qt::Key_Left, Qt::AltModifier); };
    const auto backButton = [] { ASSERT_TRUE(clickAt(window(), QPoint(160, 300), Qt::BackButton)); };
    const auto alertShows = [] { return alertShown(); };
    const std::vector<Way> alertWays = {
        {"确定 clicked", [] { ASSERT_TRUE(tapAlertButtonAtIndex(0)); }}, {"Return", enter}, {"Escape", escape}};

    const std::vector<Layer> layers = {
        {"按揭年限 picker",
         [&] {
             calc = push(calculator::FangDaiViewController::init());
             return calc->shangZong();
         },
         [&] { ASSERT_TRUE(tapButtonWithTag(4)); }, [&] { return calc->picker() != nullptr; },
         {{"确定 clicked", [&] { ASSERT_TRUE(tapButton("确定", calc->picker()->view())); }},
          {"取消 clicked", [&] { ASSERT_TRUE(tapButton("取消", calc->picker()->view())); }},
          {"Escape", escape},
          {"Return", enter},
          {"its wheel clicked, then 确定", [&] {
               ASSERT_TRUE(tap(calc->picker()->view()));
               ASSERT_TRUE(tapButton("确定", calc->picker()->view()));
           }}}},
        // The panel's wheel takes the keys while it shows.
        {"预约时间 panel", [&] { return bookingFor(true); },
         [&] { ASSERT_TRUE(tap(booking->mainTablew()->cellForRowAtIndexPath({2, 1}))); },
         [&] { return !booking->dateView()->isHidden(); },
         {{"确定 clicked", [&] { ASSERT_TRUE(tapButton("确定", booking->dateView())); }},
          {"取消 clicked", [&] { ASSERT_TRUE(tapButton("取消", booking->dateView())); }},
          {"Escape", escape},
          {"Return", enter}}},
        {"预约时间 panel, nothing clicked into", [&]() -> TextField* {
             bookingFor(true);
             return nullptr;
         },
         [&] { ASSERT_TRUE(tap(booking->mainTablew()->cellForRowAtIndexPath({2, 1}))); },
         [&] { return !booking->dateView()->isHidden(); }, {{"Escape", escape, {}, true}}},
        // A person picked fills the form anew: its fields are made again, and the keys go to the
        // first of them.
        {"通讯录",
         [&] {
             client = push(std::make_shared<clients::NowRecommendViewController>());
             return client->lphoneNumField();
         },
         [&] { ASSERT_TRUE(tap(present(client->mainTablew()->cellForRowAtIndexPath({0, 0}), "first row of the list").accessoryView())); },
         [&] { return people() != nullptr; },
         {{"取消 clicked", [&] { ASSERT_TRUE(tapButton("取消", people()->view())); }},
          {"Escape", escape},
          {"Alt+Left", altLeft},
          {"the back button", backButton},
          {"a person clicked", [&] { ASSERT_TRUE(tap(people()->table()->cellForRowAtIndexPath({0, 1}))); },
           [&] { return client->lnameField(); }},
          {"Return on the highlighted person",
           [&] {
               key(Qt::Key_Down);
               key(Qt::Key_Return);
           },
           [&] { return client->lnameField(); }}}},
        {"头像 sheet",
         [&] {
             profile = push(account::InfoDetailViewController::initWithInformationDictionary(
                 QJsonObject{{"phone", kDemoPhone}, {"nickname", "Lan"}, {"declaration", ""}}));
             return profile->nameField();
         },
         [&] { ASSERT_TRUE(tap(profile->settingTable()->cellForRowAtIndexPath({0, 0}))); },
         [] { return platform::ActionSheet::topSheet() != nullptr; },
         {{"取消 clicked", [] { ASSERT_TRUE(tapButton("取消")); }},
          {"Escape", escape},
          {"从本地相册选取 clicked", [] { ASSERT_TRUE(tapButton("从本地相册选取")); }},
          // The camera is missing: the sheet's choice shows an alert, answered by a click.
          {"拍照 clicked, then its alert's 确定", [] {
               ASSERT_TRUE(tapButton("拍照"));
               ASSERT_TRUE(alertShown());
               ASSERT_TRUE(tapAlertButtonAtIndex(0));
           }}}},
        // Return in the pick-up place: no client picked yet, which its alert says.
        {"提交's alert", [&] { return bookingFor(false); }, enter, alertShows, alertWays},
        // The form's check gives the keys to the field its alert is about, which keeps them.
        {"保存's alert about the name",
         [&] {
             client = push(std::make_shared<clients::NowRecommendViewController>());
             return client->lareaField();
         },
         enter, alertShows,
         {{"确定 clicked", [] { ASSERT_TRUE(tapAlertButtonAtIndex(0)); }, [&] { return client->lnameField(); }},
          {"Escape", escape, [&] { return client->lnameField(); }}}},
        {"status filter", openHost, [] { ASSERT_TRUE(tapButton("状态")); },
         [] { return shownLayer<clients::actionSheetView>() != nullptr; },
         {{"a status clicked",
           [&] {
               ASSERT_TRUE(tap(shownLayer<clients::actionSheetView>()->table()->cellForRowAtIndexPath({0, 2})));
               EXPECT_EQ(host->statusRow, 2);
           }},
          {"取消 clicked",
           [&] {
               ASSERT_TRUE(tap(shownLayer<clients::actionSheetView>()->table()->cellForRowAtIndexPath({0, 7})));
               EXPECT_EQ(host->statusRow, 7);
           }},
          {"Escape", [&] {
               key(Qt::Key_Escape);
               EXPECT_EQ(host->statusRow, 7) << "Escape is 取消";
           }}}},
        {"dropped list", openHost, dropList, [&] { return host->bar->isShow(); },
         {{"an option clicked", option(LayerHost::Keep)},
          {"the dimmed area clicked", [&] { ASSERT_TRUE(tapAt(host->bar->mTableBaseView(), QPoint(160, 300))); }},
          {"its title clicked again", dropList},
          {"Escape", escape},
          // What a choice does to the form under the list.
          {"an option that hides the field", option(LayerHost::HideNote), [&] { return host->name.data(); }},
          {"an option that deletes the field", option(LayerHost::DeleteNote), [&] { return host->name.data(); }},
          {"an option that focuses another field", option(LayerHost::FocusAddress),
           [&] { return host->address.data(); }},
          {"an option that pushes a screen, then its back button",
           [&] {
               option(LayerHost::NextPage)();
               EXPECT_EQ(focusedField().toStdString(), "下一页的字段")
                   << "the pushed screen's own first field has the keys, not the form under it";
               ASSERT_TRUE(tapButton("返回"));
           }},
          {"an option that pops the form", option(LayerHost::Back), {}, true}}},
        {"dropped list, nothing clicked into", [&]() -> TextField* {
             openHost();
             return nullptr;
         },
         dropList, [&] { return host->bar->isShow(); }, {{"Escape", escape, {}, true}}},
        {"QR card", openHost, [] { ASSERT_TRUE(tapButton("二维码")); },
         [] { return shownLayer<earnings::CodeView>() != nullptr; },
         {{"a click on it", [] { ASSERT_TRUE(tap(shownLayer<earnings::CodeView>())); }}, {"Escape", escape}}},
        {"picture viewer", openHost, [] { ASSERT_TRUE(tapButton("看图")); },
         [] { return shownLayer<ui::ImageDetailView>() != nullptr; },
         {{"a click on it", [] { ASSERT_TRUE(tap(shownLayer<ui::ImageDetailView>())); }},
          {"Escape", escape},
          {"Alt+Left", altLeft},
          {"the back button", backButton}}},
    };

    for (const Layer& layer : layers) {
        for (const Way& way : layer.ways) {
            SCOPED_TRACE(std::string(layer.label) + " / " + way.label);
            const QPointer<TextField> clicked = layer.form();
            if (clicked) {
                ASSERT_TRUE(tap(clicked));
                ASSERT_EQ(QApplication::focusWidget(), clicked.data());
            } else {
                // Nobody has the keys (the screen's own first field gave them up).
                if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
                ASSERT_EQ(focusedField().toStdString(), "nothing");
            }
            const QString clickedText = clicked ? clicked->text() : QString();
            layer.open();
            ASSERT_TRUE(layer.isOpen());
            way.close();
            ASSERT_TRUE(waitUntilIdle());
            EXPECT_FALSE(layer.isOpen());
            if (way.nobody) {
                EXPECT_EQ(focusedField().toStdString(), "nothing");
                typeKeys("7");
                if (clicked) {
                    EXPECT_EQ(clicked->text().toStdString(), clickedText.toStdString());
                }
            } else {
                const QPointer<TextField> expected = way.keysTo ? way.keysTo() : clicked.data();
                ASSERT_TRUE(expected);
                EXPECT_EQ(QApplication::focusWidget(), expected.data()) << "the keys are with " << focusedField().toStdString();
                EXPECT_TRUE(expected->isVisible() && !platform::isCovered(expected)) << "the field is out of sight";
                const QString typed = expected->text().insert(expected->cursorPosition(), u'7');
                typeKeys("7");
                EXPECT_EQ(expected->text().toStdString(), typed.toStdString());
            }
            backToRoot();
        }
    }
}

}  // namespace

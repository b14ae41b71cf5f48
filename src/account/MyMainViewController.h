/*
 * Describes a table page with one profile cell above five menu rows, where a single controller is
 * the table's data source and delegate, the receiver of the HTTP answer and the listener to the
 * cell's buttons. The cell knows only the small MyMainDelegate interface, so a press travels up as
 * a tag and the controller decides where it leads. Table and cell are held through QPointer, which
 * turns null once Qt has destroyed the widget, so they need a null check wherever the view may be
 * gone.
 */
#pragma once

#include "api/HttpClient.h"
#include "platform/lists/TableView.h"
#include "ui/UIBaseViewController.h"

#include <QJsonObject>
#include <QPointer>

namespace account {

class RemoteImageView;

// Who hears the profile cell's two buttons: 1 commission, 2 buildings.
class MyMainDelegate {
public:
    virtual ~MyMainDelegate() = default;
    virtual void myMainActionTag(int tag) = 0;
};

// The profile summary at the top of the Me page.
class MyMainCell : public platform::TableViewCell {
    Q_OBJECT
public:
    explicit MyMainCell(QWidget* parent = nullptr);
    RemoteImageView* userImage() const { return m_userImage; }
    platform::Label* userName() const { return m_userName; }
    platform::Label* telLabel() const { return m_telLabel; }
    platform::Label* announceLable() const { return m_announceLable; }
    platform::Label* commissionlabel() const { return m_commissionlabel; }
    platform::Label* propertyLabel() const { return m_propertyLabel; }
    platform::Button* commissionButton() const { return m_commissionButton; }
    platform::Button* propertyButton() const { return m_propertyButton; }
    // The cell keeps a plain pointer and does not own the delegate, so the delegate has to outlive
    // the cell or be replaced first.
    void setDelegate(MyMainDelegate* delegate) { m_delegate = delegate; }
    void commissionAction();
    void propertyAction();

private:
    // These pointers have no default value, so the constructor must set them before an accessor is
    // used.
    RemoteImageView* m_userImage;
    platform::Label* m_userName;
    platform::Label* m_telLabel;
    platform::Label* m_announceLable;
    platform::Label* m_commissionlabel;
    platform::Label* m_propertyLabel;
    platform::Button* m_commissionButton;
    platform::Button* m_propertyButton;
    MyMainDelegate* m_delegate = nullptr;
};

// The Me tab's root: the broker's profile, fetched each time the page is shown, and the menu.
class MyMainViewController : public ui::UIBaseViewController,
                             public api::HttpClientDlegate,
                             public MyMainDelegate,
                             public platform::TableViewDataSource,
                             public platform::TableViewDelegate {
    Q_OBJECT
public:
    MyMainViewController();

    void getDataWithUserInfo();
    void getShopInformationWithStatus(bool status, const api::Answer& result) override;
    void myMainActionTag(int tag) override;
    // The menu rows 0 to 4 and the profile cell.
    void didSelectRow(int row);
    void didSelectProfile();

    // A reference into the controller, valid only while the controller lives; copy the object to
    // keep it longer.
    const QJsonObject& userInfoDic() const { return m_userInfoDic; }
    MyMainCell* profileCell() const { return m_cell; }
    platform::TableView* mainTable() const { return m_mainTable; }

    // The profile cell, then the five menu rows.
    int numberOfSectionsInTableView(platform::TableView&) override { return 2; }
    // Section 0 has the single profile cell; any other section number is answered with 5.
    int numberOfRowsInSection(platform::TableView&, int section) override { return section == 0 ? 1 : 5; }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView&, const platform::IndexPath& path) override;
    qreal heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& path) override;
    // The profile section gets a header too thin to see, though not exactly zero, and the menu
    // section a gap of 10.
    qreal heightForHeaderInSection(platform::TableView&, int section) override { return section == 0 ? 0.00001 : 10; }
    void didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

protected:
    // The analytics name follows the visible title, so changing the title also changes the name
    // reported.
    QString analyticsPageName() const override { return title(); }
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void fillProfileCell(MyMainCell& cell);
    void push(const std::shared_ptr<platform::ViewController>& screen);

    QPointer<platform::TableView> m_mainTable;
    QPointer<MyMainCell> m_cell;
    QJsonObject m_userInfoDic;
    std::shared_ptr<api::HttpClient> m_httpClient;
};

}  // namespace account

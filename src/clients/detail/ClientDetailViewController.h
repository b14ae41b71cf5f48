#pragma once

#include "api/HttpClient.h"
#include "clients/AddClientDelegate.h"
#include "clients/ClientDetailRecord.h"
#include "clients/detail/ClientDetails1Cell.h"
#include "clients/detail/ClientDetails2Cell.h"
#include "platform/kits/MessageComposeViewController.h"
#include "platform/lists/TableView.h"
#include "platform/views/ProgressHUD.h"
#include "ui/UIBaseViewController.h"
#include "ui/wifiView.h"

#include <QPointer>
#include <deque>
#include <memory>
#include "platform/lists/RefreshControl.h"


namespace clients {

// One client of the client book: name, sex and phone with SMS and call buttons; the client's
// wishes with the recommendations left and a button to recommend the client further; one section
// per property the client was recommended to, with its progress, a button that books the viewing
// car and, once tapped, its progress updates; last the operator's hot-line. The bar's right
// button edits the client.
class ClientDetailViewController : public ui::UIBaseViewController,
                                   public api::HttpClientDlegate,
                                   public CellDelegate,
                                   public client,
                                   public AddClientDelegate,
                                   public platform::MessageComposeViewControllerDelegate,
                                   public platform::TableViewDataSource,
                                   public platform::TableViewDelegate,
                                   public ui::wifiBtnDelegate {
    Q_OBJECT
public:
    // initLcid: the client whose details show.
    explicit ClientDetailViewController(const QString& lcid);
    ~ClientDetailViewController() override;

    QString lcid() const { return m_lcid; }
    void setLcid(const QString& lcid) { m_lcid = lcid; }

    // Loads the client's details (also the pull on the table).
    void getData();
    void getcustomerGetcustomerdetailWithStatus(bool status, const api::Answer& result) override;

    // The record shown (empty until the first answer) and whether it arrived.
    const ClientDetailRecord& record() const { return m_record; }
    bool hasRecord() const { return m_hasRecord; }
    int expandedSection() const { return m_expandedSection; }
    int expandedCount() const { return m_expandedCount; }

    // Actions.
    void messageTag(int tag) override;
    void phoneTag(int tag) override;
    void action() override;
    void contBtnClick(int recommendation);
    void cellBrokerAction();
    void leftBarBtnAction(platform::Button* sender) override;
    void rightBarBtnAction(platform::Button* sender) override;
    void messageComposeViewControllerDidFinishWithResult(platform::MessageComposeViewController& controller,
                                                         Result result) override;
    // The client form saved an edit: show it.
    void addClientDelegateWithRefresh(bool refresh) override;

    platform::TableView* mainTable() const { return m_mainTable; }
    platform::RefreshControl* refreshControl() const { return m_refreshControl; }
    // The network-error placeholder, shown while a failed load has left no client to show.
    ui::wifiView* networkPlaceholder() const { return m_wifi; }
    // Its reload button: load again.
    void wifiBtnDelegateResult() override;

    // Table
    int numberOfSectionsInTableView(platform::TableView&) override;
    int numberOfRowsInSection(platform::TableView&, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;
    qreal heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& path) override;
    qreal heightForHeaderInSection(platform::TableView&, int) override { return 44; }
    qreal heightForFooterInSection(platform::TableView&, int section) override;
    QWidget* viewForHeaderInSection(platform::TableView& table, int section) override;
    QWidget* viewForFooterInSection(platform::TableView& table, int section) override;
    void didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

    // The client the details come through (made on first use, this screen its delegate).
    api::HttpClient& httpClient();

protected:
    QString analyticsPageName() const override { return title(); }
    void viewDidLoad() override;

    // Where the buttons lead; each pushes its screen.
    virtual void openEditForm();
    virtual void openPropertyPicker(const QString& cid);
    virtual void openCarBooking(const RecommendationItem& recommendation);

private:
    // Sends the request (the caller has put up the indicator, or not).
    void load();
    // Asks again without an indicator of its own (a success message may be on screen).
    void reloadQuietly();
    int recommendationCount() const { return int(m_record.recommendations.size()); }
    void showAlert(const QString& message);

    QString m_lcid;
    ClientDetailRecord m_record;
    bool m_hasRecord = false;
    int m_expandedSection = 1;
    int m_expandedCount = 1;
    std::shared_ptr<api::HttpClient> m_client;
    QPointer<platform::TableView> m_mainTable;
    QPointer<platform::RefreshControl> m_refreshControl;
    QPointer<ui::wifiView> m_wifi;
    // One indicator per load out, oldest first (0: a quiet load); each answer ends the oldest.
    std::deque<platform::ProgressHUD::Ticket> m_huds;
};

}  // namespace clients

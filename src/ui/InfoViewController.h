#pragma once

#include "api/HttpClient.h"
#include "platform/lists/TableView.h"
#include "ui/NoResurceView.h"
#include "ui/UIBaseViewController.h"
#include "ui/wifiView.h"

#include <QJsonObject>
#include <QPointer>
#include <memory>
#include <vector>

namespace ui {

// The operator's messages of one kind ("1" for the Home tab, "2" for the Clients tab). It
// remembers the time of the newest message under "m_1" or "m_2" for the tabs' new-message check,
// and shows a tapped message whole in an alert.
class InfoViewController : public UIBaseViewController,
                           public wifiBtnDelegate,
                           public platform::TableViewDataSource,
                           public platform::TableViewDelegate {
    Q_OBJECT
public:
    InfoViewController();
    ~InfoViewController() override;

    QString mtype() const { return m_mtype; }
    void setMtype(const QString& mtype) { m_mtype = mtype; }

    // Loads the whole list.
    void gethttpData();

    platform::TableView* mainTable() const { return m_mainTable; }
    NoResurceView* emptyView() const { return m_empty; }
    wifiView* networkErrorView() const { return m_wifi; }
    const std::vector<QJsonObject>& rows() const { return m_rows; }

    // The settings key of the newest message's time for a kind: "m_1" for 1, "m_2" otherwise.
    static QString timeKeyForType(const QString& mtype);
    // The rows of an answer: the objects of its "data" list, in order; anything else is skipped.
    static std::vector<QJsonObject> rowsFromAnswer(const api::Answer& answer);

    void wifiBtnDelegateResult() override;
    void leftBarBtnAction(platform::Button* sender) override;

    // Table
    int numberOfRowsInSection(platform::TableView&, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;
    qreal heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override { return 90; }
    qreal heightForHeaderInSection(platform::TableView&, int) override { return 10; }
    qreal heightForFooterInSection(platform::TableView&, int) override { return 0.00001; }
    void didSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void answered(const api::Answer& answer);
    void failed();

    QString m_mtype;
    QPointer<platform::TableView> m_mainTable;
    QPointer<NoResurceView> m_empty;
    QPointer<wifiView> m_wifi;
    std::shared_ptr<api::HttpClient> m_client;
    std::vector<QJsonObject> m_rows;
    bool m_cellRegistered = false;
};

}  // namespace ui

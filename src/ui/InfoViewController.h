#pragma once

#include "api/HttpClient.h"
#include "platform/lists/TableView.h"
#include "ui/NoResurceView.h"
#include "ui/PagedListBinder.h"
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
class InfoViewController : public UIBaseViewController {
    Q_OBJECT
public:
    InfoViewController();
    ~InfoViewController() override;

    QString mtype() const { return m_mtype; }
    void setMtype(const QString& mtype) { m_mtype = mtype; }

    // Loads the whole list.
    void gethttpData();

    platform::TableView* mainTable() const { return m_mainTable; }
    NoResurceView* emptyView() const { return m_list ? m_list->emptyView() : nullptr; }
    wifiView* networkErrorView() const { return m_list ? m_list->networkErrorView() : nullptr; }
    const std::vector<QJsonObject>& rows() const;

    // The settings key of the newest message's time for a kind: "m_1" for 1, "m_2" otherwise.
    static QString timeKeyForType(const QString& mtype);
    // The rows of an answer: the objects of its "data" list, in order; anything else is skipped.
    static std::vector<QJsonObject> rowsFromAnswer(const api::Answer& answer);

    void leftBarBtnAction(platform::Button* sender) override;

protected:
    QString analyticsPageName() const override;
    void viewDidLoad() override;

private:
    void answered(const api::Answer& answer);
    void showMessage(const QJsonObject& message);

    QString m_mtype;
    QPointer<platform::TableView> m_mainTable;
    // The list loads whole, in one request, with no pull-to-refresh or load-more.
    std::shared_ptr<PagedListBinder<>> m_list;
};

}  // namespace ui

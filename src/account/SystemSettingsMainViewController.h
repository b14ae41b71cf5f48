/*
 * Declares a settings screen that serves as data source and delegate of its own two-section table,
 * and also receives alert clicks and the answer to the update check. The HTTP client is shared,
 * while the table and the cache label are watched through pointers that do not own them. The
 * public accessors expose the table, the label and the update address.
 */
#pragma once

#include "account/AccountKit.h"
#include "api/HttpClient.h"
#include "platform/views/AlertView.h"
#include "platform/lists/TableView.h"
#include "ui/UIBaseViewController.h"

#include <QPointer>

namespace account {

// "设置": account and security, rating, the image cache's size and clearing, the update check,
// about us, the service number, and the log-out button.
class SystemSettingsMainViewController : public ui::UIBaseViewController,
                                         public platform::AlertViewDelegate,
                                         public api::HttpClientDlegate,
                                         public platform::TableViewDataSource,
                                         public platform::TableViewDelegate {
    Q_OBJECT
public:
    SystemSettingsMainViewController();

    void leftBarBtnAction(platform::Button* sender) override;
    void shouldUpdata();
    void loginOutAction();
    void didSelectRow(int section, int row);
    void alertViewClickedButtonAtIndex(platform::AlertView& alert, int index) override;
    // With status false the client passes no answer. With status true the answer can still be
    // empty, because a successful reply whose body is no JSON object parses to nothing, so both
    // have to be checked.
    void getUpdataVersionWithStatus(bool status, const api::Answer& result) override;

    // The table.
    int numberOfSectionsInTableView(platform::TableView&) override { return 2; }
    int numberOfRowsInSection(platform::TableView&, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView&, const platform::IndexPath& path) override;
    qreal heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override { return 44; }
    qreal heightForHeaderInSection(platform::TableView&, int) override { return 10; }
    qreal heightForFooterInSection(platform::TableView&, int section) override;
    QWidget* viewForFooterInSection(platform::TableView&, int section) override;
    void didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

    // "%.2f MB" of a byte count.
    static QString cacheSizeText(qint64 bytes);

    QString httpUpdateUrl() const { return m_httpUpdateUrl; }
    platform::TableView* mainTable() const { return m_mainTable; }
    platform::Label* cacheSizeLabel() const { return m_cacheSize; }

protected:
    QString analyticsPageName() const override { return title(); }
    void loadView() override;
    void viewDidLoad() override;

private:
    api::HttpClient& client();

    // A QPointer turns null when its widget is destroyed, so mainTable() and cacheSizeLabel() can
    // return null.
    QPointer<platform::TableView> m_mainTable;
    QPointer<platform::Label> m_cacheSize;
    QString m_tempBundleid;
    QString m_httpUpdateUrl;
    // Shared ownership matters: a request locks the client's weak self-reference and so keeps it
    // alive until the callback has run.
    std::shared_ptr<api::HttpClient> m_httpClient;
};

}  // namespace account

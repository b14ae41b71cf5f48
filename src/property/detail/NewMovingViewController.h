#pragma once

#include "platform/lists/TableView.h"
#include "property/detail/BuildingNewsItem.h"
#include "ui/PagedListBinder.h"
#include "ui/UIBaseViewController.h"

#include <QPointer>
#include <QString>
#include <memory>

namespace property {

// "最新动态": a building's news in pages of 10 as the broker scrolls, with pull to refresh; a row
// opens the article's page. The list runs on the shared paged-list binder: each page's answer is
// matched to the request that asked, page 1 replaces the rows (an empty or null one leaves none,
// and "暂无动态" shows), a failed page is asked for again, and a further page is asked for only
// after a full one.
class NewMovingViewController : public ui::UIBaseViewController {
    Q_OBJECT
public:
    NewMovingViewController();
    ~NewMovingViewController() override;

    // The building's house id ("hid" of its detail), before the screen shows.
    void setLnid(const QString& lnid) { m_lnid = lnid; }
    QString lnid() const { return m_lnid; }

    void getData();
    void getMoreData();
    void leftBarBtnAction(platform::Button* sender) override;
    // A tap on an article: its page, or an error when it has no id.
    void openArticle(const BuildingNewsItem& item);

    platform::TableView* mainTable() const { return m_mainTable; }
    std::shared_ptr<ui::PagedListBinder<>> list() const { return m_list; }

protected:
    void viewDidLoad() override;

private:
    QString m_lnid;
    QPointer<platform::TableView> m_mainTable;
    std::shared_ptr<ui::PagedListBinder<>> m_list;
};

}  // namespace property

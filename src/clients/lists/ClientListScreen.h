#pragma once

#include "clients/ClientListItem.h"
#include "clients/ClientListQuery.h"
#include "platform/lists/SearchBar.h"
#include "platform/lists/TableView.h"
#include "ui/PagedListBinder.h"
#include "ui/UIBaseViewController.h"

#include <QPointer>
#include <memory>

namespace clients {

// What the three client lists of a property share: the recommend-clients screen, the clients
// recommended to it and the car booking's client picker. Pages of ten from "customer/getcustomerlist"
// (a further page only after a full one; an empty page ends the paging), pull to refresh, "提示"
// alerts for failures and refusals, and for two of them a search by name or phone. A search, its
// cancel and a refresh each load page 1 of the list they mean, so pages of two searches never mix.
class ClientListScreen : public ui::UIBaseViewController, public platform::SearchBarDelegate {
    Q_OBJECT
public:
    using List = ui::PagedListBinder<ClientListItem>;

    ~ClientListScreen() override;

    // Page 1 again under the current search; the next page.
    void getData();
    // Page 1 again without the progress indicator: after the client form's save, whose "添加成功"
    // stays for its time.
    void reloadQuietly();
    void getMoreData();
    // The search text the list was last loaded with.
    QString searchText() const { return m_search; }

    void leftBarBtnAction(platform::Button* sender) override;

    // Search
    void searchBarTextDidBeginEditing(platform::SearchBar& bar) override;
    void searchBarSearchButtonClicked(platform::SearchBar& bar) override;
    void searchBarCancelButtonClicked(platform::SearchBar& bar) override;

    List* list() const { return m_list.get(); }
    const std::vector<ClientListItem>& rows() const;
    platform::TableView* mainTable() const { return m_mainTable; }
    platform::SearchBar* mySearchBar() const { return m_searchBar; }

protected:
    // The request for a search text ("" when none).
    virtual ClientListQuery query(const QString& search) const = 0;
    virtual QString emptyText() const = 0;
    virtual bool hasSearch() const { return true; }
    // The cells and the row tap.
    virtual void configureList(List& list) = 0;
    // The table's frame in the screen's bounds.
    virtual QRectF tableFrame(const QRectF& bounds) const;

    void viewDidLoad() override;

private:
    void endSearching(platform::SearchBar& bar);
    void layout();

    QString m_search;
    std::shared_ptr<List> m_list;
    QPointer<platform::TableView> m_mainTable;
    QPointer<platform::SearchBar> m_searchBar;
};

}  // namespace clients

#pragma once

#include "api/HttpClient.h"
#include "clients/AddClientDelegate.h"
#include "clients/ClientListItem.h"
#include "clients/ClientListQuery.h"
#include "clients/ClientMonthGroups.h"
#include "clients/ClientStatus.h"
#include "clients/book/ClientMainCell.h"
#include "clients/book/actionSheetView.h"
#include "platform/lists/TableView.h"
#include "ui/NoResurceView.h"
#include "ui/PagedListBinder.h"
#include "ui/TabRootScreen.h"
#include "ui/wifiView.h"

#include <QPointer>
#include <memory>
#include <vector>
#include "platform/views/SegmentedControl.h"
#include "platform/views/View.h"


namespace clients {

// The Clients tab's root: the broker's client book. A segment switch in the navigation bar picks
// the recommended clients ("已推荐", grouped by the month of their latest change, with a menu that
// adds a client or filters by status) or those not recommended yet ("未推荐", each with a button
// that recommends the client to a property). Both lists load ten rows a page; the message button
// carries the count of new messages of the Clients tab.
class ClientMainVC : public ui::TabRootScreen,
                     public actionSheetDelegate,
                     public ClientMainDelegate,
                     public AddClientDelegate,
                     public platform::TableViewDataSource,
                     public platform::TableViewDelegate {
    Q_OBJECT
public:
    enum Segment { Recommended = 0, NotRecommended = 1 };

    ClientMainVC();
    ~ClientMainVC() override;

    // Page 1 of the current list, and the new-message check; quietly: without the progress
    // indicator (a message on show keeps its time).
    void getData(bool quietly = false);
    // The next page.
    void getMoreData();
    // Page 1 again, as after a segment switch (the list's own header and retry ask page 1 too): "未推荐" first
    // forgets the status filter.
    void headerRereshing(bool quietly = false);
    // On coming back and after a client was saved: the pages loaded so far asked again, the rows
    // replaced at once where they stand (the first time, page 1).
    void reloadInPlace(bool quietly = false);
    void footerRereshing() { getMoreData(); }
    void segmentSelected();

    // The request the list sends now (without its page).
    ClientListQuery currentQuery() const;
    Segment segment() const { return m_segment; }
    ClientStatus::Filter storedFilter() const { return m_filter; }

    // Navigation bar: the message button, and "+" (未推荐) or the menu (已推荐).
    void leftBarBtnAction(platform::Button* sender) override;
    void rightBarBtnAction(platform::Button* sender) override;
    // The menu's two rows.
    void addClient(bool asDelegate);
    void openStatusFilter();
    bool isMenuShown() const { return m_menuShown; }

    void clickWithIndex(int index) override;
    void clientMainNowRecommendWithTag(int tag) override;
    void addClientDelegateWithRefresh(bool refresh) override;

    // Views, for the screens tour and tests.
    platform::TableView* mainTablew() const { return m_mainTable; }
    platform::TableView* menuTable() const { return m_menuTable; }
    platform::View* menuView() const { return m_menuView; }
    platform::SegmentedControl* segmentedControl() const { return m_segmentedControl; }
    ui::NoResurceView* emptyView() const { return m_list ? m_list->emptyView() : nullptr; }
    ui::wifiView* networkErrorView() const { return m_list ? m_list->networkErrorView() : nullptr; }
    // The rows of every page since the last page 1, in arrival order.
    const std::vector<ClientListItem>& rows() const;
    // A page is on its way.
    bool isLoading() const { return m_list && (m_list->paging().isRefreshing() || m_list->paging().isLoadingMore()); }
    using List = ui::PagedListBinder<ClientListItem>;
    List* list() const { return m_list.get(); }

    // The menu's table (the main table is filled by the list).
    int numberOfRowsInSection(platform::TableView& table, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;
    qreal heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override { return 43; }
    qreal heightForHeaderInSection(platform::TableView&, int) override;
    qreal heightForFooterInSection(platform::TableView&, int) override;
    void didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;
    void scrollViewWillBeginDragging(platform::ScrollView&) override { hideMenu(); }

    // The client the lists and the badge check go through (made on first use).
    api::HttpClient& client();

protected:
    QString analyticsPageName() const override { return title(); }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Where the taps lead; each pushes its screen and hides the tab bar.
    virtual void openClientDetail(const QString& cid);
    virtual void openPropertyPicker(const QString& cid, const QString& name);
    virtual void openClientForm(bool asDelegate);
    virtual void openMessages();

private:
    void makeList();
    void showSegment();
    void selectRow(const ClientListItem& item);
    void checkNewMessages();
    void buildBarButtons();
    void showMenu(bool shown);
    void hideMenu() { if (m_menuShown) showMenu(false); }
    void layoutViews();
    // Pushes a screen of the book's own (with the tab bar hidden); its outcome is the book's.
    void openOwnScreen(const std::shared_ptr<platform::ViewController>& screen);

    Segment m_segment = Recommended;
    ClientStatus::Filter m_filter;
    std::shared_ptr<List> m_list;
    bool m_menuShown = false;
    QPointer<QWidget> m_keysBeforeMenu;  // where the keys were as the menu opened
    // A screen the book opened is (or was, until the book shows again) on top of it.
    bool m_ownScreenOpened = false;
    std::shared_ptr<api::HttpClient> m_client;

    QPointer<platform::TableView> m_mainTable;
    QPointer<platform::View> m_menuView;
    QPointer<platform::TableView> m_menuTable;
    QPointer<platform::SegmentedControl> m_segmentedControl;
};

}  // namespace clients

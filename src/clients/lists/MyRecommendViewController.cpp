/*
 * Narrows the shared client list to one property's recommended clients, without a search bar. A
 * row tap runs through selectRow, which checks the id, to openClientDetail, which pushes the
 * detail screen.
 */
#include "clients/lists/MyRecommendViewController.h"

#include "clients/ClientTexts.h"
#include "clients/book/ClientMain2Cell.h"
#include "clients/detail/ClientDetailViewController.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/AlertView.h"

namespace clients {

MyRecommendViewController::MyRecommendViewController() { setTitle(QStringLiteral("推荐的客户")); }

void MyRecommendViewController::viewDidLoad()
{
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(), QString());
    // The base requests page 1 before it returns, and query reads m_lhid for that, so setLhid must
    // be called before the view loads.
    ClientListScreen::viewDidLoad();
}

void MyRecommendViewController::configureList(List& list)
{
    list.setCell<ClientMain2Cell>(QString::fromLatin1(ClientMain2Cell::kReuseIdentifier),
                                  [](ClientMain2Cell& cell, const ClientListItem& item, const platform::IndexPath&) {
                                      cell.fillForProperty(item);
                                  });
    list.onSelect = [this](const ClientListItem& item, const platform::IndexPath&) { selectRow(item); };
}

void MyRecommendViewController::selectRow(const ClientListItem& item)
{
    // A detail screen for no client would only fail.
    if (item.cid.isEmpty()) {
        platform::AlertView::create(texts::alertTitle(), texts::rowDataError(), nullptr, texts::ok())->show();
        return;
    }
    openClientDetail(item.cid);
}

// Virtual, so a subclass can change where a tap leads while selectRow keeps its check for an empty
// cid.
void MyRecommendViewController::openClientDetail(const QString& cid)
{
    auto detail = std::make_shared<ClientDetailViewController>(cid);
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}

}  // namespace clients

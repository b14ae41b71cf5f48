/*
 * Lets the broker choose one client. The base screen loads and searches the list; a tapped row
 * goes through pick, which hands the client to the delegate and then closes the screen. The add
 * button opens the client form, and its report makes the list ask again.
 */
#include "clients/picker/SelectClientViewController.h"
#include "ui/UiTexts.h"

#include "clients/ClientTexts.h"
#include "clients/book/ClientMainCell.h"
#include "clients/form/NowRecommendViewController.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/ProgressHUD.h"
#include "ui/CustomTabBarController.h"

namespace clients {

SelectClientViewController::SelectClientViewController() { setTitle(texts::pickClientName()); }

void SelectClientViewController::viewDidLoad()
{
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QStringLiteral("add_n.png"),
                                      QStringLiteral("add_p.png"), QString());
    nameBarButtons(QString(), ui::texts::addName());
    ClientListScreen::viewDidLoad();
}

void SelectClientViewController::configureList(List& list)
{
    list.setCell<ClientMainCell>(QString::fromLatin1(ClientMainCell::kReuseIdentifier),
                                 [](ClientMainCell& cell, const ClientListItem& item, const platform::IndexPath& path) {
                                     cell.fill(item);
                                     cell.setTag(path.row);
                                     // Choosing is done by tapping the row, so the cell's own
                                     // button is hidden after every fill.
                                     cell.nowButton()->setHidden(true);
                                 });
    list.onSelect = [this](const ClientListItem& item, const platform::IndexPath&) { pick(item); };
}

void SelectClientViewController::pick(const ClientListItem& item)
{
    if (item.cid.isEmpty()) {
        platform::ProgressHUD::showErrorWithStatus(texts::clientIdMissing());
        return;
    }
    // Locking keeps the receiver alive during the call. If it is already gone, nobody can take the
    // client and the screen stays open.
    auto delegate = m_delegate.lock();
    if (!delegate) return;
    delegate->selectClientWithcid(item.cid, item.name, item.phone, item.sex);
    // Checked after the delegate has run, since its handling may have changed which screen is on
    // top; another screen must not be popped.
    if (auto nav = navigationController())
        if (nav->topViewController().get() == this) nav->popViewController(true);
}

void SelectClientViewController::rightBarBtnAction(platform::Button*) { openClientForm(); }

void SelectClientViewController::openClientForm()
{
    auto form = std::make_shared<NowRecommendViewController>();
    form->setLIsadd(true);
    form->setAddClientDelegate(weakAs<SelectClientViewController>());
    if (auto nav = navigationController()) nav->pushViewController(form, true);
    if (auto tabs = ui::customTabBarController(this)) tabs->hidesTabBar(true, true);
}

// The flag is ignored: the list reloads even when the form reports that nothing needs refreshing.
void SelectClientViewController::addClientDelegateWithRefresh(bool) { reloadQuietly(); }

}  // namespace clients

/*
 * Takes a recommendation from the ticks to the server's answer. A tap on a row's button reaches
 * resultnewBtn, which changes m_resultArray and redraws the counter and that row. submitAction
 * copies the ticked ids to m_sent and posts them. getcustomerRecommendcustomerWithStatus then
 * judges the answer, updates the record of unsettled recommendations that other screens share, and
 * either shows a message, has the lists ask again or leaves the screen. Ticks are kept as client
 * ids rather than row numbers, so they hold when the rows change.
 */
#include "clients/lists/NowClientViewController.h"
#include "ui/UiTexts.h"

#include "clients/ClientStyle.h"
#include "clients/ClientTexts.h"
#include "clients/ClientValues.h"
#include "clients/form/NowRecommendViewController.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/AlertView.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/View.h"
#include "support/UnsettledActs.h"
#include "support/ValidateHelper.h"
#include "ui/BrokerActs.h"

#include <utility>

namespace clients {

using platform::ProgressHUD;

namespace {
// Used both to shorten the table and to place the bar, so the two meet without a gap or an
// overlap.
constexpr qreal kBottomBarHeight = 70;

void alert(const QString& title, const QString& message)
{
    platform::AlertView::create(title, message, nullptr, texts::ok())->show();
}
}  // namespace

// Works from the outside in: an answer that failed or has no object keeps the default Failed, then
// "result" is judged, and "errcode" is read only when "result" is 1. So result 1 with errcode 1002
// gives NotTaken with alreadyRecommended set, while result 0 with errcode 1002 is plainly Refused
// and the flag stays false.
RecommendAnswer RecommendAnswer::fromAnswer(bool ok, const std::optional<QJsonObject>& answer)
{
    RecommendAnswer a;
    if (!ok || !answer) return a;
    a.message = ClientValues::text(*answer, "message");
    if (ClientValues::integer(*answer, "result") != 1) a.kind = Kind::Refused;
    else if (const qint64 code = ClientValues::integer(*answer, "errcode"); code != 0) {
        a.kind = Kind::NotTaken;
        a.alreadyRecommended = code == 1002;
    } else {
        a.kind = Kind::Recommended;
    }
    return a;
}

NowClientViewController::NowClientViewController(const QString& cityName) : m_cityName(cityName)
{
    setTitle(QStringLiteral("立即推荐"));
}

api::HttpClient& NowClientViewController::client()
{
    // Made at the first request and kept for later ones. The delegate is handed over as a weak
    // pointer to this screen, which is how the answer finds its way back here.
    if (!m_httpClient) {
        m_httpClient = api::HttpClient::create();
        m_httpClient->setDelegate(weakAs<NowClientViewController>());
    }
    return *m_httpClient;
}

void NowClientViewController::toggle(QStringList& selection, const QString& cid)
{
    // removeOne tells whether it found the id, so one call both tests and removes. Toggling A in
    // [A, B] gives [B], and toggling it again gives [B, A]: a client ticked anew goes to the end.
    if (!selection.removeOne(cid)) selection.append(cid);
}

QRectF NowClientViewController::tableFrame(const QRectF& bounds) const
{
    // Starts from the base screen's frame and takes the bar's 70 off its height, so a table of 500
    // becomes 430 and its last rows are not hidden under the bar.
    QRectF r = ClientListScreen::tableFrame(bounds);
    r.setHeight(r.height() - kBottomBarHeight);
    return r;
}

void NowClientViewController::viewDidLoad()
{
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QStringLiteral("add_n.png"),
                                      QStringLiteral("add_p.png"), QString());
    nameBarButtons(QString(), ui::texts::addName());
    ClientListScreen::viewDidLoad();
    platform::View* root = view();
    const qreal w = root->width();
    const qreal h = root->height();
    auto* bar = new platform::View(QRectF(0, h - kBottomBarHeight, w, kBottomBarHeight), root);
    bar->setBackgroundColor(style::background());
    auto* name = new platform::Label(QRectF(10, 10, w - 140, 30), bar);
    name->setFontSize(18);
    name->setText(m_cityName);
    m_label = new platform::Label(QRectF(10, 38, w - 140, 30), bar);
    m_label->setFontSize(15);
    m_label->setTextColor(style::systemLightGrey());
    auto* submit = new platform::Button(QRectF(w - 120, 20, 100, 40), bar);
    submit->setBackgroundImageNamed(QStringLiteral("btn_n.png"));
    submit->setBackgroundImageNamed(QStringLiteral("btn_p.png"), platform::Button::Highlighted);
    submit->setBackgroundImageNamed(QStringLiteral("btn_p.png"), platform::Button::Selected);
    submit->setTitle(QStringLiteral("提交推荐"));
    submit->setTitleColor(Qt::white);
    QPointer<NowClientViewController> self = this;
    submit->addTarget([self] { if (self) self->submitAction(); });
    QPointer<platform::View> keep = bar;
    // Keeps the bar at the bottom edge when the root changes size: at height 600 its top is at
    // 530. Both pointers are checked because the root, the bar and the screen need not go away
    // together.
    connect(root, &platform::View::layoutChanged, this, [self, keep] {
        if (!self || !keep) return;
        const QSizeF size = self->view()->size();
        keep->setFrame(QRectF(0, size.height() - kBottomBarHeight, size.width(), kBottomBarHeight));
    });
    // Gives the counter its text for the ticks held so far, which is zero on a newly opened
    // screen.
    showCount();
}

void NowClientViewController::configureList(List& list)
{
    std::weak_ptr<NowClientViewController> weak = weakAs<NowClientViewController>();
    // Runs whenever a row is filled. The tick is looked up by client id each time, so a reused
    // cell takes the state of the client it now shows, and the tag is renewed because the same
    // cell may stand at another row than before.
    list.setCell<NewTableViewCell>(QString::fromLatin1(NewTableViewCell::kReuseIdentifier),
                                   [this, weak](NewTableViewCell& cell, const ClientListItem& item,
                                                const platform::IndexPath& path) {
                                       cell.setDelegate(weak);
                                       cell.setTag(path.row);
                                       cell.fill(item, m_resultArray.contains(item.cid));
                                   });
}

void NowClientViewController::showCount()
{
    // The label exists only from viewDidLoad on, so a count asked for earlier is skipped.
    if (!m_label) return;
    m_label->setAttributedRuns(support::ValidateHelper::Label2ColorCombinationsWithValues1(
        QStringLiteral("已选择推荐客户"), ClientValues::integerText(m_resultArray.size()), QStringLiteral("个")));
}

void NowClientViewController::resultnewBtn(int, int row)
{
    // The row number was stored in the cell when it was filled, and the list may have become
    // shorter since, so it is checked before it is used as an index.
    if (row < 0 || row >= int(rows().size())) return;
    // A client without an id cannot be recommended: ticking it would send an empty id.
    const QString& cid = rows()[size_t(row)].cid;
    if (cid.isEmpty()) {
        ProgressHUD::showErrorWithStatus(texts::clientIdMissing());
        return;
    }
    toggle(m_resultArray, cid);
    showCount();
    // Refilling this one row is what draws the new tick: the fill callback in configureList reads
    // m_resultArray, which must therefore be changed first.
    if (auto* table = mainTable()) table->reloadRows({platform::IndexPath{0, row}});
}

void NowClientViewController::rightBarBtnAction(platform::Button*) { openClientForm(); }

void NowClientViewController::openClientForm()
{
    auto form = std::make_shared<NowRecommendViewController>();
    form->setLIsadd(true);
    // The form reports back through addClientDelegateWithRefresh, which reloads the list when told
    // that something changed.
    form->setAddClientDelegate(weakAs<NowClientViewController>());
    if (auto nav = navigationController()) nav->pushViewController(form, true);
}

void NowClientViewController::addClientDelegateWithRefresh(bool refresh)
{
    if (refresh) reloadQuietly();
}

void NowClientViewController::submitAction()
{
    // The request is made with m_lsid, while the list is queried with m_lhidOrsid. The list can
    // therefore be asked for without m_lsid, and its absence has to be caught here.
    if (m_lsid.isEmpty()) {
        ProgressHUD::showErrorWithStatus(QStringLiteral("此楼盘数据有误,请稍后重试..."));
        return;
    }
    if (m_resultArray.isEmpty()) {
        alert(texts::alertTitle(), QStringLiteral("请选择客户后再提交推荐!"));
        return;
    }
    // The answer ends this indicator and no other screen's.
    ProgressHUD::dismiss(m_hud);
    m_hud = ProgressHUD::showWithStatus(texts::pleaseWait());
    // The ticks can change while the request is out. The answer is matched against this copy, so
    // it settles the clients that were really sent.
    m_sent = m_resultArray;
    client().postcustomerRecommendcustomerWithhid(m_lsid, m_resultArray.join(QLatin1Char(',')));
}

void NowClientViewController::getcustomerRecommendcustomerWithStatus(bool status, const api::Answer& result)
{
    // Takes the ticket and leaves 0 behind, so the next submit does not try to end an indicator
    // that is already gone.
    ProgressHUD::dismiss(std::exchange(m_hud, 0));
    const RecommendAnswer a = RecommendAnswer::fromAnswer(status, result);
    QStringList keys;
    for (const QString& cid : m_sent) keys << ui::acts::recommendationKey(m_lsid, cid);
    // The same recommendation again after one whose answer was lost (here, on this screen opened
    // anew or on any screen that recommends), refused as made already: the lost one went through,
    // and that is what the broker hears.
    const bool lostOneTook = a.kind == RecommendAnswer::Kind::NotTaken && a.alreadyRecommended
                             && support::UnsettledActs::allUnsettled(ui::acts::kRecommendPath, keys);
    // Has to follow the working out of lostOneTook, since settling the keys first would wipe out
    // what allUnsettled asks about. A failed exchange marks every client sent as lost. The other
    // outcomes settle them, a refusal included, because the server did answer.
    for (const QString& key : keys) {
        if (a.kind == RecommendAnswer::Kind::Failed) support::UnsettledActs::lost(ui::acts::kRecommendPath, key);
        else support::UnsettledActs::settled(ui::acts::kRecommendPath, key);
    }
    switch (a.kind) {
    case RecommendAnswer::Kind::Failed:
        alert(texts::alertTitle(), texts::networkError());
        // The server may have taken it: the open screens that show these clients' recommendations
        // and this list ask again, as after one that went through. The ticks stay for another try.
        ui::acts::postClientsRecommended(m_lsid, m_lhidOrsid, m_sent);
        reloadQuietly();
        return;
    // Nothing was recorded, so no screen asks again; the ticks stay and the broker can submit once
    // more.
    case RecommendAnswer::Kind::Refused: alert(texts::alertTitle(), a.message); return;
    case RecommendAnswer::Kind::NotTaken:
        // Leaves the switch for the success path below. For example, a first try gets no answer
        // and its keys are marked lost; the second returns result 1 with errcode 1002, and the
        // broker sees success and not an error.
        if (lostOneTook) break;
        alert(QStringLiteral("推荐失败"), a.message);
        // The server holds recommendations these screens do not show (made by a try whose answer
        // was lost, or elsewhere): the open screens and this list ask again.
        ui::acts::postClientsRecommended(m_lsid, m_lhidOrsid, m_sent);
        reloadQuietly();
        return;
    case RecommendAnswer::Kind::Recommended: break;
    }
    ProgressHUD::showSuccessWithStatus(QStringLiteral("推荐成功!"));
    // The building's count and list, the feed's count and the clients' details ask again.
    ui::acts::postClientsRecommended(m_lsid, m_lhidOrsid, m_sent);
    // The broker may have opened the client form while the request was out. Popping without this
    // check would then close the form in place of this screen.
    if (auto nav = navigationController())
        if (nav->topViewController().get() == this) nav->popViewController(true);
}

}  // namespace clients

// Every paged list of the wallet, the rewards and the shop, paged as a person pages it: the wheel
// and the keys only, over a copy of the demo data with longer lists.
#include "EarningsFixture.h"

#include "earnings/AccountsBalanceViewController.h"
#include "earnings/SharePrizesViewController.h"
#include "earnings/ShopMainVC.h"
#include "earnings/TransferRecordViewController.h"
#include "harness/ListInput.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace earningstest {
namespace {

using namespace earnings;
using qorvtest::checkPagingByInput;

// The demo data with more than a page of transfers, open activities, collected rewards and shop
// buildings for the demo broker (whose incomes already fill three pages).
std::string longListsSeed(const QString& dir)
{
    QFile in(qEnvironmentVariable("QORV_SOURCE_DIR") + "/tools/devserver/seed/demo.json");
    if (!in.open(QIODevice::ReadOnly)) return {};
    QJsonObject seed = QJsonDocument::fromJson(in.readAll()).object();
    QJsonArray transfers = seed["transfers"].toArray();
    for (int i = 0; i < 14; ++i)
        transfers.append(QJsonObject{{"broker", 1}, {"bankname", "中国银行"}, {"tailnum", "6677"}, {"sum", 100.0 + i},
                                     {"transferdate", 1760000000 + i * 86400}, {"transferstate", 1 + i % 3}});
    seed["transfers"] = transfers;
    QJsonArray activities = seed["activities"].toArray();
    QJsonArray shares = seed["shares"].toArray();
    const QJsonObject model = activities.first().toObject();
    for (int aid = 101; aid <= 112; ++aid) {
        QJsonObject a = model;
        a["aid"] = aid;
        a["title"] = QStringLiteral("分享活动%1").arg(aid);
        a["open"] = true;
        activities.append(a);
        shares.append(QJsonObject{{"broker", 1}, {"aid", aid}, {"sharingtype", 1}, {"pageviews", aid}, {"claimed", true}});
    }
    seed["activities"] = activities;
    seed["shares"] = shares;
    QJsonArray collections;
    for (const QJsonValue& b : seed["buildings"].toArray())
        if (b.toObject().value("distribution").toBool()) collections.append(QJsonObject{{"broker", 1}, {"sid", b.toObject().value("sid")}});
    seed["collections"] = collections;
    const QString path = dir + "/long-lists.json";
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return {};
    out.write(QJsonDocument(seed).toJson());
    return path.toStdString();
}

class ListPagingTest : public EarningsFixture {
protected:
    void adjustOptions(platform::Application::Options& options) override
    {
        server = std::make_unique<devserver::DevServer>(qorvtest::memoryServerOptions(longListsSeed(m_seeds.path())));
        server->start(0);
        qorvtest::pointAt(options, *server);
    }
    // Pushes the screen and waits for its page 1.
    template <class Screen>
    std::shared_ptr<Screen> open(std::shared_ptr<Screen> screen)
    {
        push(screen);
        EXPECT_TRUE(qorvtest::waitFor([&] {
            const auto& p = screen->list()->paging();
            return p.page() == 1 && !p.isRefreshing() && !platform::ProgressHUD::isVisible();
        }));
        return screen;
    }
    QTemporaryDir m_seeds;
};

TEST_F(ListPagingTest, EveryPagedListPagesByTheWheelAndTheKeys)
{
    support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("QV138000"), "markCode");
    const devserver::Fault refused = qorvtest::fault([](devserver::Fault& f) { f.errcode = 7; });
    {
        SCOPED_TRACE("incomes");
        auto s = AccountsBalanceViewController::init();
        s->setLBalance("12.50");
        s->setLCumulativeRevenue("0");
        open(s);
        checkPagingByInput({s->list(), server.get(), "wealth/getincomelist", refused});
    }
    {
        SCOPED_TRACE("transfer records");
        auto s = open(TransferRecordViewController::init());
        checkPagingByInput({s->list(), server.get(), "wealth/gettransferlist", refused});
    }
    {
        SCOPED_TRACE("sharing for rewards");
        auto s = open(SharePrizesViewController::init());
        checkPagingByInput({s->list(), server.get(), "wealth/getsharinglist", refused});
    }
    {
        SCOPED_TRACE("my rewards");
        auto s = open(MySharePrizesViewController::init());
        checkPagingByInput({s->list(), server.get(), "wealth/getsharinglist", refused});
    }
    {
        // Every failed page of the shop lays its placeholder over the list: its retry is the way on.
        SCOPED_TRACE("the shop");
        auto s = open(ShopMainVC::init());
        checkPagingByInput({s->list(), server.get(), "home/houselist", std::nullopt});
    }
    support::ValidateHelper::clearUserDefaultWithKey("markCode");
}

}  // namespace
}  // namespace earningstest

#pragma once

#include "api/HttpClient.h"
#include "clients/AddClientDelegate.h"
#include "clients/lists/ClientListScreen.h"
#include "clients/lists/NewTableViewCell.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"

#include <QStringList>
#include <memory>

namespace clients {

// What a recommendation's answer means.
struct RecommendAnswer {
    enum class Kind {
        Recommended,  // "result" 1 and "errcode" 0
        NotTaken,     // "result" 1 with another errcode: "推荐失败" and the server's message
        Refused,      // "result" not 1: "提示" and the server's message
        Failed,       // the exchange failed, or the body was no JSON object
    };
    Kind kind = Kind::Failed;
    QString message;
    // NotTaken because every client asked for was recommended to the property already (errcode
    // 1002): after a try whose answer was lost, this is the news that the try went through.
    bool alreadyRecommended = false;
    static RecommendAnswer fromAnswer(bool ok, const std::optional<QJsonObject>& answer);
};

// "立即推荐": the broker's clients not yet recommended to one property, searchable; the broker
// ticks several and recommends them all in one request. Ticked clients stay ticked across pages,
// refreshes and searches, in the order they were ticked.
class NowClientViewController : public ClientListScreen,
                                public api::HttpClientDlegate,
                                public AddClientDelegate,
                                public newBtn {
    Q_OBJECT
public:
    // initWIthCityName: the property's name, shown in the bottom bar.
    explicit NowClientViewController(const QString& cityName);

    void setLhidOrsid(const QString& hid) { m_lhidOrsid = hid; }
    void setLsid(const QString& sid) { m_lsid = sid; }

    void rightBarBtnAction(platform::Button* sender) override;
    void addClientDelegateWithRefresh(bool refresh) override;
    void resultnewBtn(int section, int row) override;
    void submitAction();
    void getcustomerRecommendcustomerWithStatus(bool status, const api::Answer& result) override;

    const QStringList& selection() const { return m_resultArray; }
    platform::Label* counterLabel() const { return m_label; }

    // The selection toggled by one client id: added at the end, or taken out.
    static void toggle(QStringList& selection, const QString& cid);

protected:
    ClientListQuery query(const QString& search) const override
    {
        return ClientListQuery::toRecommend(m_lhidOrsid, search);
    }
    QString emptyText() const override { return QStringLiteral("你暂时还没有客户"); }
    void configureList(List& list) override;
    QRectF tableFrame(const QRectF& bounds) const override;
    QString analyticsPageName() const override { return title(); }
    void viewDidLoad() override;
    virtual void openClientForm();

private:
    api::HttpClient& client();
    void showCount();

    QString m_cityName;
    QString m_lhidOrsid;
    QString m_lsid;
    QStringList m_resultArray;
    // The clients of the recommendation out (or last answered).
    QStringList m_sent;
    std::shared_ptr<api::HttpClient> m_httpClient;
    // The indicator of the recommendation out.
    platform::ProgressHUD::Ticket m_hud = 0;
    QPointer<platform::Label> m_label;
};

}  // namespace clients

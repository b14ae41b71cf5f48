#pragma once

#include "api/Answer.h"
#include "api/HttpClient.h"
#include "platform/lists/ScrollView.h"
#include "platform/views/Label.h"
#include "ui/UIBaseViewController.h"
#include "ui/wifiView.h"

#include <QPointer>
#include <QString>
#include <memory>

namespace property {

// What the rules screen shows for an answer to "home/activityrule".
struct RulesOutcome {
    enum Kind { Nothing, Rules, Refused };
    Kind kind = Nothing;
    QString text;  // the rules, or the server's message for a refusal

    // A failed exchange or a body that is no JSON object brings nothing (the screen offers to try
    // again); "result" other than 1 is a refusal; otherwise "data" as text ("暂无" when it is null,
    // missing or not a value).
    static RulesOutcome fromAnswer(bool ok, const api::Answer& answer);
};

// "合作规则": a building's full cooperation-rules text from "home/activityrule", in a scrolling
// label so that long rules are read to the end. When no rules came (a failed exchange, a body
// that is no JSON object) the network-error placeholder offers to load them again.
class DetailViewController : public ui::UIBaseViewController, public ui::wifiBtnDelegate {
    Q_OBJECT
public:
    DetailViewController();
    ~DetailViewController() override;

    // The building's sid.
    void initWithCont(const QString& sid) { m_contStr = sid; }
    QString contStr() const { return m_contStr; }

    void leftBarBtnAction(platform::Button* sender) override;
    // The placeholder's "重新加载": asks for the rules again.
    void wifiBtnDelegateResult() override;

    platform::Label* label() const { return m_label; }
    platform::ScrollView* scrollView() const { return m_scroll; }
    ui::wifiView* networkErrorView() const { return m_wifi; }
    std::shared_ptr<api::HttpClient> http() const { return m_http; }
    // The client to send with (made at load when none was given).
    void setHttp(std::shared_ptr<api::HttpClient> http) { m_http = std::move(http); }

protected:
    QString analyticsPageName() const override { return title(); }
    void viewDidLoad() override;

private:
    void load();
    void show(const RulesOutcome& outcome);
    void layoutLabel();

    QString m_contStr;
    std::shared_ptr<api::HttpClient> m_http;
    QPointer<platform::ScrollView> m_scroll;
    QPointer<platform::Label> m_label;
    QPointer<ui::wifiView> m_wifi;
};

}  // namespace property

#include "account/ResultViewController.h"

#include "account/AccountKit.h"
#include "account/AccountTexts.h"
#include "platform/core/Application.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/screens/NavigationController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/View.h"
#include "support/ValidateHelper.h"
#include "ui/FormFocus.h"

namespace account {

using platform::ProgressHUD;

ResultViewController::ResultViewController(const QString& title, qint64 resultCode, const QString& phoneNumber,
                                           const QString& vericode)
    : m_titl(title), m_resultCode(resultCode), m_lphoneNumber(phoneNumber), m_lvericode(vericode)
{
}

std::shared_ptr<ResultViewController> ResultViewController::initWithTitle(const QString& title, qint64 resultCode,
                                                                          const QString& phoneNumber,
                                                                          const QString& vericode)
{
    return std::make_shared<ResultViewController>(title, resultCode, phoneNumber, vericode);
}

api::HttpClient& ResultViewController::client()
{
    if (!m_httpClient) {
        m_httpClient = api::HttpClient::create();
        m_httpClient->setDelegate(weakAs<ResultViewController>());
    }
    return *m_httpClient;
}

void ResultViewController::loadView()
{
    const int w = platform::Application::screenWidth();
    auto* root = screenRoot();
    auto centred = [&](const QString& text, qreal y, qreal size) {
        auto* l = new platform::Label(QRectF(0, y, w, 30), root);
        l->setText(text);
        l->setFontSize(size);
        l->setTextAlignment(Qt::AlignCenter);
    };
    if (m_resultCode > 9999) {
        // Full-width fields with their text padded in instead of inset.
        const TwoRowForm form = twoRowForm(root, 10, 0, w, w);
        m_newPW = form.first;
        m_newPW->setPlaceholderText(QStringLiteral("输入新密码"));
        m_newAGPW = form.second;
        m_newAGPW->setPlaceholderText(QStringLiteral("再次输入新密码"));
        for (platform::TextField* f : {m_newPW.data(), m_newAGPW.data()}) {
            f->setLeftPadding(20);
            f->setSecureTextEntry(true);
            f->setDelegate(this);
        }
    } else if (m_resultCode == 0) {
        centred(QStringLiteral("恭喜您，邮箱绑定成功"), 60, 17);
        centred(QStringLiteral("您可以通过邮箱来找回登录密码、安全密码！"), 100, 13);
    } else {
        centred(QStringLiteral("绑定失败"), 60, 17);
        centred(QStringLiteral("网络异常"), 100, 13);
        redButton(root, QRectF(20, 150, w - 40, 44), QStringLiteral("重新绑定"), [this] { buttonClick(); });
    }
    setView(root);
}

void ResultViewController::viewDidLoad()
{
    setTitle(m_titl);
    std::weak_ptr<ResultViewController> weak = weakAs<ResultViewController>();
    navigationItem().leftBarButtonItem = backItem([weak] { if (auto s = weak.lock()) s->barButtonClicked(false); });
    navigationItem().rightBarButtonItem =
        textItem(texts::kDone, Qt::red, [weak] { if (auto s = weak.lock()) s->barButtonClicked(true); });
}

void ResultViewController::viewWillAppear(bool)
{
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, false);
}

bool ResultViewController::textFieldShouldReturn(platform::TextField&)
{
    // Return is "完成".
    barButtonClicked(true);
    return true;
}

void ResultViewController::barButtonClicked(bool rightItem)
{
    auto nav = navigationController();
    if (!rightItem || !m_newPW) {
        if (nav) nav->popViewController(true);
        return;
    }
    const QString fresh = m_newPW->text();
    const QString again = m_newAGPW->text();
    if (fresh.isEmpty()) {
        ui::FormFocus::refuse(QStringLiteral("请输入新密码"), m_newPW);
        return;
    }
    if (again.isEmpty()) {
        ui::FormFocus::refuse(QStringLiteral("请确认新密码"), m_newAGPW);
        return;
    }
    if (fresh != again) {
        ui::FormFocus::refuse(QStringLiteral("您的两次密码输入不一致,请更正"), m_newAGPW);
        return;
    }
    ProgressHUD::showWithStatus(texts::kLoading);
    m_sentPassword = fresh;
    client().postuserResetpasswordWithreceiver(m_lphoneNumber, QStringLiteral("1"), m_lvericode,
                                               support::ValidateHelper::myThreedMD5(fresh));
    // Back to the code step at once; the answer still reaches this form.
    if (nav) nav->popViewController(true);
}

void ResultViewController::getuserResetpasswordWithStatus(bool status, const api::Answer& result)
{
    if (!status || !result) {
        // The form has left: the reset cannot be sent again as it was, its code may be used up. The
        // answer may have been lost after the server took it (the old password no longer names the
        // broker then): signing in with the new password tells. The spinner stays until it has.
        const QString password = m_sentPassword;
        // Should this tell nothing (the network still away) and the session end later, the login
        // learns from this password whether the reset went through.
        passwordMayHaveChanged(password, texts::kResetDone);
        trySignIn(m_lphoneNumber, password, [](const api::Answer& signedIn) {
            if (!signedIn) {
                takeFormAnswer(false, std::nullopt);
                return;
            }
            ProgressHUD::dismiss();
            ProgressHUD::showSuccessWithStatus(texts::kResetDone);
            platform::NotificationCenter::defaultCenter().post(texts::kLogoutNotification);
        });
        return;
    }
    if (!takeFormAnswer(status, result)) return;
    ProgressHUD::showSuccessWithStatus(texts::kResetDone);
    platform::NotificationCenter::defaultCenter().post(texts::kLogoutNotification);
}

}  // namespace account

#include "account/PwdSetViewController.h"

#include "account/AccountKit.h"
#include "account/AccountTexts.h"
#include "account/LoginViewController.h"
#include "platform/core/Application.h"
#include "platform/views/Button.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/TapGestureRecognizer.h"
#include "platform/views/View.h"
#include "support/ValidateHelper.h"

namespace account {

using platform::ProgressHUD;
using support::ValidateHelper;

namespace {
constexpr int kConfirmNameTag = 2;
}

PwdSetViewController::PwdSetViewController()
{
    setTitle(QStringLiteral("设置密码"));
}

api::HttpClient& PwdSetViewController::client()
{
    if (!m_httpClient) {
        m_httpClient = api::HttpClient::create();
        m_httpClient->setDelegate(weakAs<PwdSetViewController>());
    }
    return *m_httpClient;
}

void PwdSetViewController::loadView()
{
    const int w = platform::Application::screenWidth();
    auto* root = screenRoot();
    auto* form = new platform::View(QRectF(0, 20, w, 89), root);
    form->setBackgroundColor(Qt::white);
    m_reUserName = new platform::TextField(QRectF(15, 0, w - 30, 44), form);
    m_reUserName->setPlaceholderText(QStringLiteral("请输入您的真实姓名"));
    m_rePwdField = new platform::TextField(QRectF(15, 45, w - 30, 44), form);
    m_rePwdField->setPlaceholderText(QStringLiteral("设置账号登录密码"));
    for (platform::TextField* f : {m_reUserName.data(), m_rePwdField.data()}) f->setBorderStyleNone(true);
    auto* line = new platform::View(QRectF(15, 44, w - 15, 1), form);
    line->setBackgroundColor(platform::rgb(224, 224, 224));

    auto* button = new platform::Button(QRectF(20, 139, w - 40, 44), root);
    button->setTitle(QStringLiteral("注册"));
    button->setTitleColor(Qt::white);
    button->setBackgroundColor(platform::rgb(233, 87, 87));
    button->setCornerRadius(5);
    std::weak_ptr<PwdSetViewController> weak = weakAs<PwdSetViewController>();
    button->addTarget([weak] { if (auto s = weak.lock()) s->registAction(); });
    setView(root);
}

void PwdSetViewController::viewDidLoad()
{
    std::weak_ptr<PwdSetViewController> weak = weakAs<PwdSetViewController>();
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(), QString());
    auto* tap = new platform::TapGestureRecognizer(view(), [weak](platform::TapGestureRecognizer&) {
        if (auto s = weak.lock()) s->closeKeyBoad();
    });
    tap->setCancelsTouchesInView(false);
    m_rePwdField->setFontSize(15);
    m_rePwdField->setClearButtonAlways(true);
    m_rePwdField->setSecureTextEntry(true);
    m_rePwdField->setReturnKeyType(platform::TextField::ReturnKey::Done);
    m_rePwdField->setDelegate(this);
    m_reUserName->setFontSize(15);
    m_reUserName->setDelegate(this);
}

void PwdSetViewController::viewWillAppear(bool)
{
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, false);
}

void PwdSetViewController::leftBarBtnAction(platform::Button*)
{
    if (auto nav = navigationController()) nav->popViewController(true);
}

void PwdSetViewController::closeKeyBoad()
{
    m_rePwdField->resignFirstResponder();
}

bool PwdSetViewController::textFieldShouldReturn(platform::TextField& field)
{
    field.resignFirstResponder();
    return true;
}

void PwdSetViewController::registAction()
{
    closeKeyBoad();
    const QString password = m_rePwdField->text().trimmed();
    if (password.isEmpty()) {
        ProgressHUD::showErrorWithStatus(QStringLiteral("请设置账号登录密码"));
        return;
    }
    if (!ValidateHelper::isValidatePassword(password)) {
        ProgressHUD::showErrorWithStatus(texts::kPasswordRule);
        return;
    }
    const QString name = ValidateHelper::judgeisNSStringNull(QJsonValue(m_reUserName->text()), 1);
    if (name.isEmpty()) {
        showTip(QStringLiteral("请输入您的姓名,请务必填写您的真实姓名!!!"));
        return;
    }
    auto alert = platform::AlertView::create(
        QStringLiteral("姓名确认"),
        QStringLiteral("请确认您的姓名 %1 ,请务必与您的身份证姓名保持一致,是否确认?").arg(name),
        sharedAs<PwdSetViewController>(), texts::kCancel, {texts::kOk});
    alert->setTag(kConfirmNameTag);
    alert->show();
}

void PwdSetViewController::alertViewClickedButtonAtIndex(platform::AlertView& alert, int index)
{
    if (alert.tag() != kConfirmNameTag || index != 1) return;
    const QString password = m_rePwdField->text().trimmed();
    const QString name = ValidateHelper::judgeisNSStringNull(QJsonValue(m_reUserName->text()), 1);
    const QString hash = ValidateHelper::myThreedMD5(password);
    ProgressHUD::showWithStatus(texts::kLoading);
    client().postuserRegisterWithtel(m_phoneNum, m_reValiCode, hash, name);
}

void PwdSetViewController::getuserRegisterWithStatus(bool status, const api::Answer& result)
{
    ProgressHUD::dismiss();
    if (!status) {
        showNetworkError();
        return;
    }
    storeSessionFrom(result);
    if (!answerBool(result, QStringLiteral("result"))) {
        showTip(answerMessage(result));
        return;
    }
    ProgressHUD::showSuccessWithStatus(answerMessage(result));
    auto nav = navigationController();
    if (!nav) return;
    for (const auto& vc : nav->viewControllers()) {
        if (std::dynamic_pointer_cast<LoginViewController>(vc)) {
            nav->popToViewController(vc, true);
            return;
        }
    }
}

}  // namespace account

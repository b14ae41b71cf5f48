#include "account/FPwdSetViewController.h"

#include "account/AccountKit.h"
#include "account/AccountTexts.h"
#include "platform/core/Application.h"
#include "platform/views/Button.h"
#include "platform/screens/NavigationController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/TapGestureRecognizer.h"
#include "platform/views/View.h"
#include "support/ValidateHelper.h"

namespace account {

using platform::ProgressHUD;
using support::ValidateHelper;

FPwdSetViewController::FPwdSetViewController()
{
    setTitle(QStringLiteral("重设密码"));
}

api::HttpClient& FPwdSetViewController::client()
{
    if (!m_httpClient) {
        m_httpClient = api::HttpClient::create();
        m_httpClient->setDelegate(weakAs<FPwdSetViewController>());
    }
    return *m_httpClient;
}

void FPwdSetViewController::loadView()
{
    const int w = platform::Application::screenWidth();
    auto* root = screenRoot();
    auto* form = new platform::View(QRectF(0, 20, w, 89), root);
    form->setBackgroundColor(Qt::white);
    m_loginPwdField = new platform::TextField(QRectF(15, 0, w - 30, 44), form);
    m_loginAGPwdField = new platform::TextField(QRectF(15, 45, w - 30, 44), form);
    m_loginAGPwdField->setPlaceholderText(QStringLiteral("确认账号登录密码"));
    m_loginAGPwdField->setSecureTextEntry(true);
    m_loginAGPwdField->setFontSize(15);
    m_loginAGPwdField->setDelegate(this);
    for (platform::TextField* f : {m_loginPwdField.data(), m_loginAGPwdField.data()}) f->setBorderStyleNone(true);
    auto* line = new platform::View(QRectF(15, 44, w - 15, 1), form);
    line->setBackgroundColor(platform::rgb(224, 224, 224));
    auto* button = new platform::Button(QRectF(20, 139, w - 40, 44), root);
    button->setTitle(QStringLiteral("确认"));
    button->setTitleColor(Qt::white);
    button->setBackgroundColor(platform::rgb(233, 87, 87));
    button->setCornerRadius(5);
    std::weak_ptr<FPwdSetViewController> weak = weakAs<FPwdSetViewController>();
    button->addTarget([weak] { if (auto s = weak.lock()) s->resetLoginPwdAction(); });
    setView(root);
}

void FPwdSetViewController::viewDidLoad()
{
    m_findPwdType = 1;
    std::weak_ptr<FPwdSetViewController> weak = weakAs<FPwdSetViewController>();
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(), QString());
    auto* tap = new platform::TapGestureRecognizer(view(), [weak](platform::TapGestureRecognizer&) {
        if (auto s = weak.lock()) s->closeKeyBoad();
    });
    tap->setCancelsTouchesInView(false);
    m_loginPwdField->setPlaceholderText(QStringLiteral("设置账号登录密码"));
    m_loginPwdField->setFontSize(15);
    m_loginPwdField->setClearButtonAlways(true);
    m_loginPwdField->setSecureTextEntry(true);
    m_loginPwdField->setReturnKeyType(platform::TextField::ReturnKey::Done);
    m_loginPwdField->setDelegate(this);
}

void FPwdSetViewController::viewWillAppear(bool)
{
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, false);
}

void FPwdSetViewController::leftBarBtnAction(platform::Button*)
{
    if (auto nav = navigationController()) nav->popViewController(true);
}

void FPwdSetViewController::closeKeyBoad()
{
    m_loginPwdField->resignFirstResponder();
}

bool FPwdSetViewController::textFieldShouldReturn(platform::TextField& field)
{
    field.resignFirstResponder();
    return true;
}

void FPwdSetViewController::resetLoginPwdAction()
{
    closeKeyBoad();
    const QString first = m_loginPwdField->text();
    const QString second = m_loginAGPwdField->text();
    if (first.isEmpty()) {
        ProgressHUD::showErrorWithStatus(QStringLiteral("请设置账号登录密码"));
        return;
    }
    if (second.isEmpty()) {
        ProgressHUD::showErrorWithStatus(QStringLiteral("请确认账号登录密码"));
        return;
    }
    if (first != second) {
        ProgressHUD::showErrorWithStatus(QStringLiteral("两次输入的密码不一致,请重来"));
        m_loginPwdField->setText(QString());
        m_loginAGPwdField->setText(QString());
        return;
    }
    if (!ValidateHelper::isValidatePassword(second)) {
        ProgressHUD::showErrorWithStatus(texts::kPasswordRule);
        return;
    }
    ProgressHUD::showWithStatus(texts::kLoading);
    client().postuserResetpasswordWithreceiver(m_name, QStringLiteral("1"), m_code, ValidateHelper::myThreedMD5(first));
}

void FPwdSetViewController::getuserResetpasswordWithStatus(bool status, const api::Answer& result)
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
    ProgressHUD::showSuccessWithStatus(texts::kResetDone);
    auto self = sharedAs<FPwdSetViewController>();  // popping releases the form
    platform::NotificationCenter::defaultCenter().post(texts::kLogoutNotification);
    if (auto nav = navigationController()) nav->popToRootViewController(true);
}

}  // namespace account

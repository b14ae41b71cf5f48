#include "account/CodeStepViewController.h"

#include "account/AccountKit.h"
#include "account/AccountTexts.h"
#include "platform/core/Application.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/View.h"
#include "support/UnsettledActs.h"
#include "support/ValidateHelper.h"
#include "ui/FormFocus.h"

namespace account {

using platform::ProgressHUD;
using support::ValidateHelper;

namespace {
constexpr int kCountdownSeconds = 60;
QString countdownText(int seconds)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%i", seconds);
    return QString::fromLatin1(buf) + QStringLiteral("秒");
}
}  // namespace

CodeStepViewController::~CodeStepViewController()
{
    if (m_timer) m_timer->invalidate();
}

void CodeStepViewController::loadView()
{
    const int w = platform::Application::screenWidth();
    auto* root = screenRoot();

    // The number's row leaves room on the right for the send button.
    const TwoRowForm form = twoRowForm(root, 20, 45, w - 160, w - 60);
    m_numberField = form.first;
    m_codeField = form.second;

    m_sendEmailBtn = new platform::Button(QRectF(w - 110, 0, 100, 44), form.view);
    m_sendEmailBtn->setTitle(QStringLiteral("获取验证码"));
    m_sendEmailBtn->setTitleColor(Qt::white);
    m_sendEmailBtn->setTitleColor(Qt::white, platform::Button::Disabled);
    m_sendEmailBtn->setBackgroundColor(actionRed());
    m_sendEmailBtn->setCornerRadius(4);
    m_sendEmailBtn->setFontSize(14);
    std::weak_ptr<CodeStepViewController> weak = weakAs<CodeStepViewController>();
    m_sendEmailBtn->addTarget([weak] { if (auto s = weak.lock()) s->sendPhoneCodeAction(); });

    m_limitLab = new platform::Label(QRectF(w - 110, 120, 100, 20), root);
    m_limitLab->setFontSize(13);
    m_limitLab->setTextColor(actionRed());
    m_limitLab->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_messageLab = new platform::Label(QRectF(20, 118, w - 130, 34), root);
    m_messageLab->setFontSize(12);
    m_messageLab->setNumberOfLines(2);
    m_messageLab->setTextColor(Qt::gray);
    m_messageLab->setText(QStringLiteral("验证码已发送到您的手机，请注意查收。"));
    setView(root);
}

void CodeStepViewController::viewDidLoad()
{
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(), texts::kNext);
    closeKeyboardOnTap();

    m_numberField->setPlaceholderText(QStringLiteral("输入手机号码"));
    m_codeField->setPlaceholderText(QStringLiteral("输入验证码"));
    for (platform::TextField* f : {m_numberField.data(), m_codeField.data()}) {
        f->setFontSize(15);
        f->setClearButtonAlways(true);
        f->setDelegate(this);
        f->setReturnKeyType(platform::TextField::ReturnKey::Done);
    }
    m_limitLab->setHidden(true);
    m_messageLab->setHidden(true);
    configureFields();
}

void CodeStepViewController::closeKeyBoad()
{
    m_numberField->resignFirstResponder();
    m_codeField->resignFirstResponder();
}

void CodeStepViewController::sendPhoneCodeAction()
{
    if (countdownBeforeAnswer()) ProgressHUD::showWithStatus(QStringLiteral("短信验证码,正在发送中,请稍后..."));
    const QString number = m_numberField->text().trimmed();
    if (number.isEmpty()) {
        ui::FormFocus::refuse(texts::kEnterPhone, m_numberField);
        return;
    }
    if (!ValidateHelper::isValidateMobile(number)) {
        ui::FormFocus::refuse(texts::kBadPhone, m_numberField);
        return;
    }
    // The field being edited keeps the keys: the code is typed next, and a failure's message
    // leaves them where they were.
    if (countdownBeforeAnswer()) {
        startCountdown();
        client().postidentifySmsWithWithtel(number, actionType(), QStringLiteral("1"));
    } else {
        client().postidentifySmsWithWithtel(number, actionType(), QStringLiteral("1"));
        ProgressHUD::showWithStatus(texts::kLoading);
    }
}

bool CodeStepViewController::textFieldShouldReturn(platform::TextField& field)
{
    if (&field != m_numberField.data()) return AccountFormViewController::textFieldShouldReturn(field);
    // A code typed already is what the broker goes on with, whenever Return comes back to the
    // number (to check it after the countdown, say): a new code would void it on the server. Only
    // the button asks again over a typed code.
    if (m_codeField && !m_codeField->text().trimmed().isEmpty())
        return AccountFormViewController::textFieldShouldReturn(field);
    // The code was asked for and the button waits: nothing to ask again, the code is typed next.
    if (isCountingDown()) ui::FormFocus::giveTo(m_codeField);
    else if (m_sendEmailBtn && m_sendEmailBtn->isEnabled()) sendPhoneCodeAction();
    return true;
}

void CodeStepViewController::getidentifySmsWithStatus(bool status, const api::Answer& result)
{
    if (!takeFormAnswer(status, result)) return;
    onCodeSent();
}

void CodeStepViewController::setSendButtonHeight(int height)
{
    const QRect g = m_sendEmailBtn->geometry();
    m_sendEmailBtn->setGeometry(g.x(), g.y(), g.width(), height);
}

void CodeStepViewController::startCountdown()
{
    // A second start while one runs restarts that one countdown rather than adding a timer.
    if (m_timer) m_timer->invalidate();
    m_sendEmailBtn->setTitle(QStringLiteral("已发送"));
    setSendButtonHeight(34);
    m_sendEmailBtn->setEnabled(false);
    m_limitTime = kCountdownSeconds;
    m_limitLab->setText(countdownText(m_limitTime));
    m_limitLab->setHidden(false);
    std::weak_ptr<CodeStepViewController> weak = weakAs<CodeStepViewController>();
    m_timer = platform::Timer::scheduled(1.0, true, [weak](platform::Timer&) {
        if (auto s = weak.lock()) s->limitSendEmail();
    });
}

void CodeStepViewController::limitSendEmail()
{
    --m_limitTime;
    if (m_limitTime <= 0) {
        m_limitTime = 0;
        if (m_timer) m_timer->invalidate();
        m_sendEmailBtn->setTitle(QStringLiteral("重新获取"));
        setSendButtonHeight(44);
        m_sendEmailBtn->setEnabled(true);
        m_limitLab->setHidden(true);
        m_messageLab->setHidden(true);
    } else {
        m_limitLab->setText(countdownText(m_limitTime));
    }
}

void CodeStepViewController::rightBarBtnAction(platform::Button*)
{
    const QString number = m_numberField->text().trimmed();
    const QString code = m_codeField->text().trimmed();
    if (number.isEmpty()) {
        ui::FormFocus::refuse(texts::kEnterPhone, m_numberField);
        return;
    }
    if (checksNumberOnVerify() && !ValidateHelper::isValidateMobile(number)) {
        ui::FormFocus::refuse(texts::kBadPhone, m_numberField);
        return;
    }
    if (code.isEmpty()) {
        ui::FormFocus::refuse(texts::kEnterCode, m_codeField);
        return;
    }
    ProgressHUD::showWithStatus(QStringLiteral("正在验证,请稍候..."));
    m_sentNumber = number;
    m_sentCode = code;
    client().postUserCheckvericodeWithWithreceiver(number, actionType(), QStringLiteral("1"), code);
}

void CodeStepViewController::getUserCheckvericodeWithStatus(bool status, const api::Answer& result)
{
    ProgressHUD::dismiss();
    // A body that is not a JSON object is no answer: the exchange failed.
    if (!status || !result) {
        showNetworkError();
        return;
    }
    storeSessionFrom(result);
    if (answerBool(result, QStringLiteral("result")) && answerInt(result, QStringLiteral("errcode")) == 0) {
        // The form gets what the server verified, not what the fields hold by now.
        openNextForm(m_sentNumber, m_sentCode);
        return;
    }
    // A registration or reset with this number and code whose answer was lost used the code up,
    // if the server took it: its form opens again, and the same sent again learns which it was.
    const QString path = actionType() == QLatin1String("1") ? texts::kRegisterPath : texts::kResetPath;
    if (support::UnsettledActs::find(path, m_sentNumber + QLatin1Char('|') + m_sentCode)) {
        openNextForm(m_sentNumber, m_sentCode);
        return;
    }
    showTip(answerMessage(result));
}

}  // namespace account

/*
 * Shows the account security list and the change-password form its second row opens. In the form,
 * buttonClick checks the three fields, keeps the passwords in m_sent and posts their hashes; the
 * answer comes back to getuserChangepasswordWithStatus. That method compares m_sent with m_lost to
 * tell a plain refusal from the repeat of a change whose answer never arrived. A confirmed change
 * ends in passwordChanged, which posts the logout notification whether the server accepted it
 * directly or a sign-in proved it.
 */
#include "account/AccountsOrSecurityMainViewController.h"
#include "account/AccountKit.h"

#include "account/AccountTexts.h"
#include "account/RegistViewController.h"
#include "platform/views/AlertView.h"
#include "platform/core/Application.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/screens/NavigationController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/views/ProgressHUD.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/TapGestureRecognizer.h"
#include "platform/views/View.h"
#include "support/Session.h"
#include "support/ValidateHelper.h"
#include "ui/FormFocus.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcLogin)

namespace account {

using platform::ProgressHUD;
using support::ValidateHelper;

AccountsOrSecurityMainViewController::AccountsOrSecurityMainViewController() = default;

void AccountsOrSecurityMainViewController::loadView()
{
    auto* root = screenRoot();
    m_mainTable = groupedTableFilling(root);
    setView(root);
}

void AccountsOrSecurityMainViewController::viewDidLoad()
{
    setTitle(QStringLiteral("账号与安全"));
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(), QString());
    // The table comes from loadView, so that must have run. Source and delegate are set before the
    // reload, which needs them to supply the rows.
    m_mainTable->setDataSource(this);
    m_mainTable->setDelegate(this);
    m_mainTable->reloadData();
}

platform::TableViewCell* AccountsOrSecurityMainViewController::cellForRowAtIndexPath(platform::TableView&,
                                                                                     const platform::IndexPath& path)
{
    // A new cell is made on each call. Row 0 is the reset and any other row the change, the same
    // split didSelectRow makes, so the two must be edited together.
    auto* cell = new platform::TableViewCell(platform::TableViewCellStyle::Value1, QStringLiteral("CellIdentifier"));
    cell->textLabel()->setFontSize(15);
    cell->textLabel()->setTextColor(platform::rgb(50, 50, 50));
    cell->textLabel()->setText(path.row == 0 ? QStringLiteral("重置登录密码") : QStringLiteral("修改登录密码"));
    return cell;
}

void AccountsOrSecurityMainViewController::didSelectRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path)
{
    // Deselected before the push, so the row is not still highlighted when the broker comes back.
    table.deselectRow(path, true);
    didSelectRow(path.row);
}

void AccountsOrSecurityMainViewController::leftBarBtnAction(platform::Button*)
{
    if (auto nav = navigationController()) nav->popViewController(true);
}

void AccountsOrSecurityMainViewController::didSelectRow(int row)
{
    auto nav = navigationController();
    // Outside a navigation stack a tap on a row does nothing.
    if (!nav) return;
    if (row == 0)
        nav->pushViewController(RegistViewController::initWithTitle(texts::kResetTitle), true);
    else
        nav->pushViewController(loginPassWordViewController::initWithTitle(QStringLiteral("修改登录密码")), true);
}

// ---------------------------------------------------------------------------------------------

namespace {
// Also handed to passwordMayHaveChanged when an answer is lost, so both places use the same
// wording.
const QString kSaved = QStringLiteral("已保存");

// The new password is in effect: the broker signs in again, with it.
void passwordChanged()
{
    ProgressHUD::showSuccessWithStatus(kSaved);
    platform::NotificationCenter::defaultCenter().post(texts::kLogoutNotification);
}
}  // namespace

loginPassWordViewController::loginPassWordViewController(const QString& title) : m_titl(title) {}

std::shared_ptr<loginPassWordViewController> loginPassWordViewController::initWithTitle(const QString& title)
{
    // The callbacks below hold weak pointers to the form, which work only while a shared_ptr owns
    // it.
    return std::make_shared<loginPassWordViewController>(title);
}

void loginPassWordViewController::loadView()
{
    const int w = platform::Application::screenWidth();
    auto* root = screenRoot();
    const struct {
        const char* label;
        const char* placeholder;
        // Address of the member that receives the created field, which lets one loop fill all
        // three.
        QPointer<platform::TextField>* field;
    } rows[] = {{" 旧密码", "输入旧密码", &m_oldPWField},
                {" 新密码", "输入新密码", &m_newPWField},
                {" 确认新密码", "再次输入新密码", &m_newPWAGField}};
    // Rows are 44 high and 45 apart, so they start at 10, 55 and 100. The last ends at 144, clear
    // of the button at 200.
    int y = 10;
    for (const auto& r : rows) {
        auto* cell = new platform::View(QRectF(0, y, w, 44), root);
        cell->setBackgroundColor(Qt::white);
        auto* label = new platform::Label(QRectF(10, 0, 110, 44), cell);
        label->setText(QString::fromUtf8(r.label));
        label->setFontSize(15);
        auto* field = new platform::TextField(QRectF(120, 0, w - 120, 44), cell);
        field->setPlaceholderText(QString::fromUtf8(r.placeholder));
        field->setSecureTextEntry(true);
        field->setBorderStyleNone(true);
        field->setFontSize(13);
        field->setDelegate(this);
        *r.field = field;
        y += 45;
    }
    // Weak, because a strong pointer kept in the button's handler could keep the form alive
    // through its own view.
    std::weak_ptr<loginPassWordViewController> weak = weakAs<loginPassWordViewController>();
    auto* button = redButton(root, QRectF(20, 200, w - 40, 40), QStringLiteral("确认修改"),
                             [weak] { if (auto s = weak.lock()) s->buttonClick(); });
    button->setTag(10);
    setView(root);
}

void loginPassWordViewController::viewDidLoad()
{
    setTitle(m_titl);
    std::weak_ptr<loginPassWordViewController> weak = weakAs<loginPassWordViewController>();
    navigationItem().leftBarButtonItem = backItem([weak] { if (auto s = weak.lock()) s->barButtonClicked(); });
}

void loginPassWordViewController::barButtonClicked()
{
    if (auto nav = navigationController()) nav->popViewController(true);
}

void loginPassWordViewController::tapClick()
{
    for (platform::TextField* f : {m_oldPWField.data(), m_newPWField.data(), m_newPWAGField.data()})
        if (f) f->resignFirstResponder();
}

void loginPassWordViewController::textFieldDidBeginEditing(platform::TextField&)
{
    // The recognizer is made at the first edit and reused afterwards; a new one for each edit
    // would pile up on the view.
    if (!m_tap) {
        std::weak_ptr<loginPassWordViewController> weak = weakAs<loginPassWordViewController>();
        m_tap = closeKeyboardOnTap(view(), [weak] { if (auto s = weak.lock()) s->tapClick(); });
    }
    m_tap->setEnabled(true);
}

void loginPassWordViewController::textFieldDidEndEditing(platform::TextField&)
{
    // Off again once editing ends, since there is no keyboard left to close.
    if (m_tap) m_tap->setEnabled(false);
}

bool loginPassWordViewController::textFieldShouldReturn(platform::TextField&)
{
    // Return in any of the three fields submits, under the same checks as the button.
    buttonClick();
    return true;
}

void loginPassWordViewController::buttonClick()
{
    // Taken as typed, without trimming, so a space counts as part of a password.
    const QString oldPw = m_oldPWField->text();
    const QString newPw = m_newPWField->text();
    const QString again = m_newPWAGField->text();
    if (oldPw.isEmpty()) {
        ui::FormFocus::refuse(QStringLiteral("请输入旧密码"), m_oldPWField);
        return;
    }
    if (newPw.isEmpty() || again.isEmpty()) {
        // Focus goes to the first of the two that is empty.
        ui::FormFocus::refuse(QStringLiteral("请输入新密码"), newPw.isEmpty() ? m_newPWField : m_newPWAGField);
        return;
    }
    if (again != newPw) {
        ui::FormFocus::refuse(QStringLiteral("两次密码输入不一致，请重来"), m_newPWAGField);
        return;
    }
    // Both entries are equal by now, so checking one covers the other.
    if (!ValidateHelper::isValidatePassword(again)) {
        ui::FormFocus::refuse(texts::kPasswordRule, m_newPWField);
        return;
    }
    ProgressHUD::showWithStatus(texts::kSaving);
    // Kept before posting: the answer does not carry the passwords, and its handler needs them to
    // recognise a repeat and to sign in.
    m_sent = {oldPw, newPw};
    // Created by the first submission and reused by later ones.
    if (!m_httpClient) {
        m_httpClient = api::HttpClient::create();
        m_httpClient->setDelegate(weakAs<loginPassWordViewController>());
    }
    m_httpClient->postuserChangepasswordWithusername(support::Session::loginName(),
                                                     ValidateHelper::myThreedMD5(oldPw),
                                                     ValidateHelper::myThreedMD5(newPw));
}

// Sorts the answer into lost, refused or accepted. Each answer rewrites m_lost, so only the
// exchange just before this one can make a refusal ambiguous.
void loginPassWordViewController::getuserChangepasswordWithStatus(bool status, const api::Answer& result)
{
    // A body that is not a JSON object is no answer: the exchange failed.
    const bool lost = !status || !result;
    // Must be worked out before the next line overwrites m_lost. If {old111, new222} was lost and
    // the same pair is now answered, this is true; with new333 as the new password it is false,
    // and a refusal is taken at its word.
    const bool repeatOfLost = !lost && !m_lost.isEmpty() && m_lost == m_sent;
    m_lost = lost ? m_sent : QStringList();
    if (lost) {
        // The server may have taken it, and ended the session with the old password: should the
        // session end, the login learns from this password whether the change went through.
        passwordMayHaveChanged(m_sent.value(1), kSaved);
        ProgressHUD::dismiss();
        platform::AlertView::create(texts::kTip, QStringLiteral("网络错误..."), nullptr, texts::kOk)->show();
        return;
    }
    if (answerInt(result, QStringLiteral("result")) != 1) {
        if (!repeatOfLost) {
            ProgressHUD::dismiss();
            ProgressHUD::showErrorWithStatus(answerMessage(result));
            return;
        }
        // The same change again after its answer was lost, refused: the lost one may have gone
        // through (the old password no longer names the broker then). Signing in with the new
        // password tells; the spinner stays until it has.
        const QString message = answerMessage(result);
        // The callback captures only the message, not the form, so it still reports the outcome if
        // the form has been closed meanwhile.
        trySignIn(support::Session::loginName(), m_sent.value(1), [message](const api::Answer& signedIn) {
            ProgressHUD::dismiss();
            if (signedIn) passwordChanged();
            else ProgressHUD::showErrorWithStatus(message);
        });
        return;
    }
    ProgressHUD::dismiss();
    qCInfo(lcLogin) << "change password result" << answerInt(result, QStringLiteral("result"));
    passwordChanged();
}

}  // namespace account

#include "account/LoginViewController.h"

#include "platform/views/KeyOrder.h"

#include "platform/core/Keyboard.h"

#include "account/AccountKit.h"
#include "account/AccountTexts.h"
#include "account/FindbackPwdViewController.h"
#include "account/RegistViewController.h"
#include "account/StoreVersionCheck.h"
#include "account/MyMainViewController.h"
#include "account/UpdateCheck.h"
#include "api/SessionGuard.h"
#include "platform/views/Animation.h"
#include "platform/core/Application.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/screens/NavigationController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/View.h"
#include "support/DataTypeManipulation.h"
#include "support/Session.h"
#include "support/SettingsStore.h"
#include "support/ValidateHelper.h"
#include "clients/book/ClientMainVC.h"
#include "ui/CustomTabBar.h"
#include "ui/FormFocus.h"
#include "property/feed/HomeMainVC.h"

#include <QLoggingCategory>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <utility>

Q_LOGGING_CATEGORY(lcLogin, "qorv.account")

namespace account {

using platform::ProgressHUD;
using support::ValidateHelper;

namespace {
constexpr int kNameTag = 1;
constexpr int kPasswordTag = 2;
constexpr int kUpdateForcedTag = 12;
constexpr int kUpdateOptionalTag = 13;
constexpr int kStoreUpdateTag = 10000;
constexpr int kStoreLookupTimeoutMs = 10000;
constexpr qreal kOverlayHeight = 170;
}  // namespace

LoginViewController::LoginViewController()
{
    setPrefersNavigationBarHidden(true);
}

LoginViewController::~LoginViewController()
{
    if (m_customTabBarCtrl) m_customTabBarCtrl->setDelegate(nullptr);
}

api::HttpClient& LoginViewController::client()
{
    if (!m_httpClient) {
        m_httpClient = api::HttpClient::create();
        m_httpClient->setDelegate(weakAs<LoginViewController>());
    }
    return *m_httpClient;
}

void LoginViewController::loadView()
{
    const int w = platform::Application::screenWidth();
    const int h = platform::Application::screenHeight();
    auto* root = new platform::View(QRectF(0, 0, w, h));
    root->setBackgroundColor(Qt::white);

    m_shakeFeedbackOverlay = new platform::ImageView(QRectF(0, 0, w, kOverlayHeight), root);
    m_shakeFeedbackOverlay->setBackgroundColor(actionRed());
    m_shakeFeedbackOverlay->setImageNamed(QStringLiteral("login_bg.png"));
    auto* brand = new platform::Label(QRectF(0, 60, w, 40), m_shakeFeedbackOverlay);
    brand->setText(QStringLiteral("汀岚经纪人"));
    brand->setFontSize(26, true);
    brand->setTextColor(Qt::white);
    brand->setTextAlignment(Qt::AlignCenter);

    m_mainView = new platform::View(QRectF(0, kOverlayHeight, w, 230), root);
    m_userName = new platform::TextField(QRectF(20, 0, w - 40, 44), m_mainView);
    m_userName->setPlaceholderText(QStringLiteral("请输入手机号"));
    m_userName->setTag(kNameTag);
    m_userName->setKeyboardType(platform::TextField::Keyboard::NumberPad);
    m_userName->setTextContentType(platform::TextField::ContentType::TelephoneNumber);
    m_userName->setLeftPadding(10);
    m_userPasswrod = new platform::TextField(QRectF(20, 54, w - 40, 44), m_mainView);
    m_userPasswrod->setPlaceholderText(QStringLiteral("请输入密码"));
    m_userPasswrod->setTag(kPasswordTag);
    m_userPasswrod->setLeftPadding(10);
    m_userPasswrod->setReturnKeyType(platform::TextField::ReturnKey::Done);

    std::weak_ptr<LoginViewController> weak = weakAs<LoginViewController>();
    m_loginBtn = redButton(m_mainView, QRectF(20, 118, w - 40, 44), QStringLiteral("登录"),
                           [weak] { if (auto s = weak.lock()) s->loginAction(); });
    m_loginBtn->setFontSize(17);

    auto* regist = new platform::Button(QRectF(20, 176, 100, 30), m_mainView);
    regist->setTitle(QStringLiteral("注册账号"));
    regist->setTitleColor(actionRed());
    regist->setFontSize(14);
    regist->setContentAlignment(platform::Button::ContentAlignment::Left);
    regist->addTarget([weak] { if (auto s = weak.lock()) s->registAction(); });
    auto* findback = new platform::Button(QRectF(w - 120, 176, 100, 30), m_mainView);
    findback->setTitle(QStringLiteral("忘记密码?"));
    findback->setTitleColor(Qt::gray);
    findback->setFontSize(14);
    findback->setContentAlignment(platform::Button::ContentAlignment::Right);
    findback->addTarget([weak] { if (auto s = weak.lock()) s->findbackPwdAction(); });

    for (platform::TextField* f : {m_userName.data(), m_userPasswrod.data()}) {
        // The number takes the keys as the screen comes, so that what is typed at once lands (the
        // form lifts as for a tap).
        f->setDelegate(this);
        f->setFontSize(15);
    }
    setView(root);
}

void LoginViewController::viewDidLoad()
{
    m_userPasswrod->setSecureTextEntry(true);
    // The form settles just below the picture above it.
    platform::Animation::animate(0.8, [this] {
        const QRectF f = m_mainView->frame();
        m_mainView->setFrame(0, m_shakeFeedbackOverlay->geometry().bottom() + 1 + 30, f.width(), f.height());
    });
    m_userName->setText(support::Session::loginName());
    m_userPasswrod->setText(support::Session::typedPassword());
    auto& store = support::SettingsStore::instance();
    if (!store.secretsLoaded()) {
        std::weak_ptr<LoginViewController> weak = weakAs<LoginViewController>();
        store.whenSecretsLoaded([weak] {
            if (auto s = weak.lock()) s->secretsArrived();
        });
    }
    shouldUpdata();
}

void LoginViewController::secretsArrived()
{
    const bool signIn = std::exchange(m_autoLoginWaiting, false);
    stopWaitingForSecrets();
    if (m_byHand || m_customTabBarCtrl) return;
    if (m_userPasswrod->text().isEmpty()) m_userPasswrod->setText(support::Session::typedPassword());
    if (signIn) atouLogin();
}

void LoginViewController::signingInByHand()
{
    m_byHand = true;
    m_autoLoginWaiting = false;
    stopWaitingForSecrets();
}

void LoginViewController::stopWaitingForSecrets()
{
    // Only the waiting indicator goes: a login's own spinner or a message stays.
    if (ProgressHUD::kind() == ProgressHUD::Kind::Spinner && !ProgressHUD::isBlocking() &&
        ProgressHUD::status() == texts::kLoggingIn)
        ProgressHUD::dismiss();
}

void LoginViewController::viewWillAppear(bool)
{
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true, false);
    if (!m_observing) {
        m_observing = true;
        std::weak_ptr<LoginViewController> weak = weakAs<LoginViewController>();
        auto& centre = platform::NotificationCenter::defaultCenter();
        centre.addObserver(std::weak_ptr<void>(weak), texts::kLogoutNotification,
                           [weak](const platform::Notification& n) {
                               if (auto s = weak.lock()) s->loginOut(n.name);
                           });
        centre.addObserver(std::weak_ptr<void>(weak), api::SessionGuard::kSessionEndedNotification,
                           [weak](const platform::Notification& n) {
                               if (auto s = weak.lock()) s->sessionEnded(n.userInfo.value(QStringLiteral("message")).toString());
                           });
    }
}

void LoginViewController::moveViewToY(qreal y, double duration)
{
    platform::View* v = view();
    platform::Animation::animate(duration, [v, y] {
        const QRectF f = v->frame();
        v->setFrame(f.x(), y, f.width(), f.height());
    });
}

// ---- Editing ----

void LoginViewController::textFieldDidBeginEditing(platform::TextField& field)
{
    m_lastEdited = &field;
    // The form goes up for an on-screen keyboard only; with none there is nothing to make room for.
    if (platform::Keyboard::coveredHeight() > 0 && platform::Application::screenWidth() <= 320 &&
        view()->frame().y() >= 0)
        moveViewToY(view()->frame().y() - 100, 0.5);
}

void LoginViewController::textFieldPersonBeganEditing(platform::TextField&)
{
    // A click, Tab or typing in either field is signing in by hand; the number given the keys as
    // the screen came is nobody's act, and the automatic sign-in still follows.
    signingInByHand();
}

bool LoginViewController::textFieldShouldReturn(platform::TextField& field)
{
    if (field.tag() == kNameTag) {
        field.resignFirstResponder();
        m_userPasswrod->becomeFirstResponder();
    } else {
        // Return in the password field is the login button, checks and all.
        loginAction();
    }
    return true;
}

void LoginViewController::textFieldDidEndEditing(platform::TextField& field)
{
    // The API client lays the stored name and hash over every request, so they follow what was
    // typed.
    if (field.tag() == kNameTag)
        support::Session::rememberLoginName(field.text());
    else
        support::Session::rememberPassword(field.text());
}

void LoginViewController::resultString(const QString& text)
{
    if (m_lastEdited) m_lastEdited->setText(text);
}

// ---- Login ----

void LoginViewController::loginAction()
{
    signingInByHand();
    moveViewToY(0, 0.5);

    if (support::SettingsStore::instance().flag(QStringLiteral("lconstraint"))) {
        auto alert = platform::AlertView::create(texts::kUpdateTitle,
                                                 QStringLiteral("您正在使用的版本已过期,必须更新后再使用!"),
                                                 sharedAs<LoginViewController>(), QString(), {texts::kUpdateNow});
        alert->setTag(kUpdateForcedTag);
        alert->show();
        return;
    }
    const QString name = m_userName->text();
    const QString password = m_userPasswrod->text();
    if (name.isEmpty()) {
        ui::FormFocus::refuse(QStringLiteral("请输入登录账号"), m_userName);
        return;
    }
    if (password.isEmpty()) {
        ui::FormFocus::refuse(QStringLiteral("请输入账号密码"), m_userPasswrod);
        return;
    }
    // The API client lays the stored name and hash over the request: they take what the fields
    // hold now, as when their editing ends, while the field being edited keeps the keys for
    // whatever follows the answer.
    support::Session::rememberLoginName(name);
    support::Session::rememberPassword(password);
    ProgressHUD::showWithStatus(texts::kLoggingIn);
    client().postLoginWithUserName(name, ValidateHelper::myThreedMD5(password));
}

void LoginViewController::getLoginWithStatus(bool status, const api::Answer& result)
{
    ProgressHUD::dismiss();
    // A body that is not a JSON object is no answer: the exchange failed.
    if (!status || !result) {
        platform::AlertView::create(texts::kTip, texts::kNetworkError, sharedAs<LoginViewController>(), texts::kOk)->show();
        signInFailed();
        return;
    }
    if (!answerAccepted(result)) {
        platform::AlertView::create(texts::kTip, answerMessage(result), sharedAs<LoginViewController>(), texts::kOk)->show();
        signInFailed();
        return;
    }
    const QJsonValue data = answerValue(result, QStringLiteral("data"));
    const QJsonObject profile = data.toObject();
    const QString userId = ValidateHelper::judgeisNSStringNull(profile.value(QStringLiteral("userid")), 1);
    if (data.isNull() || userId.isEmpty()) {
        // An accepted answer the app cannot use: say so, and keep the session that was in use.
        ProgressHUD::showErrorWithStatus(QStringLiteral("数据有误,请重新登录!"));
        signInFailed();
        return;
    }
    storeSessionFrom(result);
    support::Session::signIn(m_userName->text(), m_userPasswrod->text(), profile);
    // Whatever password a lost change may have set, the one typed here is in effect.
    forgetPasswordsInDoubt();
    loginSuccess();
}

void LoginViewController::signInWith(const QString& name, const QString& password, const api::Answer& answer)
{
    signingInByHand();
    m_userName->setText(name);
    m_userPasswrod->setText(password);
    support::Session::rememberLoginName(name);
    support::Session::rememberPassword(password);
    getLoginWithStatus(true, answer);
}

void LoginViewController::signInFailed()
{
    // The password is what most often fails: the next keys replace it and Return tries again,
    // once the message has been answered.
    ui::FormFocus::giveTo(m_userPasswrod, ui::FormFocus::Text::Selected);
}

void LoginViewController::atouLogin()
{
    // A slow version check may answer after the broker has signed in by hand: the screens they are
    // already using stay, rather than being swapped for a fresh set under their finger. Once the
    // broker has begun by hand (a field, the login button, registration or recovery), what they do
    // decides: the stored session never opens the tabs under them, whenever the check answers.
    if (m_customTabBarCtrl || m_byHand) return;
    if (!support::SettingsStore::instance().secretsLoaded()) {
        // The stored password is still on its way from the keyring: the sign-in follows it when it
        // comes, unless the broker begins by hand. The form stays usable meanwhile.
        m_autoLoginWaiting = true;
        if (!m_userName->text().isEmpty()) ProgressHUD::show(texts::kLoggingIn, false);
        return;
    }
    if (!m_userName->text().isEmpty() && !m_userPasswrod->text().isEmpty()) loginSuccess();
}

void LoginViewController::loginSuccess()
{
    // A later login replaces the container of an earlier one.
    detachTabContainer();
    // The form goes under the tabs: the keys leave it.
    m_userName->resignFirstResponder();
    m_userPasswrod->resignFirstResponder();

    std::vector<std::shared_ptr<platform::ViewController>> tabs{
        platform::NavigationController::create(std::make_shared<property::HomeMainVC>()),
        platform::NavigationController::create(std::make_shared<clients::ClientMainVC>()),
        platform::NavigationController::create(std::make_shared<MyMainViewController>()),
    };
    auto images = [](const char* normal, const char* pressed) {
        return ui::TabImageDic{{QStringLiteral("Default"), QString::fromLatin1(normal)},
                               {QStringLiteral("Highlighted"), QString::fromLatin1(pressed)},
                               {QStringLiteral("Selected"), QString::fromLatin1(pressed)}};
    };
    std::vector<ui::TabImageDic> imageArray{images("buildding-n.png", "buildding-p.png"),
                                            images("friends-n.png", "friends-p.png"),
                                            images("me-n.png", "me-p.png")};
    m_customTabBarCtrl = std::make_shared<ui::CustomTabBarController>(std::move(tabs), std::move(imageArray));
    m_customTabBarCtrl->setDelegate(this);
    m_customTabBarCtrl->tabBar()->setBackgroundImage(QStringLiteral("bottom_bg.png"));
    m_customTabBarCtrl->setTabBarTransparent(false);

    platform::View* container = m_customTabBarCtrl->view();
    container->setParent(view());
    container->setFrame(0, 0, view()->width(), view()->height());
    addChildViewController(m_customTabBarCtrl);
    container->show();
    container->raise();
    m_customTabBarCtrl->beginAppearance(true, false);
    m_customTabBarCtrl->endAppearance();
    platform::Application::instance()->raiseOverlays();
}

void LoginViewController::detachTabContainer()
{
    if (!m_customTabBarCtrl) return;
    // The logout often comes from a screen inside the container (settings, the password change):
    // take it off the screen now and let it go once that screen's handler has returned.
    auto container = std::move(m_customTabBarCtrl);
    container->setDelegate(nullptr);
    if (platform::View* v = container->viewIfLoaded()) {
        container->beginAppearance(false, false);
        v->hide();
        container->endAppearance();
    }
    // What its screens had up over the window (alerts, sheets, presented screens, the QR card, the
    // picture viewer, the status filter…) goes with them, and so does what an answer still on its
    // way would put up for them: none of it is left over this form, nor takes its keys or clicks.
    container->takeAwayWindowLayers();
    container->removeFromParentViewController();
    platform::releaseLater(container);
}

void LoginViewController::loginOut(const QString& notificationName)
{
    if (notificationName != texts::kLogoutNotification) return;
    support::Session::signOut();
    forgetPasswordsInDoubt();
    detachTabContainer();
    m_userPasswrod->setText(QString());
    m_userName->setText(QString());
    // The form is back in place for the next login.
    moveViewToY(0, 0);
    // The keys were in the screens just put away: they come to the form, as at start, so that
    // what is typed next goes into the number.
    platform::settleKeysOnTopSoon();
}

void LoginViewController::sessionEnded(const QString& message)
{
    // The guard has dropped the refused password and the session value, and the spinner: the
    // screens that were open go, with whatever they had up over the window, and the form is back
    // with the number, for the password that holds now.
    detachTabContainer();
    m_byHand = true;
    m_autoLoginWaiting = false;
    m_userName->setText(support::Session::loginName());
    m_userPasswrod->setText(QString());
    moveViewToY(0, 0);
    std::vector<PasswordInDoubt> doubts = takePasswordsInDoubt();
    if (doubts.empty() || m_userName->text().isEmpty()) {
        tellSessionEnded(message);
        return;
    }
    // A change whose answer was lost is the likeliest reason: the server took it and ended the
    // sessions of the old password. Signing in with the new one tells, once, before anything else
    // is said; the spinner covers the form meanwhile.
    ProgressHUD::showWithStatus(texts::kLoggingIn);
    tryPasswordsInDoubt(std::move(doubts), message);
}

void LoginViewController::tryPasswordsInDoubt(std::vector<PasswordInDoubt> doubts, const QString& message)
{
    if (doubts.empty()) {
        ProgressHUD::dismiss();
        tellSessionEnded(message);
        return;
    }
    const PasswordInDoubt newest = doubts.back();
    doubts.pop_back();
    std::weak_ptr<LoginViewController> weak = weakAs<LoginViewController>();
    trySignIn(support::Session::loginName(), newest.typed,
              [weak, newest, doubts = std::move(doubts), message](const api::Answer& signedIn) mutable {
                  auto self = weak.lock();
                  if (!self) return;
                  if (!signedIn) {
                      self->tryPasswordsInDoubt(std::move(doubts), message);
                      return;
                  }
                  // The act went through after all: it ends as its success does, at this form,
                  // signed out, the new password to be typed.
                  ProgressHUD::dismiss();
                  ProgressHUD::showSuccessWithStatus(newest.done);
                  platform::NotificationCenter::defaultCenter().post(texts::kLogoutNotification);
              });
}

void LoginViewController::tellSessionEnded(const QString& message)
{
    platform::AlertView::create(texts::kTip, message, sharedAs<LoginViewController>(), texts::kOk)->show();
    // Once the message is answered, the password is what to type.
    ui::FormFocus::giveTo(m_userPasswrod);
}

void LoginViewController::registAction()
{
    // Whoever registers (or recovers a password) is not the broker whose session is stored: no
    // automatic sign-in may follow under these screens.
    signingInByHand();
    if (auto nav = navigationController())
        nav->pushViewController(RegistViewController::initWithTitle(texts::kRegisterTitle), true);
}

void LoginViewController::findbackPwdAction()
{
    signingInByHand();
    if (auto nav = navigationController())
        nav->pushViewController(std::make_shared<FindbackPwdViewController>(), true);
}

// ---- Update check ----

void LoginViewController::shouldUpdata()
{
    auto& store = support::SettingsStore::instance();
    if (isSiblingBundle(storedText(QStringLiteral("lCFBundleIdentifier")))) {
        store.setFlag(QStringLiteral("lconstraint"), false);
        m_updateCheckDone = true;
        atouLogin();
        return;
    }
    auto self = sharedAs<LoginViewController>();
    client().postURLRequestWithValuesDictionary(
        updateRequestFields(), QStringLiteral("common/updateapp"),
        [self](const api::Answer& answer) {
            self->m_updateCheckDone = true;
            qCInfo(lcLogin).noquote() << "appVersion =" << appVersionText() << "result ="
                                     << (answer ? QString::fromUtf8(QJsonDocument(*answer).toJson(QJsonDocument::Compact))
                                                : QStringLiteral("(null)"));
            const UpdateDecision d = decideUpdate(answer);
            if (d.kind == UpdateDecision::Kind::ErrorMark) {
                ProgressHUD::showErrorWithStatus(d.message);
                return;
            }
            storeText(QStringLiteral("lversionUrl"), d.url);
            qCInfo(lcLogin).noquote() << appVersionText() << "- server" << d.serverVersion;
            auto& st = support::SettingsStore::instance();
            if (d.kind == UpdateDecision::Kind::Current) {
                self->atouLogin();
            } else if (d.kind == UpdateDecision::Kind::Forced) {
                st.setFlag(QStringLiteral("lconstraint"), true);
                auto alert = platform::AlertView::create(texts::kUpdateTitle, QStringLiteral("当前有新版本,立即更新"), self,
                                                         QString(), {texts::kUpdateNow});
                alert->setTag(kUpdateForcedTag);
                alert->show();
            } else {
                st.setFlag(QStringLiteral("lconstraint"), false);
                auto alert = platform::AlertView::create(texts::kUpdateTitle, QStringLiteral("当前有新版本,是否更新？"), self,
                                                         texts::kCancel, {texts::kOk});
                alert->setTag(kUpdateOptionalTag);
                alert->show();
            }
        },
        [self](const api::HttpError&) {
            self->m_updateCheckDone = true;
            self->atouLogin();
        });
}

void LoginViewController::onCheckVersion()
{
    m_storeCheckDone = false;
    const QUrl address = storeLookupAddress();
    if (address.isEmpty()) {
        // Not configured: there is nothing to compare, as when the store cannot be reached.
        qCInfo(lcLogin) << "store lookup not configured";
        storeVersionAnswered(QJsonValue());
        return;
    }
    if (!m_storeLookup) m_storeLookup = new QNetworkAccessManager(this);
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(kStoreLookupTimeoutMs);
    // The store gets its own plain request: the API client would add the broker's name, password
    // hash and session cookie, which are none of the store's business. It runs asynchronously, so
    // the window keeps answering while the store is asked; the answer comes back on the main
    // thread and keeps the screen until it has been handled.
    QNetworkReply* reply = m_storeLookup->post(request, QByteArray());
    auto self = sharedAs<LoginViewController>();
    connect(reply, &QNetworkReply::finished, reply, [self, reply] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        QJsonValue answer;
        if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300)
            answer = support::DataTypeManipulation::jsonStringToDictionary(QString::fromUtf8(reply->readAll()));
        self->storeVersionAnswered(answer);
    });
}

void LoginViewController::storeVersionAnswered(const QJsonValue& answer)
{
    m_storeCheckDone = true;
    const StoreVersionDecision d = decideStoreVersion(answer, bundleVersion());
    qCInfo(lcLogin).noquote() << "bundle" << bundleVersion() << "- store" << d.storeVersion;
    if (d.kind != StoreVersionDecision::Kind::Different) {
        // The same version, or no record to compare with: carry on as when the check is skipped.
        atouLogin();
        return;
    }
    storeText(QStringLiteral("lversionUrl"), d.storePage);
    auto alert = platform::AlertView::create(QStringLiteral("更新"), QStringLiteral("有新的版本更新，是否前往更新？"),
                                             sharedAs<LoginViewController>(), QStringLiteral("关闭"),
                                             {QStringLiteral("更新")});
    alert->setTag(kStoreUpdateTag);
    alert->show();
}

void LoginViewController::alertViewClickedButtonAtIndex(platform::AlertView& alert, int index)
{
    if ((alert.tag() == kUpdateForcedTag && index == 0) || (alert.tag() == kUpdateOptionalTag && index == 1) ||
        (alert.tag() == kStoreUpdateTag && index == 1)) {
        const QUrl url(storedText(QStringLiteral("lversionUrl")));
        if (url.isValid() && !url.isEmpty()) platform::Application::instance()->openURL(url);
    }
}

}  // namespace account

/*
 * Reads server answers for the account forms, acts on them, and builds the views those forms are
 * made of. The typed readers all go through answerValue(), so an absent answer and a missing key
 * look alike to them. takeFormAnswer() combines these readers with the session store and the
 * alerts, and leaves its caller only the successful case. Two things outlast a call: the stored
 * credentials, which trySignIn() replaces while its request is under way, and the list of
 * passwords in doubt. The view builders keep no state.
 */
#include "account/AccountKit.h"
#include "api/HttpClient.h"
#include "ui/UiTexts.h"

#include "account/AccountTexts.h"
#include "platform/views/AlertView.h"
#include "platform/core/Application.h"
#include "platform/core/Config.h"
#include "platform/views/Button.h"
#include "platform/views/Image.h"
#include "platform/views/ProgressHUD.h"
#include "platform/lists/TableView.h"
#include "platform/views/TapGestureRecognizer.h"
#include "platform/views/TextField.h"
#include "platform/views/View.h"
#include "support/Session.h"
#include "support/ValidateHelper.h"
#include "support/Values.h"

#include <utility>


namespace account {

using support::ValidateHelper;
using support::Values;

QJsonValue answerValue(const api::Answer& answer, const QString& key)
{
    // Undefined is also what value() gives for a key that is not there, so callers need no
    // separate test for a lost answer.
    if (!answer) return QJsonValue(QJsonValue::Undefined);
    return answer->value(key);
}

qint64 answerInt(const api::Answer& answer, const QString& key)
{
    return Values::intValue(answerValue(answer, key));
}

bool answerBool(const api::Answer& answer, const QString& key)
{
    return Values::boolValue(answerValue(answer, key));
}

QString answerMessage(const api::Answer& answer)
{
    return ValidateHelper::judgeisNSStringNull(answerValue(answer, QStringLiteral("message")), 1);
}

bool answerAccepted(const api::Answer& answer)
{
    // Stricter than takeFormAnswer(), which looks at "result" alone: an answer with "result" 1 and
    // "errcode" 5 is refused here.
    return answerInt(answer, QStringLiteral("result")) == 1 && answerInt(answer, QStringLiteral("errcode")) == 0;
}

void trySignIn(const QString& name, const QString& typedPassword, std::function<void(const api::Answer&)> done)
{
    // Copied before the next two calls overwrite the stored name and password; it is the only way
    // back if the sign-in fails.
    const support::Session::Credentials stored = support::Session::credentials();
    support::Session::rememberLoginName(name);
    support::Session::rememberPassword(typedPassword);
    auto client = api::HttpClient::create();
    QJsonObject fields;
    fields.insert(QStringLiteral("username"), name);
    fields.insert(QStringLiteral("password"), ValidateHelper::myThreedMD5(typedPassword));
    // Captures by value, because it runs after this function may have returned. The old
    // credentials are back before done is called, so done already sees them. A refusal and a
    // failed request both end here, and the caller cannot tell them apart.
    const auto refused = [stored, done] {
        support::Session::restoreCredentials(stored);
        done(std::nullopt);
    };
    client->postURLRequestWithValuesDictionary(
        fields, QStringLiteral("user/login"),
        [refused, done](const api::Answer& answer) {
            // When "data" is missing or is not an object this is an empty object, so the userid
            // test below finds nothing and the sign-in counts as refused.
            const QJsonObject profile = answerValue(answer, QStringLiteral("data")).toObject();
            if (answerAccepted(answer)
                && !ValidateHelper::judgeisNSStringNull(profile.value(QStringLiteral("userid")), 1).isEmpty())
                done(answer);
            else
                refused();
        },
        [refused](const api::HttpError&) { refused(); });
}

namespace {
std::vector<PasswordInDoubt>& passwordsInDoubt()
{
    // Created on first use and kept until the program ends; the three functions below share this
    // one list.
    static std::vector<PasswordInDoubt> all;
    return all;
}
}  // namespace

void passwordMayHaveChanged(const QString& typedPassword, const QString& done)
{
    auto& all = passwordsInDoubt();
    // An earlier entry with the same password is dropped first, so each password is listed once,
    // with its latest text and at the newest end. Noting A, B and then A again leaves B, A.
    std::erase_if(all, [&](const PasswordInDoubt& d) { return d.typed == typedPassword; });
    all.push_back({typedPassword, done});
}

// The list is handed over and emptied in one step, so a second call gets nothing until another
// password is noted.
std::vector<PasswordInDoubt> takePasswordsInDoubt() { return std::exchange(passwordsInDoubt(), {}); }

void forgetPasswordsInDoubt() { passwordsInDoubt().clear(); }

bool takeFormAnswer(bool status, const api::Answer& answer)
{
    // Done before any of the outcomes, so the spinner is gone when an alert comes up.
    platform::ProgressHUD::dismiss();
    // A body that is not a JSON object (a captive portal's page) is no answer: the exchange failed.
    if (!status || !answer) {
        showNetworkError();
        return false;
    }
    // Comes before the look at "result", so a session value that arrives with a refusal is kept
    // too.
    storeSessionFrom(answer);
    if (!answerBool(answer, QStringLiteral("result"))) {
        showTip(answerMessage(answer));
        return false;
    }
    return true;
}

QString storedText(const QString& key)
{
    // Values the login stores as received ("servicetel", "markCode") may be numbers.
    return support::Values::text(ValidateHelper::readUserDefaultObjectValueForKey(key));
}

void storeText(const QString& key, const QString& value)
{
    ValidateHelper::writeUserDefaultObjectValue(QJsonValue(value), key);
}

void storeSessionFrom(const api::Answer& answer)
{
    // Without an answer the store is not touched.
    if (answer) support::Session::storeSessionValueFrom(*answer);
}

void showTip(const QString& message)
{
    platform::AlertView::create(texts::kTip, message, nullptr, texts::kOk)->show();
}

void showNetworkError()
{
    showTip(texts::kNetworkError);
}

std::shared_ptr<platform::BarButtonItem> backItem(std::function<void()> action)
{
    auto* button = new platform::Button(QRectF(0, 0, 20, 30));
    // Set for both looks of the button, since the image alone gives a screen reader no text.
    button->setAccessibleName(ui::texts::backName());
    const QImage image = platform::Image::named(QStringLiteral("back_n.png"));
    if (image.isNull()) {
        // The title needs more room than the image, so the button grows from 20 to 44 points wide.
        button->setFrame(0, 0, 44, 30);
        button->setTitle(QStringLiteral("返回"));
        button->setTitleColor(Qt::black);
        button->setFontSize(15);
    } else {
        button->setImage(image);
        button->setImage(image, platform::Button::Highlighted);
    }
    button->addTarget(std::move(action));
    return std::make_shared<platform::BarButtonItem>(button);
}

std::shared_ptr<platform::BarButtonItem> textItem(const QString& text, const QColor& color,
                                                  std::function<void()> action)
{
    auto* button = new platform::Button(QRectF(0, 0, 60, 30));
    button->setTitle(text);
    button->setTitleColor(color);
    button->setFontSize(15);
    button->addTarget(std::move(action));
    return std::make_shared<platform::BarButtonItem>(button);
}

QString apiHostPage(const QString& path)
{
    QString host = platform::Config::current().apiHost();
    while (host.endsWith('/')) host.chop(1);
    // The host has lost its trailing slashes by now, so the path must start with one: a host
    // ending in "//" and "/a.html" are joined by a single slash, while "a.html" would run into the
    // host name.
    return host + path;
}

platform::View* screenRoot()
{
    // Made without a parent, so the caller has to take it over.
    auto* root = new platform::View(QRectF(0, 0, platform::Application::screenWidth(),
                                           platform::Application::screenHeight()));
    root->setBackgroundColor(platform::rgb(240, 240, 240));
    return root;
}

platform::TableView* groupedTableFilling(platform::View* root)
{
    // The frame is taken from the root's size at this moment, so the root must have its size
    // before the table is made.
    return new platform::TableView(QRectF(0, 0, root->width(), root->height()), platform::TableViewStyle::Grouped,
                                   root);
}

QColor actionRed()
{
    return platform::rgb(233, 87, 87);
}

TwoRowForm twoRowForm(platform::View* root, qreal top, qreal fieldX, qreal firstWidth, qreal secondWidth)
{
    const qreal w = root->width();
    TwoRowForm form;
    // The height is 44 + 1 + 44 = 89: the first field ends at 44, the line takes one point, and
    // the second field starts at 45. A change to one of these numbers has to be carried through to
    // the others.
    form.view = new platform::View(QRectF(0, top, w, 89), root);
    form.view->setBackgroundColor(Qt::white);
    form.first = new platform::TextField(QRectF(fieldX, 0, firstWidth, 44), form.view);
    form.second = new platform::TextField(QRectF(fieldX, 45, secondWidth, 44), form.view);
    for (platform::TextField* f : {form.first, form.second}) f->setBorderStyleNone(true);
    // Starts 15 points in and runs to the right edge: on a 320-point root it is 305 wide. The
    // inset is fixed and does not follow fieldX.
    auto* line = new platform::View(QRectF(15, 44, w - 15, 1), form.view);
    line->setBackgroundColor(platform::rgb(224, 224, 224));
    return form;
}

TwoRowForm twoRowForm(platform::View* root)
{
    const qreal w = root->width();
    // On a 320-point root the fields are 290 wide and end at 305, which leaves the same 15 points
    // on the right as on the left.
    return twoRowForm(root, 20, 15, w - 30, w - 30);
}

platform::Button* redButton(platform::View* parent, const QRectF& frame, const QString& title,
                            std::function<void()> action)
{
    auto* button = new platform::Button(frame, parent);
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->setBackgroundColor(actionRed());
    button->setCornerRadius(5);
    button->addTarget(std::move(action));
    return button;
}

platform::TapGestureRecognizer* closeKeyboardOnTap(platform::View* view, std::function<void()> closeKeyboard)
{
    // The recogniser keeps the closure, so whatever it captures must stay valid as long as taps
    // can arrive; AccountFormViewController passes a weak pointer for this reason.
    auto* tap = new platform::TapGestureRecognizer(
        view, [closeKeyboard = std::move(closeKeyboard)](platform::TapGestureRecognizer&) { closeKeyboard(); });
    tap->setCancelsTouchesInView(false);
    return tap;
}

}  // namespace account

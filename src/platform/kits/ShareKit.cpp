/*
 * Shows a share sheet and turns the chosen row into one completion call. showShareSheet stores
 * what it was given, and the sheet's click handler later maps the row index back to a target,
 * merges that target's unit into the content and either asks the responder or copies the link.
 * chooseTarget and cancelSheet tap the same sheet's buttons, so they run through that handler too.
 * The state is shared by the whole process, and a new sheet replaces the old one.
 */
#include "platform/kits/ShareKit.h"

#include "platform/core/CallLog.h"
#include "platform/views/ActionSheet.h"
#include "platform/views/ProgressHUD.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

namespace {

struct ShareKitState {
    QString appKey;
    // Stays set after the sheet closes; chooseTarget uses its target order to find the row.
    std::optional<ShareKit::Sheet> lastSheet;
    ShareKit::Responder responder;
    // A weak reference, so this record never keeps a closed sheet alive.
    std::weak_ptr<ActionSheet> sheet;
};

ShareKitState& shareKitState()
{
    static ShareKitState s;
    return s;
}

constexpr int kShareSheetTag = 0x5eb;

// An unset value leaves the content's own in place, so a unit can replace the picture but cannot
// remove it.
template <class T>
void overlay(std::optional<T>& into, const std::optional<T>& from)
{
    if (from) into = from;
}

}  // namespace

ShareContent ShareContent::forTarget(ShareTarget target) const
{
    ShareContent out = *this;
    // The result carries at most the requested target's unit, from which a responder can still
    // read extras such as siteName that the content itself has no field for.
    out.units.clear();
    if (auto it = units.find(target); it != units.end()) {
        const ShareUnit& u = it->second;
        if (u.text) out.text = *u.text;
        if (u.title) out.title = *u.title;
        if (u.url) out.url = *u.url;
        overlay(out.image, u.image);
        if (u.mediaType) out.mediaType = *u.mediaType;
        out.units.emplace(target, u);
    }
    // Runs after the unit is merged, so a unit's empty text also falls back: text "A", unit text
    // "" and default "D" give "D".
    if (out.text.isEmpty() && out.defaultText) out.text = *out.defaultText;
    return out;
}

void ShareKit::registerApp(const QString& key)
{
    shareKitState().appKey = key;
    CallLog::record(QStringLiteral("ShareKit.registerApp"));
}

void ShareKit::connectPlatform(const QString& platform, const QString&, const QString&, const QString& redirectUri)
{
    // Keys and secrets stay out of the log; the redirect address is no secret.
    CallLog::record(QStringLiteral("ShareKit.connect ") + platform +
                    (redirectUri.isEmpty() ? QString() : QStringLiteral(" redirect=") + redirectUri));
}

bool ShareKit::handleOpenURL(const QUrl& url)
{
    // Only the scheme is logged, which keeps the rest of the address out of the log; false tells
    // the caller the URL was not handled.
    CallLog::record(QStringLiteral("ShareKit.handleOpenURL ") + url.scheme());
    return false;
}

QString ShareKit::registeredAppKey() { return shareKitState().appKey; }

QString ShareKit::targetName(ShareTarget target)
{
    switch (target) {
    case ShareTarget::SinaWeibo: return QStringLiteral("新浪微博");
    case ShareTarget::QZone: return QStringLiteral("QQ空间");
    case ShareTarget::SMS: return QStringLiteral("短信");
    case ShareTarget::WeChatSession: return QStringLiteral("微信好友");
    case ShareTarget::WeChatTimeline: return QStringLiteral("微信朋友圈");
    case ShareTarget::QQ: return QStringLiteral("QQ");
    case ShareTarget::Any: break;
    }
    return QString();
}

void ShareKit::showShareSheet(const QList<ShareTarget>& targets, const ShareContent& content,
                              ShareCompletion completion)
{
    // The old sheet must be dismissed before the reference to it is overwritten below.
    if (auto old = shareKitState().sheet.lock()) old->dismiss();
    shareKitState().lastSheet = Sheet{targets, content};
    CallLog::record(QStringLiteral("ShareKit.showShareSheet"));

    QStringList titles;
    // Titles follow the order of the targets, so a row's index is also its target's index.
    for (ShareTarget t : targets) titles << targetName(t);
    auto sheet = ActionSheet::create(QStringLiteral("分享到"), nullptr, QStringLiteral("取消"), QString(), titles);
    sheet->setTag(kShareSheetTag);
    // The sheet's click handler holds what the completion needs; the sheet forgets it on dismiss.
    sheet->onClick = [targets, content, completion](int index) {
        auto finish = [&](ShareTarget target, const Outcome& outcome) {
            if (completion) completion(target, outcome.state, outcome.error);
        };
        // An index outside the targets counts as a cancel and completes with Any and the default
        // outcome, whose state is Cancel. The test also protects targets.at(), which needs a valid
        // index.
        if (index < 0 || index >= targets.size()) {
            finish(ShareTarget::Any, Outcome{});
            return;
        }
        const ShareTarget target = targets.at(index);
        const ShareContent shared = content.forTarget(target);
        CallLog::record(QStringLiteral("ShareKit.share ") + QString::number(int(target)));
        // Works on a copy of the responder, so it stays valid even if the call replaces it or
        // resets the kit.
        if (auto responder = shareKitState().responder) {
            finish(target, responder(target, shared));
            return;
        }
        // Nothing reaches the real platform: hand the link over by the clipboard and say the share
        // was not made.
        QString copied = shared.title;
        const QString link = shared.url.toString();
        // The space goes only between two parts: title "A" and link L give "A L", no title gives
        // just L, and no link leaves the title alone.
        if (!link.isEmpty()) copied += (copied.isEmpty() ? QString() : QStringLiteral(" ")) + link;
        if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(copied);
        ProgressHUD::showSuccessWithStatus(QStringLiteral("链接已复制"));
        finish(target, Outcome{ShareState::Cancel, {}});
    };
    shareKitState().sheet = sheet;
    sheet->show();
}

std::optional<ShareKit::Sheet> ShareKit::lastSheet() { return shareKitState().lastSheet; }

bool ShareKit::chooseTarget(ShareTarget target)
{
    auto sheet = shareKitState().sheet.lock();
    // Visibility is tested as well because a dismissed sheet may still be alive when something
    // else holds it.
    if (!sheet || !sheet->isVisible() || !shareKitState().lastSheet) return false;
    // Gives the first match, or -1 when the target is absent: with QQ and SMS on the sheet, SMS is
    // row 1. A target listed twice taps its first row.
    const int index = int(shareKitState().lastSheet->targets.indexOf(target));
    if (index < 0) return false;
    sheet->tapButtonAtIndex(index);
    return true;
}

bool ShareKit::cancelSheet()
{
    auto sheet = shareKitState().sheet.lock();
    if (!sheet || !sheet->isVisible()) return false;
    sheet->tapButtonAtIndex(sheet->cancelButtonIndex());
    return true;
}

bool ShareKit::isSheetVisible()
{
    auto sheet = shareKitState().sheet.lock();
    return sheet && sheet->isVisible();
}

void ShareKit::setResponder(Responder responder) { shareKitState().responder = std::move(responder); }

void ShareKit::reset()
{
    // Dismissed first, since clearing the state drops the reference to the sheet.
    if (auto sheet = shareKitState().sheet.lock()) sheet->dismiss();
    shareKitState() = ShareKitState{};
}

}  // namespace platform

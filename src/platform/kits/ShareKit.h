#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <map>
#include <optional>

namespace platform {

// The targets of the share sheet, numbered as the sharing kit numbers them.
enum class ShareTarget {
    Any = 0,  // no target chosen (the sheet was cancelled)
    SinaWeibo = 1,
    QZone = 6,
    SMS = 19,
    WeChatSession = 22,
    WeChatTimeline = 23,
    QQ = 24,
};

enum class ShareState { Begin, Success, Fail, Cancel };

// The kit's media types; shares of this app are all "news" (a titled link with text and picture).
enum class ShareMediaType { Text = 0, Image = 1, News = 2 };

// What one target gets in place of the content's own values. Unset fields come from the content.
struct ShareUnit {
    std::optional<QString> text;
    std::optional<QString> title;
    std::optional<QUrl> url;
    std::optional<QUrl> image;  // an image attachment made from a picture's address
    std::optional<ShareMediaType> mediaType;
    // QZone's extras.
    std::optional<QString> siteName;
    std::optional<QUrl> sourceUrl;
    std::optional<QString> comment;
    std::optional<QString> summary;
    std::optional<int> type;
    std::optional<QString> playUrl;
    std::optional<int> nswb;
};

struct ShareContent {
    QString text;
    std::optional<QString> defaultText;  // used when text is empty; none, empty or a text
    std::optional<QUrl> image;           // none when there is no picture
    QString title;
    QUrl url;
    QString description;
    ShareMediaType mediaType = ShareMediaType::News;
    std::map<ShareTarget, ShareUnit> units;

    // The content as one target receives it: the target's unit over the content's values, and the
    // default text where the text is empty.
    ShareContent forTarget(ShareTarget target) const;
};

struct ShareError {
    int code = 0;
    QString description;
};

// Called at most once per sheet (a sheet closed from outside never completes), on the main thread, with the chosen target, the state and (on failure)
// the error.
using ShareCompletion = std::function<void(ShareTarget target, ShareState state, const ShareError& error)>;

// The social-sharing kit. Registration and platform connections are recorded; the share sheet is
// a sheet of the six targets. Nothing here can reach the real platforms, so choosing a target
// copies the title and link to the clipboard, says "链接已复制", records the share in the call log
// and completes as cancelled: a share that did not happen is never reported as one. Tests install
// a responder that makes a chosen target succeed, fail or cancel.
class ShareKit {
public:
    static void registerApp(const QString& appKey);
    // platform: "SinaWeibo", "SMS", "QZone", "WeChat", "QQ".
    // The redirect address is Sina Weibo's only.
    static void connectPlatform(const QString& platform, const QString& appKey, const QString& appSecret,
                                const QString& redirectUri = QString());
    static bool handleOpenURL(const QUrl& url);
    static QString registeredAppKey();

    // The sheet's caption of a target ("新浪微博", "QQ空间", "短信", "微信好友", "微信朋友圈", "QQ").
    static QString targetName(ShareTarget target);

    // Shows the share sheet over the targets, in their order, for the content; returns at once.
    static void showShareSheet(const QList<ShareTarget>& targets, const ShareContent& content,
                               ShareCompletion completion);

    // What the last sheet was shown with (tests read it back).
    struct Sheet {
        QList<ShareTarget> targets;
        ShareContent content;
    };
    static std::optional<Sheet> lastSheet();
    // Chooses a target of the sheet on screen, as a tap on its row does. False when no sheet shows
    // or the target is not on it.
    static bool chooseTarget(ShareTarget target);
    // Cancels the sheet on screen, as its cancel button does.
    static bool cancelSheet();
    static bool isSheetVisible();

    struct Outcome {
        ShareState state = ShareState::Cancel;
        ShareError error;
    };
    // Tests: decides the outcome of a chosen target instead of the clipboard copy.
    using Responder = std::function<Outcome(ShareTarget target, const ShareContent& content)>;
    static void setResponder(Responder responder);

    // Forgets the registration, the last sheet and the responder, and closes a sheet on screen.
    static void reset();
};

}  // namespace platform

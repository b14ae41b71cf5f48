// The share sheet: the targets in order, per-target content, and a completion that never reports
// a share that did not happen.
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/core/CallLog.h"
#include "platform/kits/ShareKit.h"
#include "platform/views/ProgressHUD.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

using platform::ShareContent;
using platform::ShareKit;
using platform::ShareState;
using platform::ShareTarget;

namespace {

// Drives the share sheet through its buttons and direct calls, and checks what the completion
// receives. The fixture's show() opens the sheet and records each completion in done, so a test
// that opens a second sheet has to reset done first. One test picks a target with no responder
// set; another sets a responder per case, which decides the outcome and captures the content
// handed to it. The last test opens no sheet and checks how the text for a target is resolved.
const QList<ShareTarget> kSix = {ShareTarget::SinaWeibo, ShareTarget::QZone, ShareTarget::SMS,
                                 ShareTarget::WeChatSession, ShareTarget::WeChatTimeline, ShareTarget::QQ};

// The units differ on purpose: SinaWeibo overrides text and image, SMS overrides the text alone,
// and QQ has no unit, so full, partial and no fallback to the shared fields are all covered.
ShareContent sample()
{
    ShareContent c;
    c.text = "成都市高新区天府大道";
    c.title = "维墨网--云庭";
    c.url = QUrl("http://api.test/qorvagent/html/HouseDetail.html?sid=88&userID=A1");
    c.description = "address";
    c.image = QUrl("http://img.test/a.jpg");
    c.units[ShareTarget::SMS].text = "维墨网--云庭 http://api.test/x";
    c.units[ShareTarget::SinaWeibo].text = "weibo text";
    c.units[ShareTarget::SinaWeibo].image = QUrl("http://img.test/b.jpg");
    return c;
}

// Begin is a state no test expects, so a completion that never ran cannot pass for a real result;
// calls exposes one that ran twice.
struct Completed {
    int calls = 0;
    ShareTarget target = ShareTarget::Any;
    ShareState state = ShareState::Begin;
    platform::ShareError error;
};

class ShareKitTest : public qorvtest::AppFixture {
protected:
    Completed done;
    void show(const ShareContent& content = sample())
    {
        ShareKit::showShareSheet(kSix, content, [this](ShareTarget t, ShareState s, const platform::ShareError& e) {
            ++done.calls;
            done.target = t;
            done.state = s;
            done.error = e;
        });
    }
};

}  // namespace

TEST_F(ShareKitTest, SheetListsTheTargetsInOrderAndAChoiceWithoutAPlatformCopiesTheLinkAndCancels)
{
    show();
    ASSERT_TRUE(ShareKit::isSheetVisible());
    for (ShareTarget t : kSix) EXPECT_NE(qorvtest::findButton(ShareKit::targetName(t)), nullptr) << int(t);
    ASSERT_TRUE(qorvtest::tapButton("微信朋友圈"));
    EXPECT_FALSE(ShareKit::isSheetVisible());
    EXPECT_EQ(done.calls, 1);
    EXPECT_EQ(done.target, ShareTarget::WeChatTimeline);
    EXPECT_EQ(done.state, ShareState::Cancel);  // never success: nothing was shared
    // The copied text is the shared title, a space and the url; the content's text and description
    // stay out of it.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "维墨网--云庭 http://api.test/qorvagent/html/HouseDetail.html?sid=88&userID=A1");
    EXPECT_EQ(qorvtest::hudKind(), "success");
    EXPECT_EQ(qorvtest::hudStatus(), "链接已复制");
    EXPECT_TRUE(platform::CallLog::calls().contains("ShareKit.share 23"));
}

TEST_F(ShareKitTest, ResponderDecidesEveryStateAndSeesTheTargetsOwnContent)
{
    struct Case {
        ShareTarget target;
        ShareState state;
        int code;
        const char* expectedText;
        const char* expectedImage;
    } cases[] = {
        {ShareTarget::SinaWeibo, ShareState::Success, 0, "weibo text", "http://img.test/b.jpg"},
        {ShareTarget::SMS, ShareState::Fail, 204, "维墨网--云庭 http://api.test/x", "http://img.test/a.jpg"},
        {ShareTarget::QQ, ShareState::Cancel, 0, "成都市高新区天府大道", "http://img.test/a.jpg"},
    };
    for (const Case& c : cases) {
        ShareContent seen;
        ShareKit::setResponder([&](ShareTarget, const ShareContent& content) {
            seen = content;
            return ShareKit::Outcome{c.state, {c.code, "desc"}};
        });
        // Without this reset calls would carry over and reach 2 on the second pass.
        done = {};
        show();
        ASSERT_TRUE(ShareKit::chooseTarget(c.target));
        EXPECT_EQ(done.calls, 1);
        EXPECT_EQ(done.target, c.target);
        EXPECT_EQ(done.state, c.state);
        EXPECT_EQ(done.error.code, c.code);
        EXPECT_EQ(seen.text, c.expectedText);
        // For SMS this is the shared a.jpg, since its unit sets no image.
        EXPECT_EQ(seen.image->toString(), c.expectedImage);
        EXPECT_EQ(seen.title, "维墨网--云庭");
    }
    // The cancel button completes with no target.
    done = {};
    show();
    ASSERT_TRUE(ShareKit::cancelSheet());
    EXPECT_EQ(done.calls, 1);
    EXPECT_EQ(done.target, ShareTarget::Any);
    EXPECT_EQ(done.state, ShareState::Cancel);
    EXPECT_FALSE(ShareKit::chooseTarget(ShareTarget::QQ));  // no sheet any more
}

TEST(ShareContent, DefaultTextFillsOnlyAnEmptyText)
{
    ShareContent c;
    c.defaultText = QString("fallback");
    EXPECT_EQ(c.forTarget(ShareTarget::QQ).text, "fallback");
    c.text = "own";
    EXPECT_EQ(c.forTarget(ShareTarget::QQ).text, "own");
    // Assigning even a null string counts as the unit having its own text: it hides the shared
    // "own", and being empty it is then filled with "fallback".
    c.units[ShareTarget::SMS].text = QString();
    EXPECT_EQ(c.forTarget(ShareTarget::SMS).text, "fallback");
}

/*
 * Turns small JSON literals into client records, list queries, answers and badges, and compares
 * the derived texts, icons, filters and flags with fixed expectations. The tests mostly run a
 * table of cases through one loop, so a new rule usually means a new row. Loosely typed input
 * recurs throughout: numbers arrive as text, and nulls, lists or objects arrive where text
 * belongs. Tests that derive local months or times first hold a ScopedTimeZone, since the same
 * second can fall in different months. The last test fills a real cell from such a record and
 * checks its labels and its button.
 */
#include "harness/Json.h"
#include "clients/ClientDetailRecord.h"
#include "clients/ClientListItem.h"
#include "clients/ClientListQuery.h"
#include "clients/ClientMonthGroups.h"
#include "clients/ClientStatus.h"
#include "clients/NewMessageBadge.h"
#include "clients/lists/NowClientCell.h"
#include "platform/views/Image.h"
#include "TimeZone.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <algorithm>

using namespace clients;
using clientstest::beijing;
using qorvtest::jsonObject;

TEST(ClientListItemTest, StatusIconFollowsCommissionThenStageThenVerification)
{
    // The first rule that matches wins. Commission 1 gives client_8 even at stage 1 with isverify
    // 2; without commission, stage 3 gives client_3; at stage 1, isverify 2 gives she_2 and
    // anything else client_9. A list such as [1] for isverify counts as not verified.
    struct Case {
        const char* record;
        const char* icon;
    } cases[] = {
        {R"({"iscommission":1,"isverify":2,"lateststatus":{"status":1}})", "client_8"},
        {R"({"iscommission":"1","lateststatus":{"status":"5"}})", "client_8"},
        {R"({"lateststatus":{"status":3}})", "client_3"},
        {R"({"iscommission":null,"isverify":"0","lateststatus":{"status":"3"}})", "client_3"},
        {R"({"isverify":2,"lateststatus":{"status":1}})", "she_2"},
        {R"({"isverify":"2","lateststatus":{"status":"1"}})", "she_2"},
        // Recommended but not verified: one rule for every client list.
        {R"({"isverify":0,"lateststatus":{"status":1}})", "client_9"},
        {R"({"lateststatus":{"status":1}})", "client_9"},
        {R"({"iscommission":0,"isverify":[1],"lateststatus":{"status":1}})", "client_9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClientListItem::fromJson(jsonObject(c.record)).statusIconName(), c.icon) << c.record;
}

TEST(ClientListItemTest, TextsNeverShowNullMarkersOrDescriptions)
{
    // Each field gets a different kind of unusable value: JSON null, the text "<null>", a list, an
    // object and plain blanks. All must come out empty, while the numeric cid 17 is still usable
    // and becomes the text "17".
    const auto item = ClientListItem::fromJson(jsonObject(
        R"({"cid":17,"id":null,"name":"<null>","phone":["138"],"intention":{"a":1},"createdtime":"  ",
            "lateststatus":{"status":2,"housename":null,"changetimeInt":"abc"}})"));
    EXPECT_EQ(item.cid, "17");
    for (const QString& t : {item.id, item.name, item.phone, item.intention, item.createdtime,
                             item.lateststatus.housename})
        EXPECT_TRUE(t.isEmpty()) << t.toStdString();
    // The change time "abc" is no number, so it must give no text rather than a date in 1970.
    EXPECT_EQ(item.changeTimeText(), "");
}

TEST(ClientListItemTest, ChangeTimeAndMonthAreLocal)
{
    // The zone is set before the cases are built and stays until the test ends, because both the
    // time text and the month are worked out in local time. For example, 00:10 on 1 February in
    // Beijing is 16:10 on 31 January in UTC, so a month taken from UTC would be 2015-01 instead of
    // 2015-02.
    clientstest::ScopedTimeZone tz("Asia/Shanghai");
    struct Case {
        QJsonValue change;
        const char* time;
        const char* month;
    } cases[] = {
        {double(beijing(2015, 1, 31, 23, 30)), "2015-01-31 23:30:00", "2015-01"},
        {QString::number(beijing(2015, 2, 1, 0, 10)), "2015-02-01 00:10:00", "2015-02"},
        {double(beijing(2014, 12, 30, 9, 0)) + 0.25, "2014-12-30 09:00:00", "2014-12"},
        // No change time: no time text, and the month holding second 0 of 1970 east of UTC.
        {QJsonValue(), "", "1970-01"},
        {1.0, "", "1970-01"},
        {QJsonValue(QJsonValue::Null), "", "1970-01"},
    };
    for (const Case& c : cases) {
        QJsonObject ls{{"status", 2}};
        if (!c.change.isUndefined()) ls.insert("changetimeInt", c.change);
        const auto item = ClientListItem::fromJson(QJsonObject{{"lateststatus", ls}});
        EXPECT_EQ(item.changeTimeText(), c.time);
        EXPECT_EQ(item.monthKey(), c.month);
    }
    // A record with no lateststatus object at all lands in the same month as one whose change time
    // is null.
    EXPECT_EQ(ClientListItem::fromJson(QJsonObject{}).monthKey(), "1970-01");
}

TEST(ClientListItemTest, WestOfUtcTheUnchangedRecordFallsIntoDecember1969)
{
    // Second 0 of 1970 is 19:00 on 31 December 1969 in New York, five hours behind UTC, so the
    // month key moves back a year from the one expected in Shanghai.
    clientstest::ScopedTimeZone tz("America/New_York");
    EXPECT_EQ(ClientListItem::fromJson(QJsonObject{}).monthKey(), "1969-12");
}

TEST(ClientListPageTest, AnswersBecomeRowsRefusalsOrFailures)
{
    using K = ClientListPage::Kind;
    // Rows need result 1 and errcode 0, each as a number or as text. Data that is null, missing or
    // an empty list is then a page of no rows, but an object or a string is a failure. Entries
    // that are not objects are skipped, so a list of one client, 5 and null gives one row. A
    // refusal gives no rows even when its data holds a client, and an absent answer is a failure
    // with no message.
    struct Case {
        std::optional<QJsonObject> answer;
        K kind;
        int rows;
        const char* message;
    } cases[] = {
        {jsonObject(R"({"result":1,"errcode":0,"data":[{"cid":"1"},{"cid":"2"}]})"), K::Rows, 2, ""},
        {jsonObject(R"({"result":"1","errcode":"0","data":[{"cid":"1"},5,null]})"), K::Rows, 1, ""},
        {jsonObject(R"({"result":1,"errcode":0,"data":null})"), K::Rows, 0, ""},
        {jsonObject(R"({"result":1,"errcode":0,"data":[]})"), K::Rows, 0, ""},
        {jsonObject(R"({"result":1,"errcode":0})"), K::Rows, 0, ""},
        {jsonObject(R"({"result":1,"errcode":0,"data":{"cid":"1"}})"), K::Failed, 0, ""},
        {jsonObject(R"({"result":1,"errcode":0,"data":"x"})"), K::Failed, 0, ""},
        {jsonObject(R"({"result":0,"errcode":1002,"message":"参数错误","data":[{"cid":"1"}]})"), K::Refused, 0, "参数错误"},
        {jsonObject(R"({"result":1,"errcode":7,"message":null})"), K::Refused, 0, ""},
        {std::nullopt, K::Failed, 0, ""},
    };
    for (const Case& c : cases) {
        const auto page = ClientListPage::fromAnswer(c.answer);
        EXPECT_EQ(page.kind, c.kind);
        EXPECT_EQ(int(page.rows.size()), c.rows);
        EXPECT_EQ(page.message, c.message);
    }
}

TEST(ClientStatusTest, FilterRowsSetTheTwoRequestValues)
{
    // A caption's position is the row number that filterForRow takes, so the captions and the
    // filters must change together. Row 5, "已签约", pairs with {"5", "2"}.
    EXPECT_EQ(ClientStatus::filterCaptions(),
              QStringList({"全部", "已推荐", "已到访", "已排号", "已认购", "已签约", "已结佣", "取消"}));
    // The first filter value is sent as statusfilter and the second as iscommission, as the query
    // test below shows. Row 6, "已结佣", is the odd one: it leaves the status at "0" and sets the
    // second value to "1". Rows outside the captions, 8 and -1, give no filter, just as "取消" does.
    struct Case {
        int row;
        std::optional<ClientStatus::Filter> filter;
    } cases[] = {
        {0, ClientStatus::Filter{"0", "2"}}, {1, ClientStatus::Filter{"1", "2"}}, {4, ClientStatus::Filter{"4", "2"}},
        {5, ClientStatus::Filter{"5", "2"}}, {6, ClientStatus::Filter{"0", "1"}},
        {7, std::nullopt},  // "取消" keeps whatever was chosen before
        {8, std::nullopt},  {-1, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ClientStatus::filterForRow(c.row), c.filter) << c.row;
}

TEST(ClientListQueryTest, EachListSendsItsOwnFields)
{
    // QJsonObject keeps its keys sorted, so the compact text does not depend on the order in which
    // the fields were added. Comparing the whole text also catches an extra or missing field, and
    // a number sent where a string is expected.
    const auto text = [](const QJsonObject& o) {
        return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)).toStdString();
    };
    const ClientStatus::Filter signedOnly{"5", "2"};
    // The filter's "5" and "2" appear as statusfilter and iscommission, and the page passed to
    // fields() appears as pageindex in text form.
    EXPECT_EQ(text(ClientListQuery::book(true, signedOnly).fields(1)),
              R"({"cnamelike":"","hid":"","iscommission":"2","isguide":"2","pageindex":"1","pagesize":"10","recommended":"1","sort":"2","statusfilter":"5"})");
    // "未推荐" lists every status whatever the filter of "已推荐" holds.
    EXPECT_EQ(text(ClientListQuery::book(false, ClientStatus::Filter{"0", "1"}).fields(3)),
              R"({"cnamelike":"","hid":"","iscommission":"2","isguide":"2","pageindex":"3","pagesize":"10","recommended":"0","sort":"2","statusfilter":"0"})");
    // Unlike the two book queries, the lists tied to a property carry its id in hid and send
    // neither iscommission nor isguide. The search text goes out unchanged as cnamelike.
    EXPECT_EQ(text(ClientListQuery::toRecommend("1007", "王").fields(2)),
              R"({"cnamelike":"王","hid":"1007","pageindex":"2","pagesize":"10","recommended":"0","sort":"2","statusfilter":"0"})");
    EXPECT_EQ(text(ClientListQuery::recommendedTo("1007").fields(1)),
              R"({"cnamelike":"","hid":"1007","pageindex":"1","pagesize":"10","recommended":"1","sort":"2","statusfilter":"0"})");
    // The car picker differs from the recommendedTo query in one value: recommended is "3" instead
    // of "1".
    EXPECT_EQ(text(ClientListQuery::carPicker("1007", "").fields(1)),
              R"({"cnamelike":"","hid":"1007","pageindex":"1","pagesize":"10","recommended":"3","sort":"2","statusfilter":"0"})");
    // Keys must tell apart queries that differ in the filter alone, or in the recommended side
    // alone; otherwise two different lists would count as the same one.
    EXPECT_NE(ClientListQuery::book(true, signedOnly).key(), ClientListQuery::book(true, {}).key());
    EXPECT_NE(ClientListQuery::book(true, {}).key(), ClientListQuery::book(false, {}).key());
}

TEST(ClientMonthGroupsTest, MonthsAreLocalAndTheNewestComesFirst)
{
    // Late on 31 January and just after midnight on 1 February are two months in Beijing, though
    // both are 31 January in UTC; the screen draws its sections by these rules (ClientBookTest
    // shows the same rows on screen).
    clientstest::ScopedTimeZone tz("Asia/Shanghai");
    // Builds a record holding nothing but a stage and a change time. JSON numbers are doubles,
    // which hold second counts of this size exactly.
    const auto row = [](qint64 when) {
        return ClientListItem::fromJson(
            QJsonObject{{"lateststatus", QJsonObject{{"status", 2}, {"changetimeInt", double(when)}}}});
    };
    struct Case {
        ClientListItem item;
        const char* month;
    } cases[] = {
        {row(beijing(2015, 1, 31, 23, 30)), "2015-01"},
        {row(beijing(2015, 2, 1, 0, 10)), "2015-02"},
        {row(beijing(2014, 12, 30, 9, 0)), "2014-12"},
        {ClientListItem::fromJson({}), "1970-01"},
    };
    for (const Case& c : cases) EXPECT_EQ(ClientMonthGroups::keyOf(c.item), c.month);

    QStringList months{"2014-12", "2015-02", "1970-01", "2015-01"};
    // newerFirst is handed to std::sort as the comparator, so it must be a strict ordering of the
    // month keys. The starting order is mixed so that neither leaving the list alone nor reversing
    // it would pass.
    std::sort(months.begin(), months.end(), &ClientMonthGroups::newerFirst);
    EXPECT_EQ(months, QStringList({"2015-02", "2015-01", "2014-12", "1970-01"}));
    // Equal months must compare false both ways: std::sort has undefined behaviour with a
    // comparator that puts an element before itself.
    EXPECT_FALSE(ClientMonthGroups::newerFirst("2015-01", "2015-01"));

    // The bundle from sections() must follow the same month and order rules as the static
    // functions checked above. The item used is 00:10 on 1 February in Beijing, where a UTC month
    // would show.
    const auto sections = ClientMonthGroups::sections();
    EXPECT_EQ(sections.keyOf(cases[1].item), "2015-02");
    EXPECT_TRUE(sections.before("2015-02", "2015-01"));
    EXPECT_EQ(sections.headerHeight, 40);
}

TEST(NewMessageBadgeTest, OnlyACountOfOneOrMoreSetsTheBadge)
{
    // The stored time of the newest message seen goes back with its "T" a space.
    struct Stored {
        // Undefined stands for nothing stored and must give the same empty text as null. A time
        // that already has its space passes through unchanged.
        QJsonValue stored;
        const char* lasttime;
    } stored[] = {
        {QJsonValue(QJsonValue::Undefined), ""},
        {QJsonValue("2015-03-02T10:20:30"), "2015-03-02 10:20:30"},
        {QJsonValue("2015-03-02 10:20:30"), "2015-03-02 10:20:30"},
        {QJsonValue(QJsonValue::Null), ""},
    };
    for (const Stored& s : stored) EXPECT_EQ(NewMessageBadge::lasttime(s.stored), s.lasttime);

    // No badge is std::nullopt, not the text "0", so zero, negative and null counts must all give
    // an empty optional. A refusal gives none even when its data is 5. The refused case needs the
    // raw string delimiter j because its message ends in a bracket followed by a quote, which
    // would close a plain raw string.
    struct Case {
        const char* label;
        std::optional<QJsonObject> answer;
        std::optional<QString> badge;
    } cases[] = {
        {"three", jsonObject(R"({"result":1,"errcode":0,"data":3})"), QString("3")},
        {"as text", jsonObject(R"({"result":1,"errcode":"0","data":"12"})"), QString("12")},
        {"none new", jsonObject(R"({"result":1,"errcode":0,"data":0})"), std::nullopt},
        {"negative", jsonObject(R"({"result":1,"errcode":0,"data":-2})"), std::nullopt},
        {"data null", jsonObject(R"({"result":1,"errcode":0,"data":null})"), std::nullopt},
        {"refused", jsonObject(R"j({"result":0,"errcode":1004,"message":"请求被拒绝(测试)","data":null})j"), std::nullopt},
        {"refused with a count", jsonObject(R"({"result":0,"errcode":1002,"data":5})"), std::nullopt},
        {"failed", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(NewMessageBadge::badgeFor(c.answer), c.badge) << c.label;
}

TEST(RecommendationItemTest, ProgressLookFollowsStageAndExpiry)
{
    // The image number comes from the stage: 0 and 1 give 1, 2 to 4 give 2, 5 and 6 give 3, 7
    // gives 4, and commission 1 gives 4 whatever the stage. The prefix is "jindu" while the button
    // is active and "no_" when greyed. Stages 8 and -1 have no image. With expiredhouse 1,
    // commission 1 and stage 4, the result is therefore no_4 with an inactive button.
    struct Case {
        const char* item;
        const char* image;
        bool buttonActive;
        bool borderRed;
        bool bookable;
    } cases[] = {
        {R"({"iscommission":1,"curstatus":2})", "jindu4", true, true, true},
        {R"({"curstatus":0})", "jindu1", true, true, true},
        {R"({"curstatus":"1"})", "jindu1", true, true, true},
        {R"({"curstatus":3})", "jindu2", true, true, true},
        {R"({"curstatus":6})", "jindu3", true, true, true},
        {R"({"curstatus":7})", "jindu4", true, true, true},
        {R"({"curstatus":8})", "", true, true, true},
        {R"({"curstatus":-1,"expiredrecmd":1})", "", false, false, false},
        // Expired but subscribed: the car can still be booked.
        {R"({"expiredrecmd":1,"curstatus":4,"unavabrecmd":0})", "jindu2", true, true, true},
        // Unavailable: greyed, and the red border alone does not make it bookable.
        {R"({"unavabrecmd":3,"curstatus":4})", "no_2", false, true, false},
        {R"({"expiredhouse":1,"curstatus":5})", "no_3", false, false, false},
        {R"({"expiredhouse":1,"iscommission":1,"curstatus":4})", "no_4", false, true, false},
        // Any non-zero expiry counts, for the row and the screen alike.
        {R"({"expiredrecmd":2,"curstatus":2})", "no_2", false, false, false},
        {R"({"unavabrecmd":2,"curstatus":2})", "jindu2", true, true, true},
    };
    for (const Case& c : cases) {
        const auto look = RecommendationItem::fromJson(jsonObject(c.item)).look();
        EXPECT_EQ(look.stageImage, c.image) << c.item;
        EXPECT_EQ(look.buttonActive, c.buttonActive) << c.item;
        // The border is checked apart from the button because the two can differ: the greyed rows
        // at stage 4 keep a red border, while those at stages 2, 5 and -1 do not.
        EXPECT_EQ(look.borderRed, c.borderRed) << c.item;
        EXPECT_EQ(look.bookable, c.bookable) << c.item;
    }
}

TEST(RecommendationItemTest, TitleMarksAnExpiredProperty)
{
    // The grey title follows expiredhouse alone, and an expired recommendation leaves the title as
    // it is. The suffix "(已过期)" is added only to a name that has text, so an empty or null house
    // stays empty yet still turns grey.
    struct Case {
        const char* item;
        const char* title;
        bool grey;
    } cases[] = {
        {R"({"house":"玉林公馆"})", "玉林公馆", false},
        {R"({"house":"玉林公馆","expiredhouse":1})", "玉林公馆(已过期)", true},
        {R"({"house":"","expiredhouse":1})", "", true},
        {R"({"house":null,"expiredhouse":"1"})", "", true},
        {R"({"house":"玉林公馆","expiredrecmd":1})", "玉林公馆", false},
    };
    for (const Case& c : cases) {
        const auto look = RecommendationItem::fromJson(jsonObject(c.item)).look();
        EXPECT_EQ(look.title, c.title);
        EXPECT_EQ(look.titleGrey, c.grey);
    }
}

TEST(RecommendationItemTest, UpdatesKeepNullApartFromEmptyAndShortenTimes)
{
    // A null list leaves the optional unset, while an empty list sets it to a vector of no
    // entries, so callers can tell the two apart and must check has_value() before reading.
    const auto withNull = RecommendationItem::fromJson(jsonObject(R"({"updates":null})"));
    EXPECT_FALSE(withNull.updates.has_value());
    const auto empty = RecommendationItem::fromJson(jsonObject(R"({"updates":[]})"));
    // This must be an ASSERT, since the next line dereferences the optional.
    ASSERT_TRUE(empty.updates.has_value());
    EXPECT_TRUE(empty.updates->empty());
    const auto two = RecommendationItem::fromJson(jsonObject(
        R"({"updates":[{"updatedetail":"客户已到访","updatetime":"2015-03-02T10:20:30.123"},
                       {"updatedetail":null,"updatetime":"2015-03-01T09:00:00"}]})"));
    ASSERT_EQ(two.updates->size(), 2u);
    // The "T" becomes a space and the fraction is cut off, so "2015-03-02T10:20:30.123" ends at
    // its seconds.
    EXPECT_EQ(two.updates->at(0).shortTime(), "2015-03-02 10:20:30");
    EXPECT_EQ(two.updates->at(1).shortTime(), "2015-03-01 09:00:00");
    EXPECT_EQ(two.updates->at(1).updatedetail, "");
}

TEST(ClientDetailRecordTest, WishesRemainingCountAndSex)
{
    // Missing values leave their units and separators in place, so an empty record reads
    // "-万；不限居室；㎡" and its remaining count has no digits. Room type 3 becomes "3居室", 9 becomes
    // "其他居室", and an absent one "不限居室". A further recommendation needs a count above zero, whether
    // it came as a number or as text. The sex flag is "1" for "男" and "0" both for "女" and for no
    // value.
    struct Case {
        const char* data;
        const char* wishes;
        const char* left;
        bool canRecommend;
        const char* sexFlag;
    } cases[] = {
        {R"({"budgetmin":80,"budgetmax":"150","housetype":3,"area":"90","recommendleft":2,"sex":"男"})",
         "80-150万；3居室；90㎡", "剩余可推次数2次", true, "1"},
        {R"({"housetype":9,"recommendleft":"0","sex":"女"})", "-万；其他居室；㎡", "剩余可推次数0次", false, "0"},
        {R"({})", "-万；不限居室；㎡", "剩余可推次数次", false, "0"},
    };
    for (const Case& c : cases) {
        const auto r = ClientDetailRecord::fromJson(jsonObject(c.data));
        EXPECT_EQ(r.wishesText(), c.wishes);
        EXPECT_EQ(r.recommendLeftText(), c.left);
        EXPECT_EQ(r.canRecommendFurther(), c.canRecommend);
        EXPECT_EQ(r.sexFlag(), c.sexFlag);
    }
}

TEST(ClientDetailRecordTest, AnswersBecomeRecordRefusalNoDataOrFailure)
{
    using K = ClientDetailAnswer::Kind;
    // Null or missing data is NoData here, whereas the client list takes the same answer as a page
    // of no rows. Data of another shape, such as a list, is a failure. A non-zero errcode refuses
    // the answer even when result is 1.
    struct Case {
        std::optional<QJsonObject> answer;
        K kind;
        const char* message;
    } cases[] = {
        {jsonObject(R"({"result":1,"errcode":0,"data":{"cid":"3","recommendations":[{"sid":"1"},{"sid":"2"}]}})"), K::Record, ""},
        {jsonObject(R"({"result":1,"errcode":0,"data":null})"), K::NoData, ""},
        {jsonObject(R"({"result":1,"errcode":0})"), K::NoData, ""},
        {jsonObject(R"({"result":1,"errcode":0,"data":[1]})"), K::Failed, ""},
        {jsonObject(R"({"result":0,"errcode":1004,"message":"客户不存在"})"), K::Refused, "客户不存在"},
        {jsonObject(R"({"result":1,"errcode":3,"message":"x"})"), K::Refused, "x"},
        {std::nullopt, K::Failed, ""},
    };
    for (const Case& c : cases) {
        const auto a = ClientDetailAnswer::fromAnswer(c.answer);
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.message, c.message);
    }
    // The loop compares just the kind and the message, so the first answer is read again to check
    // that the record and its recommendations came through in order.
    const auto a = ClientDetailAnswer::fromAnswer(cases[0].answer);
    EXPECT_EQ(a.record.cid, "3");
    // Stops the test here if an entry is lost, because the next line indexes the second one.
    ASSERT_EQ(a.record.recommendations.size(), 2u);
    EXPECT_EQ(a.record.recommendations[1].sid, "2");
}

TEST(ClientDetailRecordTest, AnEntryThatNamesNoPropertyIsLeftOut)
{
    // Only entries with a property id become sections; the others keep their order.
    const auto r = ClientDetailRecord::fromJson(jsonObject(R"({"cid":"3","recommendations":[
        {"sid":"1","house":"玉林公馆"},
        {"house":"无编号","curstatus":2},
        {"sid":null,"house":"空编号"},
        {"sid":"","house":"空"},
        {"sid":"  ","house":"空白"},
        {"sid":[1],"house":"列表"},
        7,
        {"sid":12,"house":"数字编号"}]})"));
    // Joining id and name checks the order and the pairing in one comparison. Of the eight entries
    // two remain: null, empty, blank and list ids are dropped along with the missing id and the
    // bare 7, while the numeric id 12 is kept as text.
    std::vector<std::string> kept;
    for (const auto& item : r.recommendations) kept.push_back((item.sid + ":" + item.house).toStdString());
    EXPECT_EQ(kept, (std::vector<std::string>{"1:玉林公馆", "12:数字编号"}));
}

TEST(NowClientCellTest, LinesComeFromTheClientAndOnlyTheListSelectsTheCheckButton)
{
    // The second record follows a full one, so its empty name, content and time also prove that
    // fill() clears what the cell showed before. Its phone is a JSON number too large for 32 bits
    // and must still print as plain digits.
    struct Case {
        const char* record;
        const char *name, *phone, *content, *time;
    } cases[] = {
        {R"({"cid":"1","name":"张伟","phone":"13812345678","intention":"100-200万；3居室","createdtime":"2015-03-02 10:20"})",
         "张伟", "13812345678", "100-200万；3居室", "2015-03-02 10:20"},
        {R"({"cid":"2","name":null,"phone":13912345678,"intention":{"a":1},"createdtime":"<null>"})", "",
         "13912345678", "", ""},
        {R"({})", "", "", "", ""},
    };
    NowClientCell cell;
    cell.resize(320, 89);
    // The reference images are requested at the button's own size because the checks below compare
    // whole images, and a different size alone would make them unequal.
    const QSize size = cell.collectButton()->size();
    const QImage unchecked = platform::Image::named("check_n", size);
    const QImage checked = platform::Image::named("check_p", size);
    // If both names gave the same picture, the later image checks could not tell a checked button
    // from an unchecked one, so the test stops here.
    ASSERT_NE(unchecked, checked);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // The same cell again, as a list reuses it.
        cell.fill(ClientListItem::fromJson(jsonObject(c.record)));
        EXPECT_EQ(cell.userName()->text(), c.name);
        EXPECT_EQ(cell.userPhone()->text(), c.phone);
        EXPECT_EQ(cell.userContent()->text(), c.content);
        EXPECT_EQ(cell.userTimer()->text(), c.time);
    }
    EXPECT_EQ(cell.collectButton()->currentBackgroundImage(), unchecked);
    // Selecting and highlighting the row, and a tap on the button, leave the button as it is.
    cell.setSelected(true, false);
    cell.setHighlighted(true);
    // Runs the button's actions as a tap would. The cell itself must not toggle the button, which
    // leaves the choice of checked clients to the list that owns the row.
    cell.collectButton()->sendActions();
    EXPECT_FALSE(cell.collectButton()->isSelected());
    EXPECT_EQ(cell.collectButton()->currentBackgroundImage(), unchecked);
    cell.collectButton()->setSelected(true);
    EXPECT_EQ(cell.collectButton()->currentBackgroundImage(), checked);
    // Independence holds the other way too: deselecting the row must not clear a check set
    // directly on the button.
    cell.setSelected(false, false);
    EXPECT_TRUE(cell.collectButton()->isSelected());
}

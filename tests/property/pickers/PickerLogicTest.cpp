// The pickers' decisions without widgets: filter columns and choices, the row lines, the
// recommendation's question and outcome, and the star's outcome.
#include "harness/Json.h"
#include "property/PropertyServerFixture.h"
#include "platform/core/Config.h"
#include "property/HouseListItem.h"
#include "property/pickers/PickerFilter.h"
#include "property/pickers/PickerOutcomes.h"
#include "property/pickers/PropertyRowText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using property::PickerFilter;
using property::PickerKind;
using proptest::ImageHostScope;
using qorvtest::jsonObject;

namespace {

// Feeds literal JSON to the filter, row text and outcome functions and compares what they return
// with tables of expected values. A parsed answer reaches them as an api::Answer, where
// std::nullopt stands for one that could not be read as an object, while an exchange that failed
// has entry points of its own, such as districtsFailed and recommendFailed. PickerFilter is the
// one object that keeps state between calls, so the order of calls matters in its tests. The
// deadline test also depends on the TZ environment variable, which belongs to the whole process
// and is therefore changed only through a scope object.
api::Answer answer(const char* json) { return jsonObject(json); }

// Sets the process time zone for one test and restores it.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* tz)
    {
        // The old value is copied at once, because the pointer from getenv may no longer be valid
        // after setenv changes the variable.
        if (const char* old = std::getenv("TZ")) m_old = old, m_had = true;
        setenv("TZ", tz, 1);
        // The C library keeps its own copy of the zone, so it has to read TZ again after each
        // change.
        tzset();
    }
    ~TimeZoneScope()
    {
        if (m_had) setenv("TZ", m_old.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::string m_old;
    // Tells a TZ that was unset from one that was set but empty, so that the destructor unsets it
    // only in the first case.
    bool m_had = false;
};

// Mixes the shapes an answer can take: ids as number and as string, a row for every district, a
// name that comes twice with different ids, a null name, and an element that is not an object. The
// last two must leave no row in the column.
const char* kDistricts = R"({"result":1,"errcode":0,"message":"ok","data":[
    {"cityname":"全部","cityid":""},{"cityname":"锦江区","cityid":2731},{"cityname":"青羊区","cityid":"2732"},
    {"cityname":"锦江区","cityid":"2799"},{"cityname":null,"cityid":"1"},[1,2]]})";

}  // namespace

TEST(PickerFilter, ColumnsBeforeAndAfterTheDistrictsAnswer)
{
    PickerFilter rec(PickerKind::Recommend);
    PickerFilter shop(PickerKind::Distribution);
    EXPECT_EQ(rec.column(0), QStringList{"全部区域"});
    EXPECT_EQ(rec.column(1), QStringList{"房源类型"});
    EXPECT_EQ(shop.column(0), QStringList{"区域"});
    // Until the answer comes the shop's type column starts with its title and lists 商铺 before 住宅;
    // afterwards both pickers share the order in `types`.
    EXPECT_EQ(shop.column(1), (QStringList{"房源类型", "所有", "商铺", "住宅", "写字楼"}));
    // There are just two columns; an index past them gives an empty list.
    EXPECT_TRUE(rec.column(2).isEmpty());

    const QStringList types{"所有", "住宅", "商铺", "写字楼"};
    auto r = rec.districtsAnswered(answer(kDistricts));
    EXPECT_TRUE(r.askFirstPage);
    EXPECT_FALSE(r.alert);
    // "全部" leaves the recommending picker; a repeated name shows once and takes the later id.
    EXPECT_EQ(rec.column(0), (QStringList{"全部区域", "锦江区", "青羊区"}));
    EXPECT_EQ(rec.column(1), types);
    // The name keeps the place of its first appearance, before 青羊区, while its id 2731 is replaced
    // by 2799.
    EXPECT_EQ(rec.areaIdForName("锦江区"), "2799");

    shop.districtsAnswered(answer(kDistricts));
    // The shop picker keeps "全部" as its first row, where the recommending one shows "全部区域".
    EXPECT_EQ(shop.column(0), (QStringList{"全部", "锦江区", "青羊区"}));
    EXPECT_EQ(shop.column(1), types);
}

TEST(PickerFilter, EmptyRefusedAndFailedDistrictAnswers)
{
    // One expectation serves both kinds of picker except for the first column's only row. An
    // errcode beside result 1 still lets page 1 be asked for, but raises the alert; result 0 stops
    // the page.
    struct Case {
        const char* json;  // nullptr: the exchange failed
        bool page, network, alert;
        const char* message;
        const char* recColumn0;
        const char* shopColumn0;
    } cases[] = {
        {R"({"result":1,"errcode":0,"data":[]})", true, false, false, "", "全部区域", "全部"},
        {R"({"result":1,"errcode":0,"data":null})", true, false, false, "", "全部区域", "全部"},
        {R"({"result":1,"errcode":0,"data":{"a":1}})", true, false, false, "", "全部区域", "全部"},
        {R"({"result":1,"errcode":1004,"message":"暂无区域","data":[{"cityname":"锦江区","cityid":"1"}]})", true, false,
         true, "暂无区域", "全部区域", "全部"},
        // Refused: no page, but the placeholder's retry asks again instead of leaving an empty screen.
        {R"({"result":0,"errcode":1,"message":"拒绝"})", false, true, true, "拒绝", "全部区域", "区域"},
        {"[]", false, true, true, "", "全部区域", "区域"},
        {nullptr, false, true, true, "网络错误,请稍后重试", "全部区域", "区域"},
    };
    for (const Case& c : cases) {
        for (PickerKind kind : {PickerKind::Recommend, PickerKind::Distribution}) {
            PickerFilter f(kind);
            api::Answer a = c.json ? std::optional(QJsonDocument::fromJson(c.json).object()) : std::nullopt;
            // object() turns a top-level list such as "[]" into an empty object, which would pass
            // for an answer without fields. It is made nullopt here, so the case tests an
            // unreadable answer, whose alert has no text, unlike that of a failed exchange.
            if (c.json && !QJsonDocument::fromJson(c.json).isObject()) a = std::nullopt;
            auto out = c.json ? f.districtsAnswered(a) : f.districtsFailed();
            const char* which = kind == PickerKind::Recommend ? "rec " : "shop ";
            EXPECT_EQ(out.askFirstPage, c.page) << which << (c.json ? c.json : "failed");
            EXPECT_EQ(out.showNetworkError, c.network) << which << (c.json ? c.json : "failed");
            EXPECT_EQ(out.alert, c.alert) << which << (c.json ? c.json : "failed");
            EXPECT_EQ(out.alertMessage, QString::fromUtf8(c.message)) << which;
            EXPECT_EQ(f.column(0).value(0), QString::fromUtf8(kind == PickerKind::Recommend ? c.recColumn0 : c.shopColumn0))
                << which << (c.json ? c.json : "failed");
            // With errcode 1004 the answer does carry 锦江区, yet the column must hold a single row:
            // districts that come with an error are not taken.
            EXPECT_EQ(f.column(0).size(), 1) << which;
        }
    }
}

TEST(PickerFilter, RowTextsSetTheFilterTheyName)
{
    PickerFilter f(PickerKind::Distribution);
    // Before the districts: the placeholders of both columns mean every district.
    f.choose("商铺");
    EXPECT_EQ(f.houseType(), "2");
    f.choose("房源类型");
    // The type column's title is no choice, so the type picked just before stays.
    EXPECT_EQ(f.houseType(), "2");
    EXPECT_EQ(f.areaId(), "");

    f.districtsAnswered(answer(kDistricts));
    // The steps run in order on one filter, so each row also states what the earlier ones left.
    // The first still expects type "2" from 商铺, chosen before the districts came, and 写字楼 sets
    // "3", which every later district choice keeps.
    struct Step {
        const char* text;
        const char* area;
        const char* type;
    } steps[] = {
        {"青羊区", "2732", "2"}, {"所有", "2732", "0"}, {"住宅", "2732", "1"}, {"写字楼", "2732", "3"},
        {"锦江区", "2799", "3"}, {"全部", "", "3"},     {"青羊区", "2732", "3"}, {"全部区域", "", "3"},
        {"不存在区", "", "3"},
    };
    for (const Step& s : steps) {
        f.choose(QString::fromUtf8(s.text));
        EXPECT_EQ(f.areaId(), QString::fromUtf8(s.area)) << s.text;
        EXPECT_EQ(f.houseType(), QString::fromUtf8(s.type)) << s.text;
    }
}

TEST(PropertyRow, PriceCommissionAndPictureLines)
{
    // The host is put before relative picture paths only; the cdn.test address keeps its own. In
    // both, "_small" goes in before the extension.
    ImageHostScope host("http://img.test");
    // A pricenew below 1 is a share shown in percent with one decimal, so 0.015 gives 1.5% and
    // "0.0125" gives 1.25, rounded to 1.3%. From 1 on it is an amount in 元. A price that is zero,
    // negative or not a number reads 待定, and an area that is empty or not a string drops its
    // brackets.
    struct Case {
        const char* json;
        const char* detail;
        const char* money;
        const char* picture;
    } cases[] = {
        {R"({"area":"高新区","price":9800,"pricenew":0.015,"imgurl":"upload/a.jpg"})", "[高新区]9800元/平米", "1.5%",
         "http://img.test/upload/a_small.jpg"},
        {R"({"area":"高新区","price":"9800","pricenew":0.5,"imgurl":"http://cdn.test/b.png"})", "[高新区]9800元/平米",
         "50.0%", "http://cdn.test/b_small.png"},
        {R"({"area":"锦江区","price":0,"pricenew":1})", "[锦江区]待定", "1元", ""},
        {R"({"area":"锦江区","price":-5,"pricenew":8000})", "[锦江区]待定", "8000元", ""},
        {R"({"price":null,"pricenew":0,"imgurl":null})", "待定", "0.0%", ""},
        {R"({"area":[1],"price":"abc"})", "待定", "0.0%", ""},
        {R"({"area":"","price":9800,"pricenew":1})", "9800元/平米", "1元", ""},
        {R"({"area":"武侯区","price":12000.5,"pricenew":"0.0125"})", "[武侯区]12000.5元/平米", "1.3%", ""},
    };
    for (const Case& c : cases) {
        const auto item = property::HouseListItem::fromJson(jsonObject(c.json));
        // The style must not affect these three lines; the deadline, where the styles differ, is
        // checked in the next test.
        for (auto style : {property::PropertyRowStyle::Plain, property::PropertyRowStyle::Star}) {
            const auto row = property::propertyRowText(item, style);
            EXPECT_EQ(row.detail, QString::fromUtf8(c.detail)) << c.json;
            EXPECT_EQ(row.money, QString::fromUtf8(c.money)) << c.json;
            EXPECT_EQ(row.pictureUrl, QString::fromUtf8(c.picture)) << c.json;
        }
    }
}

TEST(PropertyRow, DeadlinesInTheDeviceTimeZone)
{
    // 2015-01-01 00:00 in China Standard Time.
    const qint64 newYear = 1420041600;
    // Seconds are cut off, not rounded: 59.9 seconds past the minute still shows 16:00. Numbers in
    // strings may have blanks around them but no trailing letters, and 1e300 is a number beyond
    // what a date can hold.
    struct Case {
        const char* tz;
        QJsonValue expdate;
        const char* text;
    } cases[] = {
        {"Asia/Shanghai", QJsonValue(double(newYear)), "2015-01-01 00:00"},
        {"UTC", QJsonValue(double(newYear)), "2014-12-31 16:00"},
        {"UTC", QJsonValue(QStringLiteral(" 1420041600 ")), "2014-12-31 16:00"},
        {"UTC", QJsonValue(double(newYear) + 59.9), "2014-12-31 16:00"},
        {"UTC", QJsonValue(-1), "暂无"},
        {"UTC", QJsonValue(), "暂无"},
        {"UTC", QJsonValue(QJsonValue::Undefined), "暂无"},
        {"UTC", QJsonValue(QStringLiteral("soon")), "暂无"},
        {"UTC", QJsonValue(QStringLiteral("12abc")), "暂无"},
        {"UTC", QJsonValue(true), "暂无"},
        {"UTC", QJsonValue(1e300), "暂无"},
    };
    for (const Case& c : cases) {
        // Made inside the loop, so each case gets its own zone and the former one is back before
        // the next begins.
        TimeZoneScope tz(c.tz);
        EXPECT_EQ(property::deadlineText(c.expdate), QString::fromUtf8(c.text)) << c.tz;
    }
    // Needed for the rest of the test: under UTC the same expdate would show 2014-12-31 16:00.
    TimeZoneScope tz("Asia/Shanghai");
    QJsonObject record;
    record.insert("expdate", double(newYear));
    record.insert("expdatetime", "2015-01-01 00:00:00");
    const auto item = property::HouseListItem::fromJson(record);
    EXPECT_EQ(property::propertyRowText(item, property::PropertyRowStyle::Plain).deadline, "截止日期 2015-01-01 00:00");
    EXPECT_EQ(property::propertyRowText(item, property::PropertyRowStyle::Star).deadline, "截止时间:2015-01-01");
    for (QJsonValue v : {QJsonValue(""), QJsonValue(), QJsonValue("2015-01"), QJsonValue(QJsonArray{1})})
        EXPECT_EQ(property::deadlineDateText(v), "暂无");
}

TEST(Recommendation, QuestionAndOutcomes)
{
    EXPECT_EQ(property::recommendQuestion(""), "是否确认将客户推荐到此楼盘?");
    EXPECT_EQ(property::recommendQuestion("张三"), "是否确认将 张三 推荐到此楼盘?");
    // A name that looks like QString::arg markers must come out unchanged; filling the text in by
    // repeated arg calls would replace them.
    EXPECT_EQ(property::recommendQuestion("%1 %2"), "是否确认将 %1 %2 推荐到此楼盘?");

    // Success takes both result 1 and errcode 0, each as number or string. An unreadable answer
    // gets the same text as a refusal.
    struct Case {
        api::Answer answer;
        bool success;
        const char* text;
    } cases[] = {
        {answer(R"({"result":1,"errcode":0})"), true, "推荐成功"},
        {answer(R"({"result":"1","errcode":"0"})"), true, "推荐成功"},
        {answer(R"({"result":1,"errcode":5})"), false, "推荐失败或已达最大推荐次数"},
        {answer(R"({"result":0,"errcode":0})"), false, "推荐失败或已达最大推荐次数"},
        {std::nullopt, false, "推荐失败或已达最大推荐次数"},
    };
    for (const Case& c : cases) {
        const auto out = property::recommendAnswered(c.answer);
        EXPECT_EQ(out.success, c.success) << c.text;
        EXPECT_EQ(out.text, QString::fromUtf8(c.text));
    }
    // A failed exchange has the shorter text, since no answer came that could speak of a limit.
    EXPECT_EQ(property::recommendFailed().text, "推荐失败");
    EXPECT_FALSE(property::recommendFailed().success);
}

TEST(ShopStar, DirectionSentAndOutcome)
{
    // The field names the change wanted, not the present state: a star that is off sends "True" to
    // be added.
    EXPECT_EQ(property::starRequestFields("7", false), jsonObject(R"({"sid":"7","addorrm":"True"})"));
    EXPECT_EQ(property::starRequestFields("7", true), jsonObject(R"({"sid":"7","addorrm":"False"})"));
    // Here result alone decides: errcode 7 beside result 1 still counts as accepted, unlike for a
    // recommendation. When accepted, nowOn is the opposite of wasOn; otherwise it equals wasOn,
    // and the text follows the direction that was tried.
    struct Case {
        bool wasOn;
        api::Answer answer;
        bool accepted, nowOn, success;
        const char* text;
    } cases[] = {
        {false, answer(R"({"result":1})"), true, true, true, "收藏成功"},
        {true, answer(R"({"result":1,"errcode":7})"), true, false, true, "删除成功"},
        {false, answer(R"({"result":0})"), false, false, false, "收藏失败，请重试"},
        {true, answer(R"({"result":0})"), false, true, false, "删除失败，请重试"},
        {true, std::nullopt, false, true, false, "删除失败，请重试"},
    };
    for (const Case& c : cases) {
        const auto out = property::starAnswered(c.wasOn, c.answer);
        EXPECT_EQ(out.accepted, c.accepted) << c.text;
        EXPECT_EQ(out.nowOn, c.nowOn) << c.text;
        EXPECT_EQ(out.mark.success, c.success) << c.text;
        EXPECT_EQ(out.mark.text, QString::fromUtf8(c.text));
    }
    EXPECT_EQ(property::starFailed(false).mark.text, "收藏失败，请重试");
    // A failed exchange leaves the star as it was, here on.
    EXPECT_TRUE(property::starFailed(true).nowOn);
}

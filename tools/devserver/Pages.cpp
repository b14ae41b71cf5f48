/*
 * Turns a request path and its query into a complete HTML page. renderPage compares the path with
 * a fixed set, asks Api for the record the query names, builds the body from fragments and hands
 * it to page for the surrounding document. A record that isn't found still gives a page, with a
 * message in its place, while an unknown path gives no page. Text is escaped as it enters a
 * fragment, because page inserts the finished body unchanged.
 */
#include "devserver/Pages.h"

#include "devserver/Api.h"

#include <QJsonArray>
#include <QJsonObject>

#include <charconv>

namespace devserver {
namespace {

// Strings pass through and numbers become the shortest text that reads back as the same double, so
// 12000.0 gives "12000". A missing field, null, boolean, array or object gives an empty string.
// The result is not escaped yet.
std::string valueText(const QJsonValue& v)
{
    if (v.isString())
        return v.toString().toStdString();
    if (v.isDouble()) {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, v.toDouble());
        return std::string(buf, r.ptr);
    }
    return {};
}

// A missing key and a key with an empty value look the same to the caller. If a key is repeated,
// find may return any one of its values.
std::string param(const std::multimap<std::string, std::string>& q, const char* key)
{
    auto it = q.find(key);
    return it == q.end() ? std::string() : it->second;
}

std::string page(const std::string& title, const std::string& body)
{
    // Only the title is escaped here; the body is already markup, so callers must have escaped the
    // values in it.
    return "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>" + htmlEscape(title) + "</title>"
           "<style>body{font-family:sans-serif;margin:12px;color:#333}h1{font-size:20px;color:#d33}"
           "img{max-width:100%}.box{border:1px solid #eee;border-radius:6px;padding:8px;margin:8px 0}"
           ".muted{color:#999;font-size:12px}</style></head><body>\n" + body + "\n</body></html>\n";
}

// Takes plain text for both arguments and escapes them itself; passing escaped text would show the
// entities to the reader.
std::string para(const std::string& label, const std::string& value)
{
    return "<p><b>" + htmlEscape(label) + "</b>" + htmlEscape(value) + "</p>\n";
}

// A small table of every query value, so a tester sees what the app asked for.
std::string queryBox(const std::multimap<std::string, std::string>& q)
{
    if (q.empty())
        return {};
    std::string out = "<div class=\"box muted\">";
    // The multimap iterates in key order, not in the order of the URL, and a repeated key gets one
    // line per value.
    for (const auto& [k, v] : q)
        out += htmlEscape(k) + " = " + htmlEscape(v) + "<br>";
    return out + "</div>\n";
}

std::string buildingBox(const QJsonObject& b)
{
    std::string out = "<div class=\"box\"><img src=\"" + htmlEscape(valueText(b["imgurl"])) + "\" alt=\"\">";
    out += "<h2>" + htmlEscape(valueText(b["housename"])) + "</h2>";
    out += para("均价：", valueText(b["averageprice"]));
    out += para("地址：", valueText(b["address"]));
    out += para("卖点：", valueText(b["housesellingpoint"]));
    return out + "</div>\n";
}

} // namespace

// Quotes are replaced too, because callers put the result inside double-quoted attributes. Going
// byte by byte is fine for UTF-8, whose multi-byte characters contain no ASCII bytes. Escape
// exactly once: "<" becomes "&lt;", and a second pass would make it "&amp;lt;".
std::string htmlEscape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

std::optional<std::string> renderPage(const Api& api, const std::string& path,
                                      const std::multimap<std::string, std::string>& q)
{
    if (path == "/qorvagent/html/HouseDetail.html") {
        // Stays 0 when sid is missing, does not begin with a number or overflows, so the lookup
        // then runs with 0; "12abc" reads as 12.
        long long sid = 0;
        const std::string t = param(q, "sid");
        std::from_chars(t.data(), t.data() + t.size(), sid);
        auto b = api.building(sid);
        std::string body = "<h1>楼盘详情</h1>\n";
        body += b ? buildingBox(*b) : "<p>楼盘不存在</p>\n";
        // Comes straight from the query without a lookup, so it appears even when the building was
        // not found.
        body += para("推荐经纪人：", param(q, "userID"));
        return page("楼盘详情", body + queryBox(q));
    }
    if (path == "/qorvagent/html/ApartmentDetail.html") {
        auto t = api.houseType(param(q, "ID"));
        std::string body = "<h1>户型详情</h1>\n";
        if (t) {
            // The box opened here is closed after the area line below; a field added to it belongs
            // between the two.
            body += "<div class=\"box\"><img src=\"" + htmlEscape(valueText((*t)["timg"])) + "\" alt=\"\">";
            body += para("楼盘：", valueText((*t)["hname"]));
            body += para("户型：", valueText((*t)["typecode"]) + " " + valueText((*t)["tname"]));
            body += para("面积：", valueText((*t)["tarea"])) + "</div>\n";
        } else {
            body += "<p>户型不存在</p>\n";
        }
        return page("户型详情", body + queryBox(q));
    }
    if (path == "/qorvagent/html/SharingShop.html") {
        auto shop = api.shop(param(q, "markcode"));
        std::string body = "<h1>经纪人微店</h1>\n";
        if (shop) {
            body += para("经纪人：", valueText((*shop)["nickname"]));
            body += para("电话：", valueText((*shop)["phone"]));
            body += para("宣言：", valueText((*shop)["declaration"]));
            // toArray gives an empty array when the field is missing or of another type, so such a
            // shop shows the no-buildings message.
            const QJsonArray list = (*shop)["buildings"].toArray();
            if (list.isEmpty())
                body += "<p>店铺里还没有楼盘</p>\n";
            for (const auto& b : list)
                body += buildingBox(b.toObject());
        } else {
            body += "<p>店铺不存在</p>\n";
        }
        return page("经纪人微店", body + queryBox(q));
    }
    if (path == "/qorvagent/html/yaoqing_friend.html")
        return page("邀请好友", "<h1>邀请好友</h1>\n<p>邀请好友注册成为经纪人，一起推荐客户赚佣金。</p>\n" + queryBox(q));
    if (path == "/qorvagent/html/Help.html")
        return page("使用帮助", "<h1>使用帮助</h1>\n<ol><li>在首页浏览楼盘，加入微店。</li><li>在客户页添加客户并推荐到楼盘。</li>"
                              "<li>客户成交后在财富页查看收入并提现。</li></ol>\n" + queryBox(q));
    if (path == "/qorvagent/html/aboutus.html")
        return page("关于我们", "<h1>关于我们</h1>\n<p>维墨经纪人：为经纪人提供新房楼盘、客户管理与佣金结算服务。</p>\n"
                              "<p class=\"muted\">本页面由本地演示服务器提供。</p>\n" + queryBox(q));
    if (path == "/qorv/html/share-detail.html" || path == "/qorv/html/share-rule.html") {
        // Both paths share the lookup and the not-found message; this flag picks the heading, body
        // and title.
        const bool rule = path == "/qorv/html/share-rule.html";
        auto a = api.activity(param(q, "id"));
        std::string body = rule ? "<h1>活动规则</h1>\n" : "<h1>分享活动</h1>\n";
        if (!a) {
            body += "<p>活动不存在</p>\n";
        } else if (rule) {
            body += "<pre>" + htmlEscape(valueText((*a)["rule"])) + "</pre>\n";
        } else {
            body += "<div class=\"box\"><img src=\"" + htmlEscape(valueText((*a)["img"])) + "\" alt=\"\">";
            body += "<h2>" + htmlEscape(valueText((*a)["title"])) + "</h2>";
            body += para("楼盘：", valueText((*a)["hname"]));
            body += para("奖励：", valueText((*a)["reward"]));
            // toBool is true only for a JSON true, so a missing field or a number 1 reads as
            // ended.
            body += para("状态：", (*a)["open"].toBool() ? "进行中" : "已结束") + "</div>\n";
        }
        return page(rule ? "活动规则" : "分享活动", body + queryBox(q));
    }
    if (path == "/app/html/news.html") {
        auto n = api.news(param(q, "id"));
        std::string body;
        if (n) {
            body += "<h1>" + htmlEscape(valueText((*n)["ntitle"])) + "</h1>\n";
            body += "<p class=\"muted\">" + htmlEscape(valueText((*n)["npublishedtime"])) + "</p>\n";
            body += "<img src=\"" + htmlEscape(valueText((*n)["nimg"])) + "\" alt=\"\">\n";
            body += "<p>" + htmlEscape(valueText((*n)["ncontent"])) + "</p>\n";
        } else {
            body += "<h1>楼盘动态</h1>\n<p>文章不存在</p>\n";
        }
        return page("楼盘动态", body + queryBox(q));
    }
    // Matching is exact, including case, so the caller can tell an unknown path from a missing
    // record, which returns a page.
    return std::nullopt;
}

} // namespace devserver

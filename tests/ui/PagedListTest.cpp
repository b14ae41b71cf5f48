// The paged-list rules, driven as a screen drives them: refreshes, segment switches, clears,
// load-more, answers that arrive late or out of order, failures, refusals, and rows known by id.
#include "ui/PagedList.h"

#include "harness/Ui.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <sstream>

using ui::PagedList;
using ui::PageOutcome;
using ui::PageRequest;
using ui::RequestFields;

namespace {

// Rows whose ids tell where they came from: "<segment><page>.<i>".
QJsonArray page(const PageRequest& r, int count)
{
    QJsonArray a;
    for (int i = 0; i < count; ++i)
        a.append(QJsonObject{{"sid", QStringLiteral("%1%2.%3").arg(r.field("seg")).arg(r.page).arg(i)}});
    return a;
}

// A screen on top of the list: the indicators it shows and the requests it sent.
struct Screen {
    explicit Screen(bool onlyWhenFull)
        : list([&] {
              PagedList<>::Settings s;
              s.idKey = "sid";
              s.moreOnlyWhenLastFull = onlyWhenFull;
              return s;
          }())
    {
    }
    PagedList<> list;
    std::vector<PageRequest> sent;
    QString seen;  // the rows as the last step before an "=" left them
    bool headerSpins = false, footerSpins = false, noMore = false;
    int dropped = 0;

    void take(const PageOutcome& o)
    {
        if (o.endRefreshing) headerSpins = false;
        if (o.endLoadingMore) footerSpins = false;
        if (o.noMoreData) noMore = *o.noMoreData;
        if (o.superseded) ++dropped;
        if (o.send) sent.push_back(*o.send);
    }
    // R refresh, R:x refresh with segment x, M load-more, C:x clear with segment x, L the pages
    // loaded asked again (quietly: no header), = the rows as they stand must be the last rows seen,
    // A<k>:<n> request k answered with n rows, F<k> failed, X<k> refused,
    // f0 / h0: the footer / header is not spinning here.
    void run(const std::string& script)
    {
        std::istringstream in(script);
        std::string step;
        while (in >> step) {
            SCOPED_TRACE(step);
            if (step != "=") seen = rows();
            const auto arg = [&] { return QString::fromStdString(step.substr(2)); };
            if (step == "R") {
                headerSpins = true;
                take(list.refresh());
            } else if (step.rfind("R:", 0) == 0) {
                headerSpins = true;
                take(list.refresh(RequestFields{{"seg", arg()}}));
            } else if (step == "L") {
                take(list.reloadLoaded());
            } else if (step == "=") {
                EXPECT_EQ(rows(), seen);
            } else if (step == "M") {
                footerSpins = true;
                take(list.loadMore());
            } else if (step.rfind("C:", 0) == 0) {
                take(list.clear(RequestFields{{"seg", arg()}}));
            } else if (step == "f0") {
                EXPECT_FALSE(footerSpins);
            } else if (step == "h0") {
                EXPECT_FALSE(headerSpins);
            } else {
                const size_t colon = step.find(':');
                const size_t k = std::stoul(step.substr(1, colon == std::string::npos ? std::string::npos : colon - 1));
                ASSERT_LT(k, sent.size());
                const PageRequest& r = sent[k];
                if (step[0] == 'A') take(list.pageArrived(r, page(r, std::stoi(step.substr(colon + 1)))));
                else if (step[0] == 'F') take(list.pageFailed(r));
                else if (step[0] == 'X') take(list.pageRefused(r));
                else ADD_FAILURE() << "bad step";
            }
        }
    }
    // "a1x10 a2x3": the rows grouped by the page they came from.
    QString rows() const
    {
        QStringList groups;
        QString last;
        int n = 0;
        for (const QJsonObject& r : list.rows()) {
            const QString from = r.value("sid").toString().section('.', 0, 0);
            if (from != last && n) {
                groups << QStringLiteral("%1x%2").arg(last).arg(n);
                n = 0;
            }
            last = from;
            ++n;
        }
        if (n) groups << QStringLiteral("%1x%2").arg(last).arg(n);
        return groups.join(' ');
    }
    QString asked() const
    {
        QStringList out;
        for (const PageRequest& r : sent) out << r.field("seg") + QString::number(r.page);
        return out.join(' ');
    }
};

TEST(PagedListTest, RulesOfRefreshLoadMoreAndLateAnswers)
{
    struct Case {
        const char* name;
        const char* script;
        const char* asked;
        const char* rows;
        int dropped;
        bool noMore;
        bool onlyWhenFull = false;
    };
    const Case cases[] = {
        {"page 1 replaces, later pages append", "R:a A0:10 M A1:10 R A2:4", "a1 a2 a1", "a1x4", 0, false},
        {"refresh during a load-more: the footer ends at once, the late page is dropped",
         "R:a A0:10 M R f0 A2:10 h0 A1:10 M A3:10", "a1 a2 a1 a2", "a1x10 a2x10", 1, false},
        {"segment switch during a load-more: the old page never lands under the new segment",
         "R:a A0:10 M R:b f0 A1:10 A2:10", "a1 a2 b1", "b1x10", 1, false},
        {"clear during a load-more, then load-more: page 1 of the new filter",
         "R:a A0:10 M C:b f0 M A2:10 A1:10", "a1 a2 b1", "b1x10", 1, false},
        {"an empty later page ends paging", "R:a A0:10 M A1:0 M f0", "a1 a2", "a1x10", 0, true},
        {"a refresh starts paging again", "R:a A0:10 M A1:0 R A2:10 M A3:10", "a1 a2 a1 a2", "a1x10 a2x10", 0, false},
        {"a failed page is asked for again", "R:a A0:10 M F1 f0 M A2:10", "a1 a2 a2", "a1x10 a2x10", 0, false},
        {"a refused page is asked for again", "R:a A0:10 M X1 M A2:5", "a1 a2 a2", "a1x10 a2x5", 0, false},
        {"a failed segment switch: load-more asks its page 1, not page 2",
         "R:a A0:10 R:b F1 h0 M A2:10", "a1 b1 b1", "b1x10", 0, false},
        {"each answer to its own request: the first refresh's late page is dropped",
         "R:a R:a A1:3 A0:10", "a1 a1", "a1x3", 1, false},
        {"load-more while a refresh is out asks nothing and ends the footer", "R:a M f0 A0:10", "a1", "a1x10", 0, false},
        {"a short page ends paging where only full pages ask for more", "R:a A0:10 M A1:4 M", "a1 a2", "a1x10 a2x4", 0,
         true, true},
        {"a short page does not end it elsewhere", "R:a A0:10 M A1:4 M A2:10", "a1 a2 a3", "a1x10 a2x4 a3x10", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen s(c.onlyWhenFull);
        s.run(c.script);
        EXPECT_EQ(s.asked(), c.asked);
        EXPECT_EQ(s.rows(), c.rows);
        EXPECT_EQ(s.dropped, c.dropped);
        EXPECT_EQ(s.noMore, c.noMore);
        // Every outcome ended what it had to: nothing spins once all is answered.
        EXPECT_FALSE(s.headerSpins);
        EXPECT_FALSE(s.footerSpins);
        EXPECT_FALSE(s.list.isRefreshing() || s.list.isLoadingMore());
    }
}

// After an act, the pages loaded are asked again one after the other; the rows stay as they are
// until the last has come, then are replaced at once, the list as long as it was.
TEST(PagedListTest, ThePagesLoadedAskedAgainReplaceTheRowsAtOnce)
{
    struct Case {
        const char* name;
        const char* script;
        const char* asked;
        const char* rows;
        int dropped;
        bool noMore;
    };
    const Case cases[] = {
        {"three pages asked again, the rows kept until the third",
         "R:a A0:10 M A1:10 M A2:10 L A3:10 = A4:10 = A5:7", "a1 a2 a3 a1 a2 a3", "a1x10 a2x10 a3x7", 0, false},
        {"an empty last page asked again: paging stays ended", "R:a A0:10 M A1:10 M A2:0 L A3:10 A4:10 A5:0",
         "a1 a2 a3 a1 a2 a3", "a1x10 a2x10", 0, true},
        {"a list grown shorter ends the reload at its end", "R:a A0:10 M A1:10 M A2:10 L A3:10 A4:0",
         "a1 a2 a3 a1 a2", "a1x10", 0, true},
        {"nothing loaded yet: page 1, as a refresh", "R:a F0 L A1:10", "a1 a1", "a1x10", 0, false},
        {"a page of the reload failing leaves the rows, and the next load-more goes on after them",
         "R:a A0:10 M A1:10 L A2:10 = F3 = M A4:5", "a1 a2 a1 a2 a3", "a1x10 a2x10 a3x5", 0, false},
        {"a refresh during the reload drops what it asked", "R:a A0:10 M A1:10 L A2:10 R A3:10 A4:4",
         "a1 a2 a1 a2 a1", "a1x4", 1, false},
        {"a load-more during the reload asks nothing and ends the footer", "R:a A0:10 L M f0 A1:10", "a1 a1",
         "a1x10", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen s(false);
        s.run(c.script);
        EXPECT_EQ(s.asked(), c.asked);
        EXPECT_EQ(s.rows(), c.rows);
        EXPECT_EQ(s.dropped, c.dropped);
        EXPECT_EQ(s.noMore, c.noMore);
        EXPECT_FALSE(s.list.isRefreshing() || s.list.isLoadingMore());
    }
}

TEST(PagedListTest, RequestsCarryTheirFilterAndPageFields)
{
    PagedList<> list;
    const PageOutcome first = list.refresh(RequestFields{{"status", "1"}, {"cnamelike", "王"}});
    ASSERT_TRUE(first.send);
    EXPECT_EQ(first.send->fields(),
              (RequestFields{{"status", "1"}, {"cnamelike", "王"}, {"pageindex", "1"}, {"pagesize", "10"}}));
    QJsonArray full;
    for (int i = 0; i < 10; ++i) full.append(QJsonObject{{"id", i}});
    list.pageArrived(*first.send, full);
    const PageOutcome more = list.loadMore();
    ASSERT_TRUE(more.send);
    EXPECT_EQ(more.send->fields().value("pageindex"), "2");
    EXPECT_EQ(more.send->fields().value("status"), "1");

    // A list loaded whole sends its filter alone, and never asks for a second page.
    PagedList<>::Settings whole;
    whole.pageSize = 0;
    PagedList<> messages(whole);
    const PageOutcome all = messages.refresh(RequestFields{{"mtype", "1"}});
    EXPECT_EQ(all.send->fields(), (RequestFields{{"mtype", "1"}}));
    messages.pageArrived(*all.send, full);
    EXPECT_FALSE(messages.loadMore().send);

    // Page 1 without a list empties the rows and shows the empty placeholder; a failure keeps them
    // in sight (no network placeholder over them).
    const PageOutcome again = list.refresh();
    const PageOutcome failed = list.pageFailed(*again.send);
    EXPECT_FALSE(failed.showNetworkError);
    EXPECT_TRUE(failed.keptRows);
    EXPECT_EQ(list.rowCount(), 10);
    const PageOutcome third = list.refresh();
    const PageOutcome empty = list.pageArrived(*third.send, std::nullopt);
    EXPECT_TRUE(empty.reloadTable);
    EXPECT_TRUE(empty.showEmptyPlaceholder);
    EXPECT_EQ(list.rowCount(), 0);
}

// A typed row, parsed once per record when its page arrives.
struct Client {
    QString cid;
    QString name;
    static inline int parsed = 0;
};

TEST(PagedListTest, TypedRowsAreParsedOnceAndKnownByTheirId)
{
    PagedList<Client>::Settings s;
    s.parse = [](const QJsonObject& o) -> std::optional<Client> {
        ++Client::parsed;
        if (!o.contains("cid")) return std::nullopt;
        return Client{PagedList<Client>::idText(o.value("cid")), o.value("name").toString()};
    };
    s.idOf = [](const Client& c) { return c.cid; };
    PagedList<Client> list(s);
    Client::parsed = 0;
    const PageOutcome first = list.refresh();
    QJsonArray one;
    for (int i = 1; i <= 10; ++i) one.append(QJsonObject{{"cid", i}, {"name", QStringLiteral("客户%1").arg(i)}});
    list.pageArrived(*first.send, one);

    // Page 2 starts with a row page 1 already had (the server's list moved), holds a record
    // without an id and one that is no object: each shows once, the odd ones not at all.
    const PageOutcome more = list.loadMore();
    QJsonArray two{QJsonObject{{"cid", 10}}, QJsonObject{{"cid", "11"}}, QJsonObject{{"name", "x"}}, QString("x")};
    const PageOutcome out = list.pageArrived(*more.send, two);
    EXPECT_EQ(out.appendedFrom, 10);
    EXPECT_EQ(out.appendedCount, 1);
    EXPECT_EQ(list.rowCount(), 11);
    EXPECT_EQ(Client::parsed, 13);
    EXPECT_EQ(qorvtest::present(list.rowWithId("3"), "row of client 3").name, "客户3");

    // A row removed by id after the list moved under it is the right one.
    EXPECT_TRUE(list.removeId("3"));
    EXPECT_EQ(list.indexOfId("4"), 2);
    EXPECT_FALSE(list.removeId("3"));
    EXPECT_EQ(PagedList<>::idText(QJsonValue(12.0)), "12");
    EXPECT_EQ(PagedList<>::idText(QJsonValue(2.5)), "2.5");
    EXPECT_EQ(PagedList<>::idText(QJsonValue()), "");
    // Reading rows never parses again.
    EXPECT_EQ(Client::parsed, 13);
}

}  // namespace

// What the wallet screens read from answers and decide, driven without a window: money in cents,
// the answer verdicts, the bank-card rule, dates, states, rows, banks and rankings.
#include "earnings/WalletRecords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <limits>

using namespace earnings;

namespace {

// Broken text and valid JSON that is no object, such as "[1,2]", both come back as nullopt. An
// Answer alone therefore can't tell an unreadable reply from a failed exchange; the status flag
// passed beside it to judge makes that difference.
api::Answer parse(const char* json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject()) return std::nullopt;
    return doc.object();
}

// Text that doesn't parse gives an empty object here instead of an error, so a typing slip in a
// test's JSON shows up as missing fields.
QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

TEST(WalletMoneyTest, AmountTextsReadAsExactCentsAndFormatBack)
{
    // The optional keeps "reads as zero" apart from "is no amount": "0" gives 0 cents, "" gives
    // nullopt. One decimal is padded ("12.5" is 1250), while a third is refused, not rounded. The
    // sixteen-digit text is refused although its cents would still fit a qint64.
    const struct {
        const char* text;
        std::optional<qint64> cents;
    } cases[] = {
        {"0", 0},          {"0.00", 0},       {"12.5", 1250},   {"100.10", 10010}, {"-0.10", -10},
        {"66739.14", 6673914}, {" 88 ", 8800}, {".5", 50},      {"1.234", std::nullopt},
        {"", std::nullopt}, {"-", std::nullopt}, {"1e3", std::nullopt}, {"12,5", std::nullopt},
        {"1234567890123456", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(centsFromText(QString::fromUtf8(c.text)), c.cents) << c.text;

    // Values under one unit are the delicate ones: 5 needs its zero padded to "0.05", and for -5
    // the integer division -5 / 100 is 0, which has no sign, so the minus must be kept separately.
    const struct {
        qint64 cents;
        const char* text;
    } formats[] = {{0, "0.00"}, {5, "0.05"}, {-5, "-0.05"}, {10030, "100.30"}, {33369570, "333695.70"}};
    for (const auto& f : formats) EXPECT_EQ(formatCents(f.cents), f.text);

    // Amounts from answers go through the two-decimal text the broker sees.
    EXPECT_EQ(amountOf(QJsonValue(88)).text, "88.00");
    EXPECT_EQ(amountOf(QJsonValue(88)).cents, 8800);
    // Null reads as the bare text "0", not "0.00", though it counts as 0 cents like any zero.
    EXPECT_EQ(amountOf(QJsonValue(QJsonValue::Null)).text, "0");
    EXPECT_EQ(amountOf(QJsonValue(QJsonValue::Null)).cents, 0);
    EXPECT_EQ(amountOf(QJsonValue(QStringLiteral("0.1"))).cents, 10);
    // An amount past what a double holds, or no number, is no figure: "--", and nothing to add up.
    for (const QJsonValue& v : {QJsonValue(std::numeric_limits<double>::infinity()), QJsonValue(QStringLiteral("1e999")),
                                QJsonValue(QStringLiteral("NaN"))}) {
        SCOPED_TRACE(v.toVariant().toString().toStdString());
        EXPECT_EQ(amountOf(v).text, "--");
        EXPECT_EQ(amountOf(v).cents, 0);
    }
}

TEST(WalletMoneyTest, TheWithdrawalTotalIsExactWhateverIsTickedAndUnticked)
{
    // Ticking and unticking 0.10 and 0.20 comes back to nothing at all.
    WithdrawalSelection s;
    // The first toggle of an id ticks it and the next one unticks it.
    s.toggle("1", QJsonValue(0.1));
    s.toggle("2", QJsonValue(0.2));
    EXPECT_EQ(s.totalText(), "0.30");
    s.toggle("1", QJsonValue(0.1));
    s.toggle("2", QJsonValue(0.2));
    // Summed as doubles, 0.1 + 0.2 - 0.1 - 0.2 leaves about 2.8e-17, a total just above zero that
    // could pass for something to withdraw. In cents it is 10 + 20 - 10 - 20 = 0.
    EXPECT_EQ(s.totalCents(), 0);
    EXPECT_EQ(s.totalText(), "0.00");
    EXPECT_FALSE(s.canApply());
    EXPECT_EQ(s.incomeIds(), "");

    // Five incomes of 66739.14 send every cent of their sum.
    WithdrawalSelection five;
    // 66739.14 is 6673914 cents; five times that is 33369570, shown as 333695.70.
    for (const char* id : {"a", "b", "c", "d", "e"}) five.toggle(id, QJsonValue(66739.14));
    EXPECT_EQ(five.totalText(), "333695.70");
    // An id is followed by a comma even when it is the last, so the number of commas equals the
    // number of incomes sent.
    EXPECT_EQ(five.incomeIds(), "a,b,c,d,e,");

    // Small amounts ticked and unticked in turn never leave "-0.00".
    WithdrawalSelection three;
    for (const char* id : {"1", "2", "3"}) three.toggle(id, QJsonValue(QStringLiteral("0.07")));
    // Unticking passes no amount, yet the total must fall by 7 cents: what is taken off is the
    // amount remembered when the id was ticked. Reading the argument again would take off 0 and
    // leave the total at 0.21.
    three.toggle("2", QJsonValue());
    three.toggle("1", QJsonValue());
    three.toggle("3", QJsonValue());
    EXPECT_EQ(three.totalText(), "0.00");

    WithdrawalSelection mixed;
    mixed.toggle("7", QJsonValue(100.1));
    mixed.toggle("9", QJsonValue(QStringLiteral("0.20")));
    EXPECT_EQ(mixed.totalText(), "100.30");
    EXPECT_EQ(mixed.incomeIds(), "7,9,");
    EXPECT_TRUE(mixed.isTicked("9"));
    EXPECT_TRUE(mixed.canApply());

    // Incomes of nothing, and incomes without an id, never make an application.
    WithdrawalSelection zero;
    // An income worth nothing can still be ticked and counts as one, so a count above zero isn't
    // enough for canApply; the total has to be above zero too.
    zero.toggle("4", QJsonValue(0));
    zero.toggle("5", QJsonValue());
    EXPECT_EQ(zero.count(), 2);
    EXPECT_FALSE(zero.canApply());
    // An empty id is turned away with false and leaves the selection as it was.
    EXPECT_FALSE(zero.toggle("", QJsonValue(5)));
    EXPECT_EQ(zero.count(), 2);
    WithdrawalSelection negative;
    // -300 + 200 gives -100 cents: a total below zero is shown with its sign but can't be applied
    // for.
    negative.toggle("6", QJsonValue(-3));
    negative.toggle("8", QJsonValue(2));
    EXPECT_EQ(negative.totalText(), "-1.00");
    EXPECT_FALSE(negative.canApply());
}

TEST(WalletAnswersTest, VerdictsAndTheBankCardRule)
{
    // Each row gives one answer and its three readings. They part over "errcode": missing or null,
    // it is no error to judge, but cardCheck and judgeApplication both want an explicit 0 and
    // refuse. 1000 is a plain refusal except to cardCheck, which reads it as no card bound.
    const struct {
        bool status;
        const char* body;
        Verdict verdict;
        CardCheck card;
        Verdict application;
    } cases[] = {
        {false, nullptr, Verdict::Failed, CardCheck::Failed, Verdict::Failed},
        {true, "[1,2]", Verdict::Unreadable, CardCheck::Unreadable, Verdict::Unreadable},
        {true, "not json", Verdict::Unreadable, CardCheck::Unreadable, Verdict::Unreadable},
        {true, R"({"result":0,"errcode":0,"message":"m"})", Verdict::Refused, CardCheck::Refused, Verdict::Refused},
        {true, R"({"result":1,"errcode":0,"message":"m"})", Verdict::Accepted, CardCheck::HasCard, Verdict::Accepted},
        {true, R"({"result":"1","errcode":"0","message":"m"})", Verdict::Accepted, CardCheck::HasCard, Verdict::Accepted},
        {true, R"({"result":1,"errcode":1000,"message":"m"})", Verdict::Refused, CardCheck::NoCard, Verdict::Refused},
        {true, R"({"result":1,"errcode":5,"message":"m"})", Verdict::Refused, CardCheck::Refused, Verdict::Refused},
        {true, R"({"result":1,"message":"m"})", Verdict::Accepted, CardCheck::Refused, Verdict::Refused},
        {true, R"({"result":1,"errcode":null,"message":"m"})", Verdict::Accepted, CardCheck::Refused, Verdict::Refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body ? c.body : "(failed)");
        const api::Answer a = c.body ? parse(c.body) : std::nullopt;
        const Judged j = judge(c.status, a);
        EXPECT_EQ(j.verdict, c.verdict);
        if (j.verdict == Verdict::Refused) {
            EXPECT_EQ(j.message, "m");
        }
        EXPECT_EQ(cardCheck(c.status, a).kind, c.card);
        // Checked apart from the judge message above, because a row without "errcode" is accepted
        // by judge and still has to bring its message through cardCheck.
        if (c.card == CardCheck::Refused) {
            EXPECT_EQ(cardCheck(c.status, a).message, "m");
        }
        EXPECT_EQ(judgeApplication(c.status, a).verdict, c.application);
    }
}

TEST(WalletAnswersTest, WalletFiguresKeepTwoDecimalsAndNullDataChangesNothing)
{
    const auto figures = walletFigures(object(R"({"data":{"balance":12.5,"gross":null}})").value("data"));
    // Stops the test here when there are no figures, since reading through an empty optional is
    // undefined behaviour.
    ASSERT_TRUE(figures);
    EXPECT_EQ(figures->balance, "12.50");
    EXPECT_EQ(figures->gross, "0");
    // Number texts get their two decimals like numbers do, and a text of blanks counts as null:
    // "0".
    const auto texts = walletFigures(object(R"({"data":{"balance":"3","gross":"  "}})").value("data"));
    EXPECT_EQ(texts->balance, "3.00");
    EXPECT_EQ(texts->gross, "0");
    EXPECT_FALSE(walletFigures(QJsonValue(QJsonValue::Null)));
    EXPECT_FALSE(walletFigures(QJsonArray{1, 2}));
    // A missing "data" key reads as Undefined and gives figures of "0", whereas an explicit null
    // above gives no figures at all. The two must not be merged.
    const auto missing = walletFigures(QJsonValue(QJsonValue::Undefined));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->balance, "0");
    // A figure past what a double holds is none.
    const auto overflow = walletFigures(object(R"({"data":{"balance":"1e999","gross":"-1e999"}})").value("data"));
    // Bad figures don't make the whole answer void: the object is still there and each figure
    // turns to "--" in its own right.
    ASSERT_TRUE(overflow);
    EXPECT_EQ(overflow->balance, "--");
    EXPECT_EQ(overflow->gross, "--");
}

TEST(WalletRowsTest, DatesStatesAndIncomeRows)
{
    // A fixed zone keeps the expected texts the same on whatever machine runs the test.
    const QTimeZone utc = QTimeZone::utc();
    // Values are seconds since 1970, as numbers or texts. A missing date counts as 0, but null,
    // -1, letters and a number out of range give the placeholder. 59.9 stays in minute 00:00
    // because the fraction is dropped; rounded to 60 it would show 00:01.
    const struct {
        QJsonValue value;
        const char* text;
    } dates[] = {
        {QJsonValue(-1), "暂无"},
        {QJsonValue(0), "1970-01-01 00:00"},
        {QJsonValue(QJsonValue::Undefined), "1970-01-01 00:00"},
        {QJsonValue(QJsonValue::Null), "暂无"},
        {QJsonValue(QStringLiteral("abc")), "暂无"},
        {QJsonValue(QStringLiteral("86400")), "1970-01-02 00:00"},
        {QJsonValue(59.9), "1970-01-01 00:00"},
        // 30 December 2024 already counts to the first week of 2025; the year shown is 2024.
        {QJsonValue(1735560000.0), "2024-12-30 12:00"},
        {QJsonValue(1e300), "暂无"},
    };
    for (const auto& d : dates) EXPECT_EQ(dateText(d.value, utc), QString::fromUtf8(d.text)) << d.text;
    // 3600 seconds is 01:00 UTC, and eight hours further east 09:00.
    EXPECT_EQ(dateText(QJsonValue(3600), QTimeZone(8 * 3600)), "1970-01-01 09:00");

    // Numbers and texts are read alike, and a state outside 1 to 3, or none, falls back to the
    // text and colour of "not transferred".
    const struct {
        QJsonValue state;
        const char* text;
        QColor color;
    } states[] = {
        {QJsonValue(QStringLiteral("1")), "已转账", QColor(255, 147, 0)},
        {QJsonValue(2), "转账中", QColor(41, 179, 73)},
        {QJsonValue(QStringLiteral("3")), "转账失败", QColor(20, 155, 240)},
        {QJsonValue(QStringLiteral("0")), "未转账", QColor(0, 255, 0)},
        {QJsonValue(9), "未转账", QColor(0, 255, 0)},
        {QJsonValue(QJsonValue::Undefined), "未转账", QColor(0, 255, 0)},
    };
    for (const auto& s : states) {
        EXPECT_EQ(transferState(s.state).text, QString::fromUtf8(s.text));
        EXPECT_EQ(transferState(s.state).color, s.color);
    }

    const IncomeRow viewing = incomeRow(
        object(R"({"incomeid":12,"cname":"张伟","hname":"天府新城","incometype":"1","incomedate":0,"commission":88,"transferstate":"3"})"),
        utc);
    EXPECT_EQ(viewing.id, "12");
    EXPECT_TRUE(viewing.viewingCommission);
    EXPECT_EQ(viewing.typeText, "带看佣金");
    EXPECT_EQ(viewing.amount.text, "88.00");
    EXPECT_EQ(viewing.state.text, "转账失败");
    EXPECT_EQ(viewing.dateText, "1970-01-01 00:00");
    // Values of the wrong kind must leave a usable row: a null name and an array as house name
    // become empty texts, and an unknown state gets the fallback.
    const IncomeRow odd = incomeRow(object(R"({"cname":null,"incometype":2,"commission":null,"transferstate":7,"hname":[1]})"), utc);
    EXPECT_FALSE(odd.viewingCommission);
    EXPECT_EQ(odd.typeText, "成交佣金");
    EXPECT_EQ(odd.amount.text, "0");
    EXPECT_EQ(odd.state.text, "未转账");
    EXPECT_EQ(odd.clientName, "");
    EXPECT_EQ(odd.houseName, "");
}

TEST(WalletRowsTest, TransferRecordsShowAmountsAsSentAndLogosByBankName)
{
    // No zone is passed here, so the date used is -1, whose text is the same in every zone.
    const TransferRecord known = transferRecord(
        object(R"({"bankname":"中国银行","tailnum":"6677","sum":100,"transferdate":-1,"transferstate":"1"})"));
    EXPECT_EQ(known.bankName, "中国银行");
    EXPECT_EQ(known.logo, "中国银行");
    // Unlike the income rows, the sum isn't brought to two decimals: 100 stays "100" and 100.5
    // stays "100.5".
    EXPECT_EQ(known.sum, "100");
    EXPECT_EQ(known.dateText, "暂无");
    EXPECT_EQ(known.tailnum, "6677");
    const TransferRecord unknown = transferRecord(object(R"({"bankname":"花旗银行","sum":100.5})"));
    EXPECT_EQ(unknown.logo, "");
    EXPECT_EQ(unknown.sum, "100.5");
    EXPECT_EQ(unknown.tailnum, "");
    EXPECT_EQ(unknown.state.text, "未转账");
}

TEST(WalletCardTest, BankIdsFormChecksAndTheTail)
{
    const QStringList ids{"000001", "000002", "000003", "000004", "000005",
                          "000006", "000007", "000008", "000009", "000010"};
    // The loop below indexes the list ten times, so a shorter list has to stop the test first. The
    // order matters as well: the name at index i belongs to id i + 1.
    ASSERT_EQ(bankNames().size(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(bankIdForName(bankNames()[i]), ids[i]) << bankNames()[i].toStdString();
    EXPECT_EQ(bankIdForName("工商银行"), "000001");
    // This word is part of names such as "中国银行", so a plain search for the text inside the names
    // would wrongly pick a bank. The empty text below is the same trap.
    EXPECT_EQ(bankIdForName("银行"), "");
    EXPECT_EQ(bankIdForName("花旗银行"), "");
    EXPECT_EQ(bankIdForName(""), "");
    EXPECT_EQ(bankIdForName("中国浦发银行上海分行"), "000009");

    // "123456" against "1234567" breaks two rules and gets the mismatch message, so the repeat is
    // compared before the length. Six digits are too few, seven pass.
    const struct {
        const char* bank;
        const char* number;
        const char* repeat;
        const char* error;
    } forms[] = {
        {"", "6222020200112233445", "6222020200112233445", "请选择您的所在银行!"},
        {"000003", "123456", "123456", "请填写正确的银行卡号!"},
        {"000003", "1234567", "1234567", ""},
        {"000003", "123456", "1234567", "您的银行卡两次输入不一致,请核对!"},
        {"000003", "6222020200112233", "6222020200112234", "您的银行卡两次输入不一致,请核对!"},
    };
    for (const auto& f : forms)
        EXPECT_EQ(cardFormError(f.bank, f.number, f.repeat), QString::fromUtf8(f.error)) << f.number << " " << f.repeat;

    // The tail is cut from text, so the leading zero of 0123 survives.
    const DebitCard card = debitCard(object(R"({"bank":"中国工商银行","name":"王晓明","bankcard":"6217850800012340123"})"));
    EXPECT_EQ(card.logo, "中国工商银行");
    EXPECT_EQ(card.holder, "王晓明");
    EXPECT_EQ(card.tail, "尾号 0123");
    // With fewer than four digits there is no tail at all, not a shorter one.
    EXPECT_FALSE(debitCard(object(R"({"bankcard":"123"})")).tail);
    EXPECT_FALSE(debitCard(object(R"({"bankcard":null})")).tail);
    EXPECT_EQ(debitCard(object(R"({})")).logo, "");
}

TEST(WalletRankingTest, PicturesCountsAndPlaces)
{
    const QString host = "http://img.example:8080/";
    EXPECT_EQ(rankingRow(object(R"({"headimg":"https://cdn.example/a.jpg"})"), host).picture, "https://cdn.example/a.jpg");
    // The host ends with a slash and the path starts with one; the joined address keeps just one
    // of them.
    EXPECT_EQ(rankingRow(object(R"({"headimg":"/upload/avatar/r1.jpg"})"), host).picture,
              "http://img.example:8080/upload/avatar/r1.jpg");
    // An empty picture stays empty and doesn't become the bare host, which would be an address
    // without a picture.
    EXPECT_EQ(rankingRow(object(R"({"headimg":""})"), host).picture, "");
    EXPECT_EQ(rankingRow(object(R"({"headimg":null,"nickname":null,"num":5})"), host).count, "5");
    EXPECT_EQ(rankingRow(object(R"({"nickname":null})"), host).nickname, "");
    EXPECT_EQ(rankingCountText("5", Ranking::Clients), "推荐有效客户: 5人");
    EXPECT_EQ(rankingCountText("5", Ranking::Viewings), "带看客户: 5人/次");
    // Places count from 0. Indexes 0 to 2 carry a medal named by the place and no number; from
    // index 3 on it is the number alone, index + 1.
    EXPECT_EQ(placeOf(0).medal, "1");
    EXPECT_EQ(placeOf(2).medal, "3");
    EXPECT_EQ(placeOf(2).number, "");
    EXPECT_EQ(placeOf(3).medal, "");
    EXPECT_EQ(placeOf(3).number, "4");
    EXPECT_EQ(placeOf(11).number, "12");
}

}  // namespace

/*
 * Turns the server's JSON answers into the records and decisions the earnings screens show. An
 * answer first goes through judge, or through judgeApplication or cardCheck which build on it, and
 * the data of an accepted one then goes to the row builders. Those share the same small readers
 * for text, amounts, dates and transfer states, so a malformed field reads alike in each list that
 * uses them. Amounts become text first and integer cents second, so what is added up is what was
 * displayed. The last seen wallet figures live in SeenFigures under two keys: they must be
 * remembered after a good load for a later failed one to find them.
 */
#include "earnings/WalletRecords.h"

#include "earnings/EarningsStyle.h"
#include "earnings/EarningsTexts.h"
#include "platform/views/Image.h"
#include "support/SeenFigures.h"
#include "support/ValidateHelper.h"
#include "support/Values.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace earnings {

using support::ValidateHelper;
using support::Values;

namespace {
// The refusal of an application whose incomes an earlier one took already.
constexpr qint64 kAlreadyTakenCode = 1012;

QString fieldText(const QJsonObject& o, const char* key)
{
    // A list or an object where text belongs shows nothing, never its printed form.
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isArray() || v.isObject()) return {};
    return ValidateHelper::judgeisNSStringNull(v, 1);
}
}  // namespace

// ---- Money ----

std::optional<qint64> centsFromText(const QString& raw)
{
    // One scan from left to right: optional sign, digits, optional point and decimals. The index
    // must end exactly at the end of the text, so "1,000" or "12 5" gives nothing, while spaces
    // around the amount are dropped here. "12.5" reads as whole 12 and fraction 5, which is scaled
    // to 50, giving 1250 cents.
    const QString s = raw.trimmed();
    int i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) negative = s[i++] == QLatin1Char('-');
    qint64 whole = 0;
    int digits = 0;
    // isDigit also accepts the digits of other scripts, for which subtracting '0' would give a
    // wrong value; the bound of 128 keeps to ASCII.
    for (; i < s.size() && s[i].isDigit() && s[i].unicode() < 128; ++i, ++digits) {
        // Leading zeros count towards the fifteen as well. The largest whole part times 100 stays
        // below 10^17, well inside qint64.
        if (digits >= 15) return std::nullopt;  // far beyond any wallet; keeps the sum exact
        whole = whole * 10 + (s[i].unicode() - '0');
    }
    qint64 fraction = 0;
    int decimals = 0;
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        ++i;
        for (; i < s.size() && s[i].isDigit() && s[i].unicode() < 128; ++i, ++decimals) {
            if (decimals >= 2) return std::nullopt;
            fraction = fraction * 10 + (s[i].unicode() - '0');
        }
    }
    // The second test refuses "", "-" and ".", which hold no digit at all; ".5" and "5." pass as
    // 50 and 500 cents.
    if (i != s.size() || digits + decimals == 0) return std::nullopt;
    // A single decimal stands for tenths: the 5 of "12.5" is 50 cents, not 5.
    if (decimals == 1) fraction *= 10;
    const qint64 cents = whole * 100 + fraction;
    return negative ? -cents : cents;
}

QString formatCents(qint64 cents)
{
    const bool negative = cents < 0;
    // Adding 1 before negating keeps the smallest qint64 from overflowing. For -5 this is -(-4) =
    // 4, then 4 + 1 = 5.
    const quint64 magnitude = negative ? quint64(-(cents + 1)) + 1 : quint64(cents);
    char buf[40];
    // The sign is printed on its own because the whole part of -5 cents is 0 and could not carry
    // it: the result is "-0.05".
    std::snprintf(buf, sizeof buf, "%s%llu.%02llu", negative ? "-" : "", (unsigned long long)(magnitude / 100),
                  (unsigned long long)(magnitude % 100));
    return QString::fromLatin1(buf);
}

namespace {
// An amount as the answer gives it, in the two-decimal text the broker sees; one that overflows a
// double or is not a number (as a JSON number or as a text) is no figure and reads "--".
QString amountText(const QJsonValue& value)
{
    if (value.isDouble() && !std::isfinite(value.toDouble())) return support::SeenFigures::unknown();
    // A string passes only if figure hands it back unchanged; one it would alter reads as unknown
    // rather than as a different amount.
    if (value.isString() && support::SeenFigures::figure(value.toString()) != value.toString())
        return support::SeenFigures::unknown();
    return support::SeenFigures::figure(ValidateHelper::judgeisNSStringNull(value, 2));
}
}  // namespace

Amount amountOf(const QJsonValue& value)
{
    Amount a;
    // An amount that is no figure counts as none.
    a.text = amountText(value);
    // Text and cents can part here: "--" does not parse, since its second dash is no digit, so the
    // row shows "--" and adds 0 to a total.
    a.cents = centsFromText(a.text).value_or(0);
    return a;
}

// ---- Answers ----

Judged judge(bool status, const api::Answer& answer, bool checkErrcode)
{
    // Starts out as Failed, so a false status returns it untouched, before the answer is looked
    // at.
    Judged j;
    if (!status) return j;
    if (!answer) {
        j.verdict = Verdict::Unreadable;
        return j;
    }
    // Read before the verdict, so a refusal carries it. Data is filled in only on acceptance and
    // stays Undefined otherwise.
    j.message = ValidateHelper::judgeisNSStringNull(answer->value(QStringLiteral("message")), 1);
    if (Values::intValue(answer->value(QStringLiteral("result"))) != 1 ||
        (checkErrcode && Values::intValue(answer->value(QStringLiteral("errcode"))) != 0)) {
        j.verdict = Verdict::Refused;
        return j;
    }
    j.verdict = Verdict::Accepted;
    j.data = answer->value(QStringLiteral("data"));
    return j;
}

Judged judgeApplication(bool status, const api::Answer& answer)
{
    // The errcode check is switched off in judge because it is made below on the text, where a
    // missing code can be told from "0".
    Judged j = judge(status, answer, false);
    // The application counts as accepted only on an errcode that reads "0": a missing one is no
    // acceptance, since money would be reported as moving when nothing says it did.
    if (j.verdict == Verdict::Accepted &&
        ValidateHelper::judgeisNSStringNull(answer->value(QStringLiteral("errcode")), 1) != QLatin1String("0"))
        j.verdict = Verdict::Refused;
    // Covers both kinds of refusal, by "result" and by errcode. The answer can be dereferenced
    // here because judge gives Refused only after finding one.
    if (j.verdict == Verdict::Refused)
        j.alreadyTaken = support::Values::intValue(answer->value(QStringLiteral("errcode"))) == kAlreadyTakenCode;
    return j;
}

// ---- Earnings page ----

std::optional<WalletFigures> walletFigures(const QJsonValue& data)
{
    // Missing data is let through and becomes an empty object, so both figures read as missing
    // fields. Null, a list or a bare value gives nothing, and the caller keeps what it had.
    if (!data.isObject() && !data.isUndefined()) return std::nullopt;
    const QJsonObject o = data.toObject();
    // A figure that is not a finite number is none: "--", as for a failed load.
    const auto figure = [&o](const char* key) { return amountText(o.value(QLatin1String(key))); };
    return WalletFigures{figure("balance"), figure("gross")};
}

namespace {
// Reading, remembering and forgetting must use the same key, or a forgotten balance would still be
// shown.
const QString kBalanceFigure = QStringLiteral("wallet.balance");
const QString kGrossFigure = QStringLiteral("wallet.gross");
}  // namespace

WalletFigures lastWalletFigures()
{
    return {support::SeenFigures::shown(kBalanceFigure), support::SeenFigures::shown(kGrossFigure)};
}

void rememberWalletFigures(const WalletFigures& figures)
{
    support::SeenFigures::remember(kBalanceFigure, figures.balance);
    support::SeenFigures::remember(kGrossFigure, figures.gross);
}

// The gross figure stays remembered; after this only the balance reads as unknown.
void forgetWalletBalance() { support::SeenFigures::forget(kBalanceFigure); }

CardCheckOutcome cardCheck(bool status, const api::Answer& answer)
{
    // The errcode must not be judged here: 1000 is an ordinary outcome, and with the check on it
    // would come back as Refused and never reach NoCard.
    const Judged j = judge(status, answer, false);
    switch (j.verdict) {
    case Verdict::Failed: return {CardCheck::Failed, {}};
    case Verdict::Unreadable: return {CardCheck::Unreadable, {}};
    case Verdict::Refused: return {CardCheck::Refused, j.message};
    case Verdict::Accepted: break;
    }
    const QJsonValue code = answer->value(QStringLiteral("errcode"));
    // A missing errcode is no proof of a card: only an explicit 0 opens the card's screens.
    if (!code.isUndefined() && !code.isNull()) {
        const qint64 n = Values::intValue(code);
        if (n == 0) return {CardCheck::HasCard, {}};
        if (n == 1000) return {CardCheck::NoCard, {}};
    }
    // Reached by a missing or null errcode and by codes other than 0 and 1000, even though
    // "result" was 1.
    return {CardCheck::Refused, j.message};
}

// ---- Dates and transfer states ----

QString dateText(const QJsonValue& value, const QTimeZone& zone)
{
    double seconds = 0;
    // Only a missing value counts as 0 and shows the start of 1970 in the given zone, 08:00 at
    // UTC+8. A JSON null falls through to the last branch and shows no date.
    if (value.isUndefined()) {
        seconds = 0;
    } else if (value.isDouble()) {
        seconds = value.toDouble();
    } else if (value.isString()) {
        bool ok = false;
        seconds = value.toString().trimmed().toDouble(&ok);
        if (!ok) return texts::noDate();
    } else {
        return texts::noDate();
    }
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 253402300799.0) return texts::noDate();
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000)), zone);
    return when.isValid() ? when.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : texts::noDate();
}

TransferState transferState(const QJsonValue& state)
{
    // Compared as text; a missing or unfamiliar state falls to the last line and reads as not
    // transferred.
    const QString s = ValidateHelper::judgeisNSStringNull(state, 1);
    if (s == QLatin1String("1")) return {texts::transferred(), style::transferred()};
    if (s == QLatin1String("2")) return {texts::transferring(), style::transferring()};
    if (s == QLatin1String("3")) return {texts::transferFailed(), style::transferFailed()};
    return {texts::notTransferred(), style::notTransferred()};
}

// ---- Income list ----

IncomeRow incomeRow(const QJsonObject& income, const QTimeZone& zone)
{
    IncomeRow r;
    r.id = fieldText(income, "incomeid");
    r.clientName = fieldText(income, "cname");
    r.houseName = fieldText(income, "hname");
    // Any type other than "1", a missing one included, is shown as a deal commission.
    r.viewingCommission = fieldText(income, "incometype") == QLatin1String("1");
    r.typeText = r.viewingCommission ? texts::viewingCommission() : texts::dealCommission();
    r.dateText = dateText(income.value(QStringLiteral("incomedate")), zone);
    r.amount = amountOf(income.value(QStringLiteral("commission")));
    r.state = transferState(income.value(QStringLiteral("transferstate")));
    return r;
}

// ---- Withdrawal ----

bool WithdrawalSelection::toggle(const QString& incomeId, const QJsonValue& commission)
{
    if (incomeId.isEmpty()) return false;
    for (auto it = m_ticked.begin(); it != m_ticked.end(); ++it) {
        if (it->id == incomeId) {
            // Takes off the cents stored when the income was ticked, not those of the commission
            // passed now. If it was ticked at 1250 and the list now says 1300, 1250 is subtracted,
            // exactly what the tick added.
            m_total -= it->cents;
            // The erase invalidates the iterator, so the loop has to be left at once.
            m_ticked.erase(it);
            return true;
        }
    }
    const Amount a = amountOf(commission);
    // Appending keeps the order of ticking, which incomeIds relies on.
    m_ticked.push_back({incomeId, a.cents});
    m_total += a.cents;
    return true;
}

bool WithdrawalSelection::isTicked(const QString& incomeId) const
{
    for (const Ticked& t : m_ticked)
        if (t.id == incomeId) return true;
    return false;
}

QString WithdrawalSelection::incomeIds() const
{
    QString ids;
    for (const Ticked& t : m_ticked) ids += t.id + QLatin1Char(',');
    return ids;
}

bool WithdrawalSelection::keepOnly(const QStringList& listed)
{
    const auto gone = std::remove_if(m_ticked.begin(), m_ticked.end(),
                                     [&](const Ticked& t) { return !listed.contains(t.id); });
    if (gone == m_ticked.end()) return false;
    for (auto it = gone; it != m_ticked.end(); ++it) m_total -= it->cents;
    m_ticked.erase(gone, m_ticked.end());
    return true;
}

WithdrawalRow withdrawalRow(const QJsonObject& income)
{
    return {fieldText(income, "incomeid"), fieldText(income, "hname"), fieldText(income, "commission")};
}

// ---- Withdrawal records ----

namespace {
QString logoFor(const QString& bank)
{
    // Image names are the bank names themselves, so a bank without a picture gives an empty logo
    // instead of a name that loads nothing.
    return !bank.isEmpty() && platform::Image::exists(bank) ? bank : QString();
}
}  // namespace

TransferRecord transferRecord(const QJsonObject& transfer, const QTimeZone& zone)
{
    TransferRecord r;
    r.bankName = fieldText(transfer, "bankname");
    r.logo = logoFor(r.bankName);
    r.tailnum = fieldText(transfer, "tailnum");
    r.sum = fieldText(transfer, "sum");
    r.dateText = dateText(transfer.value(QStringLiteral("transferdate")), zone);
    r.state = transferState(transfer.value(QStringLiteral("transferstate")));
    return r;
}

// ---- Bank card ----

DebitCard debitCard(const QJsonObject& data)
{
    DebitCard c;
    c.bank = fieldText(data, "bank");
    c.holder = fieldText(data, "name");
    c.number = fieldText(data, "bankcard");
    c.logo = logoFor(c.bank);
    if (c.number.size() >= 4) c.tail = texts::tailPrefix() + c.number.right(4);
    return c;
}

const QStringList& bankNames()
{
    // Row n here pairs with entry n of the keys in bankIdForName, and the id is that row plus one.
    // Reordering or inserting in one list alone would give banks the wrong ids.
    static const QStringList names{
        QStringLiteral("中国工商银行"), QStringLiteral("中国建设银行"), QStringLiteral("中国银行"),
        QStringLiteral("中国农业银行"), QStringLiteral("中国交通银行"), QStringLiteral("中国民生银行"),
        QStringLiteral("中国招商银行"), QStringLiteral("中国光大银行"), QStringLiteral("中国浦发银行"),
        QStringLiteral("中国深圳发展银行")};
    return names;
}

QString bankIdForName(const QString& name)
{
    static const QStringList keys{QStringLiteral("工商"), QStringLiteral("建设"), QStringLiteral("中国"),
                                  QStringLiteral("农业"), QStringLiteral("交通"), QStringLiteral("民生"),
                                  QStringLiteral("招商"), QStringLiteral("光大"), QStringLiteral("浦发"),
                                  QStringLiteral("发展")};
    // "中国工商银行" has "银行" at 4, so characters 2 and 3, "工商", are looked up: row 0, id "000001".
    // "中国银行" has it at 2, which leaves "中国": row 2, id "000003".
    const int at = name.indexOf(QStringLiteral("银行"));
    // Covers both a name without "银行", where the index is -1, and one with fewer than two
    // characters before it.
    if (at < 2) return {};
    const int row = keys.indexOf(name.mid(at - 2, 2));
    if (row < 0) return {};
    char id[12];
    std::snprintf(id, sizeof id, "%06d", row + 1);
    return QString::fromLatin1(id);
}

QString cardFormError(const QString& bankId, const QString& number, const QString& repeat)
{
    if (bankId.isEmpty()) return texts::chooseBank();
    // Refuses only when both entries are short. If just one is, the lengths differ and the next
    // check catches it, so a number that passes has at least 7 characters.
    if (number.size() < 7 && repeat.size() < 7) return texts::badCardNumber();
    if (number != repeat) return texts::numbersDiffer();
    return {};
}

// ---- Leaderboard ----

RankingRow rankingRow(const QJsonObject& broker, const QString& imageHost)
{
    RankingRow r;
    r.nickname = fieldText(broker, "nickname");
    r.count = fieldText(broker, "num");
    const QString picture = fieldText(broker, "headimg");
    if (!picture.isEmpty()) {
        // A full address is used as it is; anything else is taken as a path on the image host.
        if (ValidateHelper::isHttpHead(picture)) {
            r.picture = picture;
        } else {
            // Trailing slashes are stripped from the host and one is added only if the path lacks
            // its own, so "host/" with "a.png" or "/a.png" gives "host/a.png" both times.
            QString host = imageHost;
            while (host.endsWith(QLatin1Char('/'))) host.chop(1);
            r.picture = host + (picture.startsWith(QLatin1Char('/')) ? picture : QLatin1Char('/') + picture);
        }
    }
    return r;
}

QString rankingCountText(const QString& count, Ranking ranking)
{
    return ranking == Ranking::Clients ? QStringLiteral("推荐有效客户: %1人").arg(count)
                                       : QStringLiteral("带看客户: %1人/次").arg(count);
}

Place placeOf(int row)
{
    // Rows count from 0 and places from 1: row 0 gives medal "1", row 3 gives number "4". Exactly
    // one of the two texts is filled.
    char n[16];
    std::snprintf(n, sizeof n, "%d", row + 1);
    if (row >= 0 && row < 3) return {QString::fromLatin1(n), {}};
    return {{}, QString::fromLatin1(n)};
}

}  // namespace earnings

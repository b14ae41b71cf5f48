#pragma once

#include "api/Answer.h"

#include <QColor>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <optional>
#include <vector>

// What the earnings screens read from the server's answers and decide from them, without
// widgets: the screens only show these records. Money that is added up is kept in integer cents.
namespace earnings {

// ---- Money ----
// The cents of an amount text with at most two decimals ("12.5", "-0.10", "88"); nothing for
// anything else (a third decimal included: we never round what the broker did not see).
std::optional<qint64> centsFromText(const QString& text);
// "%.2f" of a cents amount: "100.30", "-0.05"; zero is always "0.00".
QString formatCents(qint64 cents);
// An answer amount as two-decimal text ("0" when missing, null or blank) and its cents.
struct Amount {
    QString text;
    qint64 cents = 0;
};
Amount amountOf(const QJsonValue& value);

// ---- Answers ----
// How an exchange ended, as every screen here judges it first.
enum class Verdict {
    Failed,      // the exchange failed: no answer at all
    Unreadable,  // an answer came that is not a JSON object
    Refused,     // "result" not 1, or (when asked) "errcode" not 0
    Accepted,
};
struct Judged {
    Verdict verdict = Verdict::Failed;
    QString message;    // the server's "message", for a refusal
    QJsonValue data;    // "data" of an accepted answer (Undefined when missing)
    // A refused application whose incomes an earlier one took already (errcode 1012): after an
    // application whose answer was lost, the news that it went through.
    bool alreadyTaken = false;
};
Judged judge(bool status, const api::Answer& answer, bool checkErrcode = true);
// The withdrawal application's answer: "errcode" must read "0" as text (missing is refused).
Judged judgeApplication(bool status, const api::Answer& answer);

// ---- Earnings page ----
struct WalletFigures {
    QString balance;  // two decimals, "0" when missing or blank
    QString gross;
};
// The figures of an accepted wallet answer; nothing when "data" is null or not an object (the
// figures stay).
std::optional<WalletFigures> walletFigures(const QJsonValue& data);
// The wallet's figures as this broker last saw them in this run, "--" each where none was seen
// (or the broker's own act has changed it since): what the pages show when their load fails.
WalletFigures lastWalletFigures();
void rememberWalletFigures(const WalletFigures& figures);
// A withdrawal went, or may have gone (its answer was lost): the balance seen is no longer known.
void forgetWalletBalance();

// The bank-card check behind the earnings page's and the income list's buttons.
enum class CardCheck {
    Failed,    // no answer
    Unreadable,
    Refused,   // "result" not 1, or an errcode other than 0 and 1000: show the message
    NoCard,    // errcode 1000
    HasCard,   // errcode 0
};
struct CardCheckOutcome {
    CardCheck kind = CardCheck::Failed;
    QString message;
};
CardCheckOutcome cardCheck(bool status, const api::Answer& answer);

// ---- Dates and transfer states ----
// Seconds since 1970 as "yyyy-MM-dd HH:mm" in the zone; "暂无" below 0, for null and for text
// that holds no number. A missing value counts as 0.
QString dateText(const QJsonValue& seconds, const QTimeZone& zone = QTimeZone::systemTimeZone());
struct TransferState {
    QString text;
    QColor color;
};
TransferState transferState(const QJsonValue& state);

// ---- Income list ----
struct IncomeRow {
    QString id;
    QString clientName;
    QString houseName;
    bool viewingCommission = false;  // "incometype" 1
    QString typeText;
    QString dateText;
    Amount amount;
    TransferState state;
};
IncomeRow incomeRow(const QJsonObject& income, const QTimeZone& zone = QTimeZone::systemTimeZone());

// ---- Withdrawal ----
// The incomes ticked for one application and their exact total.
class WithdrawalSelection {
public:
    // Ticks or unticks the income; false (nothing changes) when the id is empty.
    bool toggle(const QString& incomeId, const QJsonValue& commission);
    bool isTicked(const QString& incomeId) const;
    int count() const { return int(m_ticked.size()); }
    qint64 totalCents() const { return m_total; }
    QString totalText() const { return formatCents(m_total); }
    // Applications go out only with something ticked and a total above zero.
    bool canApply() const { return !m_ticked.empty() && m_total > 0; }
    // "incomeids": each ticked id followed by a comma, in the order they were ticked.
    QString incomeIds() const;
    // Unticks every income that is not among `listed` (the server took it meanwhile); true when
    // any was.
    bool keepOnly(const QStringList& listed);

private:
    struct Ticked {
        QString id;
        qint64 cents;
    };
    std::vector<Ticked> m_ticked;
    qint64 m_total = 0;
};
struct WithdrawalRow {
    QString id;
    QString houseName;
    QString commission;  // as the server sends it
};
WithdrawalRow withdrawalRow(const QJsonObject& income);

// ---- Withdrawal records ----
struct TransferRecord {
    QString bankName;
    QString logo;  // the image named after the bank as sent; empty when it names none
    QString tailnum;
    QString sum;   // as the server sends it
    QString dateText;
    TransferState state;
};
TransferRecord transferRecord(const QJsonObject& transfer, const QTimeZone& zone = QTimeZone::systemTimeZone());

// ---- Bank card ----
struct DebitCard {
    QString bank;
    QString holder;
    QString number;
    QString logo;               // empty when no image has the bank's name
    std::optional<QString> tail;  // "尾号 0123" when the number has four characters or more
};
DebitCard debitCard(const QJsonObject& data);
// The ten banks of the list, in its order.
const QStringList& bankNames();
// The six-digit id of a bank name: the two characters before the first "银行" looked up in the
// list; empty when there is no match.
QString bankIdForName(const QString& name);
// The form's checks, in the order they are made; empty when the card may be sent.
QString cardFormError(const QString& bankId, const QString& number, const QString& repeat);

// ---- Leaderboard ----
enum class Ranking { Clients = 1, Viewings = 2 };
struct RankingRow {
    QString nickname;
    QString picture;    // the address to load; empty: the default picture only
    QString count;      // "num" as sent
};
RankingRow rankingRow(const QJsonObject& broker, const QString& imageHost);
QString rankingCountText(const QString& count, Ranking ranking);
// Places 1 to 3 show a medal image, the others their number.
struct Place {
    QString medal;   // "1", "2", "3" or empty
    QString number;  // "4", "5", ... or empty
};
Place placeOf(int row);

}  // namespace earnings

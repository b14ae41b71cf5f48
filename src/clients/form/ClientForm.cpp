#include "clients/form/ClientForm.h"

#include "clients/ClientTexts.h"
#include "clients/ClientValues.h"
#include "platform/views/TextField.h"
#include "support/ValidateHelper.h"

#include <cmath>

namespace clients {

namespace {
QString integerText(double value)
{
    // Truncated toward zero, as the slider's values are read.
    return ClientValues::integerText(qint64(std::trunc(value)));
}
}  // namespace

ClientForm ClientForm::forAdding() { return ClientForm{}; }

ClientForm ClientForm::forEditing(const QJsonObject& record)
{
    ClientForm f;
    f.adding = false;
    f.cid = ClientValues::text(record, "cid");
    f.name = ClientValues::text(record, "name");
    f.phone = ClientValues::text(record, "phone");
    f.area = ClientValues::text(record, "area");
    f.housetype = ClientValues::integerText(ClientValues::integer(record, "housetype"));
    f.male = ClientValues::text(record, "sex") == QStringLiteral("男");
    f.budgetmax = int(ClientValues::integer(record, "budgetmax"));
    f.budgetmin = int(ClientValues::integer(record, "budgetmin"));
    return f;
}

int ClientForm::housetypeButton() const
{
    const qint64 code = ClientValues::integer(QJsonValue(housetype));
    if ((code >= 0 && code <= 4) || code == 9) return int(code);
    return -1;
}

void ClientForm::chooseHousetype(int code) { housetype = ClientValues::integerText(code); }

QString ClientForm::areaFieldText() const
{
    return area == QStringLiteral("0") ? QString() : area;
}

QString ClientForm::submitError(const QString& nameField, const QString& phoneField) const
{
    // Nothing the broker types can stand in for a missing client id.
    if (!adding && cid.isEmpty()) return texts::formCannotEdit();
    if (nameField.isEmpty()) return texts::formNameMissing();
    if (!adding) return {};
    if (phoneField.isEmpty()) return texts::formPhoneMissing();
    if (!support::ValidateHelper::isValidateMobile(phoneField)) return texts::formPhoneInvalid();
    return {};
}

QString ClientForm::phoneFieldError(const QString& phoneField)
{
    return support::ValidateHelper::isValidateMobile(phoneField) ? QString() : texts::formPhoneFieldInvalid();
}

QJsonObject ClientForm::saveFields(const Entry& e) const
{
    const bool sliderBudget = adding || e.budgetMoved;
    QJsonObject f;
    f.insert(QStringLiteral("cid"), adding ? QString() : cid);
    f.insert(QStringLiteral("name"), e.name);
    f.insert(QStringLiteral("phone"), e.phone);
    f.insert(QStringLiteral("sex"), e.male ? QStringLiteral("1") : QStringLiteral("2"));
    f.insert(QStringLiteral("housetype"), e.housetype);
    f.insert(QStringLiteral("budgetmin"), sliderBudget ? integerText(e.lower) : ClientValues::integerText(budgetmin));
    f.insert(QStringLiteral("budgetmax"), sliderBudget ? integerText(e.upper) : ClientValues::integerText(budgetmax));
    f.insert(QStringLiteral("area"), e.area);
    return f;
}

void ClientForm::takePerson(const platform::Person& person)
{
    name = person.compositeName;
    if (!adding) return;
    phone.clear();
    for (const auto& p : person.phones) {
        // Every number counts, labelled or not; the first one fills the field, read by the phone
        // field's own rules as a pasted one is: a card's "+86 138-1234-0003" is the mobile
        // 13812340003. One the field cannot read for sure leaves it empty. A card's number field
        // holds one number, whose brackets only set its area code apart ("0086 (138) 1234 0003"),
        // where in pasted text a bracket stands between two numbers.
        QString number = p.number;
        for (QChar& c : number)
            if (c == u'(' || c == u')' || c == u'（' || c == u'）') c = u' ';
        phone = platform::TextField::readInput(platform::TextField::Keyboard::PhonePad, number).text;
        break;
    }
}

ClientSaveAnswer ClientSaveAnswer::fromAnswer(bool ok, const std::optional<QJsonObject>& answer)
{
    ClientSaveAnswer a;
    if (!ok || !answer) return a;
    if (ClientValues::integer(*answer, "result") == 1) {
        a.kind = Kind::Saved;
    } else if (ClientValues::integer(*answer, "errcode") == 1007) {
        a.kind = Kind::Duplicate;
    } else {
        a.kind = Kind::Refused;
        a.message = ClientValues::text(*answer, "message");
    }
    return a;
}

}  // namespace clients

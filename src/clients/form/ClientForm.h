#pragma once

#include "platform/kits/PeoplePicker.h"

#include <QJsonObject>
#include <QString>
#include <optional>

namespace clients {

// What the client form decides, without widgets: the values it starts from (a client's detail
// record when editing, the defaults when adding), the checks before a save, the fields it sends
// and what the answer means.
struct ClientForm {
    static constexpr int kBudgetMin = 0;
    static constexpr int kBudgetMax = 500;
    static constexpr int kBudgetStep = 10;

    bool adding = true;
    QString cid;        // the record's "cid" when editing; empty when adding
    QString name;
    QString phone;
    QString area;       // "0" when adding: the field then shows empty
    // The chosen house-type code as sent: the record's code read as an integer when editing (a
    // record without one wants any, "0"), "0" when adding, then the last button tapped.
    QString housetype = QStringLiteral("0");
    bool male = false;  // the sex switch: on for "男"
    // The record's own budget (in 10,000 yuan); when adding the slider's whole range.
    int budgetmin = kBudgetMin;
    int budgetmax = kBudgetMax;

    // Add mode without a record; edit mode from the client's detail record ("name", "phone",
    // "area", "housetype", "sex", "budgetmin", "budgetmax", "cid").
    static ClientForm forAdding();
    static ClientForm forEditing(const QJsonObject& record);

    // The house-type button shown selected: the chosen code when it is one of 0-4 and 9, else
    // none (-1).
    int housetypeButton() const;
    // A house-type button was tapped.
    void chooseHousetype(int code);
    // What the area field shows: nothing for "0" or empty.
    QString areaFieldText() const;

    // The first thing that stops a save ("" when none): an edit of a record without the client's id
    // (it would be saved as a new client), then in the form's order name, phone, mobile.
    // An existing client's phone is locked and goes back as stored: it is not checked, so a number
    // stored before the mobile rule (a landline, "+86", a newer prefix) never blocks an edit.
    QString submitError(const QString& nameField, const QString& phoneField) const;
    // What leaving the phone field says about its text ("" when it is a mobile number).
    static QString phoneFieldError(const QString& phoneField);

    // The save request's fields. The budget is the slider's (truncated) when adding or when the
    // broker moved a handle, else the record's own, which the slider's steps could not show.
    struct Entry {
        QString name, phone, area;
        QString housetype;
        bool male = false;
        double lower = kBudgetMin, upper = kBudgetMax;
        bool budgetMoved = false;
    };
    QJsonObject saveFields(const Entry& entry) const;

    // A person picked from the address book: the name, and when adding the first number as the
    // phone field reads a pasted one (country code, blanks, dashes and brackets gone; empty when
    // the person has none or it is no number). Editing keeps the client's locked phone.
    void takePerson(const platform::Person& person);
};

// What the answer to "customer/addcustomer" means.
struct ClientSaveAnswer {
    enum class Kind {
        Saved,      // "result" 1
        Duplicate,  // the phone number already belongs to a client (errcode 1007)
        Refused,    // any other refusal: the server's message
        Failed,     // the exchange failed, or the body was no JSON object
    };
    Kind kind = Kind::Failed;
    QString message;

    static ClientSaveAnswer fromAnswer(bool ok, const std::optional<QJsonObject>& answer);
};

}  // namespace clients

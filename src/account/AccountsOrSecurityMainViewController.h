/*
 * Declares the account security list and the change-password form it leads to. The list acts as
 * its own table's data source and delegate. The form is delegate to both its text fields and its
 * HTTP client, so typing, submitting and the server's answer all meet in one object. What it
 * remembers about a lost answer lives in its members and goes when the form does.
 */
#pragma once

#include "account/AccountKit.h"
#include "api/HttpClient.h"
#include "platform/lists/TableView.h"
#include "platform/views/TextField.h"
#include "ui/UIBaseViewController.h"

#include <QPointer>

namespace platform {
class TapGestureRecognizer;
}

namespace account {

// "账号与安全": reset the login password by SMS code, or change it with the old one.
class AccountsOrSecurityMainViewController : public ui::UIBaseViewController,
                                             public platform::TableViewDataSource,
                                             public platform::TableViewDelegate {
    Q_OBJECT
public:
    AccountsOrSecurityMainViewController();
    void leftBarBtnAction(platform::Button* sender) override;
    // Row 0 opens the reset, any other row the change.
    void didSelectRow(int row);
    platform::TableView* mainTable() const { return m_mainTable; }

    // Has to agree with the row split in cellForRowAtIndexPath and didSelectRow.
    int numberOfRowsInSection(platform::TableView&, int) override { return 2; }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView&, const platform::IndexPath& path) override;
    qreal heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override { return 44; }
    qreal heightForHeaderInSection(platform::TableView&, int) override { return 10; }
    qreal heightForFooterInSection(platform::TableView&, int) override { return 0.00001; }
    void didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

protected:
    // Follows the title, which viewDidLoad sets.
    QString analyticsPageName() const override { return title(); }
    void loadView() override;
    void viewDidLoad() override;

private:
    // Becomes null by itself if the table is destroyed, so mainTable() can return null.
    QPointer<platform::TableView> m_mainTable;
};

// "修改登录密码": the old password and the new one twice. Success signs the broker out.
class loginPassWordViewController : public platform::ViewController,
                                    public platform::TextFieldDelegate,
                                    public api::HttpClientDlegate {
    Q_OBJECT
public:
    // Public because make_shared in initWithTitle has to reach it.
    explicit loginPassWordViewController(const QString& title);
    static std::shared_ptr<loginPassWordViewController> initWithTitle(const QString& title);

    void barButtonClicked();
    void buttonClick();
    void tapClick();
    void getuserChangepasswordWithStatus(bool status, const api::Answer& result) override;
    void textFieldDidBeginEditing(platform::TextField& field) override;
    void textFieldDidEndEditing(platform::TextField& field) override;
    bool textFieldShouldReturn(platform::TextField& field) override;

    // Null until loadView has built the rows, as are the two below.
    platform::TextField* oldPWField() const { return m_oldPWField; }
    platform::TextField* newPWField() const { return m_newPWField; }
    platform::TextField* newPWAGField() const { return m_newPWAGField; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    // Held from construction until viewDidLoad applies it as the title.
    QString m_titl;
    QPointer<platform::TextField> m_oldPWField;
    QPointer<platform::TextField> m_newPWField;
    QPointer<platform::TextField> m_newPWAGField;
    // Null until a field is first edited; after that it is only switched on and off.
    platform::TapGestureRecognizer* m_tap = nullptr;
    std::shared_ptr<api::HttpClient> m_httpClient;
    // The passwords of the change out (old and new, as typed), and of the last one whose answer
    // was lost: the server may have taken it.
    QStringList m_sent;
    // Empty again as soon as a usable answer arrives, even a refusal.
    QStringList m_lost;
};

}  // namespace account

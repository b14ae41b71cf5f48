/*
 * Declares a form screen that acts as its own table data source, table delegate, text field
 * delegate, bank list listener and receiver of the save answer, so each step of the form comes
 * back to this one object. The fixed layout is answered inline here: three sections, of which only
 * the first has rows. The mode and the card are plain stored values, the opener is held weakly,
 * and the table and fields are held through pointers that clear themselves when the widgets go.
 */
#pragma once

#include "api/HttpClient.h"
#include "earnings/BankListDelegate.h"
#include "earnings/UpdateAccountDelegate.h"
#include "platform/lists/TableView.h"
#include "platform/views/TextField.h"
#include "ui/UIBaseViewController.h"

#include <QJsonObject>
#include <QPointer>

namespace earnings {

// The bank card form, "添加账户" or "修改账户": the holder's name (shown, never sent), the bank
// chosen from the bank list and the card number typed twice. "确定" checks them and binds the
// card; the same request adds a first card and replaces the bound one.
class UpdateAccountsViewController : public ui::UIBaseViewController,
                                     public api::HttpClientDlegate,
                                     public BankListDelegate,
                                     public platform::TableViewDataSource,
                                     public platform::TableViewDelegate,
                                     public platform::TextFieldDelegate {
    Q_OBJECT
public:
    UpdateAccountsViewController();
    static std::shared_ptr<UpdateAccountsViewController> initForAdding();
    // The card shown by the bank card view ("bank", "name").
    static std::shared_ptr<UpdateAccountsViewController> initForChanging(const QJsonObject& card);

    void setLisAdd(bool add) { m_lisAdd = add; }
    bool lisAdd() const { return m_lisAdd; }
    // Only stores the object, as setLisAdd only stores the flag; neither touches a field, so a
    // value set after the form is built does not show by itself.
    void setLaccountsDic(const QJsonObject& card) { m_laccountsDic = card; }
    // Not owned: the opener that wants to hear about a saved card.
    void setUpdateAccountDelegate(std::weak_ptr<UpdateAccountDelegate> delegate) { m_delegate = std::move(delegate); }

    void leftBarBtnAction(platform::Button* sender) override;
    void openBankList();
    void BankListWith(const QString& bankName, int row) override;
    void balanceOkAction();
    void getwealthAdddebitcardWithStatus(bool status, const api::Answer& result) override;

    QString lbankid() const { return m_lbankid; }
    QString lbankName() const { return m_lbankName; }
    QString luserName() const { return m_luserName; }
    // Null until the table is assigned and again once it is destroyed, as are the four field
    // getters below; check before use.
    platform::TableView* mainTable() const { return m_mainTable; }
    platform::TextField* luserNameField() const { return m_luserNameField; }
    platform::TextField* lbankNameField() const { return m_lbankNameField; }
    platform::TextField* lbankNumField() const { return m_lbankNumField; }
    platform::TextField* lbankNum2Field() const { return m_lbankNum2Field; }

    int numberOfSectionsInTableView(platform::TableView&) override { return 3; }
    // Sections 1 and 2 have no rows and only add spacing through their headers and footers.
    int numberOfRowsInSection(platform::TableView&, int section) override { return section == 0 ? 4 : 0; }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView&, const platform::IndexPath& path) override;
    // With the header and footer heights below, the content is 4 x 44 for rows, 10 + 10 for
    // headers and 1 + 1 + 280 for footers, about 478 in all.
    qreal heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override { return 44; }
    qreal heightForHeaderInSection(platform::TableView&, int section) override { return section < 2 ? 10 : 0.00001; }
    qreal heightForFooterInSection(platform::TableView&, int section) override { return section < 2 ? 1 : 280; }
    QWidget* viewForFooterInSection(platform::TableView&, int section) override;
    void didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

    void textFieldDidEndEditing(platform::TextField& field) override;
    bool textFieldShouldReturn(platform::TextField& field) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void initlData();
    void storeNumbers();

    bool m_lisAdd = true;
    QJsonObject m_laccountsDic;
    // Must be locked before each use; an opener that has gone, or was never set, locks to null.
    std::weak_ptr<UpdateAccountDelegate> m_delegate;
    QString m_lbankid;
    QString m_lbankName;
    QString m_luserName;
    // Card numbers are kept as text, so leading zeros and the exact length survive.
    QString m_lbankNum;
    QString m_lbankNum2;
    QPointer<platform::TableView> m_mainTable;
    QPointer<platform::TextField> m_luserNameField;
    QPointer<platform::TextField> m_lbankNameField;
    QPointer<platform::TextField> m_lbankNumField;
    QPointer<platform::TextField> m_lbankNum2Field;
};

}  // namespace earnings

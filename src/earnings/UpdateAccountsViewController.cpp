/*
 * Runs the form that adds a bank card or changes the saved one. The two factories choose the mode,
 * initlData() sets the starting values, and the table's rows show them in text fields. The bank
 * comes back from the bank list through BankListWith(), while the typed numbers are copied from
 * the fields into members. The OK button and the Return key both lead to balanceOkAction(), which
 * checks the form, sends it and passes the answer to getwealthAdddebitcardWithStatus(). The opener
 * is told through a weakly held delegate when the card was saved or may have been.
 */
#include "earnings/UpdateAccountsViewController.h"

#include "earnings/BankListViewController.h"
#include "earnings/EarningsKit.h"
#include "earnings/EarningsStyle.h"
#include "earnings/EarningsTexts.h"
#include "earnings/WalletRecords.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/View.h"
#include "support/Session.h"
#include "support/ValidateHelper.h"
#include "ui/FormFocus.h"

namespace earnings {

using platform::ProgressHUD;
using support::ValidateHelper;

UpdateAccountsViewController::UpdateAccountsViewController() = default;

// The mode has to be set before the view loads, since viewDidLoad() reads it for the title and the
// starting values.
std::shared_ptr<UpdateAccountsViewController> UpdateAccountsViewController::initForAdding()
{
    auto form = std::make_shared<UpdateAccountsViewController>();
    form->setLisAdd(true);
    return form;
}

// The card's "bank" and "name" entries are the ones used; they are read when the view loads.
std::shared_ptr<UpdateAccountsViewController> UpdateAccountsViewController::initForChanging(const QJsonObject& card)
{
    auto form = std::make_shared<UpdateAccountsViewController>();
    form->setLisAdd(false);
    form->setLaccountsDic(card);
    return form;
}

void UpdateAccountsViewController::loadView()
{
    auto* root = pageRoot();
    m_mainTable = pageTable(root, true);
    setView(root);
}

void UpdateAccountsViewController::viewDidLoad()
{
    setTitle(m_lisAdd ? texts::addCardTitle() : texts::editCardTitle());
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(), QString());
    // Must run before the table loads, because the cells copy these members into their fields as
    // they are built.
    initlData();
    m_mainTable->setDataSource(this);
    m_mainTable->setDelegate(this);
    m_mainTable->reloadData();
}

// Sets the members behind the four rows. Both number texts start empty in either mode.
void UpdateAccountsViewController::initlData()
{
    m_lbankNum.clear();
    m_lbankNum2.clear();
    if (m_lisAdd) {
        m_lbankid.clear();
        m_lbankName.clear();
        m_luserName = support::Session::registeredName();
    } else {
        // The card number is always typed again; the bank and the holder come from the card.
        m_lbankName = ValidateHelper::judgeisNSStringNull(m_laccountsDic.value(QStringLiteral("bank")), 1);
        // The id is looked up from the name here and in BankListWith(), so the two members change
        // together; the request sends the id, not the name.
        m_lbankid = bankIdForName(m_lbankName);
        m_luserName = ValidateHelper::judgeisNSStringNull(m_laccountsDic.value(QStringLiteral("name")), 1);
    }
}

void UpdateAccountsViewController::leftBarBtnAction(platform::Button*)
{
    popScreen(*this);
}

// Builds a new cell and field on each call. Typed text survives a reload only through the members,
// which is why textFieldDidEndEditing() stores it.
platform::TableViewCell* UpdateAccountsViewController::cellForRowAtIndexPath(platform::TableView&,
                                                                             const platform::IndexPath& path)
{
    auto* cell = new platform::TableViewCell(platform::TableViewCellStyle::Value1, QStringLiteral("CellIdentifier"));
    cell->textLabel()->setFontSize(15);
    cell->textLabel()->setTextColor(style::rowTitle());
    struct Row {
        QString caption, placeholder;
        // Points at the member that remembers this row's field, so the new field can be registered
        // there and told apart later.
        QPointer<platform::TextField>* field;
        bool editable;
        const QString* text;
    };
    // The order fixes the row numbers: row 1 is the bank both below and in
    // didSelectRowAtIndexPath().
    const Row rows[4] = {
        {texts::holderCaption(), texts::holderPlaceholder(), &m_luserNameField, false, &m_luserName},
        {texts::bankCaption(), texts::bankPlaceholder(), &m_lbankNameField, false, &m_lbankName},
        {texts::numberCaption(), texts::numberPlaceholder(), &m_lbankNumField, true, &m_lbankNum},
        {texts::repeatCaption(), texts::repeatPlaceholder(), &m_lbankNum2Field, true, &m_lbankNum2},
    };
    // An index outside the four rows gets a plain cell instead of reading past the array.
    if (path.row < 0 || path.row > 3) return cell;
    const Row& r = rows[path.row];
    cell->textLabel()->setText(r.caption);
    auto* field = path.row == 1 ? ValidateHelper::textFieldValue2() : ValidateHelper::textFieldValue();
    field->setDelegate(this);
    field->setPlaceholderText(r.placeholder);
    // The holder and the bank cannot be typed; the bank changes only through the list its row
    // opens.
    field->setEnabled(r.editable);
    field->setText(*r.text);
    if (r.editable) {
        field->setKeyboardType(platform::TextField::Keyboard::NumberPad);
        field->setTextContentType(platform::TextField::ContentType::CardNumber);
    }
    cell->contentView()->addSubview(field);
    *r.field = field;
    if (path.row == 1) cell->setAccessoryType(platform::TableViewCellAccessory::DisclosureIndicator);
    else cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    return cell;
}

// Puts the OK button and three notes under section 2; other sections get no footer.
QWidget* UpdateAccountsViewController::viewForFooterInSection(platform::TableView&, int section)
{
    if (section != 2) return nullptr;
    const qreal w = view()->width();
    auto* footer = new platform::View(QRectF(0, 0, w, 250));
    footer->setBackgroundColor(Qt::transparent);
    auto* ok = new platform::Button(QRectF(20, 30, w - 40, 44), footer);
    ok->setTitle(texts::ok());
    ok->setTitleColor(Qt::white);
    ok->setBackgroundImageNamed(QStringLiteral("btn_red_n.png"));
    ok->setBackgroundImageNamed(QStringLiteral("btn_red_p.png"), platform::Button::Highlighted);
    ok->setBackgroundImageNamed(QStringLiteral("btn_red_p.png"), platform::Button::Selected);
    // The button belongs to this screen's view, so a strong reference in its handler would keep
    // the screen alive for good.
    std::weak_ptr<UpdateAccountsViewController> weak = weakAs<UpdateAccountsViewController>();
    ok->addTarget([weak] { if (auto s = weak.lock()) s->balanceOkAction(); });
    const struct {
        // The last note ends at 175 + 45 = 220, inside the footer's height of 250.
        qreal y, h;
        QString text;
    } notes[] = {{100, 45, texts::note1()}, {150, 21, texts::note2()}, {175, 45, texts::note3()}};
    for (const auto& n : notes) {
        auto* label = new platform::Label(QRectF(8, n.y, w - 16, n.h), footer);
        label->setNumberOfLines(2);
        label->setFontSize(15, true);
        label->setText(n.text);
    }
    return footer;
}

void UpdateAccountsViewController::didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path)
{
    table.deselectRow(path, true);
    // Only the bank row does something when tapped; the others just lose their selection.
    if (path.section == 0 && path.row == 1) openBankList();
}

void UpdateAccountsViewController::openBankList()
{
    auto list = std::make_shared<BankListViewController>();
    // The list gets a weak reference, so it does not keep the form alive.
    list->setBankListDelegate(weakAs<UpdateAccountsViewController>());
    pushFrom(*this, list);
}

// Takes the bank picked in the list. The second argument is ignored, as the id is found from the
// name.
void UpdateAccountsViewController::BankListWith(const QString& bankName, int)
{
    m_lbankName = bankName;
    m_lbankid = bankIdForName(bankName);
    // The field exists only once its cell has been built; a cell built later takes the name from
    // m_lbankName.
    if (m_lbankNameField) m_lbankNameField->setText(bankName);
}

// Fields are told apart by address. Text from a field that is neither of the two current number
// fields is ignored.
void UpdateAccountsViewController::textFieldDidEndEditing(platform::TextField& field)
{
    if (&field == m_lbankNumField.data()) m_lbankNum = field.text();
    else if (&field == m_lbankNum2Field.data()) m_lbankNum2 = field.text();
}

bool UpdateAccountsViewController::textFieldShouldReturn(platform::TextField&)
{
    // Return is "确定".
    balanceOkAction();
    return true;
}

void UpdateAccountsViewController::storeNumbers()
{
    // Ending the editing stores a field's text; read both here too, so a field that still has
    // the focus (and keeps it) is never sent with an older text.
    if (m_lbankNumField) m_lbankNum = m_lbankNumField->text();
    if (m_lbankNum2Field) m_lbankNum2 = m_lbankNum2Field->text();
}

// Sends the card if the form passes its check. An error stops it before anything is sent.
void UpdateAccountsViewController::balanceOkAction()
{
    // Has to come before the check, which reads the members and not the fields.
    storeNumbers();
    // An empty text means the form is in order. The focus choice below compares this text with two
    // known messages, so cardFormError() must return exactly those for the focus to move.
    const QString error = cardFormError(m_lbankid, m_lbankNum, m_lbankNum2);
    if (!error.isEmpty()) {
        ProgressHUD::showErrorWithStatus(error);
        // The keys go to the number the message is about; the bank is picked, not typed.
        if (error == texts::badCardNumber())
            ui::FormFocus::giveTo(m_lbankNumField);
        else if (error == texts::numbersDiffer())
            ui::FormFocus::giveTo(m_lbankNum2Field);
        return;
    }
    const ProgressHUD::Ticket ticket = ProgressHUD::showWithStatus(texts::pleaseWait());
    // The code stays empty: the server decides whether a change of card needs one.
    sendRequest([id = m_lbankid, number = m_lbankNum](api::HttpClient& c) {
                    // The id and number were copied when the request was made, so later typing
                    // does not alter it. Only the first number is sent; the repeated one serves
                    // the check alone.
                    c.postwealthAdddebitcardbankid(id, number, QString());
                },
                [self = sharedAs<UpdateAccountsViewController>(), ticket](bool status, const api::Answer& result) {
                    // Takes down the waiting display before the result shows its own message. The
                    // strong self keeps the form alive until the answer, even if the user has left
                    // it.
                    ProgressHUD::dismiss(ticket);
                    self->getwealthAdddebitcardWithStatus(status, result);
                });
}

// Sorts the answer into four verdicts; only an accepted one reaches the code after the switch.
void UpdateAccountsViewController::getwealthAdddebitcardWithStatus(bool status, const api::Answer& result)
{
    const Judged j = judge(status, result);
    switch (j.verdict) {
    case Verdict::Failed:
    case Verdict::Unreadable:
        if (j.verdict == Verdict::Failed) showNetworkError();
        // The server may have saved the card: the card view behind asks again, as after a save.
        // The form stays as typed for another try, which saves the same card again.
        if (auto d = m_delegate.lock()) d->updateAccuntWithRefresh(true);
        return;
    // The server said no, so the card did not change: the opener is not told, and the form stays
    // open for correction.
    case Verdict::Refused: showTip(j.message); return;
    case Verdict::Accepted: break;
    }
    ProgressHUD::showSuccessWithStatus(m_lisAdd ? texts::cardAdded() : texts::cardChanged());
    // A delegate that is already gone is simply skipped. The opener is told before the form
    // closes.
    if (auto d = m_delegate.lock()) d->updateAccuntWithRefresh(true);
    popScreen(*this);
}

}  // namespace earnings

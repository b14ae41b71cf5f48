/*
 * Loads the bound bank card and shows it in one row, keeping the raw record so that the edit form
 * can start from it. The request goes out when the view loads and again when the form reports a
 * saved change. Its answer passes through judge(), and only an accepted one holding an object
 * touches the labels or the kept record.
 */
#include "earnings/MyAccountsViewController.h"

#include "earnings/EarningsKit.h"
#include "earnings/EarningsStyle.h"
#include "earnings/EarningsTexts.h"
#include "earnings/UpdateAccountsViewController.h"
#include "earnings/WalletRecords.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/View.h"

namespace earnings {

using platform::ProgressHUD;

MyAccountsViewController::MyAccountsViewController()
{
    setTitle(texts::cardTitle());
}

void MyAccountsViewController::loadView()
{
    auto* root = pageRoot();
    const qreal w = root->width();
    auto* card = new platform::View(QRectF(0, 10, w, 84), root);
    card->setBackgroundColor(Qt::white);
    // A radius of 30 on a 60-point square gives a circle, and 12 + 60 + 12 fills the card's height
    // of 84. The texts start at 80 and are w - 90 wide: on a 320-point page they end at 310.
    m_userImage = new platform::ImageView(QRectF(8, 12, 60, 60), card);
    m_userImage->setCornerRadius(30);
    m_userImage->setContentMode(platform::ImageView::ContentMode::AspectFit);
    m_bankName = new platform::Label(QRectF(80, 12, w - 90, 22), card);
    m_bankName->setFontSize(16, true);
    m_bankName->setTextColor(style::rowTitle());
    m_userName = new platform::Label(QRectF(80, 36, w - 90, 18), card);
    m_userName->setFontSize(14);
    m_userName->setTextColor(style::caption());
    m_bankNum = new platform::Label(QRectF(80, 56, w - 90, 18), card);
    m_bankNum->setFontSize(14);
    m_bankNum->setTextColor(style::caption());
    setView(root);
}

void MyAccountsViewController::viewDidLoad()
{
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(), texts::edit());
    getData();
}

void MyAccountsViewController::leftBarBtnAction(platform::Button*)
{
    popScreen(*this);
}

void MyAccountsViewController::getData()
{
    const ProgressHUD::Ticket ticket = ProgressHUD::showWithStatus(texts::pleaseWait());
    // The callback holds the page itself, so an answer that comes after the page was popped still
    // finds a live object. The captured ticket ties the dismissal to the indicator this load
    // opened.
    sendRequest([](api::HttpClient& c) { c.postwealthgetdebitcardinfo(); },
                [self = sharedAs<MyAccountsViewController>(), ticket](bool status, const api::Answer& result) {
                    ProgressHUD::dismiss(ticket);
                    self->getwealthgetdebitcardinfoWithStatus(status, result);
                });
}

void MyAccountsViewController::getwealthgetdebitcardinfoWithStatus(bool status, const api::Answer& result)
{
    // Only "result" counts here: the card itself is what the page shows.
    const Judged j = judge(status, result, false);
    // A failed request closes the page, on a reload after an edit as well as on the first load.
    // The other two refusals keep it open with the card it had.
    switch (j.verdict) {
    case Verdict::Failed:
        popScreen(*this);
        showNetworkError();
        return;
    case Verdict::Unreadable: showNetworkError(); return;
    case Verdict::Refused: showTip(j.message); return;
    case Verdict::Accepted: break;
    }
    if (!j.data.isObject()) return;
    m_lDataDic = j.data.toObject();
    const DebitCard card = debitCard(m_lDataDic);
    // The view pointers are null until loadView() has run and once the widgets are gone.
    if (m_userImage) m_userImage->setImageNamed(card.logo);
    if (m_userName) m_userName->setText(card.holder);
    if (m_bankName) m_bankName->setText(card.bank);
    if (card.tail && m_bankNum) m_bankNum->setText(*card.tail);
}

void MyAccountsViewController::rightBarBtnAction(platform::Button*)
{
    // The record stays empty until a load has been accepted, and the form needs one to change.
    if (m_lDataDic.isEmpty()) {
        showTip(texts::dataErrorRetry());
        return;
    }
    auto form = UpdateAccountsViewController::initForChanging(m_lDataDic);
    form->setUpdateAccountDelegate(weakAs<MyAccountsViewController>());
    pushFrom(*this, form);
}

void MyAccountsViewController::updateAccuntWithRefresh(bool refresh)
{
    if (refresh) getData();
}

}  // namespace earnings

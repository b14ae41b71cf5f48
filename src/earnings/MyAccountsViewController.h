/*
 * Declares a page that is both the receiver of the card request's answer and the delegate of the
 * form that edits the card. The form's report leads to getData(), and the answer to that request
 * arrives in getwealthgetdebitcardinfoWithStatus(), the one place that sets the record and fills
 * the labels.
 */
#pragma once

#include "api/HttpClient.h"
#include "earnings/UpdateAccountDelegate.h"
#include "ui/UIBaseViewController.h"

#include <QJsonObject>
#include <QPointer>

#include "platform/views/ImageView.h"
#include "platform/views/Label.h"

namespace earnings {

// "我的账户": the bound bank card (logo, bank, holder, the number's last four). "编辑" opens the
// card form, and a saved change loads the card again.
class MyAccountsViewController : public ui::UIBaseViewController,
                                 public api::HttpClientDlegate,
                                 public UpdateAccountDelegate {
    Q_OBJECT
public:
    MyAccountsViewController();
    static std::shared_ptr<MyAccountsViewController> init() { return std::make_shared<MyAccountsViewController>(); }

    void leftBarBtnAction(platform::Button* sender) override;
    void rightBarBtnAction(platform::Button* sender) override;
    void getData();
    void getwealthgetdebitcardinfoWithStatus(bool status, const api::Answer& result) override;
    // Called by the form; false leaves the shown card as it is, with no request.
    void updateAccuntWithRefresh(bool refresh) override;

    const QJsonObject& lDataDic() const { return m_lDataDic; }
    platform::ImageView* userImage() const { return m_userImage; }
    platform::Label* userName() const { return m_userName; }
    platform::Label* bankName() const { return m_bankName; }
    platform::Label* bankNum() const { return m_bankNum; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:

    // The last accepted card record, as sent; while it is empty the edit button only shows a tip.
    QJsonObject m_lDataDic;
    QPointer<platform::ImageView> m_userImage;
    QPointer<platform::Label> m_userName;
    QPointer<platform::Label> m_bankName;
    QPointer<platform::Label> m_bankNum;
};

}  // namespace earnings

#pragma once

#include "ui/QVSwitch.h"
#include "account/RemoteImageView.h"
#include "account/ShutterView.h"
#include "api/HttpClient.h"
#include "platform/views/ActionSheet.h"
#include "platform/views/ProgressHUD.h"
#include "platform/lists/TableView.h"
#include "platform/views/TextField.h"
#include "ui/UIBaseViewController.h"

#include <QImage>
#include <QJsonObject>
#include <QPointer>
#include <optional>

namespace platform {
class Button;
class ImageView;
class Label;
}  // namespace platform

namespace account {


// "我的资料": the broker edits avatar, mobile number, sex, nickname and declaration and saves
// them. A picture chosen here is uploaded first; the profile follows with its address.
class InfoDetailViewController : public ui::UIBaseViewController,
                                 public platform::TextFieldDelegate,
                                 public platform::ActionSheetDelegate,
                                 public api::HttpClientDlegate,
                                 public platform::TableViewDataSource,
                                 public platform::TableViewDelegate,
                                 public shutterViewDelegate {
    Q_OBJECT
public:
    explicit InfoDetailViewController(const QJsonObject& info);
    static std::shared_ptr<InfoDetailViewController> initWithInformationDictionary(const QJsonObject& info);

    static constexpr int kDeclarationLimit = 15;

    // Back (left item) or save ("完成").
    void barButtonClicked(bool saveItem);
    void choosePhoto();
    void actionSheetClickedButtonAtIndex(platform::ActionSheet& sheet, int index) override;
    // The picker's answer.
    void didFinishPickingImage(const QImage& image);
    void getChangeUserInfoWithStatus(bool status, const api::Answer& result) override;
    // The stored profile, asked for by a form opened without one.
    void getShopInformationWithStatus(bool status, const api::Answer& result) override;
    // True once the form holds the stored profile (given when it was opened, or loaded by it).
    bool isProfileLoaded() const { return m_profileLoaded; }
    bool textFieldShouldChangeCharacters(platform::TextField& field, int start, int length,
                                         const QString& replacement) override;
    bool textFieldShouldReturn(platform::TextField& field) override;
    // Without an on-screen keyboard the focus stands in for it: a field that begins editing where
    // the keyboard would cover it lifts the form, and the form settles back when editing ends.
    void textFieldDidBeginEditing(platform::TextField& field) override;
    void textFieldDidEndEditing(platform::TextField& field) override;
    // The height the phone's own keyboard covers at the bottom of the screen.
    static constexpr int kKeyboardHeight = 246;
    // The picture the form uploads for a picked one: its centred square, at most this big.
    static constexpr int kPictureSide = 640;
    static QImage editedPicture(const QImage& picked);
    // How far a field that begins editing lifts the form (0: it stays), from where the field's
    // bottom edge lies on the screen.
    static int keyboardLift(int fieldBottomOnScreen, int screenHeight, int keyboardHeight);
    // The overlay's text is not taken into the form.
    void returnResultString(const QString&) override {}

    // The form: avatar, phone, sex and nickname; then city and declaration.
    int numberOfSectionsInTableView(platform::TableView&) override { return 2; }
    int numberOfRowsInSection(platform::TableView&, int section) override { return section == 0 ? 4 : 2; }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView&, const platform::IndexPath& path) override;
    qreal heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& path) override;
    qreal heightForHeaderInSection(platform::TableView&, int) override { return 10; }
    qreal heightForFooterInSection(platform::TableView&, int) override { return 0.00001; }
    void didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;
    platform::TableView* settingTable() const { return m_settingTable; }

    // The profile fields sent with the given avatar address, in the request's order.
    QStringList profileValues(const QString& headimg) const;

    RemoteImageView* logoView() const { return m_logoView; }
    platform::TextField* telField() const { return m_telField; }
    platform::TextField* nameField() const { return m_nameField; }
    platform::TextField* announceField() const { return m_announceField; }
    ui::QVSwitch* sexSwitch() const { return m_lsexSwitch; }
    platform::Label* cityLab() const { return m_cityLab; }
    bool isMale() const;
    void setMale(bool male);

protected:
    QString analyticsPageName() const override { return title(); }
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    api::HttpClient& client();
    // Fills the avatar, sex and fields from the profile held.
    void showProfile();
    void loadProfile();
    void uploadPicture(const QImage& picture);
    void sendProfile(const QString& headimg);
    void saveFailed();
    void moveTableToY(qreal y);

    QJsonObject m_userInfo;
    // Saving is refused until the form holds the stored profile.
    bool m_profileLoaded = false;
    platform::ProgressHUD::Ticket m_loadTicket = 0;
    QPointer<platform::TableView> m_settingTable;
    QPointer<RemoteImageView> m_logoView;
    QPointer<platform::TextField> m_telField;
    QPointer<platform::TextField> m_nameField;
    QPointer<platform::TextField> m_announceField;
    QPointer<ui::QVSwitch> m_lsexSwitch;
    QPointer<platform::Label> m_cityLab;
    // The picture chosen on this screen (none: the profile's own avatar stays) and what the
    // avatar showed before the latest pick.
    std::optional<QImage> m_pickedImage;
    std::optional<QImage> m_pickedBefore;
    QImage m_tempLogoImage;
    std::shared_ptr<api::HttpClient> m_httpClient;
};

}  // namespace account

/*
 * Shows the broker's profile in a two-section table, lets it be edited and saves it. The profile
 * comes with the constructor or, if that was empty, from a request sent when the screen appears;
 * showProfile copies it into controls that outlive the table's cells. Saving runs from
 * barButtonClicked through an optional picture upload to sendProfile, which reads the controls,
 * and ends in getChangeUserInfoWithStatus or saveFailed. m_profileLoaded guards the save, while
 * m_pickedImage decides whether an upload comes first and m_pickedBefore what a failure goes back
 * to.
 */
#include "account/InfoDetailViewController.h"

#include "platform/core/Keyboard.h"

#include "ui/QVSwitch.h"

#include "account/AccountKit.h"
#include "account/AccountTexts.h"
#include "account/RemoteImageView.h"
#include "platform/views/AlertView.h"
#include "platform/views/Animation.h"
#include "platform/core/Application.h"
#include "platform/views/Button.h"
#include "platform/kits/ImagePicker.h"
#include "platform/views/Label.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/ProgressHUD.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/View.h"
#include "support/ValidateHelper.h"
#include "support/Values.h"
#include "ui/FormFocus.h"

#include <QBuffer>
#include <algorithm>
#include <utility>

namespace account {

using platform::ProgressHUD;
using support::ValidateHelper;

// A non-empty dictionary counts as the stored profile; an empty one leaves the flag false, which
// makes viewDidAppear fetch the profile and keeps saving refused until it is there.
InfoDetailViewController::InfoDetailViewController(const QJsonObject& info)
    : m_userInfo(info), m_profileLoaded(!info.isEmpty())
{
}

std::shared_ptr<InfoDetailViewController> InfoDetailViewController::initWithInformationDictionary(
    const QJsonObject& info)
{
    return std::make_shared<InfoDetailViewController>(info);
}

api::HttpClient& InfoDetailViewController::client()
{
    // Made on first use and then kept, so the load, the upload and the save share one client that
    // reports back to this screen.
    if (!m_httpClient) {
        m_httpClient = api::HttpClient::create();
        m_httpClient->setDelegate(weakAs<InfoDetailViewController>());
    }
    return *m_httpClient;
}

void InfoDetailViewController::loadView()
{
    const int w = platform::Application::screenWidth();
    auto* root = new platform::View(QRectF(0, 0, w, platform::Application::screenHeight()));
    root->setBackgroundColor(Qt::white);
    m_settingTable = new platform::TableView(QRectF(0, 0, w, root->height()), platform::TableViewStyle::Grouped, root);
    setView(root);
}

void InfoDetailViewController::viewDidLoad()
{
    setTitle(QStringLiteral("我的资料"));
    // The bar items hang on this screen, so their actions hold it weakly; a strong reference would
    // have the screen keep itself alive.
    std::weak_ptr<InfoDetailViewController> weak = weakAs<InfoDetailViewController>();
    navigationItem().leftBarButtonItem = backItem([weak] { if (auto s = weak.lock()) s->barButtonClicked(false); });
    navigationItem().rightBarButtonItem =
        textItem(texts::kDone, Qt::gray, [weak] { if (auto s = weak.lock()) s->barButtonClicked(true); });

    // The controls are made once and keep what was typed; each row's cell takes its control in
    // when the table asks for it.
    const int w = platform::Application::screenWidth();
    // Frames are given in the coordinates of the row the control will sit in, not of the form: y
    // 22 - 17 = 5 with height 34 centres a field in a 44-point row.
    auto field = [this](const QRectF& frame, const QString& placeholder) {
        auto* f = new platform::TextField(frame, view());
        f->setPlaceholderText(placeholder);
        f->setFontSize(13);
        f->setTextColor(Qt::gray);
        f->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        f->setBorderStyleNone(true);
        f->setDelegate(this);
        // Only a tap starts editing: a field that took the focus on its own would lift the form
        // as if the keyboard had come up.
        f->setFocusPolicy(Qt::ClickFocus);
        // Until its cell takes it in, the field is a child of the whole form and would show near
        // the top of it.
        f->hide();
        return f;
    };
    // On a 320-point screen this is x 230, y 10, size 60: centred in the 80-point avatar row. The
    // corner radius of 30, half the side, makes it a circle.
    m_logoView = new RemoteImageView(QRectF(w - 60 - 30, 40 - 30, 60, 60), view());
    m_logoView->setCornerRadius(30);
    m_logoView->setBackgroundColor(QColor(211, 211, 211));
    // Clicks fall through the picture to its row, where didSelectRowAtIndexPath opens the photo
    // sheet.
    m_logoView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_logoView->hide();
    m_telField = field(QRectF(w - 60 - 50, 22 - 17, 100, 34), QStringLiteral("输入手机号"));
    m_telField->setTextContentType(platform::TextField::ContentType::TelephoneNumber);
    m_lsexSwitch = new ui::QVSwitch(QRectF(w - 40 - 30, 22 - 14, 60, 28), view());
    m_lsexSwitch->setOnTitle(QStringLiteral("男"));
    m_lsexSwitch->setOffTitle(QStringLiteral("女"));
    m_lsexSwitch->setOnColor(Qt::red);
    m_lsexSwitch->setIsRounded(false);
    m_lsexSwitch->hide();
    m_nameField = field(QRectF(w - 60 - 50, 22 - 17, 100, 34), QStringLiteral("输入昵称"));
    m_cityLab = new platform::Label(QRectF(w - 60 - 50, 22 - 17, 100, 34), view());
    m_cityLab->setText(QStringLiteral("成都市"));
    m_cityLab->setFontSize(13);
    m_cityLab->setTextColor(Qt::gray);
    m_cityLab->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_cityLab->hide();
    m_announceField = field(QRectF(w - 110 - 100, 22 - 17, 200, 34), QStringLiteral("服务宣言，十五字以内！"));
    m_announceField->setReturnKeyType(platform::TextField::ReturnKey::Done);
    // Has to follow the creation of the avatar, the switch and the fields, since it writes to them
    // without a null check.
    showProfile();

    m_settingTable->setDataSource(this);
    m_settingTable->setDelegate(this);
}

void InfoDetailViewController::showProfile()
{
    auto text = [this](const char* key) { return ValidateHelper::judgeisNSStringNull(m_userInfo.value(QLatin1String(key)), 1); };
    m_logoView->setImageWithURL(text("headimg"), QStringLiteral("default_user"));
    // 1 turns the switch on and any other number turns it off; profileValues writes the same pair
    // back as "1" and "2".
    setMale(support::Values::intValue(m_userInfo.value(QStringLiteral("sex"))) == 1);
    const std::pair<platform::TextField*, const char*> fields[] = {
        {m_telField, "phone"}, {m_nameField, "nickname"}, {m_announceField, "declaration"}};
    for (const auto& [f, key] : fields) {
        f->setText(text(key));
        f->setCursorPosition(0);  // a long text shows its beginning
    }
}

void InfoDetailViewController::viewDidAppear(bool)
{
    // The ticket doubles as the mark of a request under way, so appearing again meanwhile sends no
    // second one. After a failed load it is 0 again and the next appearance retries.
    if (!m_profileLoaded && !m_loadTicket) loadProfile();
}

void InfoDetailViewController::loadProfile()
{
    // Opened before the Me page had the profile (or after its request failed): the form gets it
    // itself, under the indicator, rather than offering empty fields to be saved over it.
    m_loadTicket = ProgressHUD::showWithStatus(texts::kLoading);
    client().postGetShopInformation();
}

void InfoDetailViewController::getShopInformationWithStatus(bool status, const api::Answer& result)
{
    // The ticket is cleared before the answer is judged, so a failed answer also leaves the way
    // open for another attempt.
    ProgressHUD::dismiss(std::exchange(m_loadTicket, 0));
    const QJsonValue data = answerValue(result, QStringLiteral("data"));
    // The exchange must have worked, the server must report 1 and the data must be an object.
    // Otherwise m_profileLoaded stays false and the form still refuses to save.
    if (!status || answerInt(result, QStringLiteral("result")) != 1 || !data.isObject()) {
        ProgressHUD::showErrorWithStatus(texts::kProfileNotLoaded);
        return;
    }
    m_userInfo = data.toObject();
    m_profileLoaded = true;
    showProfile();
    // A picture picked while the profile was on its way stays on show.
    if (m_pickedImage) m_logoView->showLocalImage(*m_pickedImage);
}

platform::TableViewCell* InfoDetailViewController::cellForRowAtIndexPath(platform::TableView&,
                                                                         const platform::IndexPath& path)
{
    // The two null titles just fill up the array: numberOfRowsInSection gives the second section
    // two rows, so they are not reached.
    static const char* const titles[2][4] = {{"照片", "联系方式(手机号)", "性别", "昵称"}, {"城市", "服务宣言", nullptr, nullptr}};
    // A fresh cell is built on each call, and the row's one control moves into it from wherever it
    // was. What was typed lives in the control, so it survives a reload.
    auto* cell = new platform::TableViewCell(platform::TableViewCellStyle::Default, QStringLiteral("Cell"));
    cell->textLabel()->setText(QString::fromUtf8(titles[path.section][path.row]));
    cell->textLabel()->setFontSize(15);
    QWidget* control = nullptr;
    if (path.section == 0) {
        switch (path.row) {
        case 0:
            control = m_logoView;
            cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
            cell->setAccessoryType(platform::TableViewCellAccessory::DisclosureIndicator);
            break;
        case 1: control = m_telField; break;
        case 2: control = m_lsexSwitch; break;
        default: control = m_nameField; break;
        }
    } else {
        control = path.row == 0 ? static_cast<QWidget*>(m_cityLab) : static_cast<QWidget*>(m_announceField);
    }
    if (path.section == 1 || path.row > 0) cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    if (control) {
        // Qt puts a widget at (0, 0) and hides it when its parent changes, so the position is
        // saved first and restored, and the control is shown again.
        const QPoint at = control->pos();
        control->setParent(cell);
        control->move(at);
        control->show();
        control->raise();
    }
    return cell;
}

qreal InfoDetailViewController::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& path)
{
    // These heights go with the frames set in viewDidLoad, which centre the avatar on 40 and the
    // other controls on 22; change both together.
    return path.section == 0 && path.row == 0 ? 80 : 44;
}

void InfoDetailViewController::didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path)
{
    table.deselectRow(path, true);
    if (path.section == 0 && path.row == 0) choosePhoto();
}

void InfoDetailViewController::viewWillAppear(bool)
{
    m_settingTable->reloadData();
}

bool InfoDetailViewController::isMale() const
{
    // Before viewDidLoad has made the switch this answers false. setMale has no such check and
    // needs the switch to exist.
    return m_lsexSwitch && m_lsexSwitch->isOn();
}

void InfoDetailViewController::setMale(bool male)
{
    m_lsexSwitch->setOn(male);
}

bool InfoDetailViewController::textFieldShouldChangeCharacters(platform::TextField& field, int, int length,
                                                               const QString& replacement)
{
    // Other fields have no limit, and a pure deletion passes even in a text that is already too
    // long. For the rest, with 14 characters of which 2 are selected, pasting 4 would leave 16 and
    // is refused, while pasting 3 leaves 15 and goes in. QString counts UTF-16 units, so an emoji
    // may take two.
    if (&field != m_announceField.data() || replacement.isEmpty()) return true;
    // The limit holds for the text the change would leave, pasted text included.
    if (field.text().size() - length + replacement.size() > kDeclarationLimit) {
        ProgressHUD::showErrorWithStatus(QStringLiteral("请将服务宣言控制在十五字以内!"));
        return false;
    }
    return true;
}

bool InfoDetailViewController::textFieldShouldReturn(platform::TextField&)
{
    // Return is "完成": the field keeps the keys, and the form stays where editing put it.
    barButtonClicked(true);
    return true;
}

int InfoDetailViewController::keyboardLift(int fieldBottomOnScreen, int screenHeight, int keyboardHeight)
{
    // Without an on-screen keyboard nothing covers the field.
    if (keyboardHeight <= 0) return 0;
    // Only the tall screen and the 480-point screen have a place for the form to go; the lift
    // brings the field's bottom edge to the keyboard's top.
    if (screenHeight < 568 && screenHeight != 480) return 0;
    // The distance is how far the field reaches below the keyboard's top. With a screen of 568 and
    // a keyboard of 246 that top is at 322, so a field ending at 400 lifts the form by 78.
    const int distance = fieldBottomOnScreen - (screenHeight - keyboardHeight);
    if (distance < 1) return 0;
    // The 480-point screen lifts 20 less: a field ending at 300 is 66 below the top at 234 and
    // gives 46. A distance of 10 would come out negative, so it is held at 0.
    return screenHeight >= 568 ? distance : std::max(0, distance - 20);
}

void InfoDetailViewController::textFieldDidBeginEditing(platform::TextField& field)
{
    // A field that begins editing while the form is already up moves nothing.
    if (!m_settingTable || m_settingTable->y() != 0) return;
    QWidget* screen = field.window();
    // The bottom edge is measured in the window, as keyboardLift sets it against the screen's
    // height; a position within the cell would leave out the row's place in the table.
    const int bottom = field.mapTo(screen, QPoint(0, field.height())).y();
    const int lift = keyboardLift(bottom, platform::Application::screenHeight(), platform::Keyboard::coveredHeight());
    if (lift > 0) moveTableToY(-lift);
}

void InfoDetailViewController::textFieldDidEndEditing(platform::TextField&)
{
    moveTableToY(0);
}

void InfoDetailViewController::moveTableToY(qreal y)
{
    if (!m_settingTable) return;
    // The animation may outlast the screen, so it holds the table through a guarded pointer and
    // does nothing once the table is gone.
    QPointer<platform::TableView> table = m_settingTable;
    platform::Animation::animate(0.3, [table, y] {
        if (table) table->move(table->x(), static_cast<int>(y));
    });
}

void InfoDetailViewController::choosePhoto()
{
    // The order of the buttons is what actionSheetClickedButtonAtIndex relies on: index 0 takes a
    // photo, index 1 opens the album, and other indexes do nothing.
    auto sheet = platform::ActionSheet::create(QString(), sharedAs<InfoDetailViewController>(), texts::kCancel,
                                               QStringLiteral("拍照"), {QStringLiteral("从本地相册选取")});
    sheet->show();
}

void InfoDetailViewController::actionSheetClickedButtonAtIndex(platform::ActionSheet&, int index)
{
    using platform::ImagePicker;
    std::weak_ptr<InfoDetailViewController> weak = weakAs<InfoDetailViewController>();
    // The picker may answer after the screen has been left; the picture is then dropped.
    auto done = [weak](const QImage& image) { if (auto s = weak.lock()) s->didFinishPickingImage(image); };
    if (index == 0) {
        if (ImagePicker::isSourceTypeAvailable(ImagePicker::Source::Camera))
            ImagePicker::pick(ImagePicker::Source::Camera, view(), done);
        else
            platform::AlertView::create(QString(), QStringLiteral("照相机不可用"), nullptr, texts::kOk)->show();
    } else if (index == 1) {
        if (ImagePicker::isSourceTypeAvailable(ImagePicker::Source::PhotoLibrary))
            ImagePicker::pick(ImagePicker::Source::PhotoLibrary, view(), done);
    }
}

QImage InfoDetailViewController::editedPicture(const QImage& image)
{
    // What the phone's editing picker hands on: the centred square of the picture, at most
    // 640 points a side.
    if (image.isNull()) return image;
    // A 1000 by 800 picture gives side 800, cut from x 100, y 0, and is then scaled down to 640. A
    // 300 by 400 one gives side 300, cut from y 50, and is not enlarged.
    const int side = std::min(image.width(), image.height());
    QImage square = image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
    if (side > kPictureSide)
        square = square.scaled(kPictureSide, kPictureSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // This format has no alpha channel, and neither has the JPEG that uploadPicture makes of it.
    return square.convertToFormat(QImage::Format_RGB32);
}

void InfoDetailViewController::didFinishPickingImage(const QImage& picked)
{
    // A null picture changes nothing, so an earlier pick stays in place.
    if (picked.isNull()) return;
    const QImage image = editedPicture(picked);
    // What the avatar shows and the pick behind it are saved before both are overwritten;
    // saveFailed needs them to step back. One step is kept, so a third pick forgets the first.
    m_tempLogoImage = m_logoView->image();
    m_pickedBefore = m_pickedImage;
    m_pickedImage = image;
    m_logoView->showLocalImage(image);
}

QStringList InfoDetailViewController::profileValues(const QString& headimg) const
{
    // The request tells the values apart by position alone, so their order must not change.
    return {headimg,
            m_telField->text(),
            isMale() ? QStringLiteral("1") : QStringLiteral("2"),
            m_nameField->text(),
            QStringLiteral("273"),
            m_announceField->text()};
}

void InfoDetailViewController::barButtonClicked(bool saveItem)
{
    // Going back drops the edits without asking.
    if (!saveItem) {
        if (auto nav = navigationController()) nav->popViewController(true);
        return;
    }
    // An entry overlay lying on the form is closed first; that is all this tap does.
    const auto overlays = view()->findChildren<ShutterView*>(QString(), Qt::FindDirectChildrenOnly);
    if (!overlays.isEmpty()) {
        // Deleting the overlay takes it out of the view's children at once, so the next tap gets
        // past this check.
        delete overlays.first();
        return;
    }
    // Without the stored profile the form's fields are blanks, not the broker's values: saving
    // them would write an empty nickname and declaration over the stored ones.
    if (!m_profileLoaded) {
        ProgressHUD::showErrorWithStatus(texts::kProfileNotLoaded);
        return;
    }
    // The number is checked before the spinner goes up, so a refusal leaves the form free to be
    // corrected.
    if (!ValidateHelper::isValidateMobile(m_telField->text())) {
        ui::FormFocus::refuse(texts::kBadPhone, m_telField);
        return;
    }
    ProgressHUD::showWithStatus(texts::kSaving);
    // Without a new pick the stored avatar address is sent back with the other values, so the
    // avatar is kept.
    if (m_pickedImage)
        uploadPicture(*m_pickedImage);
    else
        sendProfile(ValidateHelper::judgeisNSStringNull(m_userInfo.value(QStringLiteral("headimg")), 1));
}

void InfoDetailViewController::uploadPicture(const QImage& picture)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // The picture is encoded before anything is sent, so a failure here ends the save with no
    // request made.
    if (!picture.save(&buffer, "JPG", 80) || jpeg.isEmpty()) {
        ProgressHUD::showErrorWithStatus(texts::kSaveFailed);
        return;
    }
    QJsonObject fields;
    // The JPEG travels as base64 text, a third larger than its bytes: 90,000 bytes become 120,000
    // characters.
    fields.insert(QStringLiteral("filedata"), QString::fromLatin1(jpeg.toBase64()));
    // Both callbacks hold the screen strongly, so it is still there to send the profile or report
    // the failure if the broker goes back during the upload.
    auto self = sharedAs<InfoDetailViewController>();
    client().postURLRequestWithValuesDictionary(
        fields, QStringLiteral("user/updatefile"),
        [self](const api::Answer& answer) {
            const QString url = ValidateHelper::judgeisNSStringNull(answerValue(answer, QStringLiteral("fileurl")), 1);
            // A refused upload or one without an address must not replace the avatar.
            if (answerInt(answer, QStringLiteral("result")) != 1 || url.isEmpty()) {
                self->saveFailed();
                return;
            }
            self->sendProfile(url);
        },
        [self](const api::HttpError&) { self->saveFailed(); });
}

void InfoDetailViewController::sendProfile(const QString& headimg)
{
    // The controls are read here, after any upload, so the request carries what they hold now
    // rather than at the tap. Its answer comes to getChangeUserInfoWithStatus.
    client().postChangUserInfoWithValueArray(profileValues(headimg));
}

void InfoDetailViewController::saveFailed()
{
    // A failed upload and a refused profile both end here. The typed values are left as they are,
    // so the broker can try again.
    ProgressHUD::dismiss();
    ProgressHUD::showErrorWithStatus(texts::kSaveFailed);
    if (m_pickedImage) {
        // Back to the picture chosen before, or else to the profile's own avatar.
        if (m_pickedBefore)
            m_logoView->showLocalImage(m_tempLogoImage);
        else
            m_logoView->setImageWithURL(ValidateHelper::judgeisNSStringNull(m_userInfo.value(QStringLiteral("headimg")), 1),
                                        QStringLiteral("default_user"));
        // The state steps back together with the view. After picks A and B, one failure returns to
        // A and a second one to the profile's avatar, with nothing left to upload.
        m_pickedImage = m_pickedBefore;
        m_pickedBefore.reset();
    }
}

void InfoDetailViewController::getChangeUserInfoWithStatus(bool status, const api::Answer& result)
{
    ProgressHUD::dismiss();
    if (status && answerInt(result, QStringLiteral("result")) == 1) {
        ProgressHUD::showSuccessWithStatus(answerMessage(result));
        // The screen closes on success, so the profile held here is not brought up to date with
        // what was saved.
        if (auto nav = navigationController()) nav->popViewController(true);
        return;
    }
    saveFailed();
}

}  // namespace account

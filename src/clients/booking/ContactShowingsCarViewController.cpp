#include "clients/booking/ContactShowingsCarViewController.h"

#include "clients/ClientStyle.h"
#include "clients/ClientTexts.h"
#include "clients/picker/SelectClientViewController.h"
#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/lists/TableViewCell.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/Animation.h"
#include "platform/views/AlertView.h"
#include "platform/views/ControlAccessibility.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/Overlay.h"
#include "platform/views/ProgressHUD.h"
#include "support/UnsettledActs.h"
#include "support/ValidateHelper.h"
#include "ui/FormFocus.h"

#include <utility>

namespace clients {

using platform::ProgressHUD;
using support::ValidateHelper;

namespace {
constexpr qreal kPanelHeight = 200;
const QString kBookingPath = QStringLiteral("customer/contactcar");

QDateTime currentTime() { return platform::Clock::current().now(); }

// A value the broker cannot type into (the client, the property, the time): drawn like the typed
// pickup place, not greyed like a hint; taps go through to the row under it.
void fixValue(platform::TextField* field) { platform::setUserInteractionEnabled(field, false); }
}  // namespace

ContactShowingsCarViewController::ContactShowingsCarViewController() = default;
ContactShowingsCarViewController::~ContactShowingsCarViewController() = default;

api::HttpClient& ContactShowingsCarViewController::client()
{
    if (!m_httpClient) {
        m_httpClient = api::HttpClient::create();
        m_httpClient->setDelegate(weakAs<ContactShowingsCarViewController>());
    }
    return *m_httpClient;
}

void ContactShowingsCarViewController::viewDidLoad()
{
    setTitle(texts::bookingTitle());
    platform::View* root = view();
    const QSize screen = platform::Application::screenSize();
    root->setBackgroundColor(style::background());
    m_mainTable = new platform::TableView(QRectF(0, 0, screen.width(), screen.height()),
                                          platform::TableViewStyle::Plain, root);
    m_mainTable->setBackgroundColor(style::background());
    m_mainTable->setTableFooterView(new QWidget());
    m_mainTable->setDataSource(this);
    m_mainTable->setDelegate(this);
    m_mainTable->show();

    // The date overlay: over the whole screen, its panel waiting just below the visible area.
    m_dateView = new platform::View(QRectF(0, 0, screen.width(), screen.height()), root);
    m_dateView->setBackgroundColor(platform::rgb(0, 0, 0, 0.3));
    m_dateShowView = new platform::View(QRectF(0, screen.height(), screen.width(), kPanelHeight), m_dateView);
    m_dateShowView->setBackgroundColor(Qt::white);
    auto* cancel = new platform::Button(QRectF(0, 0, 80, 40), m_dateShowView);
    cancel->setTitle(QStringLiteral("取消"));
    cancel->setTitleColor(style::secondaryText());
    auto* ok = new platform::Button(QRectF(screen.width() - 80, 0, 80, 40), m_dateShowView);
    ok->setTitle(QStringLiteral("确定"));
    ok->setTitleColor(style::red());
    m_datePicker = new platform::DatePicker(QRectF(0, 40, screen.width(), kPanelHeight - 40), m_dateShowView);
    m_datePicker->setDatePickerMode(platform::DatePicker::Mode::DateAndTime);
    m_dateView->setHidden(true);
    QPointer<ContactShowingsCarViewController> self = this;
    cancel->addTarget([self] { if (self) self->datecancelActioin(); });
    ok->addTarget([self] { if (self) self->dateokAction(); });
    // While it is open, Escape is its "取消" and Return its "确定"; the picker has the keys that
    // turn it.
    platform::LayerKeys panelKeys;
    panelKeys.cancel = [self] { if (self) self->datecancelActioin(); };
    panelKeys.confirm = [self] { if (self) self->dateokAction(); };
    platform::answerKeys(m_dateView, std::move(panelKeys));
    connect(root, &platform::View::layoutChanged, this, [self] {
        if (!self) return;
        const QRectF bounds(QPointF(0, 0), self->view()->size());
        if (self->m_mainTable) self->m_mainTable->setFrame(bounds);
        if (self->m_dateView) self->m_dateView->setFrame(bounds);
    });

    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(), QString());
    resumeUnsettled();
    m_mainTable->reloadData();
}

bool ContactShowingsCarViewController::resumeUnsettled()
{
    if (m_booking.lsid.isEmpty() || m_booking.cid.isEmpty()) return false;
    const auto sent = support::UnsettledActs::find(kBookingPath, m_booking.actKey());
    return sent && m_booking.resume(*sent);
}

void ContactShowingsCarViewController::leftBarBtnAction(platform::Button*)
{
    if (auto nav = navigationController()) nav->popViewController(true);
}

// ---- Table ----

QWidget* ContactShowingsCarViewController::viewForHeaderInSection(platform::TableView& table, int section)
{
    const qreal w = table.width();
    auto* header = new platform::View(QRectF(0, 0, w, 40));
    header->setBackgroundColor(style::background());
    auto* label = new platform::Label(QRectF(12, 0, w, 40), header);
    label->setFontSize(15);
    label->setTextColor(platform::rgb(100, 100, 100));
    const QString titles[] = {texts::bookingClientSection(), texts::bookingPlaceSection(), texts::bookingTimeSection()};
    label->setText(titles[std::clamp(section, 0, 2)]);
    if (section == 2) {
        auto* hint = new platform::Label(QRectF(80, 0, w - 80, 40), header);
        hint->setFontSize(12);
        hint->setTextColor(style::systemRed());
        hint->setText(texts::bookingHoursHint());
    }
    return header;
}

QWidget* ContactShowingsCarViewController::viewForFooterInSection(platform::TableView& table, int section)
{
    if (section != 2) return nullptr;
    const qreal w = table.width();
    auto* footer = new platform::View(QRectF(0, 0, w, 124));
    footer->setBackgroundColor(Qt::transparent);
    auto* submit = new platform::Button(QRectF(20, 30, w - 40, 44), footer);
    submit->setBackgroundImageNamed(QStringLiteral("btn_n.png"));
    submit->setBackgroundImageNamed(QStringLiteral("btn_p.png"), platform::Button::Highlighted);
    submit->setBackgroundImageNamed(QStringLiteral("btn_p.png"), platform::Button::Selected);
    submit->setTitle(texts::bookingSubmit());
    submit->setTitleColor(Qt::white);
    QPointer<ContactShowingsCarViewController> self = this;
    submit->addTarget([self] { if (self) self->submitAction(); });
    return footer;
}

platform::TableViewCell* ContactShowingsCarViewController::cellForRowAtIndexPath(platform::TableView&,
                                                                                 const platform::IndexPath& path)
{
    auto* cell = new platform::TableViewCell(platform::TableViewCellStyle::Value1, QStringLiteral("CellIdentifier"));
    cell->textLabel()->setFontSize(15);
    cell->textLabel()->setTextColor(style::nameText());
    const auto field = [this](bool second) {
        auto* f = second ? ValidateHelper::textFieldValue2() : ValidateHelper::textFieldValue();
        f->setDelegate(this);
        return f;
    };
    if (path.section == 0 && path.row == 0) {
        cell->textLabel()->setText(texts::formNameCaption());
        m_lnameField = field(true);
        m_lnameField->setPlaceholderText(texts::bookingClientPlaceholder());
        fixValue(m_lnameField);
        m_lnameField->setText(m_booking.cname);
        cell->contentView()->addSubview(m_lnameField);
        auto* pick = new platform::ImageView(QRectF(0, 10, 27, 20));
        pick->setImageNamed(QStringLiteral("custem_btn_n"));
        pick->setAccessibleName(texts::pickClientName());
        cell->setAccessoryView(pick);
    } else if (path.section == 0) {
        cell->textLabel()->setText(texts::bookingPropertyCaption());
        m_lroomField = field(false);
        m_lroomField->setPlaceholderText(texts::bookingPropertyPlaceholder());
        fixValue(m_lroomField);
        m_lroomField->setText(m_booking.lhname);
        cell->contentView()->addSubview(m_lroomField);
    } else if (path.section == 1) {
        cell->textLabel()->setText(texts::bookingPlaceCaption());
        m_laddressField = field(false);
        m_laddressField->setPlaceholderText(texts::bookingPlacePlaceholder());
        m_laddressField->setText(m_booking.position);
        cell->contentView()->addSubview(m_laddressField);
    } else {
        const bool chosen = path.row == 0 ? m_booking.now : !m_booking.now;
        auto* label = new platform::Label(QRectF(30, 0, 89, 44), cell->contentView());
        label->setFontSize(15);
        label->setText(path.row == 0 ? texts::bookingNow() : texts::bookingAppointment());
        label->setTextColor(chosen ? style::nameText() : style::expiredGrey());
        if (chosen) {
            auto* tick = new platform::ImageView(QRectF(10, 15, 15, 15), cell->contentView());
            tick->setImageNamed(QStringLiteral("ok"));
            // Which of the two is chosen: a screen reader hears it as the row ticked.
            platform::ControlAccessibility::markTick(tick);
        }
        if (path.row == 1 && chosen) {
            m_lshuttleTimeField = field(false);
            m_lshuttleTimeField->setPlaceholderText(texts::bookingTimePlaceholder());
            fixValue(m_lshuttleTimeField);
            m_lshuttleTimeField->setText(m_booking.appointmentText(currentTime()));
            cell->contentView()->addSubview(m_lshuttleTimeField);
        }
    }
    return cell;
}

void ContactShowingsCarViewController::didSelectRowAtIndexPath(platform::TableView& table,
                                                               const platform::IndexPath& path)
{
    table.deselectRow(path, true);
    if (path.section == 0 && path.row == 0) {
        if (m_booking.isnews) openClientPicker();
        return;
    }
    if (path.section != 2) return;
    if (m_laddressField) m_booking.position = m_laddressField->text();
    if (path.row == 0) {
        m_booking.now = true;
    } else {
        m_booking.now = false;
        showDatePanel();
    }
    // Only the time's rows change: the pick-up place stays the field being typed in, with its
    // caret and its undo history, and gets the keys back when the panel closes.
    table.reloadSections({2});
}

void ContactShowingsCarViewController::openClientPicker()
{
    auto picker = std::make_shared<SelectClientViewController>();
    picker->setSelectClientViewDelegate(weakAs<ContactShowingsCarViewController>());
    picker->setLsid(m_booking.lsid);
    picker->setHid(m_booking.hid);
    if (auto nav = navigationController()) nav->pushViewController(picker, true);
}

void ContactShowingsCarViewController::selectClientWithcid(const QString& cid, const QString& cname,
                                                           const QString& cnamePhone, const QString& sex)
{
    m_booking.pickClient(cid, cname, cnamePhone, sex);
    if (m_lnameField) m_lnameField->setText(cname);
    // A booking of this client whose answer was lost is the form's booking again.
    if (resumeUnsettled() && m_mainTable) {
        if (m_laddressField) m_laddressField->setText(m_booking.position);
        m_mainTable->reloadSections({2});
    }
}

// ---- Date panel ----

void ContactShowingsCarViewController::showDatePanel()
{
    if (!m_dateView || !m_dateShowView) return;
    const QDateTime current = currentTime();
    // Opens on the time the field shows.
    QDateTime shown = QDateTime::fromString(m_booking.appointmentText(current), CarBooking::kTimeFormat);
    if (m_datePicker) m_datePicker->setDate(shown.isValid() ? shown : current);
    m_dateClosing = false;
    m_dateView->setHidden(false);
    m_dateView->raise();
    // The keys turn the picker now, not the form behind it.
    if (m_datePicker) m_datePicker->pickerView()->setFocus(Qt::OtherFocusReason);
    QPointer<platform::View> panel = m_dateShowView;
    const qreal y = view()->height() - kPanelHeight;
    platform::Animation::animate(0.5, [panel, y] {
        if (panel) panel->setFrame(QRectF(0, y, panel->width(), panel->height()));
    });
}

void ContactShowingsCarViewController::hideDatePanel()
{
    if (!m_dateShowView) return;
    m_dateClosing = true;
    QPointer<platform::View> panel = m_dateShowView;
    QPointer<platform::View> overlay = m_dateView;
    const qreal y = view()->height();
    platform::Animation::animate(
        0.5, [panel, y] { if (panel) panel->setFrame(QRectF(0, y, panel->width(), panel->height())); },
        [overlay](bool) { if (overlay) overlay->setHidden(true); });
}

void ContactShowingsCarViewController::dateokAction()
{
    // A 确定 (or Return) that comes while the panel slides away after 取消 chooses nothing.
    if (!m_datePicker || m_dateClosing) return;
    // A column still settling after a drag or a fling stops on what its band shows now: that is
    // the time the broker confirms.
    m_datePicker->pickerView()->endTurning();
    const QDateTime picked = m_datePicker->date();
    const QString error = CarBooking::timeError(picked, currentTime());
    if (!error.isEmpty()) {
        ProgressHUD::showErrorWithStatus(error);
        return;
    }
    m_booking.appointment = picked.toString(CarBooking::kTimeFormat);
    hideDatePanel();
    if (m_lshuttleTimeField) m_lshuttleTimeField->setText(m_booking.appointment);
}

void ContactShowingsCarViewController::datecancelActioin() { hideDatePanel(); }

// ---- Text fields ----

void ContactShowingsCarViewController::textFieldDidEndEditing(platform::TextField& field)
{
    if (&field == m_laddressField.data()) m_booking.position = field.text();
}

bool ContactShowingsCarViewController::textFieldShouldReturn(platform::TextField&)
{
    // Return is "提交".
    submitAction();
    return true;
}

// ---- Submit ----

void ContactShowingsCarViewController::showTip(const QString& message)
{
    platform::AlertView::create(texts::alertTitle(), message, nullptr, texts::ok())->show();
}

void ContactShowingsCarViewController::submitAction()
{
    // What the pickup field holds counts, also while it is still being edited.
    if (m_laddressField) m_booking.position = m_laddressField->text();
    const QDateTime current = currentTime();
    const QString error = m_booking.submitError(current);
    if (!error.isEmpty()) {
        showTip(error);
        // The pick-up place is the one field typed here; the client and the time are picked.
        if (error == texts::bookingPlaceMissing()) ui::FormFocus::giveTo(m_laddressField);
        return;
    }
    // The answer ends this indicator and no other screen's.
    ProgressHUD::dismiss(m_hud);
    m_hud = ProgressHUD::showWithStatus(texts::pleaseWait());
    m_booking.markSent(current);
    // The time it went out with is the form's time from now on.
    if (m_lshuttleTimeField && !m_booking.now) m_lshuttleTimeField->setText(m_booking.appointment);
    const QJsonObject f = m_booking.sent;
    const auto text = [&f](const char* key) { return f.value(QLatin1String(key)).toString(); };
    client().postcustomerContactcarWithhid(text("sid"), text("cid"), text("isinstant"), text("departuretime"),
                                           text("position"));
}

void ContactShowingsCarViewController::getcustomerContactcarWithStatus(bool status, const api::Answer& result)
{
    ProgressHUD::dismiss(std::exchange(m_hud, 0));
    const CarBookingAnswer a = CarBookingAnswer::fromAnswer(status, result);
    const QString key = m_booking.actKey();
    // The same booking again after one whose answer was lost, here or on this form opened anew,
    // refused as held already: the lost one went through, and that is what the broker hears.
    const auto unsettled = support::UnsettledActs::find(kBookingPath, key);
    const bool lostOneTook = a.kind == CarBookingAnswer::Kind::Refused && a.alreadyBooked && unsettled
                             && *unsettled == m_booking.sent;
    switch (a.kind) {
    case CarBookingAnswer::Kind::Failed:
        // Whether the car is booked is unknown: until an answer says, the booking sent is this
        // client's and property's, and goes out the same however the form is come back to.
        support::UnsettledActs::lost(kBookingPath, key, m_booking.sent);
        showTip(texts::networkError());
        return;
    case CarBookingAnswer::Kind::Refused:
        support::UnsettledActs::settled(kBookingPath, key);
        if (lostOneTook) break;
        showTip(a.message);
        return;
    case CarBookingAnswer::Kind::Booked: support::UnsettledActs::settled(kBookingPath, key); break;
    }
    ProgressHUD::showSuccessWithStatus(texts::bookingDone());
    if (auto nav = navigationController())
        if (nav->topViewController().get() == this) nav->popViewController(true);
}

}  // namespace clients

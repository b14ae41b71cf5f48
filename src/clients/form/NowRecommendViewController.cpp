/*
 * Runs the form that adds or edits a client, as a table whose rows hold the text fields, the sex
 * switch and the save button and whose section headers hold the budget slider and the house types.
 * The table can rebuild these controls, so their values live in m_form, m_lower and m_upper, and
 * the controls write back to them. A save goes from submitRecommendation through ClientForm's
 * checks and fields to the server; saved() then reads the answer, tells the opener and other
 * screens, and closes the form on success.
 */
#include "clients/form/NowRecommendViewController.h"

#include "clients/ClientStyle.h"
#include "clients/ClientTexts.h"
#include "clients/ClientValues.h"
#include "platform/core/Application.h"
#include "platform/lists/TableViewCell.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/AlertView.h"
#include "platform/views/ImageView.h"
#include "platform/views/OwnKeys.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/View.h"
#include "support/UnsettledActs.h"
#include "support/ValidateHelper.h"
#include "ui/BrokerActs.h"
#include "ui/FormFocus.h"

#include <cmath>

namespace clients {

using platform::ProgressHUD;
using support::ValidateHelper;

namespace {
// Groups the lost saves kept in UnsettledActs; it is the same path that submitRecommendation posts
// to.
const QString kSavePath = QStringLiteral("customer/addcustomer");
// The codes in the order shown, each also the tag of its button. ClientForm::housetypeButton()
// accepts the same set, so a code added here but not there would never show as selected.
constexpr int kHouseTypes[] = {0, 1, 2, 3, 4, 9};
constexpr qreal kBudgetBandHeight = 100;
// Leaves room for two rows of buttons: the second starts at 44 + 38 = 82 and ends at 112, with 12
// to spare below.
constexpr qreal kHouseTypeBandHeight = 124;
constexpr qreal kBandHeaderHeight = 40;

void showTip(const QString& message)
{
    platform::AlertView::create(texts::alertTitle(), message, nullptr, texts::ok())->show();
}
}  // namespace

NowRecommendViewController::NowRecommendViewController() : m_form(ClientForm::forAdding()) {}

// The values are copied out of the record here, and later changes go to m_form alone.
NowRecommendViewController::NowRecommendViewController(const QJsonObject& record)
    : m_form(ClientForm::forEditing(record))
{
}

NowRecommendViewController::~NowRecommendViewController() = default;

// Made on the first call and kept, so later saves go through the same one.
api::HttpClient& NowRecommendViewController::client()
{
    if (!m_httpClient) m_httpClient = api::HttpClient::create();
    return *m_httpClient;
}

void NowRecommendViewController::viewDidLoad()
{
    setTitle(m_form.adding ? texts::formAddTitle() : texts::formEditTitle());
    // These must be set before the table asks for its headers, since budgetBand starts the slider
    // from them. Adding begins with the whole range, 0 to 500; editing begins with the record's
    // own limits.
    if (m_form.adding) {
        m_lower = ClientForm::kBudgetMin;
        m_upper = ClientForm::kBudgetMax;
    } else {
        m_upper = m_form.budgetmax;
        m_lower = m_form.budgetmin;
    }
    platform::View* root = view();
    root->setBackgroundColor(style::background());
    const QSize screen = platform::Application::screenSize();
    m_mainTable = new platform::TableView(QRectF(0, 0, screen.width(), screen.height()),
                                          platform::TableViewStyle::Plain, root);
    m_mainTable->setBackgroundColor(style::background());
    m_mainTable->setTableFooterView(new QWidget());
    m_mainTable->setDataSource(this);
    m_mainTable->setDelegate(this);
    m_mainTable->show();
    QPointer<NowRecommendViewController> self = this;
    // The first frame is only the screen's size; from here on the table follows the root view each
    // time its layout changes.
    connect(root, &platform::View::layoutChanged, this, [self] {
        if (self && self->m_mainTable) self->m_mainTable->setFrame(QRectF(QPointF(0, 0), self->view()->size()));
    });
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(), QString());
    m_mainTable->reloadData();
}

void NowRecommendViewController::leftBarBtnAction(platform::Button*)
{
    // Leaves without storing or sending what was typed.
    if (auto nav = navigationController()) nav->popViewController(true);
}

// ---- Table ----

int NowRecommendViewController::numberOfRowsInSection(platform::TableView&, int section)
{
    // Sections 2 and 3 have no rows because the budget slider and the house types are their
    // headers. Section 0 has the name, phone and sex, section 1 the area and section 4 the save
    // button.
    switch (section) {
    case 0: return 3;
    case 1: return 1;
    case 4: return 1;
    default: return 0;
    }
}

qreal NowRecommendViewController::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& path)
{
    // The save button starts 30 down and ends at 74, so its row needs more than the usual 44.
    return path.section == 4 ? 100 : 44;
}

qreal NowRecommendViewController::heightForHeaderInSection(platform::TableView&, int section)
{
    switch (section) {
    case 0:
    case 1: return kBandHeaderHeight;
    case 2: return kBudgetBandHeight;
    case 3: return kHouseTypeBandHeight;
    default: return 0.000001;
    }
}

QWidget* NowRecommendViewController::bandHeader(const QString& text, qreal width)
{
    auto* band = new platform::View(QRectF(0, 0, width, kBandHeaderHeight));
    band->setBackgroundColor(style::background());
    auto* label = new platform::Label(QRectF(12, 0, width, kBandHeaderHeight), band);
    label->setFontSize(15);
    label->setTextColor(platform::rgb(100, 100, 100));
    label->setText(text);
    return band;
}

// Builds the budget header and points m_countLab, m_labelSlider and both value labels at the new
// views. The values come from m_lower and m_upper, so a band built again shows the last choice.
QWidget* NowRecommendViewController::budgetBand(qreal width)
{
    auto* band = new platform::View(QRectF(0, 0, width, kBudgetBandHeight));
    band->setBackgroundColor(Qt::white);
    m_countLab = new platform::Label(QRectF(12, 4, width - 24, 24), band);
    m_countLab->setFontSize(15);
    m_countLab->setTextColor(style::nameText());
    m_labelSlider = new platform::RangeSlider(QRectF(20, 56, width - 40, 34), band);
    m_labelSlider->setMinimumValue(ClientForm::kBudgetMin);
    m_labelSlider->setMaximumValue(ClientForm::kBudgetMax);
    m_labelSlider->setMinimumRange(ClientForm::kBudgetStep);
    m_labelSlider->setStepValue(ClientForm::kBudgetStep);
    m_labelSlider->setStepValueContinuously(true);
    // Upper first, so a record's lower value is never pushed by the default upper one.
    m_labelSlider->setUpperValue(m_upper);
    m_labelSlider->setLowerValue(m_lower);
    // The loop runs over the members' addresses, so each new label lands in its own member. The
    // size of 44 by 18 is built into the offsets in updateSliderLabels.
    for (QPointer<platform::Label>* lab : {&m_lowerLab, &m_upperLab}) {
        *lab = new platform::Label(QRectF(0, 0, 44, 18), band);
        (*lab)->setFontSize(12);
        (*lab)->setTextColor(Qt::white);
        (*lab)->setBackgroundColor(style::red());
        (*lab)->setTextAlignment(Qt::AlignCenter);
    }
    QPointer<NowRecommendViewController> self = this;
    // Added only after the starting values are in, so setting them does not count as the broker
    // moving the budget.
    m_labelSlider->addTarget([self] { if (self) self->labelSliderChanged(); });
    // Where the handles meet, the value of the one taken last shows over the other's.
    QObject::connect(m_labelSlider, &platform::RangeSlider::frontHandleChanged, band, [self] {
        if (self) self->updateSliderLabels();
    });
    // The texts come from m_lower and m_upper, not from the slider, so a record's limit of 85
    // reads 85 although the slider moves in steps of 10.
    updateSliderLabels();
    return band;
}

QWidget* NowRecommendViewController::houseTypeBand(qreal width)
{
    auto* band = new platform::View(QRectF(0, 0, width, kHouseTypeBandHeight));
    band->setBackgroundColor(Qt::white);
    auto* caption = new platform::Label(QRectF(12, 0, width - 24, 40), band);
    caption->setFontSize(15);
    caption->setTextColor(style::nameText());
    caption->setText(QStringLiteral("意向户型"));
    // Buttons of an earlier band are dropped from the list, so that housetypeButton() and
    // housetypeAction() work on the new ones.
    m_housetypeButtons.clear();
    // Three columns with gaps of 12: at a width of 320 each button is (320 - 24 - 24) / 3, about
    // 90.7 wide. Code 3, the fourth button, opens the second row at y 82.
    const qreal bw = (width - 24 - 2 * 12) / 3;
    QPointer<NowRecommendViewController> self = this;
    int i = 0;
    for (int code : kHouseTypes) {
        auto* b = new platform::Button(QRectF(12 + (i % 3) * (bw + 12), 44 + (i / 3) * 38, bw, 30), band);
        b->setTag(code);
        b->setTitle(texts::houseTypeButton(code));
        b->setFontSize(14);
        b->setTitleColor(style::nameText());
        b->setTitleColor(Qt::white, platform::Button::Selected);
        b->setBorder(1, style::red());
        b->setCornerRadius(3);
        // For a code that has no button housetypeButton() gives -1 and nothing is selected, yet
        // m_form keeps the code and a save sends it back unchanged.
        b->setSelected(code == m_form.housetypeButton());
        b->addTarget([self, code] { if (self) self->housetypeAction(code); });
        m_housetypeButtons.push_back(b);
        ++i;
    }
    // The selected state changes the title colour by itself, but the background has to be set by
    // hand, here and in housetypeAction.
    for (const auto& b : m_housetypeButtons)
        if (b) b->setBackgroundColor(b->isSelected() ? style::red() : QColor(Qt::white));
    return band;
}

QWidget* NowRecommendViewController::viewForHeaderInSection(platform::TableView& table, int section)
{
    const qreal w = table.width();
    switch (section) {
    case 0: return bandHeader(texts::formBasics(), w);
    case 1: return bandHeader(texts::formWishes(), w);
    case 2: return budgetBand(w);
    case 3: return houseTypeBand(w);
    default: return nullptr;
    }
}

platform::TableViewCell* NowRecommendViewController::cellForRowAtIndexPath(platform::TableView& table,
                                                                           const platform::IndexPath& path)
{
    // Each call makes a new cell with new controls, and the field members then point at the newest
    // ones. These start from m_form, so whatever was not stored there before a reload is lost.
    auto* cell = new platform::TableViewCell(platform::TableViewCellStyle::Value1, QStringLiteral("CellIdentifier"));
    cell->textLabel()->setFontSize(15);
    cell->textLabel()->setTextColor(style::nameText());
    cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    if (path.section == 0 && path.row == 0) {
        cell->textLabel()->setText(texts::formNameCaption());
        m_lnameField = ValidateHelper::textFieldValue2();
        m_lnameField->setDelegate(this);
        m_lnameField->setPlaceholderText(texts::formNamePlaceholder());
        m_lnameField->setText(m_form.name);
        cell->contentView()->addSubview(m_lnameField);
        // The picture has no action of its own; choosing the row opens the address book, in
        // didSelectRowAtIndexPath.
        auto* book = new platform::ImageView(QRectF(8, 8, 27, 27));
        book->setImageNamed(QStringLiteral("telephonebook_n"));
        book->setAccessibleName(texts::contactBookName());
        cell->setAccessoryView(book);
    } else if (path.section == 0 && path.row == 1) {
        cell->textLabel()->setText(texts::formPhoneCaption());
        m_lphoneNumField = ValidateHelper::textFieldValue();
        m_lphoneNumField->setDelegate(this);
        m_lphoneNumField->setPlaceholderText(texts::formPhonePlaceholder());
        m_lphoneNumField->setKeyboardType(platform::TextField::Keyboard::PhonePad);
        m_lphoneNumField->setText(m_form.phone);
        // An existing client's phone is locked: no touches, and so no focus and no typing.
        if (!m_form.adding) platform::setUserInteractionEnabled(m_lphoneNumField, false);
        cell->contentView()->addSubview(m_lphoneNumField);
    } else if (path.section == 0 && path.row == 2) {
        cell->textLabel()->setText(texts::formSexCaption());
        // Rebuilt with the row, always from the broker's last choice.
        m_lsexSwitch = new ui::QVSwitch(QRectF(0, 8, 60, 28));
        m_lsexSwitch->setOnTitle(texts::male());
        m_lsexSwitch->setOffTitle(texts::female());
        m_lsexSwitch->setOnColor(style::systemRed());
        m_lsexSwitch->setIsRounded(false);
        m_lsexSwitch->setOn(m_form.male);
        // Tab goes through the form's switch as through its fields, in reading order.
        m_lsexSwitch->setProperty(platform::kStopOfItsOwn, true);
        QPointer<ui::QVSwitch> sw = m_lsexSwitch;
        QPointer<NowRecommendViewController> self = this;
        // Written to m_form at once, because submitRecommendation takes the sex from there and
        // does not ask the switch.
        m_lsexSwitch->addTarget([self, sw] { if (self && sw) self->m_form.male = sw->isOn(); });
        cell->setAccessoryView(m_lsexSwitch);
    } else if (path.section == 1) {
        cell->textLabel()->setText(texts::formAreaCaption());
        m_lareaField = ValidateHelper::textFieldValue();
        m_lareaField->setDelegate(this);
        m_lareaField->setPlaceholderText(texts::formAreaPlaceholder());
        m_lareaField->setText(m_form.areaFieldText());
        cell->contentView()->addSubview(m_lareaField);
    } else if (path.section == 4) {
        const qreal w = table.width();
        cell->setBackgroundColor(Qt::transparent);
        // Full width: a holder narrower than its button would cut off the button's right end.
        auto* holder = new platform::View(QRectF(0, 0, w, 124), cell->contentView());
        holder->setBackgroundColor(Qt::transparent);
        auto* save = new platform::Button(QRectF(20, 30, w - 40, 44), holder);
        save->setBackgroundImageNamed(QStringLiteral("btn_n.png"));
        save->setBackgroundImageNamed(QStringLiteral("btn_p.png"), platform::Button::Highlighted);
        save->setBackgroundImageNamed(QStringLiteral("btn_p.png"), platform::Button::Selected);
        save->setTitle(texts::formSave());
        save->setTitleColor(Qt::white);
        QPointer<NowRecommendViewController> self = this;
        save->addTarget([self] { if (self) self->submitRecommendation(); });
    }
    return cell;
}

void NowRecommendViewController::didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path)
{
    table.deselectRow(path, true);
    // This works when editing too, where a pick changes the name and leaves the locked phone
    // alone.
    if (path.section == 0 && path.row == 0) openPeoplePicker();
}

platform::Button* NowRecommendViewController::housetypeButton(int code) const
{
    // Gives null for a code without a button and while no band has been built, so the result needs
    // a check.
    for (const auto& b : m_housetypeButtons)
        if (b && b->tag() == code) return b;
    return nullptr;
}

// ---- Controls ----

void NowRecommendViewController::housetypeAction(int code)
{
    // The choice goes into m_form first, because the loop asks m_form which button to show.
    // Tapping 2 after 1 therefore clears 1 and selects 2 in a single pass.
    m_form.chooseHousetype(code);
    for (const auto& b : m_housetypeButtons) {
        if (!b) continue;
        b->setSelected(b->tag() == m_form.housetypeButton());
        b->setBackgroundColor(b->isSelected() ? style::red() : QColor(Qt::white));
    }
}

void NowRecommendViewController::labelSliderChanged()
{
    if (m_labelSlider) {
        // Copied out of the slider so that the values outlast it when the header is built again.
        m_lower = m_labelSlider->lowerValue();
        m_upper = m_labelSlider->upperValue();
    }
    // From now on the slider's values are what the broker wants saved.
    m_budgetMoved = true;
    updateSliderLabels();
}

void NowRecommendViewController::updateSliderLabels()
{
    // Truncated in the same way as in ClientForm::saveFields, so the number shown is the number
    // saved: 119.9 reads 119 and is sent as 119.
    const int lower = int(std::trunc(m_lower));
    const int upper = int(std::trunc(m_upper));
    if (m_labelSlider) {
        // The handle centres are measured within the slider, so its position is added to reach the
        // band's coordinates. 22 and 9 are half the label's width and height, and 30 lifts it
        // above the handle: with the slider at y 56 and 34 high, cy is 73 and the label's top is
        // 34.
        const QPointF origin = m_labelSlider->pos();
        const qreal cy = m_labelSlider->y() + m_labelSlider->height() / 2.0;
        const QPointF lc = m_labelSlider->lowerCenter();
        const QPointF uc = m_labelSlider->upperCenter();
        if (m_lowerLab) m_lowerLab->move(int(lc.x() + origin.x() - 22), int(cy - 30 - 9));
        if (m_upperLab) m_upperLab->move(int(uc.x() + origin.x() - 22), int(cy - 30 - 9));
    }
    if (m_lowerLab) m_lowerLab->setText(ClientValues::integerText(lower));
    if (m_upperLab) m_upperLab->setText(ClientValues::integerText(upper));
    // Handle 0 is the lower one; any other value brings the upper label to the front.
    if (m_labelSlider)
        if (platform::Label* front = m_labelSlider->frontHandle() == 0 ? m_lowerLab.data() : m_upperLab.data()) front->raise();
    if (m_countLab) m_countLab->setText(texts::formBudget(lower, upper));
}

// ---- Text fields ----

void NowRecommendViewController::textFieldDidEndEditing(platform::TextField& field)
{
    // Fields are told apart by address, so one left from an earlier build of the rows matches none
    // of them and changes nothing.
    if (&field == m_lnameField.data()) {
        m_form.name = field.text();
    } else if (&field == m_lphoneNumField.data()) {
        const QString error = ClientForm::phoneFieldError(field.text());
        if (!error.isEmpty()) {
            ProgressHUD::showErrorWithStatus(error);
            // The stored phone stays; only the field is emptied.
            field.setText(QString());
        } else {
            // A typed number gets into m_form only past the check above. When adding,
            // submitRecommendation reads the field itself and checks it again.
            m_form.phone = field.text();
        }
    } else if (&field == m_lareaField.data()) {
        m_form.area = field.text();
    }
}

bool NowRecommendViewController::textFieldShouldReturn(platform::TextField&)
{
    // Return is "保存".
    submitRecommendation();
    return true;
}

// ---- Address book ----

void NowRecommendViewController::openPeoplePicker()
{
    // A pick rebuilds the rows from m_form, which would lose an area still being typed. The phone
    // needs no storing: when adding, the pick replaces it, and when editing it is locked.
    storeFields();
    auto picker = std::make_shared<platform::PeoplePicker>();
    picker->setPeoplePickerDelegate(weakAs<NowRecommendViewController>());
    presentViewController(picker, true);
}

void NowRecommendViewController::peoplePickerDidSelectPerson(platform::PeoplePicker&, const platform::Person& person)
{
    // The rows are built again with the pick; the fields going away must not write their old
    // texts back as they lose the focus.
    for (platform::TextField* f : {m_lnameField.data(), m_lphoneNumField.data(), m_lareaField.data()})
        if (f) f->setDelegate(nullptr);
    // Has to come before the reload, which fills the new fields from m_form. When adding, a person
    // without a number leaves the phone empty.
    m_form.takePerson(person);
    dismissViewController(true);
    if (m_mainTable) m_mainTable->reloadData();
}

// Nothing in m_form came from the picker, so the rows stay as they are and need no reload.
void NowRecommendViewController::peoplePickerDidCancel(platform::PeoplePicker&) { dismissViewController(true); }

// ---- Save ----

void NowRecommendViewController::storeFields()
{
    // What a field still being edited holds counts, as if its editing had ended.
    if (m_lnameField) m_form.name = m_lnameField->text();
    // A stored "0" turns into an empty text here, because the field shows "0" as nothing.
    if (m_lareaField) m_form.area = m_lareaField->text();
}

void NowRecommendViewController::submitRecommendation()
{
    storeFields();
    // The field's text counts when its row has been built, else the value the form holds.
    const QString name = m_lnameField ? m_lnameField->text() : m_form.name;
    // An existing client's phone is locked: it goes back as stored.
    const QString phone = m_form.adding && m_lphoneNumField ? m_lphoneNumField->text() : m_form.phone;
    // The text returned also picks the field that gets the focus below. An error about neither
    // name nor phone, such as a missing client id, moves no focus.
    const QString error = m_form.submitError(name, phone);
    if (!error.isEmpty()) {
        showTip(error);
        // The keys go to the field the message is about, to be mended once it is answered.
        if (error == texts::formNameMissing())
            ui::FormFocus::giveTo(m_lnameField);
        else if (error == texts::formPhoneMissing() || error == texts::formPhoneInvalid())
            ui::FormFocus::giveTo(m_lphoneNumField);
        return;
    }
    // A save already out has its own indicator; its answer ends only that one.
    const ProgressHUD::Ticket ticket = ProgressHUD::showWithStatus(texts::pleaseWait());
    ClientForm::Entry entry;
    entry.name = name;
    entry.phone = phone;
    entry.area = m_lareaField ? m_lareaField->text() : m_form.areaFieldText();
    entry.housetype = m_form.housetype;
    entry.male = m_form.male;
    entry.lower = m_lower;
    entry.upper = m_upper;
    // When an edit leaves the slider alone, saveFields ignores lower and upper: a record with 85
    // to 120 goes back as 85 and 120.
    entry.budgetMoved = m_budgetMoved;
    // The blocks keep the form until the answer has been handled.
    auto self = sharedAs<NowRecommendViewController>();
    // Both callbacks carry these fields along, so that saved() can compare them with an earlier
    // lost save or remember them if this one is lost.
    const QJsonObject fields = m_form.saveFields(entry);
    // Both outcomes end in saved(). A failed exchange arrives with ok false and no answer, which
    // ClientSaveAnswer reads as Failed.
    client().postURLRequestWithValuesDictionary(
        fields, QStringLiteral("customer/addcustomer"),
        [self, ticket, fields](const api::Answer& answer) { self->saved(ticket, fields, true, answer); },
        [self, ticket, fields](const api::HttpError&) { self->saved(ticket, fields, false, std::nullopt); });
}

void NowRecommendViewController::saved(ProgressHUD::Ticket ticket, const QJsonObject& fields, bool ok,
                                       const api::Answer& answer)
{
    // Comes first so that every outcome, including the early returns below, ends the indicator.
    ProgressHUD::dismiss(ticket);
    const ClientSaveAnswer a = ClientSaveAnswer::fromAnswer(ok, answer);
    // An added client is known by its number while the outcome is unknown; an edit by its id.
    const QString key = m_form.adding ? fields.value(QStringLiteral("phone")).toString() : m_form.cid;
    // The same client added again after an add whose answer was lost (on this form or one opened
    // anew and filled in alike), refused as a number the book has: the lost one went through, and
    // the form ends as after its success. Changed meanwhile, it is another save, refused.
    const bool lostOneTook = a.kind == ClientSaveAnswer::Kind::Duplicate && m_form.adding
                             && support::UnsettledActs::find(kSavePath, key) == fields;
    // Has to follow the find() above, because any clear answer, even a refusal, settles the key.
    // For example, an add that got no answer is remembered under its phone; the same fields sent
    // again and refused as a duplicate are matched first and only then settled.
    if (a.kind == ClientSaveAnswer::Kind::Failed) support::UnsettledActs::lost(kSavePath, key, fields);
    else support::UnsettledActs::settled(kSavePath, key);
    switch (a.kind) {
    case ClientSaveAnswer::Kind::Failed:
        showTip(texts::networkError());
        // The server may have saved it: the screens that list or show this client ask again, as
        // after a save that went through. The form stays, as typed, for another try.
        if (auto d = m_delegate.lock()) d->addClientDelegateWithRefresh(true);
        // An added client has no id to post here, since the answer that could have brought one did
        // not arrive.
        ui::acts::postClientSaved(m_form.adding ? QString() : m_form.cid);
        return;
    case ClientSaveAnswer::Kind::Duplicate:
        // Goes on to the success steps after the switch; a real duplicate shows its error and
        // leaves the form open.
        if (lostOneTook) break;
        ProgressHUD::showErrorWithStatus(texts::formDuplicate());
        return;
    // Shows the server's own words and keeps the form open for another try.
    case ClientSaveAnswer::Kind::Refused: showTip(a.message); return;
    case ClientSaveAnswer::Kind::Saved: break;
    }
    // The confirmation stays for its time: the opener told next reloads without an indicator.
    ProgressHUD::showSuccessWithStatus(m_form.adding ? texts::formAdded() : texts::formSaved());
    if (auto d = m_delegate.lock()) d->addClientDelegateWithRefresh(true);
    // Other screens still open that list this client ask again; the opener was told above.
    ui::acts::postClientSaved(m_form.adding && answer ? ClientValues::text(answer->value(QStringLiteral("data"))
                                                                             .toObject()
                                                                             .value(QStringLiteral("cid")))
                                                      : m_form.cid);
    // The broker may have left the form while the save was out, and popping then would close a
    // different screen.
    if (auto nav = navigationController())
        if (nav->topViewController().get() == this) nav->popViewController(true);
}

}  // namespace clients

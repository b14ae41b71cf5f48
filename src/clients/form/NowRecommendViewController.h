#pragma once

#include "api/HttpClient.h"
#include "clients/AddClientDelegate.h"
#include "clients/form/ClientForm.h"
#include "platform/kits/PeoplePicker.h"
#include "platform/lists/TableView.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/RangeSlider.h"
#include "platform/views/TextField.h"
#include "ui/QVSwitch.h"
#include "ui/UIBaseViewController.h"

#include <QJsonObject>
#include <QPointer>
#include <memory>
#include <vector>

namespace clients {

// The client form: "添加客户" enters a new client, "修改客户资料" changes one with the phone
// locked. Name (typed or taken from the address book), mobile, sex, wished floor area, budget range
// and house type, saved with one "customer/addcustomer"; then the opener hears about it and the
// form closes.
class NowRecommendViewController : public ui::UIBaseViewController,
                                   public platform::TableViewDataSource,
                                   public platform::TableViewDelegate,
                                   public platform::TextFieldDelegate,
                                   public platform::PeoplePickerDelegate {
    Q_OBJECT
public:
    // Add mode.
    NowRecommendViewController();
    // initWithDict: edit mode over the client's detail record.
    explicit NowRecommendViewController(const QJsonObject& record);
    ~NowRecommendViewController() override;

    void setLIsadd(bool adding) { m_form.adding = adding; }
    bool lIsadd() const { return m_form.adding; }
    void setLcid(const QString& cid) { m_lcid = cid; }
    // Not owned: told after a save.
    void setAddClientDelegate(std::weak_ptr<AddClientDelegate> delegate) { m_delegate = std::move(delegate); }

    void leftBarBtnAction(platform::Button* sender) override;
    void submitRecommendation();
    void housetypeAction(int code);
    void labelSliderChanged();
    // Opens the address book (a tap on the name row).
    void openPeoplePicker();

    const ClientForm& form() const { return m_form; }
    QString lhousetype() const { return m_form.housetype; }
    bool budgetMoved() const { return m_budgetMoved; }
    platform::TableView* mainTablew() const { return m_mainTable; }
    platform::TextField* lnameField() const { return m_lnameField; }
    platform::TextField* lphoneNumField() const { return m_lphoneNumField; }
    platform::TextField* lareaField() const { return m_lareaField; }
    ui::QVSwitch* lsexSwitch() const { return m_lsexSwitch; }
    // The budget band and the house-type band as last built by the table.
    platform::RangeSlider* labelSlider() const { return m_labelSlider; }
    platform::Label* countLab() const { return m_countLab; }
    platform::Button* housetypeButton(int code) const;

    // Table
    int numberOfSectionsInTableView(platform::TableView&) override { return 5; }
    int numberOfRowsInSection(platform::TableView&, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;
    qreal heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& path) override;
    qreal heightForHeaderInSection(platform::TableView&, int section) override;
    qreal heightForFooterInSection(platform::TableView&, int) override { return 0.000001; }
    QWidget* viewForHeaderInSection(platform::TableView& table, int section) override;
    void didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

    // Text fields
    void textFieldDidEndEditing(platform::TextField& field) override;
    bool textFieldShouldReturn(platform::TextField& field) override;

    // Address book
    void peoplePickerDidSelectPerson(platform::PeoplePicker& picker, const platform::Person& person) override;
    void peoplePickerDidCancel(platform::PeoplePicker& picker) override;

protected:
    QString analyticsPageName() const override { return title(); }
    void viewDidLoad() override;

private:
    api::HttpClient& client();
    void saved(platform::ProgressHUD::Ticket ticket, const QJsonObject& fields, bool ok, const api::Answer& answer);
    QWidget* bandHeader(const QString& text, qreal width);
    QWidget* budgetBand(qreal width);
    QWidget* houseTypeBand(qreal width);
    void updateSliderLabels();
    void storeFields();

    ClientForm m_form;
    QString m_lcid;
    // The slider's values; the band is rebuilt whenever the table asks for it again.
    double m_lower = ClientForm::kBudgetMin;
    double m_upper = ClientForm::kBudgetMax;
    bool m_budgetMoved = false;
    std::weak_ptr<AddClientDelegate> m_delegate;
    std::shared_ptr<api::HttpClient> m_httpClient;

    QPointer<platform::TableView> m_mainTable;
    QPointer<platform::TextField> m_lnameField;
    QPointer<platform::TextField> m_lphoneNumField;
    QPointer<platform::TextField> m_lareaField;
    QPointer<ui::QVSwitch> m_lsexSwitch;
    QPointer<platform::RangeSlider> m_labelSlider;
    QPointer<platform::Label> m_lowerLab;
    QPointer<platform::Label> m_upperLab;
    QPointer<platform::Label> m_countLab;
    std::vector<QPointer<platform::Button>> m_housetypeButtons;
};

}  // namespace clients

#pragma once

#include "api/HttpClient.h"
#include "clients/booking/CarBooking.h"
#include "clients/picker/SelectClientViewDelegate.h"
#include "platform/lists/DatePicker.h"
#include "platform/lists/TableView.h"
#include "platform/views/Button.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/TextField.h"
#include "platform/views/View.h"
#include "ui/UIBaseViewController.h"

#include <QPointer>
#include <memory>

namespace clients {

// "联系看房车": books the operator's viewing car to take a client from a place the broker types
// to one property, now or at an appointment within working hours. Opened from a property the
// client is picked here (the client picker); opened from a client's recommendation both are fixed.
// A booking of the same property and client whose answer was lost is the form's booking when it
// opens (or the client is picked): its time, place and kind, sent again as they went.
class ContactShowingsCarViewController : public ui::UIBaseViewController,
                                         public api::HttpClientDlegate,
                                         public SelectClientViewDelegate,
                                         public platform::TableViewDataSource,
                                         public platform::TableViewDelegate,
                                         public platform::TextFieldDelegate {
    Q_OBJECT
public:
    ContactShowingsCarViewController();
    ~ContactShowingsCarViewController() override;

    void setIsnews(bool v) { m_booking.isnews = v; }
    void setLsid(const QString& v) { m_booking.lsid = v; }
    void setLhname(const QString& v) { m_booking.lhname = v; }
    void setCid(const QString& v) { m_booking.cid = v; }
    void setHid(const QString& v) { m_booking.hid = v; }
    void setCname(const QString& v) { m_booking.cname = v; }
    void setCphone(const QString& v) { m_booking.cphone = v; }
    void setCsex(const QString& v) { m_booking.csex = v; }
    const CarBooking& booking() const { return m_booking; }

    void selectClientWithcid(const QString& cid, const QString& cname, const QString& cnamePhone,
                             const QString& sex) override;
    void submitAction();
    void dateokAction();
    void datecancelActioin();
    void leftBarBtnAction(platform::Button* sender) override;
    void getcustomerContactcarWithStatus(bool status, const api::Answer& result) override;

    platform::TableView* mainTablew() const { return m_mainTable; }
    platform::View* dateView() const { return m_dateView; }
    platform::View* dateShowView() const { return m_dateShowView; }
    platform::DatePicker* datePicker() const { return m_datePicker; }
    platform::TextField* lnameField() const { return m_lnameField; }
    platform::TextField* lroomField() const { return m_lroomField; }
    platform::TextField* laddressField() const { return m_laddressField; }
    platform::TextField* lshuttleTimeField() const { return m_lshuttleTimeField; }

    int numberOfSectionsInTableView(platform::TableView&) override { return 3; }
    int numberOfRowsInSection(platform::TableView&, int section) override { return section == 1 ? 1 : 2; }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;
    qreal heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override { return 44; }
    qreal heightForHeaderInSection(platform::TableView&, int) override { return 40; }
    qreal heightForFooterInSection(platform::TableView&, int section) override { return section == 2 ? 120 : 0.01; }
    QWidget* viewForHeaderInSection(platform::TableView& table, int section) override;
    QWidget* viewForFooterInSection(platform::TableView& table, int section) override;
    void didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

    void textFieldDidEndEditing(platform::TextField& field) override;
    bool textFieldShouldReturn(platform::TextField& field) override;

protected:
    QString analyticsPageName() const override { return title(); }
    void viewDidLoad() override;
    // The client picker, for a booking made from a property.
    virtual void openClientPicker();

private:
    api::HttpClient& client();
    void showDatePanel();
    void hideDatePanel();
    void showTip(const QString& message);
    // Takes up a booking of the form's property and client whose answer was lost; whether one was.
    bool resumeUnsettled();

    CarBooking m_booking;
    std::shared_ptr<api::HttpClient> m_httpClient;
    // The indicator of the booking out.
    platform::ProgressHUD::Ticket m_hud = 0;
    QPointer<platform::TableView> m_mainTable;
    QPointer<platform::View> m_dateView;
    QPointer<platform::View> m_dateShowView;
    // The panel is sliding away: its buttons and keys have been answered already.
    bool m_dateClosing = false;
    QPointer<platform::DatePicker> m_datePicker;
    QPointer<platform::TextField> m_lnameField;
    QPointer<platform::TextField> m_lroomField;
    QPointer<platform::TextField> m_laddressField;
    QPointer<platform::TextField> m_lshuttleTimeField;
};

}  // namespace clients

#pragma once

#include "api/HttpClient.h"
#include "platform/lists/TableView.h"
#include "property/HouseListItem.h"
#include "property/pickers/PickerFilter.h"
#include "ui/DropDownListView.h"
#include "ui/PagedListBinder.h"
#include "ui/UIBaseViewController.h"
#include "ui/wifiView.h"

#include <QPointer>
#include <memory>

namespace property {

// What the two property pickers share: a two-column filter bar (districts of the city "273" and
// property types) over a paged list of "home/houselist" rows, ten a page, a further page only
// after a full one. The districts are asked for first; page 1 follows their answer, and a
// filter choice asks for page 1 again. When the districts never arrived, the network-error
// placeholder's retry asks for them again, then for page 1, and so does a choice from the district
// column (the placeholder goes once rows arrive, and the column still offers the way to ask).
class PropertyPickerViewController : public ui::UIBaseViewController,
                                     public ui::DropDownChooseDataSource,
                                     public ui::DropDownChooseDelegate,
                                     public ui::wifiBtnDelegate {
    Q_OBJECT
public:
    using Binder = ui::PagedListBinder<HouseListItem>;

    ~PropertyPickerViewController() override;

    PickerFilter& filter() { return m_filter; }
    platform::TableView* mainTable() const { return m_table; }
    ui::DropDownListView* filterBar() const { return m_bar; }
    // The placeholder shown while the districts could not be had.
    ui::wifiView* districtsErrorView() const { return m_wifi; }
    std::shared_ptr<Binder> list() const { return m_list; }
    const std::vector<HouseListItem>& rows() const;

    // Asks for the districts ("home/arealist" of the city "273").
    void homeArealist();
    // Page 1 under the current filters.
    void getData();

    // Filter bar.
    int numberOfSections() override { return PickerFilter::kColumns; }
    int numberOfRowsInSection(int section) override { return int(m_filter.column(section).size()); }
    QString titleInSection(int section, int index) override { return m_filter.column(section).value(index); }
    int defaultShowSection(int) override { return 0; }
    void chooseAtSection(int section, int index) override;

    void wifiBtnDelegateResult() override;
    void leftBarBtnAction(platform::Button* sender) override;

protected:
    explicit PropertyPickerViewController(PickerKind kind);

    // What differs between the pickers.
    virtual QString pickerTitle() const = 0;
    virtual QString emptyText() const = 0;
    // The list request's own fields besides the filters ("listtype", "cid", "iscollected").
    virtual ui::RequestFields listFields() const = 0;
    // The recommending picker lays the page's network placeholder over its list; the shop's
    // shows only an alert when a page fails.
    virtual bool pagePlaceholder() const = 0;
    // The districts' placeholder covers the filter bar too (the shop's picker).
    virtual bool districtsPlaceholderOverBar() const = 0;
    // Registers the row cell and the row tap on the binder.
    virtual void configureList(Binder& binder) = 0;

    void viewDidLoad() override;

private:
    ui::RequestFields requestFields() const;
    void districtsAnswered(bool ok, const api::Answer& answer);
    void pageOutcome(const ui::PageOutcome& out);
    void layoutViews();

    PickerFilter m_filter;
    QPointer<ui::DropDownListView> m_bar;
    QPointer<platform::View> m_listHost;
    QPointer<platform::TableView> m_table;
    QPointer<ui::wifiView> m_wifi;
    std::shared_ptr<Binder> m_list;
    std::shared_ptr<api::HttpClient> m_client;
    // Whether the page answer being handled was refused by its "result".
    bool m_pageRefusedByResult = false;
};

}  // namespace property

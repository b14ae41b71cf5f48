/*
 * Declares a screen that is its own data source and delegate for both tables, the search bar, the
 * location manager and the HTTP client, so every answer arrives as an override on one object. The
 * city list and the located name come separately and meet only when the located row is tapped.
 * Views are held by QPointer and the receiver of the choice by weak_ptr, so the code checks them
 * before use.
 */
#pragma once

#include "api/HttpClientDlegate.h"
#include "platform/lists/SearchBar.h"
#include "platform/lists/TableView.h"
#include "platform/views/ProgressHUD.h"
#include "property/city/CityList.h"
#include "property/city/CitySelectDelegate.h"
#include "property/maps/LocationManagerDelegate.h"
#include "ui/UIBaseViewController.h"

#include <QPointer>
#include <memory>

namespace api {
class HttpClient;
}

namespace property {

// The city picker of the home feed: the operator's cities under their letters with a side index,
// the city where the device is, and a search. A chosen city is stored ("lcityid", "lcityName"),
// the delegate is told and the picker closes.
class CitySelectViewController : public ui::UIBaseViewController,
                                 public api::HttpClientDlegate,
                                 public LocationManagerDelegate,
                                 public platform::TableViewDataSource,
                                 public platform::TableViewDelegate,
                                 public platform::SearchBarDelegate {
    Q_OBJECT
public:
    CitySelectViewController();
    ~CitySelectViewController() override;

    // The picker does not keep the receiver alive; choose() locks the pointer at the moment of the
    // choice and skips a receiver that has gone.
    void setDeleage(std::weak_ptr<CitySelectDelegate> delegate) { m_deleage = std::move(delegate); }  // sic

    // May be called again at any time, as the refresh button does; the row returns to the locating
    // text until an answer comes.
    void locationStart();
    void gethttpData();
    void getHomeCitylistWithStatus(bool status, const api::Answer& result) override;
    void locationManagerCityName(LocationManager&, const QString& cityName) override;
    void locationManagerError(LocationManager&, const platform::LocationError& error) override;
    void locationManagerReverseFailed(LocationManager&, int error) override;
    void leftBarBtnAction(platform::Button* sender) override;

    // Can also be the locating or failed text, so a caller must not take it for a city name
    // unchecked.
    QString locationCityName() const { return m_locationCityName; }
    const CityGroups& groups() const { return m_groups; }
    platform::TableView* tableview() const { return m_tableview; }
    platform::TableView* searchResultsTable() const { return m_results; }
    platform::SearchBar* searchBar() const { return m_searchBar; }
    // Null until the located row has been filled for the first time.
    platform::Button* locateButton() const;

    // Tables (the city table and the search results).
    int numberOfSectionsInTableView(platform::TableView&) override;
    int numberOfRowsInSection(platform::TableView&, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;
    QStringList sectionIndexTitlesForTableView(platform::TableView&) override;
    int sectionForSectionIndexTitle(platform::TableView&, const QString& title, int index) override;
    qreal heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override { return 44; }
    qreal heightForHeaderInSection(platform::TableView& table, int) override;
    QWidget* viewForHeaderInSection(platform::TableView&, int section) override;
    void didSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;
    void searchBarTextDidChange(platform::SearchBar&, const QString& text) override;
    void searchBarCancelButtonClicked(platform::SearchBar&) override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    void choose(const CityListItem& city);
    void stopLocating();
    void locatingFailed();
    void showSearch(const QString& text);

    // Created by the first gethttpData() and kept for later requests.
    std::shared_ptr<api::HttpClient> m_httpClient;
    std::weak_ptr<CitySelectDelegate> m_deleage;
    QString m_locationCityName;
    // Group i is shown in section i + 1 of the city table; searches also run on it.
    CityGroups m_groups;
    // The matches of the latest search text, one per row of the results table.
    std::vector<CityListItem> m_filterArray;
    QPointer<platform::TableView> m_tableview;
    QPointer<platform::TableView> m_results;
    QPointer<platform::SearchBar> m_searchBar;
    QPointer<platform::Button> m_locateButton;
    // The spinner of the city list's request (one request at a time, on the screen's client).
    platform::ProgressHUD::Ticket m_hud = 0;
};

}  // namespace property

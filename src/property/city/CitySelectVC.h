#pragma once

#include "platform/lists/TableView.h"
#include "property/city/CityList.h"
#include "ui/UIBaseViewController.h"

#include <QPointer>
#include <vector>

namespace platform {
class SearchBar;
}

namespace property {

// A city picker over a fixed list of cities, which no screen opens: the located-city and hot-city
// sections, then one section per index letter, each row reading "点击查看详情". It sends no
// request; a row tap only deselects the row.
class CitySelectVC : public ui::UIBaseViewController,
                     public platform::TableViewDataSource,
                     public platform::TableViewDelegate {
    Q_OBJECT
public:
    CitySelectVC();
    ~CitySelectVC() override;

    // Fills the fixed list and the index letters ("A", "C").
    void gethttpData();
    void leftBarBtnAction(platform::Button* sender) override;
    void rightBarBtnAction(platform::Button* sender) override;

    platform::TableView* mainTabel() const { return m_mainTabel; }  // the spelling is kept on purpose
    const std::vector<CityListItem>& dataArray() const { return m_dataArray; }
    const QStringList& suoyinCityList() const { return m_suoyinCityList; }

    int numberOfSectionsInTableView(platform::TableView&) override;
    int numberOfRowsInSection(platform::TableView&, int) override { return 1; }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;
    QStringList sectionIndexTitlesForTableView(platform::TableView&) override { return m_suoyinCityList; }
    int sectionForSectionIndexTitle(platform::TableView&, const QString& title, int index) override;
    qreal heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override { return 44; }
    qreal heightForHeaderInSection(platform::TableView&, int) override { return 44; }
    QWidget* viewForHeaderInSection(platform::TableView&, int section) override;
    void didSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;

protected:
    void viewDidLoad() override;

private:
    std::vector<CityListItem> m_dataArray;
    // Made empty with the screen, so the letters added to it are kept.
    QStringList m_suoyinCityList;
    QPointer<platform::TableView> m_mainTabel;
    QPointer<platform::SearchBar> m_searchBar;
};

}  // namespace property

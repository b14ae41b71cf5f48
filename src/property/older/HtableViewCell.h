#pragma once

#include "platform/lists/ScrollView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/Label.h"
#include "property/older/OlderDetailRecord.h"

#include <QPointer>
#include <memory>
#include <vector>

namespace property {

// Told which page of a house-type pager was tapped: its tag, 10 + the page's index.
class dele {
public:
    virtual ~dele() = default;
    virtual void request(int tag) { (void)tag; }
};

// A cell that pages through house-type pictures, one a screen width, titled with the shown
// house type's name. No screen shows it yet.
class HtableViewCell : public platform::TableViewCell, public platform::ScrollViewDelegate {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "HtableViewCell";
    static constexpr int kPageTagBase = 10;
    HtableViewCell();
    ~HtableViewCell() override;

    // Builds one page per item; the pages of an earlier call go. An empty list shows nothing.
    void initViewWithArray(std::vector<OlderHouseType> items);
    void button(int tag);
    void setDe(std::weak_ptr<dele> d) { m_de = std::move(d); }
    // The page shown for a horizontal offset, within the pages there are.
    int pageForOffset(qreal x) const;

    const std::vector<OlderHouseType>& date() const { return m_items; }
    platform::ScrollView* scrollView() const { return m_scroll; }
    platform::Label* titLab() const { return m_title; }

    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(platform::ScrollView& scrollView) override;

protected:
    void layoutSubviews() override;

private:
    void showTitle();

    QPointer<platform::ScrollView> m_scroll;
    QPointer<QWidget> m_pages;
    QPointer<platform::Label> m_title;
    std::vector<OlderHouseType> m_items;
    std::weak_ptr<dele> m_de;
};

}  // namespace property

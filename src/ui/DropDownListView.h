#pragma once

#include "platform/lists/TableView.h"
#include "platform/views/View.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

#include "platform/views/Button.h"
#include "platform/views/ImageView.h"

namespace ui {

// What the filter bar asks of the screen that places it: its columns and their options.
class DropDownChooseDataSource {
public:
    virtual ~DropDownChooseDataSource() = default;
    virtual int numberOfSections() = 0;
    virtual int numberOfRowsInSection(int section) = 0;
    // The text of one option; also a column's title. A null text titles a column "--".
    virtual QString titleInSection(int section, int index) = 0;
    // The row whose text titles the column at first.
    virtual int defaultShowSection(int section) = 0;
};

// Told of a chosen option, after the column's title changed.
class DropDownChooseDelegate {
public:
    virtual ~DropDownChooseDelegate() = default;
    virtual void chooseAtSection(int section, int index) = 0;
};

// A filter bar under a list screen's navigation bar: one section per column across the screen's
// width, each titled with the column's choice and a small arrow. A tap on a section drops its
// options over the host view below the bar, the rest dimmed; a choice retitles the section and
// goes to the delegate; Escape closes the list as a tap on the dimmed area does. A list opens at
// its first rows. The host view must be the bar's direct parent.
class DropDownListView : public platform::View,
                         private platform::TableViewDataSource,
                         private platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kTitleTagBase = 1000;
    static constexpr int kArrowTagBase = 3000;
    static constexpr qreal kListHeight = 240;
    static constexpr qreal kRowHeight = 40;
    static constexpr double kDuration = 0.3;

    // The bar, or null when the data source is missing or announces no sections (the owner then
    // adds nothing). The frame's width is ignored: the bar spans the screen. Neither the data
    // source nor the delegate is owned.
    static DropDownListView* initWithFrame(const QRectF& frame, DropDownChooseDataSource* dataSource,
                                           DropDownChooseDelegate* delegate, QWidget* parent = nullptr);
    ~DropDownListView() override;

    void setMSuperView(QWidget* host) { m_superView = host; }
    QWidget* mSuperView() const { return m_superView; }
    void setDropDownDataSource(DropDownChooseDataSource* dataSource) { m_dataSource = dataSource; }
    DropDownChooseDataSource* dropDownDataSource() const { return m_dataSource; }
    void setDropDownDelegate(DropDownChooseDelegate* delegate) { m_delegate = delegate; }
    DropDownChooseDelegate* dropDownDelegate() const { return m_delegate; }

    void setTitle(const QString& title, int section);
    void showChooseListViewInSection(int section, int choosedIndex);
    bool isShow() const { return m_currentExtendSection != -1; }
    void hideExtendedChooseView();
    // The actions of the title buttons and of the dimmed backdrop.
    void sectionBtnTouch(platform::Button* button);
    void bgTappedAction();

    int currentExtendSection() const { return m_currentExtendSection; }
    // Made at the first opening, then kept; null before.
    platform::View* mTableBaseView() const { return m_tableBaseView; }
    platform::TableView* mTableView() const { return m_tableView; }
    // True while the list shows in the host view.
    bool listInHost() const;
    platform::Button* titleButton(int section) const;
    platform::ImageView* arrowView(int section) const;
    // The arrow's turn in radians (0 at rest, −π once turned, and so on).
    double arrowAngle(int section) const;

private:
    DropDownListView(const QRectF& frame, int sections, DropDownChooseDataSource* dataSource,
                     DropDownChooseDelegate* delegate, QWidget* parent);
    void build(int sections);
    void turnArrow(int section);
    void makeListViews();
    void placeInHost(QWidget* view);
    // Moves the list's height there over the animation's duration; `done` runs at the end unless
    // a newer move came first.
    void growList(qreal height, std::function<void()> done);

    int numberOfRowsInSection(platform::TableView&, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;
    qreal heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;

    int m_currentExtendSection = -1;
    int m_listMoves = 0;
    DropDownChooseDelegate* m_delegate = nullptr;
    DropDownChooseDataSource* m_dataSource = nullptr;
    QPointer<QWidget> m_superView;
    QPointer<platform::View> m_tableBaseView;
    QPointer<platform::TableView> m_tableView;
    std::vector<QPointer<platform::Button>> m_titles;
    std::vector<QPointer<platform::ImageView>> m_arrows;
    std::vector<double> m_angles;
};

}  // namespace ui

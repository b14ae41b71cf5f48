#pragma once

#include "platform/lists/ScrollView.h"
#include "platform/lists/TableViewCell.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <concepts>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace platform {

class TableView;

// A row's place: section, then row within it.
struct IndexPath {
    int section = 0;
    int row = 0;
    static IndexPath forRow(int row, int section) { return IndexPath{section, row}; }
    friend bool operator==(const IndexPath& a, const IndexPath& b) { return a.section == b.section && a.row == b.row; }
    friend bool operator!=(const IndexPath& a, const IndexPath& b) { return !(a == b); }
    friend bool operator<(const IndexPath& a, const IndexPath& b)
    {
        return a.section != b.section ? a.section < b.section : a.row < b.row;
    }
};

enum class TableViewStyle { Plain, Grouped };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewCellEditingStyle { None, Delete, Insert };
enum class TableViewRowAnimation { None, Fade, Automatic };

// What the table asks of the screen that fills it.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView&) { return 1; }
    virtual int numberOfRowsInSection(TableView&, int section) = 0;
    // Usually a cell from dequeueReusableCell filled for the row; a new cell is also accepted.
    // The table owns what it gets.
    virtual TableViewCell* cellForRowAtIndexPath(TableView&, const IndexPath&) = 0;
    virtual QString titleForHeaderInSection(TableView&, int) { return {}; }
    virtual QString titleForFooterInSection(TableView&, int) { return {}; }
    // The side index; empty: none.
    virtual QStringList sectionIndexTitlesForTableView(TableView&) { return {}; }
    // The section a touched index title jumps to.
    virtual int sectionForSectionIndexTitle(TableView&, const QString& /*title*/, int index) { return index; }
    virtual bool canEditRowAtIndexPath(TableView&, const IndexPath&) { return false; }
    // What tells the row's record from the others (its id), so that the keys' row follows it when
    // the rows load again; empty: the texts its cell shows tell it.
    virtual QString keyForRowAtIndexPath(TableView&, const IndexPath&) { return {}; }
    virtual void commitEditingStyle(TableView&, TableViewCellEditingStyle, const IndexPath&) {}
};

// What the table tells the screen, and the sizes it asks for. A negative height means "the
// table's default"; a height such as 0.00001 hides a header or footer.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual qreal heightForRowAtIndexPath(TableView&, const IndexPath&) { return -1; }
    virtual qreal heightForHeaderInSection(TableView&, int) { return -1; }
    virtual qreal heightForFooterInSection(TableView&, int) { return -1; }
    // A view for the header or footer; the table owns it and deletes it when it scrolls away or
    // the table reloads, asking again when it is needed.
    virtual QWidget* viewForHeaderInSection(TableView&, int) { return nullptr; }
    virtual QWidget* viewForFooterInSection(TableView&, int) { return nullptr; }
    virtual void willDisplayCell(TableView&, TableViewCell&, const IndexPath&) {}
    virtual void didSelectRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual void didDeselectRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual QString titleForDeleteConfirmationButton(TableView&, const IndexPath&)
    {
        return QStringLiteral("删除");
    }
};

// A list of rows in sections. Only the rows on screen have cell widgets: cells that scroll away
// go back to a pool per reuse identifier and come out again for the rows that scroll in, so a
// list of ten thousand rows costs what a screenful costs.
class TableView : public ScrollView {
    Q_OBJECT
public:
    explicit TableView(TableViewStyle style = TableViewStyle::Plain, QWidget* parent = nullptr);
    TableView(const QRectF& frame, TableViewStyle style = TableViewStyle::Plain, QWidget* parent = nullptr);
    ~TableView() override;

    TableViewStyle style() const { return m_style; }
    // Never owned, held as WeakRef says: a screen (by weakAs<>() or `this` once it is shared), a
    // binder by its shared_ptr, a widget that owns this table by `this`. One that has gone is
    // simply not asked or told anything.
    void setDataSource(WeakRef<TableViewDataSource> dataSource);
    TableViewDataSource* dataSource() const { return m_dataSource.get(); }
    void setDelegate(WeakRef<TableViewDelegate> delegate);
    TableViewDelegate* delegate() const { return m_delegate.get(); }

    // Cells made by a factory stand in for cells from a layout file. Register each identifier
    // once, when the table is made (not from cellForRowAtIndexPath); registering it again
    // replaces the factory and is reported.
    using CellFactory = std::function<TableViewCell*()>;
    void registerCell(const QString& reuseIdentifier, CellFactory factory);
    template <class Cell>
        requires std::derived_from<Cell, TableViewCell>
    void registerCell(const QString& reuseIdentifier)
    {
        registerCell(reuseIdentifier, [] { return new Cell(); });
    }
    bool isRegistered(const QString& reuseIdentifier) const { return m_factories.contains(reuseIdentifier); }
    // A pooled cell of that identifier (prepared for reuse), else a new one from the registered
    // factory, else null.
    TableViewCell* dequeueReusableCell(const QString& reuseIdentifier);
    // The same, typed: null (with a warning) for an identifier that was never registered or
    // whose cells are not of that type, so a typo shows at once rather than as a blank row.
    template <class Cell>
        requires std::derived_from<Cell, TableViewCell>
    Cell* dequeue(const QString& reuseIdentifier)
    {
        if (!isRegistered(reuseIdentifier)) {
            refuseDequeue(reuseIdentifier, "no cell is registered under it");
            return nullptr;
        }
        TableViewCell* cell = dequeueReusableCell(reuseIdentifier);
        auto* typed = dynamic_cast<Cell*>(cell);
        if (cell && !typed) {
            enqueue(cell);
            refuseDequeue(reuseIdentifier, "its cells are of another type");
        }
        return typed;
    }

    void setRowHeight(qreal h) { m_rowHeight = h; }
    qreal rowHeight() const { return m_rowHeight; }
    void setSectionHeaderHeight(qreal h) { m_headerHeight = h; }
    void setSectionFooterHeight(qreal h) { m_footerHeight = h; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    TableViewCellSeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorColor(const QColor& color);
    void setAllowsSelection(bool on) { m_allowsSelection = on; }
    bool allowsSelection() const { return m_allowsSelection; }

    // Owned views above the first and below the last section.
    void setTableHeaderView(QWidget* view);
    QWidget* tableHeaderView() const { return m_tableHeader; }
    void setTableFooterView(QWidget* view);
    QWidget* tableFooterView() const { return m_tableFooter; }

    // The side index and its colours.
    void setSectionIndexColor(const QColor& c);
    void setSectionIndexBackgroundColor(const QColor& c);
    void setSectionIndexTrackingBackgroundColor(const QColor& c);
    QColor sectionIndexColor() const { return m_indexColor; }
    QColor sectionIndexBackgroundColor() const { return m_indexBackground; }
    QColor sectionIndexTrackingBackgroundColor() const { return m_indexTracking; }
    // The index widget (null while there is no index) and where a title sits in table coordinates.
    QWidget* sectionIndexView() const;
    QRectF rectForSectionIndexTitle(int index) const;

    void reloadData();
    void reloadRows(const std::vector<IndexPath>& rows, TableViewRowAnimation = TableViewRowAnimation::None);
    void reloadSections(const std::vector<int>& sections, TableViewRowAnimation = TableViewRowAnimation::None);
    // After the data source changed its rows.
    void deleteRows(const std::vector<IndexPath>& rows, TableViewRowAnimation = TableViewRowAnimation::None);
    // Rows added by the data source (paths in the new numbering). The cells on screen stay as they
    // are, moved down when rows come in above them; only rows that come into view are asked for.
    void insertRows(const std::vector<IndexPath>& rows, TableViewRowAnimation = TableViewRowAnimation::None);
    // Sections added by the data source (indexes in the new numbering), the same way.
    void insertSections(const std::vector<int>& sections, TableViewRowAnimation = TableViewRowAnimation::None);

    int numberOfSections();
    int numberOfRowsInSection(int section);
    QRectF rectForRow(const IndexPath& path);
    QRectF rectForSection(int section);
    QRectF rectForHeaderInSection(int section);
    std::optional<IndexPath> indexPathForRowAtPoint(const QPointF& contentPoint);
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    // The cell shown for a row, or null when the row is not on screen.
    TableViewCell* cellForRowAtIndexPath(const IndexPath& path);
    std::vector<TableViewCell*> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    // The header or footer view shown for a section, or null.
    QWidget* headerViewForSection(int section) const;
    QWidget* footerViewForSection(int section) const;
    // Makes the header and footer views the delegate gives for every section that has none now,
    // out of view too, each at its place in the content: the keys reach the controls they hold
    // wherever the list has been scrolled to, and the list scrolls to one as the keys come to it.
    // Those that hold nothing the keys stop at go again at once; the others stay, also out of
    // view, until the rows load again.
    void buildSectionViews();
    void scrollToRow(const IndexPath& path, TableViewScrollPosition position, bool animated);

    void selectRow(const std::optional<IndexPath>& path, bool animated, TableViewScrollPosition position);
    void deselectRow(const IndexPath& path, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }

    // The keys' row. The list takes the keys from Tab (never from a click, which leaves them where
    // they were); while it has them, the scrolling keys move its current row, which is drawn as a
    // selected row with the focus ring round it and scrolled into view, and Return or Space opens
    // it as a tap does. Right and Left go through the row's controls. The row is drawn only while
    // the keys' marks show (a press of the mouse hides it until the next moving key). It follows
    // its record when the rows load again (told by the data source's key, else by the texts its
    // cell shows), and is dropped when the record is gone or cannot be told; rows added or
    // removed by insertRows move it with its row. None until a key or Tab makes one.
    std::optional<IndexPath> currentRow() const { return m_current; }
    // Makes a row current and scrolls it into view; a path the list does not have is ignored.
    void setCurrentRow(const IndexPath& path);
    // No row current, as before the first key: the next Down starts from the first row in view.
    void clearCurrentRow();
    // The controls a press reaches in a row on screen (buttons, switches, segments; not its
    // fields), visible and enabled, in reading order.
    std::vector<QWidget*> controlsOfRow(const IndexPath& path) const;

    // Cell widgets in existence (on screen and pooled): what virtualisation keeps small.
    int cellWidgetCount() const;

    void addSubview(QWidget* child) override;

protected:
    void contentOffsetChanged() override;
    bool tapAt(const QPointF& point) override;
    void pressBegan(const QPointF& point) override;
    void pressCancelled() override;
    bool beginSwipe(const QPointF& start, qreal dx) override;
    void swipeMoved(qreal dx) override;
    void swipeEnded(qreal dx) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    qreal coveredTop(qreal contentY) const override;
    bool moveCurrentRow(RowKey key) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    class IndexView;
    friend class IndexView;
    struct Section {
        qreal top = 0;
        qreal header = 0;
        qreal rowsTop = 0;
        std::vector<qreal> rowEnds;  // bottom of each row, relative to rowsTop
        qreal footer = 0;
        qreal bottom() const { return rowsTop + (rowEnds.empty() ? 0 : rowEnds.back()) + footer; }
    };
    void ensureLoaded();
    void rebuildGeometry();
    void layoutVisible(const std::set<IndexPath>& force = {}, const std::set<int>& forceSections = {});
    void enqueue(TableViewCell* cell);
    void dropHeaders(bool all, const std::set<int>& sections = {});
    // A new header or footer view for the section: the delegate's, else a box with its title (with
    // `titled`); null when there is neither.
    QWidget* makeSectionView(int section, bool header, bool titled);
    // Where the section's header or footer lies in the content (a plain list's header pinned).
    qreal sectionViewTop(int section, bool header) const;
    void placeCell(TableViewCell* cell, const IndexPath& path);
    qreal headerHeightFor(int section);
    qreal footerHeightFor(int section);
    void updateIndex();
    void indexTouched(int index);
    void hideDeleteButton();
    bool overSupplement(const QPointF& point) const;
    void commitDelete(TableViewCell* cell);
    void refuseDequeue(const QString& reuseIdentifier, const char* why) const;
    // What a tap on a row on screen does once it lands on it: the selection moves and the
    // delegate hears of it; then the row is let go, as a tapped row is.
    void selectTapped(const IndexPath& path);
    // Rows in reading order, across sections.
    int rowCount() const;
    int flatIndex(const IndexPath& path) const;
    std::optional<IndexPath> pathAt(int flat) const;
    bool hasRow(const IndexPath& path) const;
    QRectF rowRect(const IndexPath& path) const;
    // What a plain list's pinned header hides of the rows of the section.
    qreal pinnedOver(int section) const;
    int firstRowInView() const;
    // Rows a page key moves the current row by from `flat`.
    int pageOfRows(int flat, bool on) const;
    // The offset that shows the row whole, moving the least (the first and last rows show what
    // lies before and after them too).
    qreal offsetShowing(const IndexPath& path) const;
    void goToRow(const IndexPath& path, RowKey key);
    // Right and Left between the current row and its controls; false when they are not for it.
    bool moveAcrossRow(bool right);
    std::optional<IndexPath> rowHolding(const QWidget* widget) const;
    // Whether the list, or a control of its current row, has the keys: the current row shows.
    bool keysAreHere() const;
    void keepKeysOf(TableViewCell* cell);
    void showCurrentRow();
    // What tells the row's record from the others (empty: nothing tells it now).
    QString recordOf(const IndexPath& path) const;
    // After the rows loaded again: the current row moves to its record's row, or is dropped.
    void followCurrentRecord();

    TableViewStyle m_style;
    WeakRef<TableViewDataSource> m_dataSource;
    WeakRef<TableViewDelegate> m_delegate;
    bool m_needsReload = true;
    bool m_inLayout = false;
    std::vector<Section> m_sections;
    qreal m_rowHeight = 44;
    qreal m_headerHeight = -1;
    qreal m_footerHeight = -1;
    TableViewCellSeparatorStyle m_separatorStyle = TableViewCellSeparatorStyle::SingleLine;
    QColor m_separatorColor = QColor(200, 199, 204);
    bool m_allowsSelection = true;
    QPointer<QWidget> m_tableHeader;
    QPointer<QWidget> m_tableFooter;

    QHash<QString, CellFactory> m_factories;
    QHash<QString, std::vector<TableViewCell*>> m_pool;
    std::map<IndexPath, TableViewCell*> m_visible;
    std::map<int, QPointer<QWidget>> m_headers;
    std::map<int, QPointer<QWidget>> m_footers;

    std::optional<IndexPath> m_selected;
    std::optional<IndexPath> m_current;
    QString m_currentRecord;
    bool m_followCurrent = false;
    // The row and the place among its controls of the control that had the keys as its cell went.
    std::optional<std::pair<IndexPath, int>> m_keysHeldBy;
    QMetaObject::Connection m_focusWatch;
    QPointer<TableViewCell> m_pressedCell;
    QPointer<TableViewCell> m_swipeCell;
    std::optional<IndexPath> m_swipePath;
    qreal m_swipeBase = 0;
    QPointer<TableViewCell> m_deleteShownCell;

    QStringList m_indexTitles;
    IndexView* m_indexView = nullptr;
    QColor m_indexColor = QColor(0, 122, 255);
    QColor m_indexBackground = Qt::transparent;
    QColor m_indexTracking = QColor(0, 0, 0, 30);
};

}  // namespace platform

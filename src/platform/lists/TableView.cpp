#include "platform/lists/TableView.h"
#include "platform/views/OwnKeys.h"

#include "platform/views/Button.h"
#include "platform/views/FocusMark.h"
#include "platform/views/Label.h"
#include "platform/views/Overlay.h"
#include "platform/views/SegmentedControl.h"
#include "platform/views/Switch.h"
#include "platform/views/View.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {
const QColor kGroupedBackground(239, 239, 244);
const QColor kPlainHeaderBackground(247, 247, 247);
constexpr qreal kIndexWidth = 16;
constexpr qreal kIndexItemHeight = 14;
constexpr size_t kMaxPooled = 48;

// Whether a header's or footer's view holds a widget the keys can be given (a button, a field).
bool holdsKeyStop(const QWidget* view)
{
    const QList<QWidget*> inside = view->findChildren<QWidget*>();
    return std::any_of(inside.begin(), inside.end(), [](const QWidget* w) { return w->focusPolicy() != Qt::NoFocus; });
}

QRect snapped(qreal x, qreal top, qreal w, qreal h)
{
    const int y0 = int(std::lround(top));
    const int y1 = int(std::lround(top + h));
    return QRect(int(std::lround(x)), y0, int(std::lround(w)), std::max(0, y1 - y0));
}
}  // namespace

// The side index: titles stacked at the right edge; a touch or a drag over them jumps. A stop of
// the keys of its own: Down and Up go over the titles and jump as a drag over them does, Home and
// End to the first and the last; Return or Space jumps to the title ringed again.
class TableView::IndexView : public QWidget {
public:
    explicit IndexView(TableView* table) : QWidget(table), m_table(table)
    {
        setFocusPolicy(Qt::TabFocus);
        setProperty(kKeepsItsKeys, true);
    }
    int titleAt(qreal y) const
    {
        const int n = m_table->m_indexTitles.size();
        if (n == 0) return -1;
        const qreal top = firstTop();
        return std::clamp(int(std::floor((y - top) / kIndexItemHeight)), 0, n - 1);
    }
    qreal firstTop() const
    {
        const int n = m_table->m_indexTitles.size();
        return std::max<qreal>(0, (height() - n * kIndexItemHeight) / 2);
    }
    bool tracking = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QColor bg = tracking ? m_table->m_indexTracking : m_table->m_indexBackground;
        if (bg.alpha() > 0) p.fillRect(rect(), bg);
        p.setPen(m_table->m_indexColor);
        p.setFont(Label::systemFont(11, true));
        qreal y = firstTop();
        for (const QString& t : m_table->m_indexTitles) {
            p.drawText(QRectF(0, y, width(), kIndexItemHeight), Qt::AlignCenter, t);
            y += kIndexItemHeight;
        }
        if (showsFocusMark(this)) {
            // The letter the keys are on stands out; the ring goes round the index.
            const int at = std::clamp(m_keyed, 0, int(m_table->m_indexTitles.size()) - 1);
            p.setRenderHint(QPainter::Antialiasing);
            // The letter with the keys is boxed in the ring's deep blue, which stands off the page
            // as the ring does: a bar above it and one below, the ring's sides closing the box,
            // clear of the letter itself; the ring goes round the index.
            const qreal top = firstTop() + at * kIndexItemHeight;
            p.fillRect(QRectF(2, top, width() - 4, 2), focusMarkColor());
            p.fillRect(QRectF(2, top + kIndexItemHeight - 2, width() - 4, 2), focusMarkColor());
            paintFocusMark(p, QRectF(rect()), 3);
        }
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        const int n = int(m_table->m_indexTitles.size());
        const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        int to = -2;
        if (plain && n > 0) {
            const int at = std::clamp(m_keyed, 0, n - 1);
            switch (e->key()) {
            case Qt::Key_Down: to = std::min(at + 1, n - 1); break;
            case Qt::Key_Up: to = std::max(at - 1, 0); break;
            case Qt::Key_Home: to = 0; break;
            case Qt::Key_End: to = n - 1; break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Space: to = at; break;
            default: break;
            }
        }
        if (to < -1) return QWidget::keyPressEvent(e);
        e->accept();
        m_keyed = to;
        m_table->indexTouched(to);
        update();
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton) return e->ignore();  // only the left button is a finger
        tracking = true;
        m_last = -1;
        jump(e->position().y());
        update();
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (tracking) jump(e->position().y());
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton) return;
        tracking = false;
        update();
    }

private:
    void jump(qreal y)
    {
        const int i = titleAt(y);
        if (i < 0 || i == m_last) return;
        m_last = i;
        m_table->indexTouched(i);
    }
    TableView* m_table;
    int m_last = -1;
    int m_keyed = 0;  // the title the keys are on
};

TableView::TableView(TableViewStyle style, QWidget* parent) : ScrollView(parent), m_style(style)
{
    // Tab reaches the list; a click on a row leaves the keys where they were (in a field).
    setFocusPolicy(Qt::TabFocus);
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        m_focusWatch = connect(app, &QApplication::focusChanged, this, [this](QWidget* was, QWidget* now) {
            const auto mine = [this](const QWidget* w) { return w && (w == this || isAncestorOf(w)); };
            if (m_current && (mine(was) || mine(now))) showCurrentRow();
        });
    }
    connect(KeysMarks::instance(), &KeysMarks::shownChanged, this, [this] { showCurrentRow(); });
    // The ring goes round the current row's cell, within it: the rows lie edge to edge.
    markFocus(this, 0, [this]() -> std::optional<FocusRing> {
        if (!m_current) return std::nullopt;
        const auto cell = m_visible.find(*m_current);
        if (cell == m_visible.end() || !cell->second->isVisible()) return std::nullopt;
        return FocusRing{cell->second, QRectF(cell->second->rect()), 0, true};
    });
    setAlwaysBounceVertical(true);
    setBackgroundColor(style == TableViewStyle::Grouped ? kGroupedBackground : QColor(Qt::white));
    if (style == TableViewStyle::Grouped) m_separatorStyle = TableViewCellSeparatorStyle::SingleLine;
}

TableView::TableView(const QRectF& frame, TableViewStyle style, QWidget* parent) : TableView(style, parent)
{
    setFrame(frame);
}

TableView::~TableView()
{
    // The rows' widgets go after this class's members: a focused one going tells of it then.
    disconnect(m_focusWatch);
    // Cells and headers are children of the content and go with it; the pool only points at them.
    m_pool.clear();
    m_visible.clear();
}

void TableView::setDataSource(WeakRef<TableViewDataSource> dataSource)
{
    m_dataSource = std::move(dataSource);
    m_needsReload = true;
    if (isVisible()) reloadData();
}

void TableView::setDelegate(WeakRef<TableViewDelegate> delegate)
{
    m_delegate = std::move(delegate);
    ScrollView::setDelegate(WeakRef<ScrollViewDelegate>(m_delegate));
    m_needsReload = true;
    if (isVisible()) reloadData();
}

void TableView::registerCell(const QString& reuseIdentifier, CellFactory factory)
{
    if (m_factories.contains(reuseIdentifier))
        qWarning("TableView: cell identifier \"%s\" registered again; register cells once, when the table is made",
                 qPrintable(reuseIdentifier));
    m_factories.insert(reuseIdentifier, std::move(factory));
}

void TableView::refuseDequeue(const QString& reuseIdentifier, const char* why) const
{
    qWarning("TableView: no cell dequeued for \"%s\": %s", qPrintable(reuseIdentifier), why);
}

TableViewCell* TableView::dequeueReusableCell(const QString& reuseIdentifier)
{
    auto it = m_pool.find(reuseIdentifier);
    if (it != m_pool.end() && !it->empty()) {
        TableViewCell* cell = it->back();
        it->pop_back();
        cell->prepareForReuse();
        return cell;
    }
    auto f = m_factories.find(reuseIdentifier);
    if (f == m_factories.end() || !*f) return nullptr;
    TableViewCell* cell = (*f)();
    if (!cell) return nullptr;
    cell->m_reuseIdentifier = reuseIdentifier;
    cell->hide();
    cell->setParent(contentView());
    return cell;
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style)
{
    m_separatorStyle = style;
    for (auto& [path, cell] : m_visible) cell->setSeparatorStyle(style, m_separatorColor);
}

void TableView::setSeparatorColor(const QColor& color)
{
    m_separatorColor = color;
    for (auto& [path, cell] : m_visible) cell->setSeparatorStyle(m_separatorStyle, color);
}

void TableView::setTableHeaderView(QWidget* view)
{
    if (m_tableHeader && m_tableHeader != view) m_tableHeader->deleteLater();
    m_tableHeader = view;
    if (view) {
        view->setParent(contentView());
        view->show();
    }
    if (!m_needsReload) {
        rebuildGeometry();
        layoutVisible();
    }
}

void TableView::setTableFooterView(QWidget* view)
{
    if (m_tableFooter && m_tableFooter != view) m_tableFooter->deleteLater();
    m_tableFooter = view;
    if (view) {
        // A bare view never given a size (the usual way to end a list without empty rows) has no
        // height; Qt would otherwise give it its default 480 and leave a blank page to scroll into.
        if (!view->testAttribute(Qt::WA_Resized)) view->resize(width(), 0);
        view->setParent(contentView());
        view->show();
    }
    if (!m_needsReload) {
        rebuildGeometry();
        layoutVisible();
    }
}

void TableView::setSectionIndexColor(const QColor& c)
{
    m_indexColor = c;
    if (m_indexView) m_indexView->update();
}

void TableView::setSectionIndexBackgroundColor(const QColor& c)
{
    m_indexBackground = c;
    if (m_indexView) m_indexView->update();
}

void TableView::setSectionIndexTrackingBackgroundColor(const QColor& c)
{
    m_indexTracking = c;
    if (m_indexView) m_indexView->update();
}

QWidget* TableView::sectionIndexView() const { return m_indexView; }

QRectF TableView::rectForSectionIndexTitle(int index) const
{
    if (!m_indexView || index < 0 || index >= m_indexTitles.size()) return {};
    const QRectF r(0, m_indexView->firstTop() + index * kIndexItemHeight, m_indexView->width(), kIndexItemHeight);
    return r.translated(m_indexView->pos());
}

void TableView::addSubview(QWidget* child)
{
    ScrollView::addSubview(child);
}

// ---- loading and geometry ----

void TableView::ensureLoaded()
{
    if (m_needsReload && !m_inLayout) reloadData();
}

qreal TableView::headerHeightFor(int section)
{
    const auto ds = m_dataSource.lock();
    const auto dg = m_delegate.lock();
    qreal h = dg ? dg->heightForHeaderInSection(*this, section) : -1;
    if (h >= 0) return h;
    if (m_headerHeight >= 0) return m_headerHeight;
    const bool titled = ds && !ds->titleForHeaderInSection(*this, section).isEmpty();
    if (m_style == TableViewStyle::Plain) return titled ? 22 : 0;
    return titled ? 38 : 18;
}

qreal TableView::footerHeightFor(int section)
{
    const auto ds = m_dataSource.lock();
    const auto dg = m_delegate.lock();
    qreal h = dg ? dg->heightForFooterInSection(*this, section) : -1;
    if (h >= 0) return h;
    if (m_footerHeight >= 0) return m_footerHeight;
    const bool titled = ds && !ds->titleForFooterInSection(*this, section).isEmpty();
    if (m_style == TableViewStyle::Plain) return titled ? 22 : 0;
    return titled ? 30 : 8;
}

void TableView::rebuildGeometry()
{
    const auto ds = m_dataSource.lock();
    const auto dg = m_delegate.lock();
    m_sections.clear();
    qreal y = m_tableHeader ? m_tableHeader->height() : 0;
    if (m_tableHeader) m_tableHeader->setGeometry(0, 0, width(), m_tableHeader->height());
    const int n = ds ? std::max(0, ds->numberOfSectionsInTableView(*this)) : 0;
    m_sections.resize(n);
    for (int s = 0; s < n; ++s) {
        Section& sec = m_sections[s];
        sec.top = y;
        sec.header = headerHeightFor(s);
        sec.rowsTop = y + sec.header;
        const int rows = std::max(0, ds->numberOfRowsInSection(*this, s));
        sec.rowEnds.resize(rows);
        qreal acc = 0;
        for (int r = 0; r < rows; ++r) {
            qreal h = dg ? dg->heightForRowAtIndexPath(*this, IndexPath{s, r}) : -1;
            if (h < 0) h = m_rowHeight;
            acc += h;
            sec.rowEnds[r] = acc;
        }
        sec.footer = footerHeightFor(s);
        y = sec.bottom();
    }
    if (m_tableFooter) {
        m_tableFooter->setGeometry(0, int(std::lround(y)), width(), m_tableFooter->height());
        y += m_tableFooter->height();
    }
    // Rows that load again find the current row's record once their cells are made.
    if (m_current && !hasRow(*m_current) && !m_followCurrent) m_current.reset();
    setContentSize(QSizeF(width(), y));
}

void TableView::reloadData()
{
    if (m_inLayout) return;
    hideDeleteButton();
    m_followCurrent = m_current.has_value();
    for (auto& [path, cell] : std::map<IndexPath, TableViewCell*>(m_visible)) enqueue(cell);
    m_visible.clear();
    dropHeaders(true);
    m_needsReload = false;
    rebuildGeometry();
    if (m_selected && (m_selected->section >= int(m_sections.size()) ||
                       m_selected->row >= int(m_sections[m_selected->section].rowEnds.size())))
        m_selected.reset();
    updateIndex();
    // Keep the offset where it was, within the new content (and where it was before the content
    // last fell short of it).
    if (!isDragging()) keepOffsetWithinContent();
    layoutVisible();
}

void TableView::reloadRows(const std::vector<IndexPath>& rows, TableViewRowAnimation)
{
    if (m_needsReload) return reloadData();
    m_followCurrent = m_current.has_value();
    rebuildGeometry();
    layoutVisible(std::set<IndexPath>(rows.begin(), rows.end()));
}

void TableView::reloadSections(const std::vector<int>& sections, TableViewRowAnimation)
{
    if (m_needsReload) return reloadData();
    const std::set<int> set(sections.begin(), sections.end());
    m_followCurrent = m_current.has_value();
    dropHeaders(false, set);
    rebuildGeometry();
    updateIndex();
    std::set<IndexPath> force;
    for (auto& [path, cell] : m_visible)
        if (set.count(path.section)) force.insert(path);
    layoutVisible(force, set);
}

void TableView::deleteRows(const std::vector<IndexPath>& rows, TableViewRowAnimation)
{
    if (m_selected && std::find(rows.begin(), rows.end(), *m_selected) != rows.end()) m_selected.reset();
    reloadData();
}

void TableView::insertRows(const std::vector<IndexPath>& rows, TableViewRowAnimation)
{
    if (m_needsReload) return reloadData();
    // Renumber what is on screen (and the selection) as the new rows push it down; nothing on
    // screen is configured again.
    std::map<int, std::vector<int>> added;
    for (const IndexPath& p : rows) added[p.section].push_back(p.row);
    for (auto& [section, list] : added) std::sort(list.begin(), list.end());
    const auto moved = [&](IndexPath p) {
        auto it = added.find(p.section);
        if (it == added.end()) return p;
        for (int r : it->second)
            if (r <= p.row) ++p.row;
        return p;
    };
    std::map<IndexPath, TableViewCell*> visible;
    for (auto& [path, cell] : m_visible) visible[moved(path)] = cell;
    m_visible.swap(visible);
    if (m_selected) m_selected = moved(*m_selected);
    if (m_current) m_current = moved(*m_current);
    if (m_swipePath) m_swipePath = moved(*m_swipePath);
    rebuildGeometry();
    layoutVisible();
}

void TableView::insertSections(const std::vector<int>& sections, TableViewRowAnimation)
{
    if (m_needsReload) return reloadData();
    std::vector<int> added(sections);
    std::sort(added.begin(), added.end());
    const auto movedSection = [&](int s) {
        for (int a : added)
            if (a <= s) ++s;
        return s;
    };
    std::map<IndexPath, TableViewCell*> visible;
    for (auto& [path, cell] : m_visible) visible[IndexPath{movedSection(path.section), path.row}] = cell;
    m_visible.swap(visible);
    if (m_selected) m_selected->section = movedSection(m_selected->section);
    if (m_current) m_current->section = movedSection(m_current->section);
    if (m_swipePath) m_swipePath->section = movedSection(m_swipePath->section);
    // Section headers and footers are cheap and made again where they now belong.
    dropHeaders(true);
    rebuildGeometry();
    updateIndex();
    layoutVisible();
}

void TableView::dropHeaders(bool all, const std::set<int>& sections)
{
    for (auto* map : {&m_headers, &m_footers}) {
        for (auto it = map->begin(); it != map->end();) {
            if (all || sections.count(it->first)) {
                if (it->second) {
                    it->second->hide();
                    it->second->deleteLater();
                }
                it = map->erase(it);
            } else {
                ++it;
            }
        }
    }
}

QWidget* TableView::makeSectionView(int section, bool header, bool titled)
{
    const auto ds = m_dataSource.lock();
    const auto dg = m_delegate.lock();
    QWidget* v = nullptr;
    if (dg) v = header ? dg->viewForHeaderInSection(*this, section) : dg->viewForFooterInSection(*this, section);
    if (!v && ds && titled) {
        const QString title = header ? ds->titleForHeaderInSection(*this, section) : ds->titleForFooterInSection(*this, section);
        if (!title.isEmpty()) {
            auto* box = new View();
            if (m_style == TableViewStyle::Plain) box->setBackgroundColor(kPlainHeaderBackground);
            auto* label = new Label(box);
            label->setText(title);
            label->setFontSize(m_style == TableViewStyle::Plain ? 14 : 13, m_style == TableViewStyle::Plain);
            label->setTextColor(m_style == TableViewStyle::Plain ? QColor(Qt::black) : QColor(109, 109, 114));
            label->setObjectName(QStringLiteral("sectionTitle"));
            box->setProperty("qorvTitleLabel", QVariant::fromValue<QObject*>(label));
            v = box;
        }
    }
    if (!v) return nullptr;
    v->setParent(contentView());
    v->show();
    return v;
}

qreal TableView::sectionViewTop(int section, bool header) const
{
    const Section& sec = m_sections[size_t(section)];
    if (!header) return sec.bottom() - sec.footer;
    if (m_style != TableViewStyle::Plain) return sec.top;
    const qreal pinTop = contentOffset().y() + contentInset().top;
    return std::max(sec.top, std::min(pinTop, sec.bottom() - sec.footer - sec.header));
}

void TableView::buildSectionViews()
{
    ensureLoaded();
    if (m_inLayout || m_needsReload) return;
    // A title alone holds nothing the keys reach: only the delegate's views are made here.
    for (int s = 0; s < int(m_sections.size()); ++s) {
        for (const bool header : {true, false}) {
            const qreal h = header ? m_sections[size_t(s)].header : m_sections[size_t(s)].footer;
            auto& map = header ? m_headers : m_footers;
            if (h <= 0 || map[s]) continue;
            QWidget* v = makeSectionView(s, header, false);
            if (!v || !holdsKeyStop(v)) {
                // Nothing there for the keys: it is made again when it comes into view.
                if (v) {
                    v->hide();
                    v->deleteLater();
                }
                map.erase(s);
                continue;
            }
            map[s] = v;
            v->setGeometry(snapped(0, sectionViewTop(s, header), width(), h));
            v->raise();
        }
    }
}

void TableView::enqueue(TableViewCell* cell)
{
    if (!cell) return;
    if (cell == m_pressedCell) m_pressedCell = nullptr;
    keepKeysOf(cell);
    cell->setHighlighted(false);
    cell->setCurrent(false);
    cell->hide();
    auto& pool = m_pool[cell->reuseIdentifier()];
    // A screen that makes a new cell for every row never takes any back: keep the pool to a few
    // screens' worth.
    if (cell->reuseIdentifier().isEmpty() || pool.size() >= kMaxPooled) {
        cell->deleteLater();
        return;
    }
    pool.push_back(cell);
}

void TableView::placeCell(TableViewCell* cell, const IndexPath& path)
{
    // A cell of a row the data source no longer has waits for the next layout to take it back.
    if (path.section < 0 || path.section >= int(m_sections.size()) || path.row < 0 ||
        path.row >= int(m_sections[path.section].rowEnds.size()))
        return;
    const Section& sec = m_sections[path.section];
    const qreal top = sec.rowsTop + (path.row > 0 ? sec.rowEnds[path.row - 1] : 0);
    const qreal h = sec.rowEnds[path.row] - (path.row > 0 ? sec.rowEnds[path.row - 1] : 0);
    const QRect r = snapped(0, top, width(), h);
    if (cell->geometry() != r) cell->setGeometry(r);
}

void TableView::layoutVisible(const std::set<IndexPath>& force, const std::set<int>& forceSections)
{
    if (m_inLayout) return;
    if (m_needsReload) {
        reloadData();
        return;
    }
    m_inLayout = true;
    // Held for the whole pass: a cell's configuration may drop the last other owner.
    const auto ds = m_dataSource.lock();
    const auto dg = m_delegate.lock();
    const qreal top = contentOffset().y();
    const qreal bottom = top + height();
    std::vector<IndexPath> needed;
    std::vector<int> headersNeeded, footersNeeded;

    // First section that reaches below the top edge.
    auto first = std::lower_bound(m_sections.begin(), m_sections.end(), top,
                                  [](const Section& s, qreal y) { return s.bottom() <= y; });
    if (height() > 0) {
        for (auto it = first; it != m_sections.end() && it->top < bottom; ++it) {
            const int s = int(it - m_sections.begin());
            // Plain lists keep the header of the top section pinned while its rows pass under it.
            const bool pinned = m_style == TableViewStyle::Plain;
            if (it->header > 0 && (pinned || it->top + it->header > top)) headersNeeded.push_back(s);
            const qreal fTop = it->bottom() - it->footer;
            if (it->footer > 0 && fTop < bottom && it->bottom() > top) footersNeeded.push_back(s);
            if (it->rowEnds.empty()) continue;
            const qreal from = top - it->rowsTop;
            const qreal to = bottom - it->rowsTop;
            auto r0 = std::upper_bound(it->rowEnds.begin(), it->rowEnds.end(), from);
            for (auto r = r0; r != it->rowEnds.end(); ++r) {
                const int row = int(r - it->rowEnds.begin());
                const qreal rowTop = row > 0 ? it->rowEnds[row - 1] : 0;
                if (rowTop >= to) break;
                if (*r - rowTop <= 0) continue;
                needed.push_back(IndexPath{s, row});
            }
        }
    }

    std::set<IndexPath> neededSet(needed.begin(), needed.end());
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (!neededSet.count(it->first) || force.count(it->first)) {
            if (it->second == m_deleteShownCell) m_deleteShownCell = nullptr;
            enqueue(it->second);
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    for (const IndexPath& path : needed) {
        auto found = m_visible.find(path);
        if (found != m_visible.end()) {
            placeCell(found->second, path);
            continue;
        }
        TableViewCell* cell = ds ? ds->cellForRowAtIndexPath(*this, path) : nullptr;
        if (!cell) continue;
        if (cell->parentWidget() != contentView()) cell->setParent(contentView());
        // A cell handed out again without going through the pool must not be shown twice.
        for (auto it = m_visible.begin(); it != m_visible.end(); ++it)
            if (it->second == cell) {
                m_visible.erase(it);
                break;
            }
        for (auto& pool : m_pool) pool.erase(std::remove(pool.begin(), pool.end(), cell), pool.end());
        cell->setSeparatorStyle(m_separatorStyle, m_separatorColor);
        cell->setTrailingInset(m_indexView ? kIndexWidth : 0);
        cell->m_selected = m_selected && *m_selected == path;
        placeCell(cell, path);
        cell->lower();
        cell->show();
        m_visible[path] = cell;
        // The keys' row is drawn as such from its cell's first showing, whatever the layout does
        // after (a paged list's next page asked for from here).
        cell->setCurrent(m_current && *m_current == path && keysAreHere() && keysMarksShown());
        if (dg) dg->willDisplayCell(*this, *cell, path);
    }

    // Section headers and footers. One that holds something the keys stop at stays once made, out
    // of view too, until the rows load again: the keys find the same control where they left it,
    // and one that has them keeps them as the list turns away.
    auto placeSupplement = [&](std::map<int, QPointer<QWidget>>& map, std::vector<int> wanted, bool header) {
        for (const auto& [s, view] : map)
            if (view && holdsKeyStop(view) && s < int(m_sections.size()) &&
                (header ? m_sections[s].header : m_sections[s].footer) > 0 &&
                std::find(wanted.begin(), wanted.end(), s) == wanted.end())
                wanted.push_back(s);
        const std::set<int> want(wanted.begin(), wanted.end());
        for (auto it = map.begin(); it != map.end();) {
            if (!want.count(it->first) || !it->second) {
                if (it->second) {
                    it->second->hide();
                    it->second->deleteLater();
                }
                it = map.erase(it);
            } else {
                ++it;
            }
        }
        for (int s : wanted) {
            const qreal h = header ? m_sections[s].header : m_sections[s].footer;
            QPointer<QWidget>& slot = map[s];
            if (!slot || forceSections.count(s)) {
                if (slot) slot->deleteLater();
                slot = makeSectionView(s, header, true);
                if (!slot) continue;
            }
            slot->setGeometry(snapped(0, sectionViewTop(s, header), width(), h));
            if (auto* label = slot->findChild<Label*>(QStringLiteral("sectionTitle"), Qt::FindDirectChildrenOnly))
                label->setFrame(15, 0, width() - 30, slot->height());
            slot->raise();
        }
    };
    placeSupplement(m_headers, headersNeeded, true);
    placeSupplement(m_footers, footersNeeded, false);
    m_inLayout = false;
    if (std::exchange(m_followCurrent, false)) followCurrentRecord();
    // A row's control that had the keys as its cell went has them again in the row's new cell.
    if (const auto held = std::exchange(m_keysHeldBy, std::nullopt); held && hasFocus()) {
        const std::vector<QWidget*> controls = controlsOfRow(held->first);
        if (held->second < int(controls.size())) controls[size_t(held->second)]->setFocus(Qt::OtherFocusReason);
    }
    showCurrentRow();
}

int TableView::cellWidgetCount() const
{
    int n = int(m_visible.size());
    for (const auto& pool : m_pool) n += int(pool.size());
    return n;
}

void TableView::contentOffsetChanged()
{
    if (m_deleteShownCell && isDragging()) hideDeleteButton();
    if (!m_needsReload) layoutVisible();
}

void TableView::showEvent(QShowEvent* event)
{
    ScrollView::showEvent(event);
    ensureLoaded();
}

void TableView::resizeEvent(QResizeEvent* event)
{
    ScrollView::resizeEvent(event);
    if (m_needsReload) return;
    rebuildGeometry();
    for (auto& [path, cell] : m_visible) placeCell(cell, path);
    updateIndex();
    layoutVisible();
}

// ---- queries ----

int TableView::numberOfSections()
{
    ensureLoaded();
    return int(m_sections.size());
}

int TableView::numberOfRowsInSection(int section)
{
    ensureLoaded();
    if (section < 0 || section >= int(m_sections.size())) return 0;
    return int(m_sections[section].rowEnds.size());
}

QRectF TableView::rectForRow(const IndexPath& path)
{
    ensureLoaded();
    if (path.section < 0 || path.section >= int(m_sections.size())) return {};
    const Section& sec = m_sections[path.section];
    if (path.row < 0 || path.row >= int(sec.rowEnds.size())) return {};
    const qreal top = path.row > 0 ? sec.rowEnds[path.row - 1] : 0;
    return QRectF(0, sec.rowsTop + top, width(), sec.rowEnds[path.row] - top);
}

QRectF TableView::rectForSection(int section)
{
    ensureLoaded();
    if (section < 0 || section >= int(m_sections.size())) return {};
    const Section& sec = m_sections[section];
    return QRectF(0, sec.top, width(), sec.bottom() - sec.top);
}

QRectF TableView::rectForHeaderInSection(int section)
{
    ensureLoaded();
    if (section < 0 || section >= int(m_sections.size())) return {};
    return QRectF(0, m_sections[section].top, width(), m_sections[section].header);
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(const QPointF& p)
{
    ensureLoaded();
    auto it = std::upper_bound(m_sections.begin(), m_sections.end(), p.y(),
                               [](qreal y, const Section& s) { return y < s.bottom(); });
    if (it == m_sections.end()) return std::nullopt;
    const qreal y = p.y() - it->rowsTop;
    if (y < 0) return std::nullopt;
    auto r = std::upper_bound(it->rowEnds.begin(), it->rowEnds.end(), y);
    if (r == it->rowEnds.end()) return std::nullopt;
    return IndexPath{int(it - m_sections.begin()), int(r - it->rowEnds.begin())};
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const
{
    for (const auto& [path, c] : m_visible)
        if (c == cell) return path;
    return std::nullopt;
}

TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& path)
{
    ensureLoaded();
    auto it = m_visible.find(path);
    return it == m_visible.end() ? nullptr : it->second;
}

std::vector<TableViewCell*> TableView::visibleCells()
{
    ensureLoaded();
    std::vector<TableViewCell*> out;
    for (auto& [path, cell] : m_visible) out.push_back(cell);
    return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows()
{
    ensureLoaded();
    std::vector<IndexPath> out;
    for (auto& [path, cell] : m_visible) out.push_back(path);
    return out;
}

QWidget* TableView::headerViewForSection(int section) const
{
    auto it = m_headers.find(section);
    return it == m_headers.end() ? nullptr : it->second.data();
}

QWidget* TableView::footerViewForSection(int section) const
{
    auto it = m_footers.find(section);
    return it == m_footers.end() ? nullptr : it->second.data();
}

qreal TableView::coveredTop(qreal contentY) const
{
    // A plain list pins the header of the section whose rows pass the top edge over them.
    if (m_style != TableViewStyle::Plain) return 0;
    const auto it = std::upper_bound(m_sections.begin(), m_sections.end(), contentY,
                                     [](qreal y, const Section& s) { return y < s.bottom(); });
    if (it == m_sections.end() || contentY < it->rowsTop) return 0;
    return it->header;
}

void TableView::scrollToRow(const IndexPath& path, TableViewScrollPosition position, bool animated)
{
    QRectF r = rectForRow(path);
    if (r.isNull()) {
        // A section without rows: its header.
        r = rectForHeaderInSection(path.section);
        if (r.isNull() && !(path.section >= 0 && path.section < int(m_sections.size()))) return;
    }
    QPointF o = contentOffset();
    switch (position) {
    case TableViewScrollPosition::Top:
        // In a plain list the row comes to rest under its pinned section header.
        o.setY(r.top() - (m_style == TableViewStyle::Plain && path.section >= 0 && path.section < int(m_sections.size())
                              ? m_sections[path.section].header
                              : 0));
        break;
    case TableViewScrollPosition::Middle: o.setY(r.center().y() - height() / 2.0); break;
    case TableViewScrollPosition::Bottom: o.setY(r.bottom() - height()); break;
    case TableViewScrollPosition::None: scrollRectToVisible(r, animated); return;
    }
    const QPointF lo = minimumContentOffset(), hi = maximumContentOffset();
    o.setY(std::clamp(o.y(), lo.y(), hi.y()));
    setContentOffset(o, animated);
}

// ---- selection ----

void TableView::selectRow(const std::optional<IndexPath>& path, bool animated, TableViewScrollPosition position)
{
    if (m_selected) {
        if (auto* c = cellForRowAtIndexPath(*m_selected)) c->setSelected(false);
    }
    m_selected = path;
    if (!path) return;
    if (position != TableViewScrollPosition::None) scrollToRow(*path, position, animated);
    if (auto* c = cellForRowAtIndexPath(*path)) c->setSelected(true);
}

void TableView::deselectRow(const IndexPath& path, bool animated)
{
    if (m_selected && *m_selected == path) m_selected.reset();
    if (auto* c = cellForRowAtIndexPath(path)) c->setSelected(false, animated);
}

bool TableView::overSupplement(const QPointF& point) const
{
    // Headers and footers lie over the rows (a pinned header does); a touch on them is theirs.
    const QPoint p = (point + contentOffset()).toPoint();
    for (const auto* map : {&m_headers, &m_footers})
        for (const auto& [section, view] : *map)
            if (view && view->isVisible() && view->geometry().contains(p)) return true;
    return false;
}

void TableView::pressBegan(const QPointF& point)
{
    if (m_deleteShownCell || !m_allowsSelection || overSupplement(point)) return;
    const auto path = indexPathForRowAtPoint(point + contentOffset());
    if (!path) return;
    if (auto* cell = cellForRowAtIndexPath(*path)) {
        m_pressedCell = cell;
        cell->setHighlighted(true);
    }
}

void TableView::pressCancelled()
{
    if (m_pressedCell) m_pressedCell->setHighlighted(false);
    m_pressedCell = nullptr;
}

bool TableView::tapAt(const QPointF& point)
{
    pressCancelled();
    if (m_deleteShownCell) {
        // The first tap while a delete button shows only puts it away.
        hideDeleteButton();
        return true;
    }
    if (!m_allowsSelection || overSupplement(point)) return false;
    const auto path = indexPathForRowAtPoint(point + contentOffset());
    if (!path || !cellForRowAtIndexPath(*path)) return false;
    // With the keys in the list, they go on from the row the person tapped.
    if (hasFocus()) {
        m_current = *path;
        showCurrentRow();
    }
    selectTapped(*path);
    return true;
}

void TableView::selectTapped(const IndexPath& tapped)
{
    // Held for the whole call: the delegate may drop its last other owner.
    const auto dg = m_delegate.lock();
    if (m_selected && *m_selected != tapped) {
        const IndexPath old = *m_selected;
        deselectRow(old, false);
        if (dg) dg->didDeselectRowAtIndexPath(*this, old);
    }
    m_selected = tapped;
    if (auto* c = cellForRowAtIndexPath(tapped)) c->setSelected(true);
    if (dg) dg->didSelectRowAtIndexPath(*this, tapped);
    // A tapped row is let go once it has done its work: the grey never stays on a list a screen
    // comes back to, nor looks like a choice the screen did not make.
    if (m_selected && *m_selected == tapped) deselectRow(tapped, true);
}

// ---- the keys' row ----

int TableView::rowCount() const
{
    int n = 0;
    for (const Section& sec : m_sections) n += int(sec.rowEnds.size());
    return n;
}

bool TableView::hasRow(const IndexPath& path) const
{
    return path.section >= 0 && path.section < int(m_sections.size()) && path.row >= 0 &&
           path.row < int(m_sections[path.section].rowEnds.size());
}

int TableView::flatIndex(const IndexPath& path) const
{
    int n = 0;
    for (int s = 0; s < path.section && s < int(m_sections.size()); ++s) n += int(m_sections[s].rowEnds.size());
    return n + path.row;
}

std::optional<IndexPath> TableView::pathAt(int flat) const
{
    if (flat < 0) return std::nullopt;
    for (int s = 0; s < int(m_sections.size()); ++s) {
        const int rows = int(m_sections[s].rowEnds.size());
        if (flat < rows) return IndexPath{s, flat};
        flat -= rows;
    }
    return std::nullopt;
}

QRectF TableView::rowRect(const IndexPath& path) const
{
    if (!hasRow(path)) return {};
    const Section& sec = m_sections[path.section];
    const qreal top = path.row > 0 ? sec.rowEnds[path.row - 1] : 0;
    return QRectF(0, sec.rowsTop + top, width(), sec.rowEnds[path.row] - top);
}

qreal TableView::pinnedOver(int section) const
{
    return m_style == TableViewStyle::Plain && section >= 0 && section < int(m_sections.size()) ? m_sections[section].header
                                                                                                 : 0;
}

int TableView::firstRowInView() const
{
    const qreal top = contentOffset().y(), bottom = top + height();
    // The first row whose top shows (below a pinned header); else the one that fills the view.
    for (const auto& [path, cell] : m_visible) {
        const QRectF r = rowRect(path);
        if (r.top() >= top + pinnedOver(path.section) - 0.5 && r.top() < bottom) return flatIndex(path);
    }
    for (const auto& [path, cell] : m_visible)
        if (hasRow(path)) return flatIndex(path);
    return 0;
}

int TableView::pageOfRows(int flat, bool on) const
{
    const auto from = pathAt(flat);
    if (!from) return 1;
    const QRectF start = rowRect(*from);
    const qreal room = height() - pinnedOver(from->section);
    // As many rows as show whole with the current one in view at the other edge.
    int rows = 0;
    for (int i = flat + (on ? 1 : -1);; i += on ? 1 : -1) {
        const auto path = pathAt(i);
        if (!path) break;
        const QRectF r = rowRect(*path);
        if (on ? r.bottom() > start.top() + room : r.top() < start.bottom() - room) break;
        ++rows;
    }
    return std::max(1, rows);
}

qreal TableView::offsetShowing(const IndexPath& path) const
{
    const QRectF r = rowRect(path);
    const qreal covered = pinnedOver(path.section);
    const qreal lo = minimumContentOffset().y(), hi = maximumContentOffset().y();
    qreal y = contentOffset().y();
    if (r.height() > height() - covered) {
        // Too tall to show whole: it fills the view from the edge the keys came in by.
        if (r.top() - covered > y) y = r.top() - covered;
        else if (r.bottom() < y + height()) y = r.bottom() - height();
    } else if (r.top() - covered < y) {
        y = r.top() - covered;
    } else if (r.bottom() > y + height()) {
        y = r.bottom() - height();
    }
    const int flat = flatIndex(path);
    // The ends show what lies before the first row and after the last (the list's own header
    // and footer), where the row still shows whole.
    if (flat == 0 && r.bottom() <= lo + height()) y = lo;
    if (flat == rowCount() - 1 && r.top() - covered >= hi) y = hi;
    return std::clamp(y, lo, hi);
}

std::optional<IndexPath> TableView::rowHolding(const QWidget* widget) const
{
    if (!widget) return std::nullopt;
    for (const auto& [path, cell] : m_visible)
        if (cell->isAncestorOf(widget)) return path;
    return std::nullopt;
}

void TableView::keepKeysOf(TableViewCell* cell)
{
    // A hidden widget loses the keys to nobody: a control of a row that goes (a reload, a scroll)
    // hands them to the list first, and gets them back if its row comes back at once.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !cell->isAncestorOf(focus)) return;
    const auto path = indexPathForCell(cell);
    if (!path) return;
    const std::vector<QWidget*> controls = controlsOfRow(*path);
    const auto it = std::find(controls.begin(), controls.end(), focus);
    if (it == controls.end()) return;
    m_current = *path;
    m_keysHeldBy = {{*path, int(it - controls.begin())}};
    setFocus(Qt::OtherFocusReason);
}

bool TableView::keysAreHere() const
{
    // Whether a spinner or an alert lies over the list is the mark's own concern, as it paints:
    // it comes back by itself when they go.
    if (hasFocus()) return true;
    QWidget* focus = QApplication::focusWidget();
    const auto row = rowHolding(focus);
    return row && m_current && *row == *m_current && focus->hasFocus();
}

void TableView::showCurrentRow()
{
    const bool shown = m_current && keysAreHere() && keysMarksShown();
    for (auto& [path, cell] : m_visible) cell->setCurrent(shown && path == *m_current);
    // Rows loading again are told the record of the row before it (not the row now at its place).
    if (!m_followCurrent && m_current) {
        if (QString record = recordOf(*m_current); !record.isEmpty()) m_currentRecord = std::move(record);
    } else if (!m_followCurrent) {
        m_currentRecord.clear();
    }
    focusRingChanged(this);
}

QString TableView::recordOf(const IndexPath& path) const
{
    if (!hasRow(path)) return {};
    if (const auto ds = m_dataSource.lock()) {
        const QString key = ds->keyForRowAtIndexPath(const_cast<TableView&>(*this), path);
        if (!key.isEmpty()) return QStringLiteral("key:") + key;
    }
    const auto found = m_visible.find(path);
    if (found == m_visible.end()) return {};
    QStringList texts;
    for (const Label* label : found->second->findChildren<Label*>())
        if (label->isVisibleTo(found->second) && !label->text().isEmpty()) texts << label->text();
    return texts.isEmpty() ? QString() : QStringLiteral("texts:") + texts.join(QLatin1Char('\n'));
}

void TableView::followCurrentRecord()
{
    if (!m_current) return;
    const IndexPath was = *m_current;
    const QString record = m_currentRecord;
    std::optional<IndexPath> now;
    if (!record.isEmpty() && recordOf(was) == record) {
        now = was;
    } else if (!record.isEmpty()) {
        // The row of the same record nearest to where it was; by texts only among the rows whose
        // cells are made, by key among all.
        std::vector<IndexPath> candidates;
        if (record.startsWith(QLatin1String("key:"))) {
            for (int s = 0; s < int(m_sections.size()); ++s)
                for (int r = 0; r < int(m_sections[s].rowEnds.size()); ++r) candidates.push_back({s, r});
        } else {
            for (const auto& [path, cell] : m_visible) candidates.push_back(path);
        }
        const int from = flatIndex(was);
        int best = 0;
        for (const IndexPath& p : candidates) {
            if (recordOf(p) != record) continue;
            const int distance = std::abs(flatIndex(p) - from);
            if (!now || distance < best) now = p, best = distance;
        }
    }
    // Nothing tells the record (its row never showed): it is dropped rather than guessed.
    m_current = now;
    if (m_keysHeldBy && m_keysHeldBy->first == was) {
        if (now) m_keysHeldBy->first = *now;
        else m_keysHeldBy.reset();
    }
}

void TableView::setCurrentRow(const IndexPath& path)
{
    ensureLoaded();
    if (!hasRow(path)) return;
    m_current = path;
    if (isScrollEnabled()) setContentOffset(QPointF(contentOffset().x(), offsetShowing(path)));
    showCurrentRow();
}

void TableView::clearCurrentRow()
{
    m_current.reset();
    m_currentRecord.clear();
    showCurrentRow();
}

std::vector<QWidget*> TableView::controlsOfRow(const IndexPath& path) const
{
    const auto found = m_visible.find(path);
    if (found == m_visible.end()) return {};
    TableViewCell* cell = found->second;
    struct Placed {
        QWidget* control;
        QRect rect;
    };
    std::vector<Placed> placed;
    for (QWidget* w : cell->findChildren<QWidget*>()) {
        // What Tab would stop at were it not in a row: buttons, switches (the app's own too),
        // segments, page dots; not fields, which are stops of their own, nor lists.
        const bool control = (w->focusPolicy() & Qt::TabFocus) && !qobject_cast<QLineEdit*>(w) &&
                             !qobject_cast<QPlainTextEdit*>(w) && !qobject_cast<ScrollView*>(w) &&
                             !w->inherits("QWebEngineView") && !w->property(kStopOfItsOwn).toBool();
        // Where a press would not land (another view lies over it), the keys would not either.
        if (!control || !w->isVisible() || !w->isEnabled() || !isUserInteractionEnabled(w) || isCovered(w)) continue;
        placed.push_back({w, QRect(w->mapTo(cell, QPoint(0, 0)), w->size())});
    }
    // Reading order: line by line (a control whose middle lies beside the line's first one
    // shares its line), left to right within a line.
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.rect.top() < b.rect.top(); });
    std::vector<QWidget*> out;
    for (size_t i = 0; i < placed.size();) {
        size_t end = i + 1;
        while (end < placed.size() && placed[end].rect.center().y() <= placed[i].rect.bottom()) ++end;
        std::sort(placed.begin() + qsizetype(i), placed.begin() + qsizetype(end),
                  [](const Placed& a, const Placed& b) { return a.rect.left() < b.rect.left(); });
        for (size_t k = i; k < end; ++k) out.push_back(placed[k].control);
        i = end;
    }
    return out;
}

bool TableView::moveCurrentRow(RowKey key)
{
    ensureLoaded();
    const int count = rowCount();
    if (count == 0) return false;
    QWidget* focus = QApplication::focusWidget();
    if (focus != this) {
        // From a control of a row, the keys go on from that row; from elsewhere (nothing, a
        // button outside) the list takes them.
        if (const auto row = rowHolding(focus)) m_current = *row;
        setFocus(Qt::OtherFocusReason);
    }
    const int now = m_current ? flatIndex(*m_current) : -1;
    if (now >= 0 && key != RowKey::First && key != RowKey::Last) {
        // A row taller than the view is read through before the keys leave it.
        const QRectF r = rowRect(*m_current);
        const qreal top = contentOffset().y() + pinnedOver(m_current->section), bottom = contentOffset().y() + height();
        const bool on = key == RowKey::Next || key == RowKey::PageOn;
        const qreal step = key == RowKey::Next || key == RowKey::Previous ? kKeyStep : std::max<qreal>(kKeyStep, height() - kKeyStep);
        const qreal rest = on ? r.bottom() - bottom : top - r.top();
        if (r.height() > bottom - top && rest > 0.5 && r.top() < bottom && r.bottom() > top && isScrollEnabled()) {
            keyStep(on ? std::min(step, rest) : -std::min(step, rest));
            showCurrentRow();
            return true;
        }
    }
    const int next = now < 0 && key != RowKey::Last ? firstRowInView()
                                                     : rowAfter(key, now, count, pageOfRows(now, key == RowKey::PageOn));
    if (const auto path = pathAt(next)) goToRow(*path, key);
    return true;
}

void TableView::goToRow(const IndexPath& path, RowKey key)
{
    m_current = path;
    const qreal was = contentOffset().y();
    qreal dy = offsetShowing(path) - was;
    const int flat = flatIndex(path);
    const bool on = key == RowKey::Next || key == RowKey::PageOn || key == RowKey::Last;
    // A key pressed on at an end pushes against it, as a scroll there does (a paged list asks
    // for its next page).
    if (dy == 0 && on && flat == rowCount() - 1) dy = kKeyStep;
    if (dy == 0 && !on && flat == 0) dy = -kKeyStep;
    if (dy != 0 && isScrollEnabled()) keyStep(dy);
    showCurrentRow();
    // A list that does not scroll itself lies in one that does.
    if (TableViewCell* cell = cellForRowAtIndexPath(path))
        for (QWidget* p = parentWidget(); p && !p->isWindow(); p = p->parentWidget())
            if (auto* around = qobject_cast<ScrollView*>(p)) around->ensureWidgetVisible(cell, 0, 0);
}

bool TableView::moveAcrossRow(bool right)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus == this) {
        if (!right || !m_current) return false;
        const std::vector<QWidget*> controls = controlsOfRow(*m_current);
        if (controls.empty()) return false;
        controls.front()->setFocus(Qt::OtherFocusReason);
        return true;
    }
    const auto row = rowHolding(focus);
    if (!row) return false;
    const std::vector<QWidget*> controls = controlsOfRow(*row);
    const auto it = std::find(controls.begin(), controls.end(), focus);
    if (it == controls.end()) return false;
    if (right) {
        // The last control keeps the keys: Right never leaves the row.
        if (std::next(it) != controls.end()) (*std::next(it))->setFocus(Qt::OtherFocusReason);
    } else if (it == controls.begin()) {
        m_current = *row;
        setFocus(Qt::OtherFocusReason);
    } else {
        (*std::prev(it))->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

void TableView::keyPressEvent(QKeyEvent* event)
{
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool usable = plain && !isTracking() && showsOnTop();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
        if (!usable || !hasFocus() || !m_current || !m_allowsSelection) break;
        event->accept();
        if (event->isAutoRepeat()) return;
        if (m_deleteShownCell) {
            // As a tap: a shown delete button is put away first.
            hideDeleteButton();
            return;
        }
        const IndexPath path = *m_current;
        if (!cellForRowAtIndexPath(path)) setContentOffset(QPointF(contentOffset().x(), offsetShowing(path)));
        if (cellForRowAtIndexPath(path)) selectTapped(path);
        return;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (usable && moveAcrossRow(event->key() == Qt::Key_Right)) {
            event->accept();
            return;
        }
        break;
    default: break;
    }
    ScrollView::keyPressEvent(event);
}

void TableView::focusInEvent(QFocusEvent* event)
{
    ScrollView::focusInEvent(event);
    // Tab shows where the keys arrived: on the first row in view, unless the current row shows.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
        ensureLoaded();
        const bool inView = m_current && m_visible.count(*m_current) &&
                            rowRect(*m_current).intersects(QRectF(contentOffset(), QSizeF(size())));
        if (!inView && rowCount() > 0) m_current = pathAt(firstRowInView());
    }
    showCurrentRow();
}

// ---- swipe to delete ----

bool TableView::beginSwipe(const QPointF& start, qreal dx)
{
    const auto ds = m_dataSource.lock();
    const auto path = indexPathForRowAtPoint(start + contentOffset());
    if (!path || !ds) return false;
    TableViewCell* cell = cellForRowAtIndexPath(*path);
    if (!cell) return false;
    if (cell == m_deleteShownCell) {
        m_swipeCell = cell;
        m_swipePath = path;
        m_swipeBase = cell->m_swipe;
        return true;
    }
    if (dx >= 0 || !ds->canEditRowAtIndexPath(*this, *path)) return false;
    hideDeleteButton();
    m_swipeCell = cell;
    m_swipePath = path;
    m_swipeBase = 0;
    return true;
}

void TableView::swipeMoved(qreal dx)
{
    if (m_swipeCell) m_swipeCell->setSwipeOffset(m_swipeBase + dx);
}

void TableView::swipeEnded(qreal dx)
{
    const auto dg = m_delegate.lock();
    TableViewCell* cell = m_swipeCell;
    m_swipeCell = nullptr;
    if (!cell || !m_swipePath) return;
    if (m_swipeBase + dx < -40) {
        const QString title = dg ? dg->titleForDeleteConfirmationButton(*this, *m_swipePath)
                                         : QStringLiteral("删除");
        cell->showDeleteButton(title);
        m_deleteShownCell = cell;
        QObject::disconnect(cell, &TableViewCell::deleteTapped, this, nullptr);
        connect(cell, &TableViewCell::deleteTapped, this, [this, cell] { commitDelete(cell); });
    } else {
        cell->hideDeleteButton();
        if (cell == m_deleteShownCell) m_deleteShownCell = nullptr;
    }
}

void TableView::commitDelete(TableViewCell* cell)
{
    const auto ds = m_dataSource.lock();
    const auto path = indexPathForCell(cell);
    QObject::disconnect(cell, &TableViewCell::deleteTapped, this, nullptr);
    cell->hideDeleteButton();
    m_deleteShownCell = nullptr;
    if (path && ds) ds->commitEditingStyle(*this, TableViewCellEditingStyle::Delete, *path);
}

void TableView::hideDeleteButton()
{
    if (m_deleteShownCell) {
        QObject::disconnect(m_deleteShownCell.data(), &TableViewCell::deleteTapped, this, nullptr);
        m_deleteShownCell->hideDeleteButton();
    }
    m_deleteShownCell = nullptr;
}

// ---- side index ----

void TableView::updateIndex()
{
    const auto ds = m_dataSource.lock();
    m_indexTitles = ds ? ds->sectionIndexTitlesForTableView(*this) : QStringList();
    if (m_indexTitles.isEmpty()) {
        for (auto& [path, cell] : m_visible) cell->setTrailingInset(0);
        delete m_indexView;
        m_indexView = nullptr;
        return;
    }
    if (!m_indexView) {
        m_indexView = new IndexView(this);
        m_indexView->setObjectName(QStringLiteral("sectionIndex"));
    }
    for (auto& [path, cell] : m_visible) cell->setTrailingInset(kIndexWidth);
    m_indexView->setGeometry(QRectF(width() - kIndexWidth, 0, kIndexWidth, height()).toRect());
    m_indexView->show();
    m_indexView->raise();
    m_indexView->update();
}

void TableView::indexTouched(int index)
{
    const auto ds = m_dataSource.lock();
    if (!ds || index < 0 || index >= m_indexTitles.size()) return;
    const int section = ds->sectionForSectionIndexTitle(*this, m_indexTitles[index], index);
    if (section < 0 || section >= int(m_sections.size())) return;
    const QPointF lo = minimumContentOffset(), hi = maximumContentOffset();
    setContentOffset(QPointF(contentOffset().x(), std::clamp(m_sections[section].top, lo.y(), hi.y())));
}

}  // namespace platform

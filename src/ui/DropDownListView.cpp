#include "ui/DropDownListView.h"

#include <QPainter>
#include <cmath>

#include "platform/views/Animation.h"
#include "platform/core/Application.h"
#include "platform/views/Button.h"
#include "platform/views/Image.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/Overlay.h"
#include "platform/views/TapGestureRecognizer.h"
#include "platform/lists/TableViewCell.h"
#include "ui/UiStyle.h"

#include <QTransform>
#include <cmath>
#include <numbers>

namespace ui {

namespace {
const QString kOptionCellId = QStringLiteral("DropDownOption");
const QString kNoTitle = QStringLiteral("--");

QImage arrowImage(double angle)
{
    const QImage base = platform::Image::named(QStringLiteral("icon_xiala.png"));
    // Whole half-turns are the image as it is or upside down, with no resampling blur; the angles
    // between them are the frames of a turn.
    if (base.isNull()) return base;
    const double halfTurns = angle / std::numbers::pi;
    if (std::fabs(halfTurns - std::round(halfTurns)) < 1e-6)
        return std::lround(halfTurns) % 2 == 0 ? base : base.transformed(QTransform().rotate(180));
    const double degrees = angle * 180.0 / std::numbers::pi;
    QImage turned(base.size(), QImage::Format_ARGB32_Premultiplied);
    turned.fill(Qt::transparent);
    QPainter p(&turned);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(base.width() / 2.0, base.height() / 2.0);
    p.rotate(degrees);
    p.translate(-base.width() / 2.0, -base.height() / 2.0);
    p.drawImage(0, 0, base);
    return turned;
}
}  // namespace

DropDownListView* DropDownListView::initWithFrame(const QRectF& frame, DropDownChooseDataSource* dataSource,
                                                  DropDownChooseDelegate* delegate, QWidget* parent)
{
    if (!dataSource) return nullptr;
    const int sections = dataSource->numberOfSections();
    if (sections <= 0) return nullptr;
    return new DropDownListView(frame, sections, dataSource, delegate, parent);
}

DropDownListView::DropDownListView(const QRectF& frame, int sections, DropDownChooseDataSource* dataSource,
                                   DropDownChooseDelegate* delegate, QWidget* parent)
    : platform::View(QRectF(frame.x(), frame.y(), platform::Application::screenWidth(), frame.height()), parent),
      m_delegate(delegate), m_dataSource(dataSource)
{
    setBackgroundColor(Qt::white);
    build(sections);
}

DropDownListView::~DropDownListView()
{
    // The list and the backdrop live in the host view but belong to the bar; the list must not
    // outlive its data source.
    delete m_tableView.data();
    delete m_tableBaseView.data();
}

void DropDownListView::build(int sections)
{
    const qreal W = platform::Application::screenWidth();
    const qreal h = height();
    const qreal s = W / sections;
    for (int i = 0; i < sections; ++i) {
        auto* title = new platform::Button(QRectF(s * i, 1, s, h - 2), this);
        title->setTag(kTitleTagBase + i);
        QString text = m_dataSource->titleInSection(i, m_dataSource->defaultShowSection(i));
        title->setTitle(text.isNull() ? kNoTitle : text);
        title->setTitleColor(Qt::black);
        title->setFontSize(16, true);
        QPointer<DropDownListView> self = this;
        title->addTarget([self, title] {
            if (self) self->sectionBtnTouch(title);
        });
        m_titles.emplace_back(title);

        auto* arrow = new platform::ImageView(QRectF(s * i + s - 16, (h - 12) / 2, 12, 12), this);
        arrow->setTag(kArrowTagBase + i);
        arrow->setImage(arrowImage(0));
        arrow->setContentMode(platform::ImageView::ContentMode::ScaleToFill);
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_arrows.emplace_back(arrow);
        m_angles.push_back(0);

        if (i > 0) {
            auto* separator = new platform::View(QRectF(s * i, h / 4, 1, h / 2), this);
            separator->setObjectName(QStringLiteral("sectionSeparator"));
            separator->setBackgroundColor(style::lightGrey());
        }
    }
    auto* line = new platform::ImageView(QRectF(0, h - 2, W, 1), this);
    line->setImageNamed(QStringLiteral("line_x"));
}

platform::Button* DropDownListView::titleButton(int section) const
{
    return section >= 0 && section < int(m_titles.size()) ? m_titles[section].data() : nullptr;
}

platform::ImageView* DropDownListView::arrowView(int section) const
{
    return section >= 0 && section < int(m_arrows.size()) ? m_arrows[section].data() : nullptr;
}

double DropDownListView::arrowAngle(int section) const
{
    return section >= 0 && section < int(m_angles.size()) ? m_angles[section] : 0;
}

void DropDownListView::setTitle(const QString& title, int section)
{
    if (auto* button = titleButton(section)) button->setTitle(title);
}

void DropDownListView::turnArrow(int section)
{
    auto* arrow = arrowView(section);
    if (!arrow) return;
    const double from = m_angles[section];
    m_angles[section] -= std::numbers::pi;
    const double to = m_angles[section];
    QPointer<platform::ImageView> view = arrow;
    // The arrow turns through the half circle rather than flipping.
    platform::Animation::animateValue(kDuration, [view, from, to](double t) {
        if (view) view->setImage(arrowImage(from + (to - from) * t));
    });
}

void DropDownListView::sectionBtnTouch(platform::Button* button)
{
    if (!button || !m_dataSource) return;
    const int tapped = button->tag() - kTitleTagBase;
    if (m_currentExtendSection != -1) turnArrow(m_currentExtendSection);
    if (tapped == m_currentExtendSection) {
        hideExtendedChooseView();
        return;
    }
    // A data source that has since lost its columns has nothing to open.
    if (m_dataSource->numberOfSections() <= 0 || !(m_superView ? m_superView.data() : parentWidget())) {
        hideExtendedChooseView();
        return;
    }
    m_currentExtendSection = tapped;
    turnArrow(tapped);
    showChooseListViewInSection(tapped, m_dataSource->defaultShowSection(tapped));
}

void DropDownListView::makeListViews()
{
    QWidget* host = m_superView ? m_superView.data() : parentWidget();
    const QRectF bar = frame();
    if (!m_tableBaseView) {
        m_tableBaseView = new platform::View(
            QRectF(bar.x(), bar.bottom(), bar.width(), host->height() - bar.y() - bar.height()), host);
        m_tableBaseView->setBackgroundColor(QColor(0, 0, 0, 128));
        m_tableBaseView->hide();
        QPointer<DropDownListView> self = this;
        new platform::TapGestureRecognizer(m_tableBaseView, [self](platform::TapGestureRecognizer&) {
            if (self) self->bgTappedAction();
        });
        // Escape closes the list as a tap on the dimmed area does.
        platform::closeOnEscape(m_tableBaseView, [self] {
            if (self) self->bgTappedAction();
        });
    }
    if (!m_tableView) {
        m_tableView = new platform::TableView(QRectF(bar.x(), bar.bottom(), bar.width(), kListHeight),
                                              platform::TableViewStyle::Plain, host);
        m_tableView->registerCell(kOptionCellId, [] {
            return new platform::TableViewCell(platform::TableViewCellStyle::Default, kOptionCellId);
        });
        m_tableView->setRowHeight(kRowHeight);
        m_tableView->setBackgroundColor(Qt::white);
        // An empty footer keeps the blank space below few options free of separators.
        m_tableView->setTableFooterView(new QWidget);
        m_tableView->setDataSource(platform::WeakRef<platform::TableViewDataSource>::guarded(this, this));
        m_tableView->setDelegate(platform::WeakRef<platform::TableViewDelegate>::guarded(this, this));
        m_tableView->hide();
    }
}

void DropDownListView::placeInHost(QWidget* view)
{
    QWidget* host = m_superView ? m_superView.data() : parentWidget();
    if (view->parentWidget() != host) view->setParent(host);
    view->show();
    view->raise();
}

bool DropDownListView::listInHost() const
{
    QWidget* host = m_superView ? m_superView.data() : parentWidget();
    return m_tableView && host && m_tableView->parentWidget() == host && !m_tableView->isHidden();
}

void DropDownListView::showChooseListViewInSection(int section, int)
{
    QWidget* host = m_superView ? m_superView.data() : parentWidget();
    const int sections = m_dataSource ? m_dataSource->numberOfSections() : 0;
    if (!host || sections <= 0) {
        hideExtendedChooseView();
        return;
    }
    // The list shows whenever a section is recorded as open, and only then.
    m_currentExtendSection = section;
    makeListViews();
    const qreal listWidth = std::trunc(width() / qreal(sections));
    const qreal y = m_tableView->frame().y();
    m_tableView->setFrame(listWidth * section, y, listWidth, 0);
    placeInHost(m_tableBaseView);
    placeInHost(m_tableView);
    m_tableView->reloadData();
    // One list serves every column: the rows it opens with are the column's first, never the
    // place another column's list was scrolled to.
    m_tableView->setContentOffset(m_tableView->minimumContentOffset());
    QPointer<platform::View> backdrop = m_tableBaseView;
    m_tableBaseView->setAlpha(0.2);
    platform::Animation::animate(kDuration, [backdrop] {
        if (backdrop) backdrop->setAlpha(1);
    });
    growList(kListHeight, {});
}

void DropDownListView::growList(qreal height, std::function<void()> done)
{
    // The list's height moves alone, frame by frame, and the list lays out the rows it shows at
    // each step itself. Moved by a view animation, the rows it takes from its pool of cells while
    // it grows would be moved too, to the places they had for other rows: options off their
    // places and blank rows. A newer move of the list stops an older one.
    const int move = ++m_listMoves;
    QPointer<DropDownListView> self = this;
    const qreal from = m_tableView->height();
    platform::Animation::animateValue(
        kDuration,
        [self, move, from, height](double t) {
            if (!self || self->m_listMoves != move || !self->m_tableView) return;
            const QRectF f = self->m_tableView->frame();
            self->m_tableView->setFrame(f.x(), f.y(), f.width(), from + (height - from) * t);
        },
        [self, move, done = std::move(done)](bool) {
            if (self && self->m_listMoves == move && done) done();
        });
}

void DropDownListView::hideExtendedChooseView()
{
    if (m_currentExtendSection == -1) return;
    m_currentExtendSection = -1;
    QPointer<DropDownListView> self = this;
    QPointer<platform::View> backdrop = m_tableBaseView;
    platform::Animation::animate(kDuration, [backdrop] {
        if (backdrop) backdrop->setAlpha(0.2);
    });
    if (!m_tableView) return;
    growList(0, [self] {
        // A section opened again while the list was closing keeps its list on screen.
        if (!self || self->m_currentExtendSection != -1) return;
        if (self->m_tableView) self->m_tableView->hide();
        if (self->m_tableBaseView) self->m_tableBaseView->hide();
    });
}

void DropDownListView::bgTappedAction()
{
    if (m_currentExtendSection == -1) return;
    turnArrow(m_currentExtendSection);
    hideExtendedChooseView();
}

int DropDownListView::numberOfRowsInSection(platform::TableView&, int)
{
    if (m_currentExtendSection == -1 || !m_dataSource) return 0;
    return std::max(0, m_dataSource->numberOfRowsInSection(m_currentExtendSection));
}

platform::TableViewCell* DropDownListView::cellForRowAtIndexPath(platform::TableView& table,
                                                                 const platform::IndexPath& path)
{
    platform::TableViewCell* cell = table.dequeueReusableCell(kOptionCellId);
    cell->setAccessoryType(platform::TableViewCellAccessory::None);
    cell->textLabel()->setFontSize(14);
    if (m_dataSource && m_currentExtendSection != -1)
        cell->textLabel()->setText(m_dataSource->titleInSection(m_currentExtendSection, path.row));
    return cell;
}

void DropDownListView::didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path)
{
    table.deselectRow(path, false);
    const int open = m_currentExtendSection;
    if (!m_delegate || !m_dataSource || open == -1) return;
    setTitle(m_dataSource->titleInSection(open, path.row), open);
    // The delegate may reload its list or even drop the bar: keep to what is still there.
    QPointer<DropDownListView> self = this;
    m_delegate->chooseAtSection(open, path.row);
    if (!self) return;
    if (m_currentExtendSection == open) {
        turnArrow(open);
        hideExtendedChooseView();
    }
}

}  // namespace ui

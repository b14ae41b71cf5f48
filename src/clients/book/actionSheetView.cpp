/*
 * Slides a table of captions up over a dimmed layer and reports the chosen row once. The
 * constructor places the table below the layer's bottom edge and animates it to its shown frame; a
 * row tap and Escape both end in choose, which tells the delegate, slides the table out and then
 * deletes the view. The view is its own table's data source and delegate, so the two are unhooked
 * on destruction. Animation and key callbacks hold the view through a QPointer, since it may be
 * gone when they run.
 */
#include "clients/book/actionSheetView.h"

#include "clients/ClientStatus.h"
#include "clients/ClientTexts.h"
#include "platform/core/Application.h"
#include "platform/views/Animation.h"
#include "platform/views/Label.h"
#include "platform/views/Overlay.h"

#include <QMouseEvent>
#include <QPainterPath>
#include <QRegion>

namespace clients {

actionSheetView::actionSheetView(const QRectF& frame, QWidget* parent) : platform::View(frame, parent)
{
    setObjectName(QStringLiteral("statusFilter"));
    setBackgroundColor(QColor(0, 0, 0, int(0.6 * 255)));
    m_captions = ClientStatus::filterCaptions();
    m_table = new platform::TableView(hiddenTableFrame(), platform::TableViewStyle::Plain, this);
    m_table->setTableFooterView(new QWidget());
    // Rounded corners of radius 5 at the shown size.
    QPainterPath corners;
    // The mask is in the table's own coordinates, hence the origin 0,0. It is cut once for the
    // shown size and travels with the table, so the taller hidden frame needs no mask of its own.
    corners.addRoundedRect(QRectF(QPointF(0, 0), shownTableFrame().size()), 5, 5);
    m_table->setMask(QRegion(corners.toFillPolygon().toPolygon()));
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->show();
    QPointer<actionSheetView> self = this;
    platform::Animation::animate(0.5, [self] {
        if (self && self->m_table) self->m_table->setFrame(self->shownTableFrame());
    });
    // Escape is its last row, "取消".
    platform::closeOnEscape(this, [self] {
        // Counted from the captions, so it follows the list: with eight captions this is row 7.
        if (self) self->choose(int(self->m_captions.size()) - 1);
    });
}

actionSheetView::~actionSheetView()
{
    // Child widgets are destroyed only after this body, in the base destructor, so the table could
    // otherwise still call into a view that is already half gone.
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
}

actionSheetView* actionSheetView::showOverWindow(std::weak_ptr<actionSheetDelegate> action)
{
    auto* app = platform::Application::instance();
    // Without an application there is no window to cover: the result is null and the delegate is
    // never told.
    if (!app) return nullptr;
    const QSize screen = platform::Application::screenSize();
    auto* sheet = new actionSheetView(QRectF(0, 0, screen.width(), screen.height()), app->window());
    sheet->setAction(std::move(action));
    sheet->show();
    sheet->raise();
    app->raiseOverlays();
    // Its rows have the keys while it shows: Down and Up go through them, Return chooses.
    if (sheet->m_table) sheet->m_table->setFocus(Qt::OtherFocusReason);
    return sheet;
}

QRectF actionSheetView::shownTableFrame() const
{
    const qreal w = width(), h = height();
    // On a 320 by 568 layer this gives x 20, y 69, width 280 and height 410. The header of 54 and
    // eight rows of 44 take 406 of that, so they fit without scrolling.
    return QRectF(20, (h - 430) / 2, w - 40, 410);
}

QRectF actionSheetView::hiddenTableFrame() const
{
    const qreal w = width(), h = height();
    return QRectF(20, h, w - 40, h - 80);
}

platform::TableViewCell* actionSheetView::cellForRowAtIndexPath(platform::TableView& table,
                                                                const platform::IndexPath& path)
{
    auto* cell = new platform::TableViewCell(platform::TableViewCellStyle::Default, QStringLiteral("filterRow"));
    auto* caption = new platform::Label(QRectF(0, 0, table.width(), 44), cell->contentView());
    caption->setTextAlignment(Qt::AlignCenter);
    caption->setFontSize(17);
    // The label covers the whole row; letting the mouse through leaves the tap to the cell.
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    caption->setText(m_captions.value(path.row));
    return cell;
}

QWidget* actionSheetView::viewForHeaderInSection(platform::TableView& table, int)
{
    auto* header = new platform::Label(QRectF(0, 0, table.width(), 54));
    header->setBackgroundColor(platform::rgb(171, 171, 171));
    header->setTextColor(Qt::black);
    header->setFontSize(17);
    header->setTextAlignment(Qt::AlignCenter);
    header->setText(texts::filterHeader());
    return header;
}

void actionSheetView::didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path)
{
    table.deselectRow(path, true);
    choose(path.row);
}

void actionSheetView::choose(int row)
{
    if (m_closing) return;
    // The flag is set before the delegate is called, so a second tap or an Escape during the
    // half-second slide cannot report another row.
    m_closing = true;
    // The new list may start loading while the table slides out; the pop-up goes once it is out.
    if (auto action = m_action.lock()) action->clickWithIndex(row);
    QPointer<actionSheetView> self = this;
    platform::Animation::animate(
        0.5, [self] { if (self && self->m_table) self->m_table->setFrame(self->hiddenTableFrame()); },
        [self](bool) { if (self) self->deleteLater(); });
}

// The dimmed backdrop takes touches so nothing under it reacts, and does nothing with them.
void actionSheetView::mousePressEvent(QMouseEvent* event) { event->accept(); }
void actionSheetView::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

}  // namespace clients

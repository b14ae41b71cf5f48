/*
 * Builds and paints one table row: a content view holding an image and labels made on demand, an
 * accessory at the right edge, and a delete button that appears when the row slides left. The
 * setters store state in fields; layoutSubviews then places the children afresh from those fields,
 * and paintEvent draws background, accessory mark and separator from them. The swipe offset is
 * shared by both, so content and accessory move together while the delete button stays put.
 * prepareForReuse must run before a cell serves another row, since selection, highlight and swipe
 * outlive the row otherwise.
 */
#include "platform/lists/TableViewCell.h"

#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/ControlAccessibility.h"
#include "platform/views/FocusMark.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"

#include <QChildEvent>
#include <QPainter>
#include <QPainterPath>

namespace platform {

namespace {
// Both the button's width and how far the row rests to the left while the button shows, so the row
// uncovers exactly the button.
constexpr qreal kDeleteWidth = 82;
const QColor kHighlight(217, 217, 217);
const QColor kDetailGrey(142, 142, 147);
}  // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : View(parent), m_style(style), m_reuseIdentifier(reuseIdentifier)
{
    // Made before anything can lay the cell out: layoutSubviews uses the content view without a
    // null check.
    m_contentView = new View(this);
    m_contentView->setObjectName(QStringLiteral("contentView"));
    m_contentView->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    resize(320, 44);
}

TableViewCell::~TableViewCell() = default;

// Asking creates the view, so a call made just to look leaves an image view behind. While it has
// no image, layoutSubviews gives it an empty rectangle and the text keeps its 15 margin.
ImageView* TableViewCell::imageView()
{
    if (!m_imageView) {
        m_imageView = new ImageView(m_contentView);
        m_imageView->setContentMode(ImageView::ContentMode::Center);
        m_imageView->show();
        layoutSubviews();
    }
    return m_imageView;
}

Label* TableViewCell::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = new Label(m_contentView);
        m_textLabel->setFontSize(m_style == TableViewCellStyle::Subtitle ? 16 : 17);
        m_textLabel->show();
        layoutSubviews();
    }
    return m_textLabel;
}

Label* TableViewCell::detailTextLabel()
{
    // The Default style has no detail label, so callers must be ready for null.
    if (m_style == TableViewCellStyle::Default) return nullptr;
    if (!m_detailLabel) {
        m_detailLabel = new Label(m_contentView);
        if (m_style == TableViewCellStyle::Subtitle) {
            m_detailLabel->setFontSize(12);
        } else {
            m_detailLabel->setFontSize(17);
            m_detailLabel->setTextColor(kDetailGrey);
            if (m_style == TableViewCellStyle::Value1) m_detailLabel->setTextAlignment(Qt::AlignRight);
        }
        m_detailLabel->show();
        layoutSubviews();
    }
    return m_detailLabel;
}

void TableViewCell::setAccessoryType(TableViewCellAccessory type)
{
    m_accessory = type;
    layoutSubviews();
    update();
}

// The cell becomes the view's parent and so its owner; a different view set earlier is deleted.
// Null removes the view, and the accessory type counts again.
void TableViewCell::setAccessoryView(QWidget* view)
{
    if (m_accessoryView && m_accessoryView != view) m_accessoryView->deleteLater();
    m_accessoryView = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
    layoutSubviews();
}

void TableViewCell::setSelected(bool selected, bool animated)
{
    if (m_selected == selected) return;
    if (animated) {
        Animation::animate(0.25, [this, selected] {
            m_selected = selected;
            update();
        });
    } else {
        m_selected = selected;
        update();
    }
}

void TableViewCell::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted) return;
    m_highlighted = highlighted;
    update();
}

void TableViewCell::setCurrent(bool current)
{
    // Setting the same state again must stop here, or a screen reader would be told of the focus
    // each time.
    if (m_current == current) return;
    m_current = current;
    // The row the keys are on is where a screen reader reads.
    if (current) ControlAccessibility::tellFocus(this);
    update();
}

void TableViewCell::childEvent(QChildEvent* event) { View::childEvent(event); }

// Clears only the state tied to the old row. Texts, image, accessory and selection style stay as
// they were, so whoever fills the cell must set them for each row, also when they are empty.
void TableViewCell::prepareForReuse()
{
    m_selected = false;
    m_highlighted = false;
    setCurrent(false);
    hideDeleteButton();
    update();
}

void TableViewCell::setSeparatorStyle(TableViewCellSeparatorStyle style, const QColor& color)
{
    m_separatorStyle = style;
    m_separatorColor = color;
    update();
}

// Keeps a strip free at the right: content, accessory and delete button move in by it, while
// background and separator still run the full width.
void TableViewCell::setTrailingInset(qreal inset)
{
    if (inset == m_trailing) return;
    m_trailing = inset;
    layoutSubviews();
    update();
}

void TableViewCell::setBackgroundColor(const QColor& color)
{
    m_cellBackground = color;
    update();
}

qreal TableViewCell::accessoryWidth() const
{
    // A view takes precedence over the accessory type. The 15 is its right margin: a view 50 wide
    // reserves 65.
    if (m_accessoryView) return m_accessoryView->width() + 15;
    switch (m_accessory) {
    case TableViewCellAccessory::DisclosureIndicator: return 33;
    case TableViewCellAccessory::Checkmark: return 38;
    case TableViewCellAccessory::None: break;
    }
    return 0;
}

void TableViewCell::layoutSubviews()
{
    const qreal w = width() - m_trailing, h = height();
    const qreal acc = accessoryWidth();
    // The swipe moves the content but doesn't narrow it, so the labels keep their widths during a
    // drag. A 320 wide cell with a disclosure indicator gets 320 - 33 = 287.
    m_contentView->setGeometry(QRectF(m_swipe, 0, w - acc, h).toRect());
    if (m_accessoryView)
        m_accessoryView->move(int(w - acc + m_swipe), int((h - m_accessoryView->height()) / 2));
    const qreal cw = m_contentView->width();
    qreal x = 15;
    if (m_imageView && !m_imageView->image().isNull()) {
        const QSizeF is = m_imageView->image().deviceIndependentSize();
        // Both sides are capped by the row's height: a 60 x 60 image in a 44 high row gets 44 x
        // 44, and the text starts at 15 + 44 + 15 = 74.
        const qreal iw = std::min<qreal>(is.width(), h), ih = std::min<qreal>(is.height(), h);
        m_imageView->setGeometry(QRectF(15, (h - ih) / 2, iw, ih).toRect());
        x = 15 + iw + 15;
    } else if (m_imageView) {
        m_imageView->setGeometry(QRect());
    }
    // An accessory's reserved width already holds the gap, so the 15 margin is added only without
    // one.
    const qreal right = cw - (acc > 0 ? 0 : 15);
    switch (m_style) {
    case TableViewCellStyle::Default:
        if (m_textLabel) m_textLabel->setFrame(x, 0, std::max<qreal>(0, right - x), h);
        break;
    case TableViewCellStyle::Value1:
    case TableViewCellStyle::Value2: {
        qreal detailW = 0;
        if (m_detailLabel && !m_detailLabel->text().isEmpty())
            detailW = std::min<qreal>(m_detailLabel->sizeThatFits(QSizeF(cw, h)).width() + 2, (right - x) / 2);
        if (m_textLabel) m_textLabel->setFrame(x, 0, std::max<qreal>(0, right - x - detailW - 6), h);
        if (m_detailLabel) m_detailLabel->setFrame(right - detailW, 0, detailW, h);
        break;
    }
    case TableViewCellStyle::Subtitle:
        // The two lines are set about the middle: in a 44 high row the text spans 1 to 23 and the
        // detail 23 to 41.
        if (m_textLabel) m_textLabel->setFrame(x, h / 2 - 21, std::max<qreal>(0, right - x), 22);
        if (m_detailLabel) m_detailLabel->setFrame(x, h / 2 + 1, std::max<qreal>(0, right - x), 18);
        break;
    }
    if (m_deleteButton) m_deleteButton->setFrame(w - kDeleteWidth, 0, kDeleteWidth, h);
}

void TableViewCell::resizeEvent(QResizeEvent* event)
{
    View::resizeEvent(event);
    layoutSubviews();
}

void TableViewCell::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Selection style None also hides the highlight of a pressed row and of the keys' current row.
    const bool lit = (m_selected || m_highlighted || m_current) && m_selectionStyle != TableViewCellSelectionStyle::None;
    p.fillRect(rect(), lit ? kHighlight : m_cellBackground);
    if (m_accessory == TableViewCellAccessory::DisclosureIndicator && !m_accessoryView) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(199, 199, 204), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const qreal cx = width() - m_trailing - 20 + m_swipe, cy = height() / 2.0;
        QPainterPath chevron;
        chevron.moveTo(cx - 3.5, cy - 7);
        chevron.lineTo(cx + 3.5, cy);
        chevron.lineTo(cx - 3.5, cy + 7);
        p.drawPath(chevron);
    } else if (m_accessory == TableViewCellAccessory::Checkmark && !m_accessoryView) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 122, 255), 2));
        const qreal cx = width() - m_trailing - 24 + m_swipe, cy = height() / 2.0;
        p.drawPolyline(QPolygonF({QPointF(cx - 6, cy), QPointF(cx - 2, cy + 5), QPointF(cx + 7, cy - 6)}));
    }
    if (m_separatorStyle == TableViewCellSeparatorStyle::SingleLine) {
        p.setPen(QPen(m_separatorColor, 0.5));
        // Half the pen's width above the bottom edge, so the whole 0.5 line falls inside the cell.
        p.drawLine(QPointF(m_separatorInset, height() - 0.25), QPointF(width(), height() - 0.25));
    }
}

void TableViewCell::showDeleteButton(const QString& title)
{
    if (!m_deleteButton) {
        m_deleteButton = new Button(this);
        m_deleteButton->setBackgroundColor(QColor(255, 59, 48));
        m_deleteButton->setTitleColor(Qt::white);
        m_deleteButton->setFontSize(17);
        // The cell only reports the tap; removing the row is left to whoever listens.
        m_deleteButton->addTarget([this] { emit deleteTapped(); });
    }
    m_deleteButton->setTitle(title);
    m_deleteButton->show();
    m_deleteButton->raise();
    m_swipe = -kDeleteWidth;
    layoutSubviews();
    update();
}

void TableViewCell::hideDeleteButton()
{
    if (m_deleteButton) {
        // The button may be the one whose tap led here, so it is deleted later rather than at
        // once. Clearing the pointer now keeps layoutSubviews off it and lets the next
        // showDeleteButton make a new one.
        m_deleteButton->hide();
        m_deleteButton->deleteLater();
        m_deleteButton = nullptr;
    }
    if (m_swipe != 0) {
        m_swipe = 0;
        layoutSubviews();
        update();
    }
}

void TableViewCell::setSwipeOffset(qreal dx)
{
    // The row never moves right of its place, and left by at most one and a half button widths:
    // -200 becomes -123, and 30 becomes 0.
    m_swipe = std::clamp<qreal>(dx, -kDeleteWidth * 1.5, 0);
    layoutSubviews();
    update();
}

}  // namespace platform

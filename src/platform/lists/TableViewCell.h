#pragma once

#include "platform/views/View.h"

#include <QPointer>
#include <QString>

namespace platform {

class Button;
class ImageView;
class Label;

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessory { None, DisclosureIndicator, Checkmark };
enum class TableViewCellSelectionStyle { None, Default };
enum class TableViewCellSeparatorStyle { None, SingleLine };

// One row of a table. The standard styles lay out an image at the left, the title and a detail
// text (value-1: detail at the right in grey; subtitle: detail under the title); custom cells put
// their own views into contentView(). The table reuses cells: a cell taken back by
// dequeueReusableCell keeps every view and text the previous row gave it, except the selection,
// the highlight and the delete button, which the table clears.
class TableViewCell : public View {
    Q_OBJECT
public:
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                           const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
    ~TableViewCell() override;

    TableViewCellStyle style() const { return m_style; }
    QString reuseIdentifier() const { return m_reuseIdentifier; }

    View* contentView() const { return m_contentView; }
    // Made on first use, as the phone does.
    ImageView* imageView();
    Label* textLabel();
    // Null for the default style.
    Label* detailTextLabel();
    bool hasImageView() const { return m_imageView != nullptr; }

    void setAccessoryType(TableViewCellAccessory type);
    TableViewCellAccessory accessoryType() const { return m_accessory; }
    // A widget in place of the accessory (owned by the cell).
    void setAccessoryView(QWidget* view);
    QWidget* accessoryView() const { return m_accessoryView; }
    void setSelectionStyle(TableViewCellSelectionStyle style) { m_selectionStyle = style; }
    TableViewCellSelectionStyle selectionStyle() const { return m_selectionStyle; }

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return m_highlighted; }
    // Drawn as the row the keys are on (in the selected grey; the list draws the ring round it).
    bool isCurrent() const { return m_current; }
    void setHighlighted(bool highlighted);

    // The red delete button of swipe-to-delete; null while hidden.
    Button* deleteButton() const { return m_deleteButton; }
    bool showsDeleteButton() const { return m_deleteButton != nullptr; }

    // Called by the table before the cell is handed out again. Override to clear state; call the
    // base.
    virtual void prepareForReuse();

    // Set by the table.
    void setSeparatorStyle(TableViewCellSeparatorStyle style, const QColor& color);
    void setSeparatorInset(qreal left) { m_separatorInset = left; update(); }
    // Room kept free at the right edge (the table's side index).
    void setTrailingInset(qreal inset);
    void setBackgroundColor(const QColor& color);

signals:
    void deleteTapped();

protected:
    // Lays out the standard views; custom cells may override and call the base.
    virtual void layoutSubviews();
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    friend class TableView;
    // The row the keys are on: drawn in the selected grey.
    void setCurrent(bool current);
    void showDeleteButton(const QString& title);
    void hideDeleteButton();
    void setSwipeOffset(qreal dx);
    qreal accessoryWidth() const;

    TableViewCellStyle m_style;
    QString m_reuseIdentifier;
    View* m_contentView = nullptr;
    ImageView* m_imageView = nullptr;
    Label* m_textLabel = nullptr;
    Label* m_detailLabel = nullptr;
    QPointer<QWidget> m_accessoryView;
    TableViewCellAccessory m_accessory = TableViewCellAccessory::None;
    TableViewCellSelectionStyle m_selectionStyle = TableViewCellSelectionStyle::Default;
    TableViewCellSeparatorStyle m_separatorStyle = TableViewCellSeparatorStyle::SingleLine;
    QColor m_separatorColor = QColor(200, 199, 204);
    qreal m_separatorInset = 15;
    QColor m_cellBackground = Qt::white;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_current = false;
    qreal m_swipe = 0;
    qreal m_trailing = 0;
    Button* m_deleteButton = nullptr;
};

}  // namespace platform

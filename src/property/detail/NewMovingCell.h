#pragma once

#include "platform/lists/TableViewCell.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "property/detail/BuildingNewsItem.h"

#include <QPointer>

namespace property {

// One article of the news list (95 points high): picture, title, summary and publication time.
class NewMovingCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 95;

    explicit NewMovingCell(const QString& reuseIdentifier = QStringLiteral("NewMovingCell"), QWidget* parent = nullptr);

    void fill(const BuildingNewsItem& item);

    QString lid() const { return m_lid; }
    platform::ImageView* pictureView() const { return m_imageView; }
    platform::Label* titleLabel() const { return m_titleLabel; }
    platform::Label* conentText() const { return m_conentText; }  // the spelling is kept on purpose
    platform::Label* timerLabel() const { return m_timerLabel; }

private:
    QString m_lid;
    QPointer<platform::ImageView> m_imageView;
    QPointer<platform::Label> m_titleLabel;
    QPointer<platform::Label> m_conentText;
    QPointer<platform::Label> m_timerLabel;
};

}  // namespace property

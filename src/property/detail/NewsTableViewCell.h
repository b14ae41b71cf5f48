#pragma once

#include "platform/lists/TableViewCell.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"

#include <QJsonArray>
#include <QPointer>

namespace property {

// The building detail's latest-news row (91 points high): the news picture, title and summary.
class NewsTableViewCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "NewsTableViewCell";
    static constexpr qreal kHeight = 91;

    explicit NewsTableViewCell(QWidget* parent = nullptr);

    // [title, summary, picture address]; an empty list leaves the cell as it is.
    void initWithInformationArray(const QJsonArray& list);

    platform::Label* titleLabel() const { return m_titleLabel; }
    platform::Label* newsLabel() const { return m_newsLabel; }
    platform::ImageView* newsImage() const { return m_newsImage; }

protected:
    void layoutSubviews() override;

private:
    QPointer<platform::Label> m_titleLabel;
    QPointer<platform::Label> m_newsLabel;
    QPointer<platform::ImageView> m_newsImage;
};

}  // namespace property

#pragma once

#include "platform/lists/TableViewCell.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"

#include <QPointer>

namespace property {

// The older detail screen's latest-news row: picture, title and summary.
class PropertyDetails5Cell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "PropertyDetails5Cell";
    PropertyDetails5Cell();

    // Shows the news; an empty picture address keeps the default picture.
    void showNews(const QString& nid, const QString& title, const QString& content, const QString& pictureUrl);

    QString lid() const { return m_lid; }
    platform::ImageView* imageView() const { return m_image; }
    platform::Label* title() const { return m_title; }
    platform::Label* content() const { return m_content; }

protected:
    void layoutSubviews() override;

private:
    QString m_lid;
    QPointer<platform::ImageView> m_image;
    QPointer<platform::Label> m_title;
    QPointer<platform::Label> m_content;
};

}  // namespace property

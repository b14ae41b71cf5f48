#pragma once

#include "platform/lists/TableViewCell.h"

#include <QJsonObject>
#include <QPointer>

#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"

namespace earnings {

// One reward activity: its picture (a circle), name and reward, and either the share button (the
// list of activities to share) or the views of the broker's shared page (every other list).
class SharePrizesCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 76;
    static constexpr const char* kReuseIdentifier = "SharePrizesCell";
    SharePrizesCell();

    // Shows the record; withShareButton: the share button in place of the page views.
    // loadPicture: the row asks for the activity's picture (else it keeps the default one).
    void fill(const QJsonObject& record, bool withShareButton, bool loadPicture = true);
    // The share button: shares the row's activity. No report follows.
    void nowShareAction();

    const QJsonObject& tempDic() const { return m_tempDic; }
    platform::ImageView* propertyImage() const { return m_propertyImage; }
    platform::Label* hname() const { return m_hname; }
    platform::Label* reward() const { return m_reward; }
    platform::Label* pageviews() const { return m_pageviews; }
    platform::Button* recommenButton() const { return m_recommenButton; }
    // The picture address asked for last; empty when the row shows the default picture.
    QString pictureUrl() const { return m_pictureUrl; }

private:
    QJsonObject m_tempDic;
    QString m_pictureUrl;
    QPointer<platform::ImageView> m_propertyImage;
    QPointer<platform::Label> m_hname;
    QPointer<platform::Label> m_reward;
    QPointer<platform::Label> m_pageviews;
    QPointer<platform::Button> m_recommenButton;
};

}  // namespace earnings

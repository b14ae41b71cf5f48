#pragma once

#include <QJsonObject>
#include <QString>

namespace property {

// One article of "home/newslist". Every value reads as text: a number as its digits, anything
// missing, null or of another kind as the empty text.
struct BuildingNewsItem {
    QString nid;
    QString ntitle;
    QString ncontent;
    QString npublishedtime;
    QString nimg;

    static BuildingNewsItem fromJson(const QJsonObject& record);

    // The address the row's picture loads from; empty when the article has none. (The article's
    // page is DetailLinks::newsPage.)
    QString pictureUrl() const;
};

}  // namespace property

/*
 * Declares a table cell that shows one ranked entry: fill takes the data, and the accessors hand
 * out the widgets it writes to.
 */
#pragma once

#include "platform/lists/TableViewCell.h"

#include <QPointer>

#include "platform/views/ImageView.h"
#include "platform/views/Label.h"

namespace earnings {

// Declarations are enough for a reference and for an enum passed by value: a scoped enum without a
// stated type is an int, and its definition must keep to that.
struct RankingRow;
enum class Ranking;

// One broker of the ranking: place (a medal for the first three), picture, nickname and count.
class LeaderboardCell : public platform::TableViewCell {
    Q_OBJECT
public:
    // Sets the height of the place label and the table's row height, so the number stays centred
    // in the row.
    static constexpr qreal kHeight = 76;
    LeaderboardCell();
    void fill(const RankingRow& row, int place, Ranking ranking);

    platform::ImageView* userImage() const { return m_userImage; }
    platform::ImageView* topImage() const { return m_topImage; }
    platform::Label* userName() const { return m_userName; }
    platform::Label* clientNum() const { return m_clientNum; }
    platform::Label* lable() const { return m_lable; }

private:
    QPointer<platform::ImageView> m_userImage;
    QPointer<platform::ImageView> m_topImage;
    QPointer<platform::Label> m_userName;
    QPointer<platform::Label> m_clientNum;
    QPointer<platform::Label> m_lable;
};

}  // namespace earnings

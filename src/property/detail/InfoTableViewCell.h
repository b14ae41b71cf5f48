#pragma once

#include "platform/lists/TableViewCell.h"
#include "platform/views/Label.h"

#include <QJsonArray>
#include <QPointer>

namespace property {

// The building detail's facts row (140 points high): average price, opening and delivery dates
// and the address, each under its caption.
class InfoTableViewCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "InfoTableViewCell";
    static constexpr qreal kHeight = 140;

    explicit InfoTableViewCell(QWidget* parent = nullptr);

    // [average price, opening date, delivery date, address]; may be called again on a reused cell.
    void initWithInformationArray(const QJsonArray& list);
    // The display text of entry i: "暂无" when the list has no such entry or it is null or blank.
    QString info(int i) const;

    platform::Label* areaMone() const { return m_areaMone; }  // the spellings are kept on purpose
    platform::Label* openTIme() const { return m_openTIme; }
    platform::Label* getBulidingTime() const { return m_getBulidingTime; }
    platform::Label* address() const { return m_address; }

protected:
    void layoutSubviews() override;

private:
    platform::Label* caption(const QString& text, qreal y);

    QJsonArray m_array;
    QPointer<platform::Label> m_areaMone;
    QPointer<platform::Label> m_openTIme;
    QPointer<platform::Label> m_getBulidingTime;
    QPointer<platform::Label> m_address;
};

}  // namespace property

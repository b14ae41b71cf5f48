#pragma once

#include "platform/views/Label.h"
#include "platform/lists/TableViewCell.h"

#include <QJsonObject>
#include <QPointer>

namespace ui {

// A row of the message list: the title, the time and the first lines of the content.
class TableViewCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "TableViewCell";

    TableViewCell();
    // Fills the row from one message ("Title", "CreateTime", "Content").
    void initWithDictionary(const QJsonObject& message);

    platform::Label* titleLab() const { return m_titleLab; }
    platform::Label* timeLab() const { return m_timeLab; }
    platform::Label* detailLab() const { return m_detailLab; }

    // "2015-03-02T10:20:30.5" → "2015-03-02 10:20:30": every "T" a space, cut to 19 characters.
    static QString displayTime(const QString& createTime);

protected:
    void layoutSubviews() override;

private:
    QPointer<platform::Label> m_titleLab;
    QPointer<platform::Label> m_timeLab;
    QPointer<platform::Label> m_detailLab;
};

}  // namespace ui

/*
 * Builds a message row from three labels, fills them from a JSON object and places them by the
 * content view's width. The constructor sets fonts and colours once, so filling the row changes
 * just the texts and layoutSubviews just the frames.
 */
#include "ui/TableViewCell.h"

#include "support/ValidateHelper.h"
#include "ui/UiStyle.h"

#include <QJsonDocument>
#include <QLoggingCategory>

namespace ui {

namespace {
// The Info threshold leaves debug output off by default, so the message below is turned into JSON
// text only when this category is switched to debug.
Q_LOGGING_CATEGORY(lcMessages, "qorv.messages", QtInfoMsg)
}

TableViewCell::TableViewCell() : platform::TableViewCell(platform::TableViewCellStyle::Default, kReuseIdentifier)
{
    setSelectionStyle(platform::TableViewCellSelectionStyle::Default);
    m_titleLab = new platform::Label(contentView());
    m_titleLab->setFontSize(16, true);
    m_titleLab->setTextColor(platform::rgb(51, 51, 51));
    m_timeLab = new platform::Label(contentView());
    m_timeLab->setFontSize(12);
    m_timeLab->setTextColor(platform::rgb(153, 153, 153));
    m_timeLab->setTextAlignment(Qt::AlignRight);
    m_detailLab = new platform::Label(contentView());
    m_detailLab->setFontSize(14);
    m_detailLab->setTextColor(platform::rgb(102, 102, 102));
    m_detailLab->setNumberOfLines(2);
    m_detailLab->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QString TableViewCell::displayTime(const QString& createTime)
{
    // Any zone suffix is cut without conversion: "2015-03-02T10:20:30Z" loses its "Z", while a
    // 16-character "2015-03-02 10:20" stays whole.
    QString text = createTime;
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    if (text.size() > 19) text.truncate(19);
    return text;
}

void TableViewCell::initWithDictionary(const QJsonObject& message)
{
    qCDebug(lcMessages).noquote() << QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
    // Clears all three labels, since a reused row would otherwise keep the previous message.
    if (message.isEmpty()) {
        m_titleLab->setText(QString());
        m_timeLab->setText(QString());
        m_detailLab->setText(QString());
        return;
    }
    // Values of another kind than text show as their text form; missing ones show nothing.
    using support::ValidateHelper;
    m_titleLab->setText(ValidateHelper::judgeisNSStringNull(message.value("Title"), 1));
    m_timeLab->setText(displayTime(ValidateHelper::judgeisNSStringNull(message.value("CreateTime"), 1)));
    m_detailLab->setText(ValidateHelper::judgeisNSStringNull(message.value("Content"), 1));
}

void TableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const qreal w = contentView()->width();
    // At width 320 the title spans 15 to 175 and the time 175 to 305, so they meet without
    // overlapping.
    m_titleLab->setFrame(QRectF(15, 10, w - 30 - 130, 24));
    m_timeLab->setFrame(QRectF(w - 15 - 130, 10, 130, 24));
    m_detailLab->setFrame(QRectF(15, 40, w - 30, 42));
}

}  // namespace ui

/*
 * Adds a line with the last update time to the refresh strip at the top of a list. Ending a
 * refresh writes the current time under the header's key, if it has one, through a store shared by
 * the whole process, then reads it back to rebuild the label. Replacing the store does not touch
 * headers already on show; they keep their text until their date is next rebuilt.
 */
#include "platform/lists/RefreshHeader.h"

#include "platform/core/Clock.h"
#include "platform/views/Label.h"
#include "platform/lists/ScrollView.h"

#include <QHash>

namespace platform {

namespace {
QHash<QString, QDateTime>& memoryDates()
{
    static QHash<QString, QDateTime> dates;
    return dates;
}

RefreshHeader::DateStore memoryStore()
{
    // A key not in the map yields an invalid QDateTime, which lastUpdatedText shows as no record.
    return {[](const QString& key) { return memoryDates().value(key); },
            [](const QString& key, const QDateTime& t) { memoryDates().insert(key, t); }};
}

RefreshHeader::DateStore& store()
{
    static RefreshHeader::DateStore s = memoryStore();
    return s;
}
}  // namespace

void RefreshHeader::setDateStore(DateStore s)
{
    // A store missing either function is replaced whole, as both are called without a check.
    if (!s.read || !s.write) s = memoryStore();
    store() = std::move(s);
}

void RefreshHeader::resetDateStore()
{
    memoryDates().clear();
    store() = memoryStore();
}

RefreshHeader::RefreshHeader(ScrollView* scrollView, const QString& dateKey)
    : RefreshView(scrollView, true), m_dateKey(dateKey)
{
    setObjectName(QStringLiteral("refreshHeader"));
    // The base constructor has already laid out the strip without this label; showDate fills it
    // and lays the strip out again.
    m_dateLabel = new Label(this);
    m_dateLabel->setFontSize(12);
    m_dateLabel->setTextColor(QColor(120, 120, 120));
    m_dateLabel->setTextAlignment(Qt::AlignHCenter);
    setPullToRefreshText(QStringLiteral("下拉可以刷新了"));
    setReleaseToRefreshText(QStringLiteral("松开马上刷新了"));
    setRefreshingText(QStringLiteral("正在帮你刷新中..."));
    showDate();
    reposition();
}

RefreshHeader* RefreshHeader::add(ScrollView* scrollView, std::function<void()> action, const QString& dateKey)
{
    if (!scrollView) return nullptr;
    if (auto* old = of(scrollView)) {
        old->setAction(std::move(action));
        old->m_dateKey = dateKey;
        old->showDate();
        return old;
    }
    auto* h = new RefreshHeader(scrollView, dateKey);
    h->setAction(std::move(action));
    return h;
}

RefreshHeader* RefreshHeader::of(const ScrollView* scrollView)
{
    return scrollView ? scrollView->findChild<RefreshHeader*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QDateTime RefreshHeader::lastUpdatedTime() const
{
    return m_dateKey.isEmpty() ? QDateTime() : store().read(m_dateKey);
}

QString RefreshHeader::lastUpdatedText() const
{
    const QDateTime t = lastUpdatedTime();
    if (!t.isValid()) return QStringLiteral("最后更新：无记录");
    const QDateTime now = Clock::current().now();
    QString when;
    // A time from 31 December read on 1 January shows its year, though only a day has passed.
    if (t.date() == now.date()) when = QStringLiteral("今天 ") + t.toString(QStringLiteral("HH:mm"));
    else if (t.date().year() == now.date().year()) when = t.toString(QStringLiteral("MM-dd HH:mm"));
    else when = t.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    return QStringLiteral("最后更新：") + when;
}

void RefreshHeader::showDate()
{
    m_dateLabel->setText(lastUpdatedText());
    reposition();
}

void RefreshHeader::markUpdated()
{
    if (!m_dateKey.isEmpty()) store().write(m_dateKey, Clock::current().now());
    showDate();
}

// endRefreshing passes no result, so a refresh that brought nothing counts as an update too.
void RefreshHeader::refreshingEnded() { markUpdated(); }

}  // namespace platform

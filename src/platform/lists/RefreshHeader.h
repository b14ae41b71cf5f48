#pragma once

#include "platform/lists/RefreshView.h"

#include <QDateTime>
#include <functional>

namespace platform {

// Pull-to-refresh above a list. It keeps the time of the last finished refresh under a key the
// screen gives, in a store the app provides (an in-memory map until one is set), and shows it.
class RefreshHeader : public RefreshView {
    Q_OBJECT
public:
    // Adds a header to the scroll view (which owns it).
    static RefreshHeader* add(ScrollView* scrollView, std::function<void()> action, const QString& dateKey);
    // The header of a scroll view, if it has one.
    static RefreshHeader* of(const ScrollView* scrollView);

    QString dateKey() const { return m_dateKey; }
    QDateTime lastUpdatedTime() const;
    QString lastUpdatedText() const;
    // The list under it has just loaded (by a pull or otherwise): now is its last update.
    void markUpdated();

    // Where last refresh times are kept. The app sets it once (the settings store); the default
    // is a map in memory.
    struct DateStore {
        std::function<QDateTime(const QString& key)> read;
        std::function<void(const QString& key, const QDateTime& time)> write;
    };
    static void setDateStore(DateStore store);
    static void resetDateStore();

protected:
    void refreshingEnded() override;

private:
    RefreshHeader(ScrollView* scrollView, const QString& dateKey);
    void showDate();
    QString m_dateKey;
};

}  // namespace platform

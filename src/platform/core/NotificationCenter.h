#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

struct Notification {
    QString name;
    const void* object = nullptr;   // the poster, when it says
    QVariantMap userInfo;
};

// Posts named notifications to observers on the main thread. An observer is tied to an owner (a
// shared object or a QObject); once the owner is gone it is never called, and it is dropped.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // Returns a token for removeObserver.
    int addObserver(std::weak_ptr<void> owner, const QString& name, Handler handler);
    int addObserver(QObject* owner, const QString& name, Handler handler);
    void removeObserver(int token);
    // Removes every observer whose owner is `owner`.
    void removeObserver(const void* owner);

    void post(const QString& name, const void* object = nullptr, const QVariantMap& userInfo = {});
    int observerCount(const QString& name) const;
    // Drops every observer (tests, between cases).
    void removeAllObservers() { m_entries.clear(); }

private:
    struct Entry {
        int token;
        QString name;
        const void* ownerKey;
        std::weak_ptr<void> owner;
        QPointer<QObject> qobject;
        bool isQObject;
        Handler handler;
        bool alive() const { return isQObject ? !qobject.isNull() : !owner.expired(); }
    };
    std::vector<Entry> m_entries;
    int m_next = 1;
};

}  // namespace platform

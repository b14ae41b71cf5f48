#pragma once

#include <QObject>
#include <QPointer>

#include <concepts>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace platform {

// How views hold their delegates and data sources: never owning, and never calling one that has
// gone. An object held by std::shared_ptr (a screen, a list binder) is held weakly, so it is not
// called once its last owner let go, even while its destructor still runs. A QObject that is not
// (a widget that owns its own table) is cut when it is destroyed.
template <class I>
class WeakRef {
public:
    // A strong hold for the length of one call.
    class Pin {
    public:
        I* operator->() const { return m_ptr; }
        I& operator*() const { return *m_ptr; }
        I* get() const { return m_ptr; }
        explicit operator bool() const { return m_ptr != nullptr; }

    private:
        friend class WeakRef;
        std::shared_ptr<I> m_hold;
        I* m_ptr = nullptr;
    };

    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(std::weak_ptr<I> weak) : m_weak(std::move(weak)), m_shared(true) {}
    template <class T>
        requires std::derived_from<T, I>
    WeakRef(std::shared_ptr<T> strong) : WeakRef(std::weak_ptr<I>(std::move(strong)))
    {
    }
    template <class T>
        requires std::derived_from<T, I>
    WeakRef(std::weak_ptr<T> weak) : WeakRef(std::weak_ptr<I>(std::move(weak)))
    {
    }
    // An object given by plain pointer: weakly through its shared owner when it has one by now,
    // else cut by its QObject lifetime.
    template <class T>
        requires std::derived_from<T, I> && std::derived_from<T, QObject>
    WeakRef(T* object)
    {
        if (!object) return;
        if constexpr (requires { object->weak_from_this(); }) {
            if (auto owner = object->weak_from_this().lock()) {
                m_weak = std::shared_ptr<I>(owner, static_cast<I*>(object));
                m_shared = true;
                return;
            }
        }
        m_guard = object;
        m_raw = object;
    }

    // An object cut by the lifetime of a QObject (usually itself, seen through a private base).
    static WeakRef guarded(const QObject* lifetime, I* object)
    {
        WeakRef ref;
        ref.m_guard = const_cast<QObject*>(lifetime);
        ref.m_raw = lifetime ? object : nullptr;
        return ref;
    }

    // The same object seen through a base interface.
    template <class J>
        requires std::derived_from<J, I>
    WeakRef(const WeakRef<J>& other)
        : m_weak(other.m_weak), m_shared(other.m_shared), m_guard(other.m_guard), m_raw(other.m_raw)
    {
    }

    Pin lock() const
    {
        Pin pin;
        if (m_shared) {
            pin.m_hold = m_weak.lock();
            pin.m_ptr = pin.m_hold.get();
        } else if (m_guard) {
            pin.m_ptr = m_raw;
        }
        return pin;
    }
    // The object while it lives, else null; for comparisons and reads, not for keeping.
    I* get() const { return lock().get(); }
    bool expired() const { return get() == nullptr; }

private:
    template <class>
    friend class WeakRef;
    std::weak_ptr<I> m_weak;
    bool m_shared = false;
    QPointer<QObject> m_guard;
    I* m_raw = nullptr;
};

}  // namespace platform

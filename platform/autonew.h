#pragma once
// A member that creates its object on first use, the way a forms-runtime
// variable declared "As New" does: reading it never finds it missing.
// The object's type may be incomplete where the holder is declared; only the
// code that touches it needs the full type. GUI thread only.
#include <memory>

namespace platform {

template <class T>
class AutoNew {
public:
    T* operator->() const { return &get(); }
    T& operator*() const { return get(); }
    T& get() const
    {
        if (!m_object)
            m_object = std::make_shared<T>();
        return *m_object;
    }
    // Replaces the object with a fresh one.
    void renew() { m_object = std::make_shared<T>(); }
    bool exists() const { return m_object != nullptr; }

private:
    // shared_ptr keeps its deleter, so the holder's destructor needs no full type.
    mutable std::shared_ptr<T> m_object;
};

}  // namespace platform

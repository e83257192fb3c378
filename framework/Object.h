#pragma once

#include <memory>
#include <string>
#include <utility>

#include "NilObjectError.h"

namespace framework {

// Base of everything the utility refers to through a Ref: windows, controls,
// menu items, threads. Objects are shared; a Ref never owns them.
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;

    // False once the object has left the running program (a closed window and its
    // controls), even while something still happens to keep its memory alive.
    virtual bool IsLive() const { return true; }
};

// A non-owning reference that is tested on every use: using a Ref to something
// that has gone raises NilObjectError instead of touching freed memory.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::shared_ptr<T> object, std::string what = {})
        : m_object(object), m_what(std::move(what)) {}

    // The shared pointer returned keeps the object alive for the whole expression.
    std::shared_ptr<T> operator->() const { return Lock(); }

    std::shared_ptr<T> Lock() const {
        auto object = m_object.lock();
        if (!object || !object->IsLive()) {
            throw NilObjectError(m_what.empty() ? "object has gone" : m_what + " has gone");
        }
        return object;
    }

    bool IsNil() const {
        auto object = m_object.lock();
        return !object || !object->IsLive();
    }

private:
    std::weak_ptr<T> m_object;
    std::string m_what;
};

// Turns a possibly missing object into a Ref, raising NilObjectError at once.
template <class T> Ref<T> Required(std::shared_ptr<T> object, std::string what) {
    if (!object || !object->IsLive()) {
        throw NilObjectError(what + " is missing");
    }
    return Ref<T>(std::move(object), std::move(what));
}

// The same for plain data that is shared but not a live object.
template <class T> std::shared_ptr<T> NotNil(std::shared_ptr<T> object, const std::string& what) {
    if (!object) {
        throw NilObjectError(what + " is missing");
    }
    return object;
}

} // namespace framework

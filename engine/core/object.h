// Object identity and weak handles. Every engine object (SceneObject, Component) derives from
// Object; everything that does not own an object holds a Ref<T>, which tests false once the
// object has been destroyed. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace hs {

class Engine;
namespace detail {
struct EngineAccess;
}

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Unique per process, never reused.
    int64_t id() const { return id_; }
    virtual const std::string& name() const { return name_; }
    virtual void set_name(std::string n) { name_ = std::move(n); }

    /// The liveness token Refs observe; reset when the object dies.
    const std::shared_ptr<const void>& aliveToken() const { return alive_; }
    /// True from the moment Destroy was requested (the object still exists until the end of frame).
    bool destroyRequested() const { return destroyRequested_; }

protected:
    std::string name_;

private:
    friend class Engine;
    friend struct detail::EngineAccess;
    /// The object is dying; every Ref to it tests false from now on.
    void releaseToken() { alive_.reset(); }
    void markDestroyRequested() { destroyRequested_ = true; }

    int64_t id_;
    std::shared_ptr<const void> alive_;
    bool destroyRequested_ = false;
};

// Checks on Ref's dereference: on unless NDEBUG; a translation unit may set HS_REF_CHECKS itself
// before including this header (the tests do, for their own probe types).
#ifndef HS_REF_CHECKS
#ifdef NDEBUG
#define HS_REF_CHECKS 0
#else
#define HS_REF_CHECKS 1
#endif
#endif

namespace detail {
/// Called when a Ref is dereferenced while it names no live object. `where` is the compiler's
/// name of the dereferencing function (it carries the handle's type); `destroyed` tells a handle
/// whose object is gone from one that was never set. The default handler prints the message and
/// aborts; a handler that returns lets the dereference go on (tests only).
[[gnu::cold]] void RefCheckFailed(const char* where, bool destroyed);
}  // namespace detail

/// What a failed Ref check is given: the message, e.g. "Ref<Crane> used after its object was
/// destroyed".
using RefFailureHandler = void (*)(const std::string& message);
/// Replaces the handler of failed Ref checks (nullptr restores the default); returns the old one.
RefFailureHandler SetRefFailureHandler(RefFailureHandler h);
/// The type named in a failed check's `where` ("hs::Crane"), as the message gives it.
std::string RefTypeFromSignature(const char* where);

/// Weak handle: tests false once the object it names is destroyed. Made from a raw pointer only
/// on purpose (`Ref(p)`); a raw pointer back only through get(). Dereferencing a handle whose
/// object is gone fails a check that names the type (when HS_REF_CHECKS).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: clearing a handle with nullptr reads as it should
    explicit Ref(T* p) : ptr_(p) {
        if (p) token_ = static_cast<const Object*>(p)->aliveToken();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.get()), token_(o.token()) {}  // NOLINT

    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const {
        T* p = get();
#if HS_REF_CHECKS
        if (!p) detail::RefCheckFailed(__PRETTY_FUNCTION__, ptr_ != nullptr);
#endif
        return p;
    }
    T& operator*() const {
        T* p = get();
#if HS_REF_CHECKS
        if (!p) detail::RefCheckFailed(__PRETTY_FUNCTION__, ptr_ != nullptr);
#endif
        return *p;
    }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }
    const std::weak_ptr<const void>& token() const { return token_; }
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return get() == o.get();
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const void> token_;
};

}  // namespace hs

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
namespace detail { struct EngineAccess; }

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

/// Weak handle: tests false once the object it names is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    Ref(T* p) : ptr_(p) {   // NOLINT: a raw pointer converts to a handle without a cast
        if (p) token_ = static_cast<const Object*>(p)->aliveToken();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.get()), token_(o.token()) {}  // NOLINT

    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }  // NOLINT
    void reset() { ptr_ = nullptr; token_.reset(); }
    const std::weak_ptr<const void>& token() const { return token_; }
    template <class U>
    bool operator==(const Ref<U>& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const void> token_;
};

}  // namespace hs

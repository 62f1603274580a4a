// Listen: an event list. Raising it calls every subscription once, in the order they were added,
// with one untyped parameter; each subscription's result says whether it stays (true) or ends
// (false), so one-shot and conditional subscriptions need no unsubscribe. Subscriptions added or
// removed while the list is being raised take effect when that pass is over. ListenController
// offers the new-chapter event; AutoChangeValue calls back on every assignment. Main thread only.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"

namespace hs::persistence {

class PlayersSaveData;

class Listen {
public:
    /// One subscription: called with the event's parameter; true keeps it.
    struct IAction {
        std::function<bool(const std::any&)> Fun;
    };

    /// Raises the event. A typed subscription given a parameter of another type throws
    /// std::bad_any_cast (as does any error out of a callback): the subscriptions before it have
    /// run and the list is left as it was before the call.
    void Called(const std::any& param = {});

    /// Subscribes `fun`. Without a parameter: a callback returning nothing is permanent, one
    /// returning bool ends the first time it returns false. Add<T>: the same for a callback taking
    /// std::optional<T>, which receives the parameter as a T, or nullopt when the event carries none.
    template <class F>
    requires std::is_invocable_v<F&>
    void Add(F fun) {
        Add<std::any>([fun = std::move(fun)](const std::optional<std::any>&) mutable { return Keep(fun); });
    }
    template <class T, class F>
    requires std::is_invocable_v<F&, std::optional<T>>
    void Add(F fun) {
        auto a = std::make_shared<IAction>();
        a->Fun = [fun = std::move(fun)](const std::any& p) mutable -> bool {
            if constexpr (std::is_same_v<T, std::any>) {
                return Keep(fun, std::optional<std::any>(p));
            } else {
                if (!p.has_value()) return Keep(fun, std::optional<T>());
                return Keep(fun, std::optional<T>(std::any_cast<T>(p)));
            }
        };
        AddAction(std::move(a));
    }
    /// Adds a subscription the caller keeps, so that it can Remove it later.
    void AddAction(std::shared_ptr<IAction> action);
    /// Removes `a` (by identity) when it is in the list.
    void Remove(const std::shared_ptr<IAction>& a);
    size_t Count() const { return EventCall.size(); }

private:
    template <class F, class... A>
    static bool Keep(F& fun, A&&... args) {
        if constexpr (std::is_same_v<std::invoke_result_t<F&, A...>, bool>) return fun(std::forward<A>(args)...);
        else {
            fun(std::forward<A>(args)...);
            return true;
        }
    }
    std::vector<std::shared_ptr<IAction>> EventCall;
    bool calling_ = false;
    // Changes asked for during a pass, applied in order once it is over.
    std::vector<std::pair<bool, std::shared_ptr<IAction>>> deferred_;
};

class ListenController : public hs::Component {
public:
    /// The last controller created.
    static inline ListenController* Instance = nullptr;
    /// The new-chapter event.
    Listen 监听_新的章节;
    /// The current player record (the save-slot controller's); null without one.
    persistence::PlayersSaveData* PlayersSaveData() const;

    void OnCreate() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    bool WantsLifecycle() const override { return false; }
};

/// A value that calls ChangeFun after every assignment, also of the value it already holds.
template <class T>
class AutoChangeValue {
public:
    std::function<void(const T&)> ChangeFun;
    const T& Value() const { return value_; }
    void SetValue(T v) {
        value_ = std::move(v);
        if (ChangeFun) ChangeFun(value_);
    }
    AutoChangeValue& operator=(T v) {
        SetValue(std::move(v));
        return *this;
    }

private:
    T value_{};
};

}  // namespace hs::persistence

// WatchController: follows plain fields of other objects without their help. Once per frame it
// reads every watched field, compares it with the value it saw last and, when they differ, calls
// the field's callbacks with the new value (several writes within a frame are reported once,
// with the last value; a write made by a callback to its own field is absorbed).
//
// A watched field is named by a WatchField: the owning object, a pointer to the member and the
// names used in the log lines; HS_WATCH_FIELD(owner, Class, field) makes one. An owner that is
// not an engine object (a record held by a component) names the engine object whose life bounds
// it with KeptBy; once that object (or an engine-object owner itself) is destroyed, the entry is
// dropped quietly instead of reading freed memory.
//
// Callbacks are identified by receiver and operation (WatchCallback<T>::Of), so a callback made
// again for the same receiver and member function removes the one subscribed earlier.
// Main thread only; subscribing or unsubscribing from a callback is allowed (the pass walks a
// snapshot of the keys).
#pragma once

#include <cxxabi.h>

#include <any>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace hs::persistence {

namespace watch_detail {
template <class T>
const char* TypeName() {
    if constexpr (std::is_same_v<T, int32_t>) return "Int32";
    else if constexpr (std::is_same_v<T, int64_t>) return "Int64";
    else if constexpr (std::is_same_v<T, float>) return "Single";
    else if constexpr (std::is_same_v<T, double>) return "Double";
    else if constexpr (std::is_same_v<T, bool>) return "Boolean";
    else if constexpr (std::is_same_v<T, std::string>) return "String";
    else return typeid(T).name();
}
/// The class's own name as written, without its namespaces ("Wallet", not "ns::Wallet").
template <class T>
std::string ShortName() {
    const char* raw = typeid(T).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> full(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && full ? full.get() : raw;
    // The last "::" outside template arguments ends the qualification.
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        else if (name[i] == '>') --depth;
        else if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') start = i + 2;
    }
    return name.substr(start);
}
/// Value equality of the watched type, except that a floating-point field holding NaN equals
/// itself: a field that never changes is never reported.
template <class T>
bool Same(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) return a == b || (std::isnan(a) && std::isnan(b));
    else return a == b;
}
template <class T>
std::string Show(const T& v) {
    if constexpr (std::is_same_v<T, bool>) return v ? "True" : "False";
    else if constexpr (std::is_same_v<T, std::string>) return v;
    else {
        std::ostringstream os;
        os << v;
        return os.str();
    }
}
}  // namespace watch_detail

/// One watched field: owner, member, names for the log lines and the liveness of the owner.
template <class O, class T>
struct WatchField {
    O* owner = nullptr;
    T O::*member = nullptr;
    std::string className;
    std::string fieldName;
    /// Expires when the owner (or the object that keeps it) dies; empty means "lives for ever".
    std::weak_ptr<const void> alive;
    bool hasAlive = false;

    WatchField(O* o, T O::*m, std::string cls, std::string field)
        : owner(o), member(m), className(std::move(cls)), fieldName(std::move(field)) {
        if constexpr (std::is_base_of_v<hs::Object, O>) {
            if (o) KeptBy(o);
        }
    }
    /// The owner lives only as long as `keeper` does.
    WatchField& KeptBy(const hs::Object* keeper) {
        if (keeper) {
            alive = keeper->aliveToken();
            hasAlive = true;
        }
        return *this;
    }
};

#define HS_WATCH_FIELD(ownerPtr, Class, field) \
    hs::persistence::WatchField<Class, decltype(Class::field)>((ownerPtr), &Class::field, #Class, #field)

/// A callback with its identity (receiver, operation).
template <class T>
struct WatchCallback {
    const void* receiver = nullptr;
    std::string operation;
    std::function<void(T)> fn;

    template <class R>
    static WatchCallback Of(R* r, void (R::*m)(T)) {
        WatchCallback c;
        c.receiver = r;
        c.operation.assign(typeid(R).name());
        char bytes[sizeof(m)];
        std::memcpy(bytes, &m, sizeof(m));
        c.operation.append(bytes, sizeof(m));
        c.fn = [r, m](T v) { (r->*m)(v); };
        return c;
    }
    /// A free callback; `id` names its operation (callbacks with equal receiver and id are equal).
    static WatchCallback Func(const void* receiver, std::string id, std::function<void(T)> fn) {
        return WatchCallback{receiver, std::move(id), std::move(fn)};
    }
    bool operator==(const WatchCallback& o) const { return receiver == o.receiver && operation == o.operation; }
    explicit operator bool() const { return static_cast<bool>(fn); }
};

/// The key of an entry: owner identity and the field's identity within its class.
struct WatchKey {
    const void* Instance = nullptr;
    std::string Field;      ///< "Class.field"
    std::string FieldName;  ///< the field's own name, for the log lines
    bool operator==(const WatchKey& o) const { return Instance == o.Instance && Field == o.Field; }
};

/// An entry: the last seen value and the callbacks of one (owner, field).
class WatchData {
public:
    virtual ~WatchData() = default;
    virtual std::any GetOldValue() const = 0;
    virtual std::string OldValueText() const = 0;
    virtual void UpdateValue() = 0;
    virtual bool IsChanged() const = 0;
    virtual std::string CurrentText() const = 0;
    /// Calls the callbacks with the current value.
    virtual void InvokeWithCurrent() = 0;
    virtual void RemoveAllCallbacks() = 0;
    virtual bool HasCallbacks() const = 0;
    virtual int CallbacksInt() const = 0;
    /// False once the owner has been destroyed.
    virtual bool OwnerAlive() const = 0;
    virtual const std::type_info& OwnerType() const = 0;
    virtual const std::string& ClassName() const = 0;
    /// Throws the owner as a pointer to its class, so that a handler for a pointer to a base
    /// class catches it: the language's own "is a" test, which needs no list of bases.
    virtual void ThrowOwner() const = 0;
    /// Whether the owner is a `T` or of a class derived from `T`, for 注销类型所有监听.
    template <class T>
    bool OwnerIs() const {
        try {
            ThrowOwner();
        } catch (const T*) {
            return true;
        } catch (...) {}
        return false;
    }
};

template <class O, class T>
class WatchDataOf : public WatchData {
public:
    explicit WatchDataOf(WatchField<O, T> f) : field_(std::move(f)) { OldValue = Read(); }
    T OldValue{};

    std::any GetOldValue() const override { return OldValue; }
    std::string OldValueText() const override { return watch_detail::Show(OldValue); }
    void UpdateValue() override { OldValue = Read(); }
    bool IsChanged() const override { return !watch_detail::Same(Read(), OldValue); }
    std::string CurrentText() const override { return watch_detail::Show(Read()); }
    void InvokeWithCurrent() override { InvokeCallback(Read()); }
    void InvokeCallback(const T& v) {
        // A callback may unsubscribe itself or others: walk a copy.
        auto copy = callbacks_;
        for (auto& c : copy)
            if (c.fn) c.fn(v);
    }
    void Add(WatchCallback<T> c) { callbacks_.push_back(std::move(c)); }
    /// Removes the most recently added equal callback; false when there is none.
    bool Remove(const WatchCallback<T>& c) {
        for (auto it = callbacks_.rbegin(); it != callbacks_.rend(); ++it)
            if (*it == c) {
                callbacks_.erase(std::next(it).base());
                return true;
            }
        return false;
    }
    void RemoveAllCallbacks() override { callbacks_.clear(); }
    bool HasCallbacks() const override { return !callbacks_.empty(); }
    int CallbacksInt() const override { return static_cast<int>(callbacks_.size()); }
    bool OwnerAlive() const override { return !field_.hasAlive || !field_.alive.expired(); }
    const std::type_info& OwnerType() const override { return typeid(O); }
    const std::string& ClassName() const override { return field_.className; }
    void ThrowOwner() const override { throw static_cast<const O*>(field_.owner); }
    O* owner() const { return field_.owner; }

private:
    T Read() const { return field_.owner->*field_.member; }
    WatchField<O, T> field_;
    std::vector<WatchCallback<T>> callbacks_;
};

class WatchController : public hs::Component {
public:
    WatchController();
    ~WatchController() override;

    bool 显示Log = true;
    /// The first watcher made; a later one does not replace it.
    static WatchController* Instance;
    /// The watcher, made (kept across scene loads) when there is none yet.
    static WatchController* Ensure();

    /// Watches `field`; see the class comment. Throws std::invalid_argument "无效的字段表达式"
    /// when the field names no owner (writing "无法获取实例" first) or no member.
    template <class O, class T>
    WatchKey 监听(const WatchField<O, T>& field, WatchCallback<T> changFun, const std::string& tip = "",
                  bool 立即执行 = false);
    template <class O, class T>
    void 注销监听(const WatchKey& key, const WatchCallback<T>& callback);
    void 注销监听(const WatchKey& key);
    /// Removes `callback` from the entry of `field` (the whole entry when it is empty); false when
    /// the field names no owner.
    template <class O, class T>
    bool 注销监听(const WatchField<O, T>& field, const WatchCallback<T>& callback = {});
    void 注销实例所有监听(const void* instance);
    /// Every entry whose owner is a T or of a class derived from T (as its field names it).
    template <class T>
    void 注销类型所有监听();
    void 注销所有监听();
    void 打印监听信息() const;

    /// The per-frame check.
    void 检查字段是否改变();
    int Count() const { return static_cast<int>(keyValuePairs.size()); }
    bool Has(const WatchKey& key) const { return Find(key) >= 0; }

    void OnFrame() override { 检查字段是否改变(); }
    void OnDestroy() override;

private:
    void Log(const std::string& s) const;
    int Find(const WatchKey& key) const;
    void RemoveAt(int i);
    template <class O, class T>
    static WatchKey KeyOf(const WatchField<O, T>& f) {
        return WatchKey{f.owner, f.className + "." + f.fieldName, f.fieldName};
    }
    static std::string FieldOf(const WatchKey& key) { return key.FieldName; }
    std::vector<std::pair<WatchKey, std::unique_ptr<WatchData>>> keyValuePairs;
};

template <class O, class T>
WatchKey WatchController::监听(const WatchField<O, T>& field, WatchCallback<T> changFun, const std::string& tip,
                               bool 立即执行) {
    if (!field.member) throw std::invalid_argument("无效的字段表达式");
    if (!field.owner || (field.hasAlive && field.alive.expired())) {
        hs::Log::Error("无法获取实例", this);
        throw std::invalid_argument("无效的字段表达式");
    }
    hs::Log::Warning("<color=#FD6907>监听</color>: " + field.className + "类 => (" + watch_detail::TypeName<T>() + ")" +
                         field.fieldName + " " + tip,
                     this);
    WatchKey key = KeyOf(field);
    if (int i = Find(key); i >= 0) {
        if (auto* d = dynamic_cast<WatchDataOf<O, T>*>(keyValuePairs[i].second.get())) {
            d->Add(std::move(changFun));
            Log("正在监听 值为 " + d->OldValueText());
        }
        return key;
    }
    auto data = std::make_unique<WatchDataOf<O, T>>(field);
    auto* raw = data.get();
    const bool call = static_cast<bool>(changFun) && 立即执行;
    auto fn = changFun.fn;
    raw->Add(std::move(changFun));
    keyValuePairs.emplace_back(key, std::move(data));
    if (call) fn(raw->OldValue);
    return key;
}

template <class O, class T>
void WatchController::注销监听(const WatchKey& key, const WatchCallback<T>& callback) {
    const int i = Find(key);
    if (i < 0) {
        Log("未找到指定的监听项: " + FieldOf(key));
        return;
    }
    auto* d = dynamic_cast<WatchDataOf<O, T>*>(keyValuePairs[i].second.get());
    if (!d) return;
    Log("移除前:" + std::to_string(d->CallbacksInt()));
    d->Remove(callback);
    Log("已从 " + FieldOf(key) + " 移除监听回调");
    if (d->HasCallbacks()) {
        Log("移除后:" + std::to_string(d->CallbacksInt()));
    } else {
        RemoveAt(i);
        Log("无监听回调，已清理 " + FieldOf(key));
    }
}

template <class O, class T>
bool WatchController::注销监听(const WatchField<O, T>& field, const WatchCallback<T>& callback) {
    if (!field.member || !field.owner) return false;
    try {
        WatchKey key = KeyOf(field);
        if (callback) 注销监听<O, T>(key, callback);
        else 注销监听(key);
        return true;
    } catch (const std::exception& e) {
        hs::Log::Error(std::string("注销监听时发生错误: ") + e.what(), this);
        return false;
    }
}

template <class T>
void WatchController::注销类型所有监听() {
    std::vector<WatchKey> keys;
    for (auto& [k, d] : keyValuePairs)
        if (d->template OwnerIs<T>()) keys.push_back(k);
    for (auto& k : keys) 注销监听(k);
    if (!keys.empty())
        Log("已取消类型 " + watch_detail::ShortName<T>() + " 的所有监听，共 " + std::to_string(keys.size()) + " 个");
}

}  // namespace hs::persistence

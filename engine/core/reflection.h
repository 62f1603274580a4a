// Field reflection for plain records. A record declares its public fields once, in order:
//
//   struct Player {
//       int gold = 0; std::string name;
//       HS_FIELDS(Player, HS_FIELD(Player, gold), HS_FIELD(Player, name))
//   };
//   struct Hero : Player { float speed = 1; HS_FIELDS_BASE(Hero, Player, HS_FIELD(Hero, speed)) };
//
// Everything that needs a record's fields (JSON, copying, logging, lookups by name, watchers)
// goes through Reflect; no code lists a record's fields twice.
#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace hs {

template <class C, class M>
struct FieldInfo {
    const char* name;
    M C::*ptr;
    const char* declaringClass;
    using Class = C;
    using Type = M;
};

template <class C, class M>
constexpr FieldInfo<C, M> MakeField(const char* n, M C::*p, const char* decl) {
    return {n, p, decl};
}

#define HS_FIELD(Class, member) ::hs::MakeField(#member, &Class::member, #Class)
#define HS_FIELDS(Class, ...) \
    static constexpr auto Fields() { return std::make_tuple(__VA_ARGS__); }
#define HS_FIELDS_BASE(Class, Base, ...) \
    static constexpr auto Fields() { return std::tuple_cat(Base::Fields(), std::make_tuple(__VA_ARGS__)); }

template <class T, class = void>
struct IsReflected : std::false_type {};
template <class T>
struct IsReflected<T, std::void_t<decltype(T::Fields())>> : std::true_type {};
template <class T>
inline constexpr bool IsReflectedV = IsReflected<std::remove_cvref_t<T>>::value;

namespace Reflect {

/// Calls f(info, value&) for each field of obj, in declaration order (base fields first).
template <class T, class F>
void ForEachField(T& obj, F&& f) {
    using R = std::remove_cvref_t<T>;
    std::apply([&](const auto&... info) { (f(info, obj.*(info.ptr)), ...); }, R::Fields());
}

template <class T>
std::vector<std::string> FieldNames() {
    std::vector<std::string> out;
    std::apply([&](const auto&... info) { (out.emplace_back(info.name), ...); }, T::Fields());
    return out;
}

template <class T>
constexpr size_t FieldCount() {
    return std::tuple_size_v<decltype(T::Fields())>;
}

/// Calls f(value&) on the field called `name`; false when there is none.
template <class T, class F>
bool VisitField(T& obj, std::string_view name, F&& f) {
    bool found = false;
    ForEachField(obj, [&](auto& info, auto& value) {
        if (!found && name == info.name) {
            found = true;
            f(value);
        }
    });
    return found;
}

/// Pointer to the field called `name` if it has type M, else nullptr.
template <class M, class T>
M* FieldPtr(T& obj, std::string_view name) {
    M* out = nullptr;
    ForEachField(obj, [&](auto& info, auto& value) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, M>)
            if (!out && name == info.name) out = &value;
    });
    return out;
}

/// Copies every declared field of src into dst (same record type).
template <class T>
void CopyFields(const T& src, T& dst) {
    std::apply([&](const auto&... info) { ((dst.*(info.ptr) = src.*(info.ptr)), ...); }, T::Fields());
}

}  // namespace Reflect
}  // namespace hs

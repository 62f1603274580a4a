// Enumeration helpers over the declared values that EnumValues<E> lists (see util/Calc.h), taken
// in ascending order of their values read as unsigned numbers. Names and descriptions are
// optional members of the same specialisation:
//   template <> struct EnumValues<Mood> {
//       static constexpr std::array values{Mood::A, Mood::B};
//       static constexpr std::array<const char*, 2> names{"A", "B"};
//       static constexpr std::array<const char*, 2> descriptions{"", "the second"};  // "" for none
//   };
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/random.h"
#include "util/Calc.h"

namespace hs::util {

struct EnumExtensions {
    /// The declared values in ascending unsigned order.
    template <class E>
    static std::vector<E> Declared() {
        std::vector<E> v(EnumValues<E>::values.begin(), EnumValues<E>::values.end());
        std::stable_sort(v.begin(), v.end(), [](E a, E b) { return Unsigned(a) < Unsigned(b); });
        return v;
    }
    /// The description declared for `val`, else its name, else its number.
    template <class E>
    static std::string GetDescription(E val) {
        const auto& values = EnumValues<E>::values;
        for (size_t i = 0; i < values.size(); ++i) {
            if (values[i] != val) continue;
            if constexpr (requires { EnumValues<E>::descriptions; }) {
                const char* d = EnumValues<E>::descriptions[i];
                if (d && *d) return d;
            }
            if constexpr (requires { EnumValues<E>::names; }) return EnumValues<E>::names[i];
            break;
        }
        return std::to_string(static_cast<int64_t>(static_cast<std::underlying_type_t<E>>(val)));
    }
    /// Each member's integer value to the member; two members of one value are an error.
    template <class E>
    static std::map<int32_t, E> ToDictionary() {
        std::map<int32_t, E> out;
        for (E e : Declared<E>())
            if (!out.emplace(static_cast<int32_t>(e), e).second)
                throw std::invalid_argument("EnumExtensions::ToDictionary: two members share the value " +
                                            std::to_string(static_cast<int32_t>(e)));
        return out;
    }
    /// Integers by value, floats truncated toward zero, 64-bit integers by their low 32 bits,
    /// enumerations by their underlying value.
    template <class V>
    static int32_t ToInt32(V v) {
        if constexpr (std::is_enum_v<V>) return static_cast<int32_t>(static_cast<std::underlying_type_t<V>>(v));
        else if constexpr (std::is_floating_point_v<V>) {
            if (!(v > -2147483649.0 && v < 2147483648.0)) return 0;  // NaN and out of range
            return static_cast<int32_t>(v);
        } else return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
    }
    template <class E>
    static int GetCount(E = {}) {
        return static_cast<int>(EnumValues<E>::values.size());
    }
    template <class E>
    static E RandomEnum() {
        auto v = Declared<E>();
        return v[static_cast<size_t>(Random::Range(0, static_cast<int>(v.size())))];
    }
    /// The declared value after val, wrapping to the first; the first when val matches none.
    template <class E>
    static E Next(E val) {
        auto v = Declared<E>();
        auto it = std::find(v.begin(), v.end(), val);
        if (it == v.end() || ++it == v.end()) return v.front();
        return *it;
    }

private:
    template <class E>
    static uint64_t Unsigned(E e) {
        using U = std::make_unsigned_t<std::underlying_type_t<E>>;
        return static_cast<U>(static_cast<std::underlying_type_t<E>>(e));
    }
};

}  // namespace hs::util

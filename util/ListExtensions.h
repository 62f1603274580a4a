// List helpers: concatenation, merging duplicates into the first entry, random orders and picks
// (one fresh generator per call, seedable through FreshRandom::SetSeed), in-place shuffle.
// Stateless; any phase on the main thread.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/random.h"

namespace hs::util {

struct ListExtensions {
    template <class T>
    static std::vector<T> AddList(const std::vector<T>& a, const std::vector<T>& b) {
        std::vector<T> out(a);
        out.insert(out.end(), b.begin(), b.end());
        return out;
    }

    /// Appends newItem unless an element with the same key exists; then newItem's sub-list is
    /// appended to that element's sub-list instead.
    template <class T, class K, class S>
    requires std::is_invocable_v<K&, const T&>
    static void AddRepeat(std::vector<T>& list, T newItem, K keySelector, S listSelector) {
        auto key = keySelector(newItem);
        auto it = std::find_if(list.begin(), list.end(), [&](const T& x) { return keySelector(x) == key; });
        Merge(list, std::move(newItem), it, listSelector);
    }
    /// The same, matching the first element x for which func(x, newItem) holds.
    template <class T, class F, class S>
    requires std::is_invocable_r_v<bool, F&, const T&, const T&>
    static void AddRepeat(std::vector<T>& list, T newItem, F func, S listSelector) {
        auto it = std::find_if(list.begin(), list.end(), [&](const T& x) { return func(x, newItem); });
        Merge(list, std::move(newItem), it, listSelector);
    }

    /// A new list in random order: each element gets a random key, then a stable sort by key.
    template <class T>
    static std::vector<T> RanSort(const std::vector<T>& list) {
        std::mt19937 gen(Seed());
        std::vector<std::pair<uint32_t, size_t>> keys;
        for (size_t i = 0; i < list.size(); ++i) keys.emplace_back(gen() & 0x7fffffffu, i);
        std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.first < b.first; });
        std::vector<T> out;
        for (auto& k : keys) out.push_back(list[k.second]);
        return out;
    }
    /// `num` distinct picks: the first num of a random order (all when num exceeds the count).
    template <class T>
    static std::vector<T> RanNoRepeat(const std::vector<T>& list, int num) {
        std::vector<T> out = RanSort(list);
        if (num >= 0 && static_cast<size_t>(num) < out.size()) out.resize(static_cast<size_t>(num));
        if (num < 0) out.clear();
        return out;
    }
    /// In place: for n from the count down to 2, swap element n − 1 with a random one below n.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        if (list.size() < 2) return;
        std::mt19937 gen(Seed());
        for (size_t n = list.size(); n > 1; --n) {
            size_t j = std::uniform_int_distribution<size_t>(0, n - 1)(gen);
            std::swap(list[n - 1], list[j]);
        }
    }

private:
    template <class T, class It, class S>
    static void Merge(std::vector<T>& list, T newItem, It found, S& listSelector) {
        if (found == list.end()) {
            list.push_back(std::move(newItem));
            return;
        }
        auto& into = listSelector(*found);
        auto& from = listSelector(newItem);
        into.insert(into.end(), from.begin(), from.end());
    }
    static uint32_t Seed() { return static_cast<uint32_t>(FreshRandom::Between(0, 0x7fffffff)); }
};

}  // namespace hs::util

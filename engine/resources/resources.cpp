/*
 * Keeps one store per asset type, each mapping paths to ready assets or to factories that have not
 * run yet, plus resolvers for unregistered paths. The typed templates in the header reach it
 * through the Erased functions, which pass assets as shared_ptr<void>. Loading goes through
 * Realise, which runs a factory once it is needed and keeps the result. Factories and resolvers
 * may call back into Resources, so store lookups are repeated after they run.
 */
#include "engine/resources/resources.h"

#include <map>
#include <unordered_map>

#include "engine/core/log.h"

namespace hs {

namespace {

struct Entry {
    std::shared_ptr<void> asset;
    std::function<std::shared_ptr<void>()> make;  ///< set until the lazy asset has been made
};

// The transparent comparator std::less<> lets lookups take a string_view without building a
// string.
struct TypeStore {
    std::map<std::string, Entry, std::less<>> entries;  // ordered: LoadAll's stable order
    std::vector<std::function<std::shared_ptr<void>(const std::string&)>> resolvers;
};

// A function-local static is built on first use, so registrations made during static
// initialisation find it ready.
std::unordered_map<std::type_index, TypeStore>& Stores() {
    static std::unordered_map<std::type_index, TypeStore> stores;
    return stores;
}

// Unlike Stores()[type], does not create a store for a type nobody has registered.
TypeStore* Find(std::type_index type) {
    auto it = Stores().find(type);
    return it == Stores().end() ? nullptr : &it->second;
}

// Runs the factory with no iterator held: a factory may itself load or register assets.
std::shared_ptr<void> Realise(std::type_index type, const std::string& path) {
    std::function<std::shared_ptr<void>()> make;
    {
        auto& entries = Stores()[type].entries;
        auto it = entries.find(path);
        if (it == entries.end()) return nullptr;
        if (it->second.asset || !it->second.make) return it->second.asset;
        // Copied, not referenced: the factory may replace or unload its own entry while it runs.
        make = it->second.make;
    }
    std::shared_ptr<void> made = make();
    if (!made) return nullptr;  // kept lazy: a later load may succeed
    auto& entries = Stores()[type].entries;
    auto it = entries.find(path);
    // Replaced or unloaded while the factory ran: the newer registration wins.
    if (it == entries.end()) return made;
    if (!it->second.asset && it->second.make) {
        it->second.asset = made;
        it->second.make = nullptr;
    }
    // If the entry gained an asset while the factory ran, for example through a nested load of the
    // same path, that one is returned and `made` is dropped, so callers share one object.
    return it->second.asset ? it->second.asset : made;
}

// "Tip" and "Tip/" both mean the folder Tip; "" means everything.
std::string FolderPrefix(std::string_view folder) {
    std::string prefix(folder);
    // The slash keeps the folder "Tip" from matching "Tips/x".
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    return prefix;
}

}  // namespace

// Resolvers are asked only when the path has no entry; a registered factory that makes nothing
// does not fall through to them.
std::shared_ptr<void> Resources::LoadErased(std::type_index type, const char* typeName, std::string_view path,
                                            bool warn) {
    if (TypeStore* store = Find(type)) {
        std::string key(path);
        if (store->entries.count(key)) {
            if (auto a = Realise(type, key)) return a;
        } else {
            auto resolvers = store->resolvers;  // copy: a resolver may add another
            for (auto& resolve : resolvers) {
                if (auto a = resolve(key)) {
                    // Kept as an ordinary entry, so later loads skip the resolvers and Exists and
                    // Paths now see it. The store is looked up afresh because the resolver may
                    // have called Clear.
                    Stores()[type].entries[key] = Entry{a, nullptr};
                    return a;
                }
            }
        }
    }
    if (warn) Log::Warning("Resources::Load: no " + std::string(typeName) + " at path '" + std::string(path) + "'");
    return nullptr;
}

std::vector<std::string> Resources::PathsErased(std::type_index type, std::string_view folder) {
    std::vector<std::string> out;
    TypeStore* store = Find(type);
    if (!store) return out;
    std::string prefix = FolderPrefix(folder);
    // Keys sharing a prefix are adjacent in the ordered map, so the walk starts at the first and
    // stops at the first mismatch. For "Tip", the keys "Tip/a" and "Tip/b/c" are taken and
    // "Tips/x" ends it. An empty prefix matches every key.
    for (auto it = store->entries.lower_bound(prefix); it != store->entries.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        out.push_back(it->first);
    }
    return out;
}

std::vector<std::shared_ptr<void>> Resources::LoadAllErased(std::type_index type, const char* typeName,
                                                            std::string_view folder) {
    std::vector<std::shared_ptr<void>> out;
    // Works from a copied list of paths, so factories may change the store during the loop; paths
    // they add are not visited.
    for (const std::string& path : PathsErased(type, folder)) {
        if (auto a = Realise(type, path)) out.push_back(std::move(a));
        else
            Log::Warning("Resources::LoadAll: the provider of " + std::string(typeName) + " '" + path +
                         "' made nothing");
    }
    return out;
}

bool Resources::ExistsErased(std::type_index type, std::string_view path) {
    TypeStore* store = Find(type);
    return store && store->entries.find(path) != store->entries.end();
}

void Resources::RegisterErased(std::type_index type, std::string path, std::shared_ptr<void> asset,
                               ErasedFactory make) {
    if (path.empty()) throw std::invalid_argument("Resources: an asset needs a non-empty path");
    // Replaces asset and factory together, so nothing of the earlier registration remains at this
    // path.
    Stores()[type].entries[std::move(path)] = Entry{std::move(asset), std::move(make)};
}

void Resources::AddResolverErased(std::type_index type, ErasedResolver resolve) {
    Stores()[type].resolvers.push_back(std::move(resolve));
}

bool Resources::UnloadErased(std::type_index type, std::string_view path) {
    TypeStore* store = Find(type);
    if (!store) return false;
    auto it = store->entries.find(path);
    if (it == store->entries.end()) return false;
    // Resolvers stay, so a later load of this path may be answered by one of them.
    store->entries.erase(it);
    return true;
}

void Resources::Clear() { Stores().clear(); }

}  // namespace hs

// Resources: assets found by path ("Sprite/House/house_0", "Audios/SFX/完美_1",
// "Import/PopTip/PopTip"). Every asset is registered by code at start-up, either as a ready
// object or as a provider that makes it on first use; nothing is read from disk here.
// Storage is keyed by (asset type, path), so a sprite and a clip may share a path.
// Main thread only; callable from any phase of the frame (loads never block on I/O).
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/template.h"
#include "engine/render/texture.h"

namespace hs {

/// The name a type of asset carries in log lines ("Sprite", "AudioClip", ...).
template <class T>
struct ResourceTypeName {
    static constexpr const char* value = "asset";
};
template <>
struct ResourceTypeName<Sprite> {
    static constexpr const char* value = "Sprite";
};
template <>
struct ResourceTypeName<Texture> {
    static constexpr const char* value = "Texture";
};
template <>
struct ResourceTypeName<AudioClip> {
    static constexpr const char* value = "AudioClip";
};
template <>
struct ResourceTypeName<Template> {
    static constexpr const char* value = "Template";
};

class Resources {
public:
    /// Makes the asset at one path; called at most once per successful load (the result is kept).
    template <class T>
    using Factory = std::function<std::shared_ptr<T>()>;
    /// Answers paths that nothing was registered under; nullptr means "not mine".
    template <class T>
    using Resolver = std::function<std::shared_ptr<T>(const std::string& path)>;

    /// The asset of type T at `path`, or nullptr with a warning naming the path.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), ResourceTypeName<T>::value, path, true));
    }

    /// Like Load, without the warning: for callers that treat absence as normal.
    template <class T>
    static std::shared_ptr<T> TryLoad(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), ResourceTypeName<T>::value, path, false));
    }

    /// Whether a registered asset or path provider of type T exists at `path` (resolvers are not asked).
    template <class T>
    static bool Exists(std::string_view path) {
        return ExistsErased(typeid(T), path);
    }

    /// Every registered asset of type T whose path lies directly inside `folder` or below it,
    /// ordered by path. An empty folder means all of them. Path providers are made on the way;
    /// resolvers are not enumerable and do not contribute.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& p : LoadAllErased(typeid(T), ResourceTypeName<T>::value, folder))
            out.push_back(std::static_pointer_cast<T>(std::move(p)));
        return out;
    }

    /// The registered paths of type T inside or below `folder`, ordered (no asset is made).
    template <class T>
    static std::vector<std::string> Paths(std::string_view folder) {
        return PathsErased(typeid(T), folder);
    }

    /// Puts `asset` at `path`, replacing whatever of type T was there.
    /// Throws std::invalid_argument for an empty path or a null asset.
    template <class T>
    static void Register(std::string path, std::shared_ptr<T> asset) {
        if (!asset)
            throw std::invalid_argument("Resources::Register: null " + std::string(ResourceTypeName<T>::value) +
                                        " for path '" + path + "'");
        RegisterErased(typeid(T), std::move(path), std::static_pointer_cast<void>(std::move(asset)), nullptr);
    }

    /// Puts a lazy asset at `path`: `make` runs on the first Load (or LoadAll) that reaches it.
    template <class T>
    static void RegisterProvider(std::string path, Factory<T> make) {
        if (!make) throw std::invalid_argument("Resources::RegisterProvider: empty factory for path '" + path + "'");
        RegisterErased(typeid(T), std::move(path), nullptr,
                       [make = std::move(make)]() -> std::shared_ptr<void> { return make(); });
    }

    /// Adds a resolver for type T, asked (in the order added) for paths with no registration.
    /// What it returns is kept under that path.
    template <class T>
    static void RegisterProvider(Resolver<T> resolve) {
        if (!resolve) throw std::invalid_argument("Resources::RegisterProvider: empty resolver");
        AddResolverErased(typeid(T), [resolve = std::move(resolve)](const std::string& p) -> std::shared_ptr<void> {
            return resolve(p);
        });
    }

    /// Forgets the asset of type T at `path`; returns whether there was one. Holders keep theirs.
    template <class T>
    static bool Unload(std::string_view path) {
        return UnloadErased(typeid(T), path);
    }

    /// Forgets every asset, provider and resolver (tests, shutdown).
    static void Clear();

private:
    using ErasedFactory = std::function<std::shared_ptr<void>()>;
    using ErasedResolver = std::function<std::shared_ptr<void>(const std::string&)>;
    static std::shared_ptr<void> LoadErased(std::type_index type, const char* typeName, std::string_view path,
                                            bool warn);
    static std::vector<std::shared_ptr<void>> LoadAllErased(std::type_index type, const char* typeName,
                                                            std::string_view folder);
    static std::vector<std::string> PathsErased(std::type_index type, std::string_view folder);
    static bool ExistsErased(std::type_index type, std::string_view path);
    static void RegisterErased(std::type_index type, std::string path, std::shared_ptr<void> asset, ErasedFactory make);
    static void AddResolverErased(std::type_index type, ErasedResolver resolve);
    static bool UnloadErased(std::type_index type, std::string_view path);
};

}  // namespace hs

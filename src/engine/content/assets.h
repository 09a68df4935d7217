#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/reflection/type.h"

namespace engine {

class Object;

/// The base of data that many objects share, such as a mesh, a sound or a table of settings. A field holds it in a
/// `shared_ptr`; content names its file, or writes it in place; copies of an object share it.
class Asset {
public:
    virtual ~Asset() = default;

    /// Its content path, such as "cars/sedan/body"; empty when it has no file of its own.
    const std::string& Path() const { return path; }
    /// The last part of the path.
    std::string_view Name() const { return std::string_view(path).substr(path.rfind('/') + 1); }

protected:
    /// Called once its fields have been read.
    virtual void OnLoaded() {}

private:
    friend class Assets;

    std::string path;
};

/// An attribute of an asset type whose files are not JSON. It applies when there is no JSON file of the asked name.
struct AssetFormat {
    /// Such as ".svg"; tried in order.
    std::vector<std::string> extensions;
    /// Fills a new asset from the content file of that name.
    void (*read)(Asset& asset, const std::string& file) = nullptr;
};

/// Loads assets and templates by content path, without the extension. Each is loaded once and kept for the life of
/// the application. A missing or faulty file throws `ContentError`.
class Assets {
public:
    template <std::derived_from<Asset> T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return Load(path, TypeOf<T>()).template As<T>();
    }
    static Boxed Load(std::string_view path, const TypeInfo& type);

    /// The root of a template: an object outside all scenes, there to be instantiated.
    static Ref<Object> LoadTemplate(std::string_view path);
    /// Whether there is a JSON file for that path.
    static bool Exists(std::string_view path);

    /// Runs the hook of an asset whose fields were read from content.
    static void FinishLoading(Asset& asset) { asset.OnLoaded(); }
    static void UnloadAll();
};

}  // namespace engine

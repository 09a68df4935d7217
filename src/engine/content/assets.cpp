/*
 * Loads assets and object templates by content path and keeps each in a cache. Load looks in the
 * cache, then for a JSON file, then for a file in the type's own format; LoadTemplate builds an
 * object tree with a TreeReader. Both enter the new value in its cache before filling it, so
 * content that refers back to itself finds the unfinished entry instead of loading it again. If
 * filling throws, the entry is taken out and a later call starts afresh. The caches are shared by
 * all callers and have no lock.
 */
#include "engine/content/assets.h"

#include <array>
#include <map>

#include <fmt/core.h>

#include "engine/content/tree_reader.h"
#include "engine/content/value_reader.h"
#include "engine/platform/paths.h"
#include "engine/scene/lifecycle.h"

namespace engine {

namespace {

// The key is the path alone, so a path holds one asset whatever type it was asked for as.
std::map<std::string, Boxed, std::less<>> assets;
std::map<std::string, std::unique_ptr<Object>, std::less<>> templates;

/// Enters a value into a cache before it is filled, so that it can be reached from what it refers to.
template <class Cache, class Entry, class Fill>
Entry& CacheWhileFilling(Cache& cache, std::string_view path, Entry entry, Fill fill) {
    // A map keeps its entries in place while nested loads add others, so this iterator and the
    // returned reference stay valid during the filling.
    const auto place = cache.emplace(path, std::move(entry)).first;
    try {
        fill(place->second);
    } catch (...) {
        cache.erase(place);
        throw;
    }
    return place->second;
}

std::string FindFile(std::string_view path, const TypeInfo& type, const AssetFormat* format) {
    if (format) {
        for (const std::string& extension : format->extensions) {
            if (std::string file = std::string(path) + extension; Paths::FindContent(file)) return file;
        }
    }
    // A type without a format ends here too, so after this call Load can use the format without
    // testing it for null.
    throw ContentError(fmt::format("There is no {} \"{}\" in the content.", type.ShortName(), path));
}

}  // namespace

Boxed Assets::Load(std::string_view path, const TypeInfo& type) {
    if (const auto found = assets.find(path); found != assets.end()) {
        const TypeInfo& actual = *found->second.type;
        // An asset cached as a derived type also serves a request for its base; the reverse is
        // refused.
        if (actual.IsA(type)) return found->second;
        throw ContentError(fmt::format("\"{}\" is a {}, not a {}.", path, actual.ShortName(), type.ShortName()));
    }

    const auto load = [path](Boxed made, const auto& read) {
        return CacheWhileFilling(assets, path, std::move(made), [&](const Boxed& entry) {
            Asset& asset = *entry.As<Asset>();
            // The path is set before the fields are read, so it is already known when OnLoaded
            // runs.
            asset.path = path;
            read(entry.View(), asset);
            FinishLoading(asset);
        });
    };
    if (Exists(path)) {
        const ContentNode node = ResolveBase(ContentNode::Load(fmt::format("{}.json", path)));
        return load(CreateFor(node, type), [&](Value value, Asset&) { node.ReadInto(value); });
    }
    const AssetFormat* format = type.FindInherited<AssetFormat>();
    const std::string file = FindFile(path, type, format);
    return load(type.Create(), [&](Value, Asset& asset) { format->read(asset, file); });
}

Ref<Object> Assets::LoadTemplate(std::string_view path) {
    if (const auto found = templates.find(path); found != templates.end()) return found->second.get();
    TreeReader reader;
    const auto finish = [&reader](const std::unique_ptr<Object>& entry) {
        // The fields wait until the root is in the cache, since they may refer to this same
        // template.
        reader.ReadFields();
        Object* root = entry.get();
        Lifecycle::Introduce({&root, 1});
    };
    return CacheWhileFilling(templates, path, reader.BuildTemplate(path), finish).get();
}

bool Assets::Exists(std::string_view path) {
    // Asked in play, whenever a sound starts, so a short name is put together without new memory.
    std::array<char, 256> shortName;
    const auto written = fmt::format_to_n(shortName.data(), shortName.size(), "{}.json", path);
    // The reported size is that of the whole name, even when it was cut off. A path of 251
    // characters plus ".json" makes 256 and still fits; a longer one is put together in a string.
    if (written.size > shortName.size()) {
        const std::string file = fmt::format("{}.json", path);
        return ContentNode::IsLoaded(file) || Paths::FindContent(file);
    }
    const std::string_view file(shortName.data(), written.size);
    return ContentNode::IsLoaded(file) || Paths::FindContent(file);
}

void Assets::UnloadAll() {
    // The cache owns the templates, so references to them end here, while an asset lives on for as
    // long as another shared_ptr holds it.
    templates.clear();
    assets.clear();
}

}  // namespace engine

#pragma once

#include <map>
#include <set>

#include "core/services/core_service.h"
#include "core/services/published.h"
#include "engine/async/task.h"
#include "ui/assets/asset_request.h"
#include "ui/assets/assets_config_node.h"
#include "ui/assets/cache.h"

namespace Halvenir::Assets {

/// Names a configured resource: `"cars"` for its default variant, or `{"cars", "high"}`.
struct ResourceName {
    ResourceName(const char* resource) : resource(resource) {}
    ResourceName(std::string resource) : resource(std::move(resource)) {}
    ResourceName(std::string resource, std::string variant)
        : resource(std::move(resource)), variant(std::move(variant)) {}

    std::string resource;
    std::optional<std::string> variant;
};

/// Provides the files that do not ship with the program: versioned resources that the configuration names, and
/// temporary files by address. A name that is not configured, or that would leave the cache, throws.
class IAssetsService : public virtual ICoreService {
public:
    static void Describe(engine::Type<IAssetsService>& type);

    /// A resource's default variant is its first that is among these.
    virtual std::vector<std::string>& GetDefaultVariants() = 0;
    void AddDefaultVariant(std::string variant) { GetDefaultVariants().push_back(std::move(variant)); }

    /// Null unless the variant is being downloaded.
    virtual std::shared_ptr<AssetRequest> GetCurrentDownloadRequest(const ResourceName& name) const = 0;
    bool IsDownloadingResource(const ResourceName& name) const { return GetCurrentDownloadRequest(name) != nullptr; }
    virtual void CancelDownload(const ResourceName& name) = 0;

    virtual bool IsResourceUpToDate(const ResourceName& name) const = 0;
    /// Absolute, whether or not the file is there.
    virtual std::string GetCachedResourcePath(const ResourceName& name) const = 0;
    virtual void DownloadResource(const ResourceName& name, DownloadCallbacks callbacks = {}) = 0;
    virtual void DeleteCachedResource(const ResourceName& name) = 0;

    virtual bool IsTemporaryResourceUpToDate(const std::string& url, std::uint32_t version) const = 0;
    virtual std::optional<std::string> GetCachedTemporaryResourcePath(const std::string& url) const = 0;
    virtual void DownloadTemporaryResource(const std::string& url, std::uint32_t version,
                                           DownloadCallbacks callbacks) = 0;
    virtual void DeleteTemporaryResource(const std::string& url) = 0;

    // A load may finish inside its call, so it takes its handlers along.
    virtual std::shared_ptr<TextureRequest> LoadTexture(const ResourceName& name, TextureRequest::Handler finished = {},
                                                        TextureRequest::Handler progress = {}) = 0;
    virtual std::shared_ptr<TextureRequest> LoadTemporaryTexture(const std::string& url, std::uint32_t version,
                                                                 TextureRequest::Handler finished = {},
                                                                 TextureRequest::Handler progress = {}) = 0;
    virtual std::shared_ptr<BundleRequest> LoadBundle(const ResourceName& name, BundleRequest::Handler finished = {},
                                                      BundleRequest::Handler progress = {}) = 0;
    virtual std::shared_ptr<BundleRequest> LoadTemporaryBundle(const std::string& url, std::uint32_t version,
                                                               BundleRequest::Handler finished = {},
                                                               BundleRequest::Handler progress = {}) = 0;

    bool IsBundleUpToDate(const ResourceName& name) const { return IsResourceUpToDate(name); }
    void DownloadBundle(const ResourceName& name, DownloadCallbacks callbacks = {}) {
        DownloadResource(name, std::move(callbacks));
    }
    void DeleteCachedBundle(const ResourceName& name) { DeleteCachedResource(name); }
};

/// Serves assets from the packaged content, the cache or a server, in that order.
class AssetsService final : public CoreService, public IAssetsService {
public:
    static void Describe(engine::Type<AssetsService>& type);
    ~AssetsService() override;

    std::vector<std::string>& GetDefaultVariants() override { return defaultVariants; }
    std::shared_ptr<AssetRequest> GetCurrentDownloadRequest(const ResourceName& name) const override;
    void CancelDownload(const ResourceName& name) override;
    bool IsResourceUpToDate(const ResourceName& name) const override;
    std::string GetCachedResourcePath(const ResourceName& name) const override;
    void DownloadResource(const ResourceName& name, DownloadCallbacks callbacks) override;
    void DeleteCachedResource(const ResourceName& name) override;
    bool IsTemporaryResourceUpToDate(const std::string& url, std::uint32_t version) const override;
    std::optional<std::string> GetCachedTemporaryResourcePath(const std::string& url) const override;
    void DownloadTemporaryResource(const std::string& url, std::uint32_t version, DownloadCallbacks callbacks) override;
    void DeleteTemporaryResource(const std::string& url) override;
    std::shared_ptr<TextureRequest> LoadTexture(const ResourceName& name, TextureRequest::Handler finished,
                                                TextureRequest::Handler progress) override;
    std::shared_ptr<TextureRequest> LoadTemporaryTexture(const std::string& url, std::uint32_t version,
                                                         TextureRequest::Handler finished,
                                                         TextureRequest::Handler progress) override;
    std::shared_ptr<BundleRequest> LoadBundle(const ResourceName& name, BundleRequest::Handler finished,
                                              BundleRequest::Handler progress) override;
    std::shared_ptr<BundleRequest> LoadTemporaryBundle(const std::string& url, std::uint32_t version,
                                                       BundleRequest::Handler finished,
                                                       BundleRequest::Handler progress) override;

private:
    struct Variant;
    using Request = std::shared_ptr<AssetRequest>;

    /// A file to load. One from the cache also has its base path.
    struct Source {
        /// Takes a file that is no good out of the cache, so that the next load fetches it anew.
        void Drop() const;

        std::string file;
        std::string basePath{};
    };

    void OnInitialize() override;
    void OnDeinitialize() override;
    void DeleteUndefinedResources() const;
    void DeleteUnusedTemporaryFiles() const;
    /// The cached file for the address, which then counts as used in this run and is kept within the budget.
    std::optional<CachedFile> UseTemporary(const std::string& url, std::uint32_t version);

    Variant GetVariant(const ResourceName& name) const;
    std::shared_ptr<AssetFileDownloadRequest> NewDownload(const Variant& variant) const;
    std::shared_ptr<AssetFileDownloadRequest> NewDownload(const std::string& url, std::uint32_t version);
    void Load(const Request& request, const Variant& variant);
    void LoadTemporary(const Request& request, const std::string& url, std::uint32_t version);
    void StartVariantDownload(const Request& request, const Variant& variant, DownloadCallbacks callbacks = {});
    /// Downloads the file, and then loads it if the request is of a kind that does.
    void Fetch(const Request& request, std::shared_ptr<AssetFileDownloadRequest> download, DownloadCallbacks callbacks);
    void Run(const std::shared_ptr<AssetFileDownloadRequest>& download, DownloadCallbacks callbacks);
    void LoadResourceFromFile(const Request& request, const Source& source);
    static void LoadTextureFromFile(TextureRequest& request, const Source& source);
    engine::Task<> LoadBundleFromFile(std::shared_ptr<BundleRequest> request, Source source);
    std::shared_ptr<const AssetBundle> FindLoadedBundle(const std::string& name) const;

    std::shared_ptr<Config::AssetsConfigNode> configNode;
    std::vector<std::string> defaultVariants;
    /// The requests of the variants that are being downloaded, by cache path.
    std::map<std::string, Request> variantDownloads;
    std::vector<std::weak_ptr<AssetFileDownloadRequest>> downloads;
    std::vector<Request> bundleLoads;
    std::map<std::string, std::weak_ptr<const AssetBundle>> loadedBundles;
    /// The base paths of the temporary files handed out in this run, which their users may still read.
    std::set<std::string> usedTemporaryFiles;
};

}  // namespace Halvenir::Assets

namespace Core {

/// The assets service, or null when the core has none.
inline std::shared_ptr<Halvenir::Assets::IAssetsService> Assets() {
    return Published<Halvenir::Assets::IAssetsService>();
}

}  // namespace Core

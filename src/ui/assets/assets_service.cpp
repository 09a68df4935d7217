#include "ui/assets/assets_service.h"

#include <set>

#include "core/config/config.h"
#include "core/core.h"
#include "core/log.h"
#include "core/utility/file_utility.h"
#include "engine/platform/paths.h"
#include "engine/render/texture.h"
#include "ui/assets/cache.h"

namespace Halvenir::Assets {

using Status = AssetsRequestStatusCode;
using Cache::EmptyParents;

namespace {

constexpr const char* BundleError =
    "Requested asset bundle cannot be loaded. Make sure it has not been loaded already.";

template <class Request>
std::shared_ptr<Request> NewRequest(typename Request::Handler finished, typename Request::Handler progress) {
    auto request = std::make_shared<Request>();
    if (finished) request->Finished.AddUnowned(std::move(finished));
    if (progress) request->ProgressUpdated.AddUnowned(std::move(progress));
    return request;
}

std::optional<std::string> ReadFile(const std::string& file) {
    return Utility::FileUtility::ReadBinaryFile(file, Utility::TargetDirectory::Global);
}

std::optional<CachedFile> FindTemporary(const std::string& url, std::uint32_t version) {
    return Cache::FindUpToDate(AssetsUtility::GetTemporaryCachePathForUrl(url), version, url);
}

bool KeepWithinBudget(const std::set<std::string>& kept) {
    return Cache::MakeRoom(AssetsUtility::TemporaryFilesRelativePath, Cache::TemporaryFilesBudget, kept);
}

}  // namespace

/// A configured variant with its place in the cache. It is a copy, since a patch may change the node at any time.
struct AssetsService::Variant : Config::AssetsResourceVariant {
    std::optional<std::string> FindPackaged() const {
        if (versionInStreamingAssets < requiredVersion) return std::nullopt;
        return engine::Paths::FindContent(streamingAssetsPath);
    }

    /// A copy that lies where the older layout kept it is moved to its place first.
    std::optional<CachedFile> FindCached() const {
        if (auto file = Cache::FindUpToDate(cachePath, requiredVersion)) return file;
        const std::optional<std::string> olderPath = AssetsUtility::GetFilePathInCache(serverRelativePath);
        const auto older = olderPath ? Cache::FindUpToDate(*olderPath, requiredVersion) : std::nullopt;
        if (!older) return std::nullopt;
        Log::InfoFormat("Moving resource {0} to the new path...", label);
        return Cache::MoveFile(*older, cachePath) ? Cache::LoadFileMeta(cachePath) : std::nullopt;
    }

    std::string cachePath;
    /// Its name in messages.
    std::string label;
};

void IAssetsService::Describe(engine::Type<IAssetsService>& type) {
    type.Interface().Base<ICoreService>();
    type.Attribute(
        ServiceTypeKeyAttribute{"servicesFacade/servicesConfig/assetsServiceType", "Halvenir.Assets.AssetsService"});
    type.Attribute(Initialization::ServiceInitializationConfigurationAttribute{true});
}

void AssetsService::Describe(engine::Type<AssetsService>& type) {
    type.Base<CoreService>().Base<IAssetsService>();
    type.Attribute(RequiredServicesAttribute{{"Halvenir.Engine.IFrameHookHostService"}});
    type.Attribute(InitializeAfterServicesAttribute{});
}

AssetsService::~AssetsService() {
    // The program is ending, and the news of these would never come.
    for (const auto& download : downloads) {
        if (const auto running = download.lock(); running && !running->IsDone()) running->Abandon();
    }
}

void AssetsService::OnInitialize() {
    using Config::AssetsConfigNode;
    configNode = Core::Config()->GetDeserializedPropertyTree<AssetsConfigNode>(AssetsConfigNode::ConfigKey);
    DeleteUndefinedResources();
    DeleteUnusedTemporaryFiles();
    usedTemporaryFiles.clear();
    KeepWithinBudget({});
}

void AssetsService::OnDeinitialize() {
    defaultVariants.clear();
    for (const auto& [path, request] : std::exchange(variantDownloads, {})) {
        if (request->State() == AssetRequestState::Downloading) request->CancelDownload();
    }
    // They stay listed, so that those whose news has not come when the program ends are abandoned then.
    for (const auto& download : downloads) {
        if (const auto running = download.lock(); running && !running->IsDone()) running->CancelDownload();
    }
    for (const Request& request : std::exchange(bundleLoads, {}))
        request->Fail(Status::ResourceLoadFailed, BundleError);
}

void AssetsService::DeleteUndefinedResources() const {
    std::set<std::optional<std::string>> defined;
    for (const Config::AssetsResource& resource : configNode->resources) {
        for (const auto& variant : resource.HasVariants() ? resource.variants : std::vector{resource.defaultVariant}) {
            defined.insert(AssetsUtility::GetVariantCachePath(resource.identifier, variant.identifier));
            // A file in the older layout is spared, or there would never be one to move.
            defined.insert(AssetsUtility::GetFilePathInCache(variant.serverRelativePath));
        }
    }
    for (const CachedFile& file : Cache::GetFilesInDirectory(AssetsUtility::ResourcesRelativePath)) {
        if (defined.contains(file.basePath)) continue;
        Cache::DeleteFile(file.basePath, EmptyParents::Delete);
        Log::InfoFormat("Removed undefined assets resource from the cache: {0}", file.DataPath());
    }
}

void AssetsService::DeleteUnusedTemporaryFiles() const {
    const std::chrono::duration<double, std::chrono::days::period> retention(configNode->temporaryResourcesRetention);
    for (const CachedFile& file : Cache::GetFilesInDirectory(AssetsUtility::TemporaryFilesRelativePath)) {
        const std::optional<engine::DateTime> accessed = Cache::GetLastAccessTimeToFile(file);
        if (accessed && engine::Time::UtcNow() - *accessed <= retention) continue;
        Cache::DeleteFile(file.basePath, EmptyParents::Keep);
        Log::InfoFormat("Removed unused assets temporary file from the cache: {0}", file.DataPath());
    }
}

std::optional<CachedFile> AssetsService::UseTemporary(const std::string& url, std::uint32_t version) {
    std::optional<CachedFile> file = FindTemporary(url, version);
    if (file) {
        Cache::MarkUsed(*file);
        usedTemporaryFiles.insert(file->basePath);
    }
    return file;
}

AssetsService::Variant AssetsService::GetVariant(const ResourceName& name) const {
    const auto resource = std::ranges::find(configNode->resources, name.resource, &Config::AssetsResource::identifier);
    if (resource == configNode->resources.end()) {
        throw std::invalid_argument(
            fmt::format("Could not find resource named \"{0}\" in Assets config.", name.resource));
    }
    const auto listed = std::ranges::find_if(resource->variants, [&](const Config::AssetsResourceVariant& variant) {
        return name.variant ? variant.identifier == *name.variant
                            : std::ranges::count(defaultVariants, variant.identifier) > 0;
    });
    const bool isListed = listed != resource->variants.end();
    if (!isListed && name.variant) {
        throw std::invalid_argument(fmt::format(R"(Variant with identifier "{0}" does not exist in "{1}" resource.)",
                                                *name.variant, name.resource));
    }
    if (!isListed && resource->HasVariants()) {
        throw std::invalid_argument(
            fmt::format("Resource with identifier \"{0}\" contains at least one variant. None from default variants "
                        "were found. Use GetVariant with variantName instead.",
                        name.resource));
    }

    const Config::AssetsResourceVariant& variant = isListed ? *listed : resource->defaultVariant;
    std::string label = fmt::format("\"{}\"", name.resource);
    if (!variant.identifier.empty()) label += fmt::format(" variant \"{}\"", variant.identifier);
    const auto cachePath = AssetsUtility::GetVariantCachePath(name.resource, variant.identifier);
    if (!cachePath) throw std::invalid_argument(fmt::format("Resource {0} would lie outside the cache.", label));
    return {variant, *cachePath, label};
}

std::shared_ptr<AssetRequest> AssetsService::GetCurrentDownloadRequest(const ResourceName& name) const {
    const auto found = variantDownloads.find(GetVariant(name).cachePath);
    return found == variantDownloads.end() ? nullptr : found->second;
}

void AssetsService::CancelDownload(const ResourceName& name) {
    if (const Request request = GetCurrentDownloadRequest(name)) {
        if (request->State() == AssetRequestState::Downloading) request->CancelDownload();
    } else {
        Log::WarningFormat("There is no asset download request being active for the resource: {0}{1}.", name.resource,
                           name.variant ? " with variant " + *name.variant : "");
    }
}

bool AssetsService::IsResourceUpToDate(const ResourceName& name) const {
    const Variant variant = GetVariant(name);
    return variant.FindPackaged() || Cache::FindUpToDate(variant.cachePath, variant.requiredVersion);
}

std::string AssetsService::GetCachedResourcePath(const ResourceName& name) const {
    const std::string basePath = GetVariant(name).cachePath;
    const std::optional<CachedFile> file = Cache::LoadFileMeta(basePath);
    return Cache::AbsolutePath(file ? file->DataPath() : basePath);
}

void AssetsService::DownloadResource(const ResourceName& name, DownloadCallbacks callbacks) {
    const Variant variant = GetVariant(name);
    if (const auto packaged = variant.FindPackaged()) return NewDownload(variant)->ReportUpToDate(*packaged, callbacks);
    if (const auto cached = variant.FindCached())
        return NewDownload(variant)->ReportUpToDate(cached->DataPath(), callbacks);
    if (variantDownloads.contains(variant.cachePath)) {
        return NewDownload(variant)->ReportRefusal(Status::AlreadyDownloading, callbacks);
    }
    StartVariantDownload(std::make_shared<AssetRequest>(), variant, std::move(callbacks));
}

void AssetsService::DeleteCachedResource(const ResourceName& name) {
    Cache::DeleteFile(GetVariant(name).cachePath, EmptyParents::Delete);
}

bool AssetsService::IsTemporaryResourceUpToDate(const std::string& url, std::uint32_t version) const {
    return FindTemporary(url, version).has_value();
}

std::optional<std::string> AssetsService::GetCachedTemporaryResourcePath(const std::string& url) const {
    const std::optional<CachedFile> file = Cache::LoadFileMeta(AssetsUtility::GetTemporaryCachePathForUrl(url));
    return file ? std::optional(Cache::AbsolutePath(file->DataPath())) : std::nullopt;
}

void AssetsService::DownloadTemporaryResource(const std::string& url, std::uint32_t version,
                                              DownloadCallbacks callbacks) {
    if (url.empty()) {
        Log::ErrorFormat("Invalid url `{0}`.", url);
        if (callbacks.progress) callbacks.progress(1);
        if (callbacks.failed) callbacks.failed(nullptr);
        return;
    }
    const auto download = NewDownload(url, version);
    if (const auto cached = UseTemporary(url, version)) return download->ReportUpToDate(cached->DataPath(), callbacks);
    Log::InfoFormat("Downloading resource \"{0}\" from remote server...", url);
    Run(download, std::move(callbacks));
}

void AssetsService::DeleteTemporaryResource(const std::string& url) {
    usedTemporaryFiles.erase(AssetsUtility::GetTemporaryCachePathForUrl(url));
    Cache::DeleteFile(AssetsUtility::GetTemporaryCachePathForUrl(url), EmptyParents::Delete);
}

std::shared_ptr<TextureRequest> AssetsService::LoadTexture(const ResourceName& name, TextureRequest::Handler finished,
                                                           TextureRequest::Handler progress) {
    auto request = NewRequest<TextureRequest>(std::move(finished), std::move(progress));
    Load(request, GetVariant(name));
    return request;
}

std::shared_ptr<TextureRequest> AssetsService::LoadTemporaryTexture(const std::string& url, std::uint32_t version,
                                                                    TextureRequest::Handler finished,
                                                                    TextureRequest::Handler progress) {
    auto request = NewRequest<TextureRequest>(std::move(finished), std::move(progress));
    LoadTemporary(request, url, version);
    return request;
}

std::shared_ptr<BundleRequest> AssetsService::LoadBundle(const ResourceName& name, BundleRequest::Handler finished,
                                                         BundleRequest::Handler progress) {
    const Variant variant = GetVariant(name);
    auto request = NewRequest<BundleRequest>(std::move(finished), std::move(progress));
    if (!variant.resourceName.empty()) request->bundle = FindLoadedBundle(variant.resourceName);
    if (request->bundle) {
        Log::InfoFormat("Loading asset bundle \"{0}\" from memory...", variant.resourceName);
        request->Succeed();
    } else {
        Load(request, variant);
    }
    return request;
}

std::shared_ptr<BundleRequest> AssetsService::LoadTemporaryBundle(const std::string& url, std::uint32_t version,
                                                                  BundleRequest::Handler finished,
                                                                  BundleRequest::Handler progress) {
    auto request = NewRequest<BundleRequest>(std::move(finished), std::move(progress));
    LoadTemporary(request, url, version);
    return request;
}

std::shared_ptr<AssetFileDownloadRequest> AssetsService::NewDownload(const Variant& variant) const {
    const auto& server = variant.customServerConfig.url.empty() ? configNode->serverConfig : variant.customServerConfig;
    return std::make_shared<AssetFileDownloadRequest>(AssetsUtility::CombineUri(server.url, variant.serverRelativePath),
                                                      variant.cachePath, variant.requiredVersion, configNode->timeout);
}

std::shared_ptr<AssetFileDownloadRequest> AssetsService::NewDownload(const std::string& url, std::uint32_t version) {
    auto download = std::make_shared<AssetFileDownloadRequest>(url, AssetsUtility::GetTemporaryCachePathForUrl(url),
                                                               version, configNode->timeout);
    // What was handed out in this run stays, so a file that does not fit beside it is refused.
    download->SetRoomCheck([self = engine::Ref(this)](const CachedFile& file) {
        if (!self) return true;
        std::set<std::string> kept = self->usedTemporaryFiles;
        kept.insert(file.basePath);
        if (!KeepWithinBudget(kept)) return false;
        self->usedTemporaryFiles.insert(file.basePath);
        return true;
    });
    return download;
}

void AssetsService::Load(const Request& request, const Variant& variant) {
    if (const auto packaged = variant.FindPackaged()) {
        if (variant.versionInStreamingAssets > variant.requiredVersion) {
            Log::WarningFormat(
                "Resource {0} version in streaming assets is higher than required. It can cause "
                "unexpected error in future updates.",
                variant.label);
        }
        Log::InfoFormat("Loading resource {0} from streaming assets...", variant.label);
        LoadResourceFromFile(request, {*packaged});
    } else if (const auto cached = variant.FindCached()) {
        Log::InfoFormat("Loading resource {0} from local cache...", variant.label);
        LoadResourceFromFile(request, {Cache::AbsolutePath(cached->DataPath()), cached->basePath});
    } else if (variantDownloads.contains(variant.cachePath)) {
        request->Fail(Status::AlreadyDownloading,
                      "Another request is already downloading the resource variant. Check if any request is "
                      "downloading the variant before starting the download. ");
    } else {
        StartVariantDownload(request, variant);
    }
}

void AssetsService::LoadTemporary(const Request& request, const std::string& url, std::uint32_t version) {
    if (const auto cached = UseTemporary(url, version)) {
        Log::InfoFormat("Will load resource '{0}' from local cache under path '{1}'.", url, cached->DataPath());
        LoadResourceFromFile(request, {Cache::AbsolutePath(cached->DataPath()), cached->basePath});
    } else {
        Log::InfoFormat("Will download resource '{0}' from remote server.", url);
        Fetch(request, NewDownload(url, version), {});
    }
}

void AssetsService::StartVariantDownload(const Request& request, const Variant& variant, DownloadCallbacks callbacks) {
    auto download = NewDownload(variant);
    Log::InfoFormat("Downloading resource {0} from remote server...", variant.label);
    variantDownloads[variant.cachePath] = request;
    Fetch(request, std::move(download), std::move(callbacks));
}

void AssetsService::Fetch(const Request& request, std::shared_ptr<AssetFileDownloadRequest> download,
                          DownloadCallbacks callbacks) {
    request->state = AssetRequestState::Downloading;
    request->fileDownloadRequest = download;
    const auto onProgress = [request, progress = callbacks.progress](float value) {
        if (!request->IsDone()) request->SetProgress(value);
        if (progress) progress(value);
    };
    const auto onEnd = [self = engine::Ref(this), request, callbacks,
                        basePath = download->DownloadedFileLocation()](const auto& ended) {
        if (self) self->variantDownloads.erase(basePath);
        if (!ended->IsSuccessful()) {
            request->Fail(ended->StatusCode(), ended->Error());
        } else if (!self || !self->IsInitialized() || request->IsDone()) {
            request->Fail(Status::WebRequestCanceled, std::string(GetMessage(Status::WebRequestCanceled)));
        } else {
            self->LoadResourceFromFile(request, {ended->DestinationPath(), basePath});
        }
        if (const auto& outcome = ended->IsSuccessful() ? callbacks.succeeded : callbacks.failed) outcome(ended);
    };
    Run(download, {onProgress, onEnd, onEnd});
}

void AssetsService::Run(const std::shared_ptr<AssetFileDownloadRequest>& download, DownloadCallbacks callbacks) {
    std::erase_if(downloads, [](const auto& other) { return other.expired(); });
    downloads.push_back(download);
    download->StartDownload(std::move(callbacks));
}

void AssetsService::LoadResourceFromFile(const Request& request, const Source& source) {
    request->state = AssetRequestState::Loading;
    if (const auto texture = std::dynamic_pointer_cast<TextureRequest>(request)) {
        LoadTextureFromFile(*texture, source);
    } else if (const auto bundle = std::dynamic_pointer_cast<BundleRequest>(request)) {
        LoadBundleFromFile(bundle, source);
    } else {
        request->Succeed();
    }
}

void AssetsService::Source::Drop() const {
    if (!basePath.empty()) Cache::DeleteFile(basePath, EmptyParents::Delete);
}

void AssetsService::LoadTextureFromFile(TextureRequest& request, const Source& source) {
    if (const std::optional<std::string> bytes = ReadFile(source.file)) {
        request.loadedTexture = engine::Texture::FromBytes(*bytes);
    } else {
        Log::WarningFormat("Resource \"{0}\" is read as null, please check if file exist.", source.file);
    }
    if (request.loadedTexture) {
        Log::InfoFormat("Loaded Texture from path {0}.", source.file);
        return request.Succeed();
    }
    source.Drop();
    request.Fail(Status::ResourceLoadFailed,
                 "Requested texture cannot be loaded. Make sure it is encoded as jpg or png.");
}

engine::Task<> AssetsService::LoadBundleFromFile(std::shared_ptr<BundleRequest> request, Source source) {
    bundleLoads.push_back(request);
    co_await engine::NextFrame();
    if (std::erase(bundleLoads, request) == 0) co_return;

    std::optional<AssetBundle> unpacked = AssetBundle::Unpack(ReadFile(source.file).value_or(""));
    if (!unpacked) source.Drop();
    if (!unpacked || FindLoadedBundle(unpacked->name)) co_return request->Fail(Status::ResourceLoadFailed, BundleError);
    request->bundle = std::make_shared<const AssetBundle>(std::move(*unpacked));
    loadedBundles[request->bundle->name] = request->bundle;
    request->Succeed();
}

std::shared_ptr<const AssetBundle> AssetsService::FindLoadedBundle(const std::string& name) const {
    const auto found = loadedBundles.find(name);
    return found == loadedBundles.end() ? nullptr : found->second.lock();
}

}  // namespace Halvenir::Assets

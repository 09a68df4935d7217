#include "core/plugins/plugins_remote_config_handler.h"

#include "core/config/config.h"
#include "core/config/config_tools.h"
#include "core/core.h"
#include "core/plugins/plugins_service.h"

namespace Halvenir::Initialization {

void PluginsRemoteHandlerConfig::Describe(engine::Type<PluginsRemoteHandlerConfig>& type) {
    type.Base<ConfigNode>();
    type.Field("coreDiffKey", &PluginsRemoteHandlerConfig::coreDiffKey);
}

void PluginsRemoteConfigHandler::Describe(engine::Type<PluginsRemoteConfigHandler>& type) {
    type.Base<IRemoteConfigHandler>();
}

void PluginsRemoteConfigHandler::Initialize(std::function<void()> configDownloadedCallback) {
    using Node = PluginsRemoteHandlerConfig;
    coreDiffKey = Core::Config()->GetDeserializedPropertyTree<Node>(Node::DefaultConfigKey)->coreDiffKey;
    if (!coreDiffKey.empty()) Core::InitializationSucceeded.Add(this, &PluginsRemoteConfigHandler::OnCoreInitialized);
    if (configDownloadedCallback) configDownloadedCallback();
}

void PluginsRemoteConfigHandler::Deinitialize(std::function<void()> callback) {
    Core::InitializationSucceeded.RemoveAll(this);
    if (const auto hub = Core::Plugins()) {
        hub->Initialized.RemoveAll(this);
        if (hub->Config()) hub->Config()->NewConfigDownloaded.RemoveAll(this);
    }
    if (callback) callback();
}

void PluginsRemoteConfigHandler::OnCoreInitialized() {
    const auto hub = Core::Plugins();
    if (!hub) return;
    if (hub->IsInitialized()) {
        OnHubReady();
    } else {
        hub->Initialized.Add(this, &PluginsRemoteConfigHandler::OnHubReady);
    }
}

void PluginsRemoteConfigHandler::OnHubReady() {
    const auto hub = Core::Plugins();
    hub->Initialized.RemoveAll(this);
    TryPatch();
    if (hub->Config()) hub->Config()->NewConfigDownloaded.Add(this, &PluginsRemoteConfigHandler::TryPatch);
}

void PluginsRemoteConfigHandler::TryPatch() {
    const auto hub = Core::Plugins();
    if (!hub || !hub->Config()) return;
    const std::string patch = hub->Config()->GetParameter(coreDiffKey, "");
    if (!patch.empty()) Config::ConfigTools::ApplyPatch(patch, true);
}

}  // namespace Halvenir::Initialization

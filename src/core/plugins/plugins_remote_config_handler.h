#pragma once

#include "core/config/config_node.h"
#include "core/services/remote_config_handler.h"

namespace Halvenir::Initialization {

/// Names the remote parameter that carries the configuration's patch. An empty name switches the handler off.
class PluginsRemoteHandlerConfig : public Config::ConfigNode {
public:
    static constexpr std::string_view DefaultConfigKey = "PluginsRemoteHandlerConfig";

    static void Describe(engine::Type<PluginsRemoteHandlerConfig>& type);

    std::string Key() const override { return std::string(DefaultConfigKey); }

    std::string coreDiffKey = "CORE_CONFIG_DIFF";
};

/// Takes the patch from the plug-in hub once that and the core have started, and again after each of its downloads.
/// Without a hub it stays idle.
class PluginsRemoteConfigHandler : public IRemoteConfigHandler {
public:
    static void Describe(engine::Type<PluginsRemoteConfigHandler>& type);

    bool IsAwaitable() const override { return false; }
    void Initialize(std::function<void()> configDownloadedCallback) override;
    void Deinitialize(std::function<void()> callback) override;

private:
    void OnCoreInitialized();
    void OnHubReady();
    void TryPatch();

    std::string coreDiffKey;
};

}  // namespace Halvenir::Initialization

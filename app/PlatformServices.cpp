#include "app/PlatformServices.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/services/AudioDevice.h"
#include "platform/services/FileLogSink.h"
#include "platform/services/Files.h"
#include "platform/services/HttpClient.h"
#include "platform/services/LocalDevice.h"
#include "platform/services/Localization.h"
#include "platform/services/RecordingAudioDevice.h"
#include "platform/services/SdlAudioDevice.h"
#include "platform/services/SettingsStore.h"

namespace app {

void PlatformServices::Register(engine::Engine& engine, const std::filesystem::path& dataDirectory, FrontEnd frontEnd)
{
    engine::ServiceRegistry& registry = engine.Services();
    const bool headless = frontEnd == FrontEnd::Headless;

    // The log sink only reads where the data folder is, so it can be registered ahead of Files and outlive it.
    auto files = std::make_unique<services::Files>(dataDirectory, services::Files::DefaultResourcesRoot());
    registry.Add(std::make_unique<services::FileLogSink>(*files));
    services::Files& filesRef = registry.Add(std::move(files));
    services::SettingsStore& settings = registry.Add(std::make_unique<services::SettingsStore>(filesRef));
    registry.Add(std::make_unique<services::Localization>(filesRef));
    registry.Add<services::Device>(std::make_unique<services::LocalDevice>(
        settings, headless ? services::LocalDevice::UrlLaunch::RecordOnly : services::LocalDevice::UrlLaunch::Browser));
    registry.Add<services::IHttpClient>(std::make_unique<services::HttpClient>());
    if (headless) {
        registry.Add<services::AudioDevice>(std::make_unique<services::RecordingAudioDevice>());
    } else {
        registry.Add<services::AudioDevice>(std::make_unique<services::SdlAudioDevice>());
    }

    // Looked up at every call, so a test that swaps a service keeps the hooks working.
    engine.AddFrameHook(engine::FramePhase::BeforeUpdate, [&engine] {
        if (auto* http = engine.Service<services::IHttpClient>()) {
            http->DeliverCompleted();
        }
    });
    engine.AddFrameHook(engine::FramePhase::EndOfFrame, [&engine] {
        if (auto* store = engine.Service<services::SettingsStore>()) {
            store->Flush();
        }
    });
}

}  // namespace app

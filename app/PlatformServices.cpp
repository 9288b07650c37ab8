#include "app/PlatformServices.h"

#include <memory>

#include "app/FrontEndPlugins.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/services/AudioDevice.h"
#include "platform/services/DeferredHttpClient.h"
#include "platform/services/DeferredVideoDecoder.h"
#include "platform/services/FileLogSink.h"
#include "platform/services/Files.h"
#include "platform/services/LocalAttribution.h"
#include "platform/services/LocalBackEnd.h"
#include "platform/services/LocalDevice.h"
#include "platform/services/LocalStore.h"
#include "platform/services/Localization.h"
#include "platform/services/NotificationFileService.h"
#include "platform/services/OverlayAdProvider.h"
#include "platform/services/RecordingAudioDevice.h"
#include "platform/services/SecureStore.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/WallClock.h"

namespace app {

void PlatformServices::Register(engine::Engine& engine, const std::filesystem::path& dataDirectory, FrontEnd frontEnd,
                                std::optional<double> fixedClock)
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
    // The HTTP(S) transport is loaded with the first request.
    registry.Add<services::IHttpClient>(std::make_unique<services::DeferredHttpClient>(&plugins::MakeHttpClient));
    // Sign-in tokens, in an owner-only file apart from the settings.
    registry.Add<services::SecureStore>(std::make_unique<services::FileSecureStore>(filesRef));
    // Analytics and attribution share one recorder, so "analytics.jsonl" tells the whole story in order.
    services::AnalyticsRecorder& recorder = registry.Add(
        std::make_unique<services::AnalyticsRecorder>(filesRef.DataPath(services::AnalyticsRecorder::kFileName)));
    auto reachable = [&engine] {
        const auto* device = engine.Service<services::Device>();
        return device && device->IsInternetReachable();
    };
    registry.Add<services::BackEnd>(std::make_unique<services::LocalBackEnd>(filesRef, settings, reachable, recorder));
    registry.Add<services::Attribution>(std::make_unique<services::LocalAttribution>(recorder));
    // Dates and "now" of the game logic come from here, never from the system clock directly.
    if (fixedClock) {
        registry.Add<services::WallClock>(std::make_unique<services::ShiftedWallClock>(*fixedClock));
    } else {
        registry.Add<services::WallClock>(std::make_unique<services::SystemWallClock>());
    }
    // Reminders are recorded in the data folder; the desktop shows none.
    registry.Add<services::NotificationService>(std::make_unique<services::NotificationFileService>(
        filesRef, [&engine] { return engine.Service<services::WallClock>(); }));
    registry.Add<services::AdProvider>(std::make_unique<services::OverlayAdProvider>(engine));
    registry.Add<services::Store>(
        std::make_unique<services::LocalStore>(engine, filesRef, services::StoreCatalogue::Load(filesRef)));
    // The FFmpeg decoder is loaded with the first video.
    registry.Add<services::VideoDecoder>(std::make_unique<services::DeferredVideoDecoder>(&plugins::MakeVideoDecoder));
    std::unique_ptr<services::AudioDevice> audio = headless ? nullptr : plugins::MakeAudioDevice();
    if (!headless && !audio) {
        LOG_WARNING << "No sound device from the window front end; the game plays silently";
    }
    registry.Add<services::AudioDevice>(audio ? std::move(audio) : std::make_unique<services::RecordingAudioDevice>());

    // Looked up at every call, so a test that swaps a service keeps the hooks working.
    engine.AddFrameHook(engine::FramePhase::BeforeUpdate, [&engine] {
        if (auto* http = engine.Service<services::IHttpClient>()) {
            http->DeliverCompleted();
        }
    });
    engine.AddFrameHook(engine::FramePhase::BeforeUpdate, [&engine] {
        if (auto* backEnd = engine.Service<services::BackEnd>()) {
            backEnd->Update(engine.Time().RealTime());
        }
    });
    engine.AddFrameHook(engine::FramePhase::BeforeUpdate, [&engine] {
        if (auto* purchases = engine.Service<services::Store>()) {
            purchases->Update();
        }
    });
    engine.AddFrameHook(engine::FramePhase::EndOfFrame, [&engine] {
        if (auto* store = engine.Service<services::SettingsStore>()) {
            store->Flush();
        }
    });
}

}  // namespace app

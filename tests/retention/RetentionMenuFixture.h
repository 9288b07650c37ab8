#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/StoreFixture.h"
#include "game/core/AudioController.h"
#include "game/core/UIController.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/RewardPanelController.h"
#include "game/monetisation/AdsController.h"
#include "game/scenes/MainMenuScene.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "support/AdProviders.h"

namespace tests {

// The menu scene over the store fixture, with the panel registry, the sound manager and the ad broker on a
// hand-ended network. Call LoadMenu once the save holds what the test needs.
class RetentionMenuFixture : public StoreFixture {
protected:
    RetentionMenuFixture()
    {
        auto videos = std::make_unique<HandAdProvider>();
        ads = videos.get();
        engine.Services().Add<services::AdProvider>(std::move(videos));
        AddNeighbours();
        store = &StartStore();
        engine.CreateObject("UIController")->AddComponent<game::UIController>();
        engine.CreateObject("AudioController")->AddComponent<game::AudioController>();
        broker = engine.CreateObject("AdsController")->AddComponent<game::AdsController>();
        game::AdsSettings settings;
        settings.adsSettings = {{"default", 50, 1}, {"freeGift", 50, 1}, {"x2Daily", 50, 1}};
        broker->SetAdsSettings(settings);
        engine.Step();
        engine.Scenes().Register("Loading", [](engine::Scene&) {});
        engine.Scenes().Register(std::string(game::MainMenuScene::kName), game::MainMenuScene::Build);
    }

    void LoadMenu()
    {
        engine.Scenes().LoadScene(std::string(game::MainMenuScene::kName));
        engine.Step();
        // Past the new player's input blocker, so taps reach the buttons.
        StepSeconds(static_cast<float>(game::MainMenuController::kNewPlayerBlockSeconds));
    }

    game::RewardPanelController* RewardPopup() const
    {
        return engine.FindObjectOfType<game::RewardPanelController>();
    }

    bool Shown(std::string_view name) const
    {
        const engine::Object* object = engine.FindObjectIncludingInactive(name);
        return object && object->ActiveInHierarchy();
    }

    game::UIController& Registry() { return *game::UIController::Instance(engine); }

    HandAdProvider* ads = nullptr;
    game::AdsController* broker = nullptr;
    game::DataController* store = nullptr;
};

}  // namespace tests

#pragma once

#include <array>
#include <string>

#include "game/upgrades/EnergyPanelController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {
class Engine;
class Image;
class Object;
class Text;
}  // namespace engine

namespace game {

// The menu's energy display: count, countdown, icon and plus button. It catches up the steps that
// passed while the menu was away when it starts, then refills one unit per completed 1800-s step and
// counts unlimited energy down, once a second of real time. Energy regenerates nowhere else.
//
// A clock set back gives and takes nothing: the step start moves to now. Steps and the unlimited
// countdown advance their stamps by exactly the seconds they counted, so no fraction is lost per pass.
class EnergyController : public engine::Component {
public:
    static constexpr int ENERGY_REPLENISH_TIME = 1800;
    static constexpr int MAX_ENERGY = 5;
    static constexpr std::string_view kFullKey = "energy_full";
    static constexpr double kPassSeconds = 1.0;
    static constexpr float kScatter = 1.5f;

    engine::WeakRef<engine::Text> energyCount;
    engine::WeakRef<engine::Text> timeCountDown;
    engine::WeakRef<engine::Image> energyIcon;
    // Entry 0 the normal look, entry 1 the unlimited look.
    std::array<engine::Sprite, 2> imageEneryIcons;
    engine::WeakRef<engine::Object> buyEnergyBtn;
    std::string buyEnergyPanelTemplate{EnergyPanelController::kTemplateName};
    std::string energyPropTemplate;
    std::string unlimitedEnergyPropTemplate;
    engine::WeakRef<engine::Object> cameraCanvas;

    int currentEnergy = 0;
    double saveTimeStamp = 0.0;

    static EnergyController* Find(engine::Engine& engine);

    // The refill popup under cameraCanvas; a refill refreshes this display.
    EnergyPanelController* OpenBuyEnergyPanel();
    // After energy was added: shows it and flies one token per unit added since the last showing.
    void PlayIncreaseEnergyEffect();
    // Right after unlimited minutes were added: one token, then the unlimited look.
    void PlayUnlimitedEnergyEffect();
    // After unlimited minutes were granted: the menu's display flies its token; a level has none.
    static void PlayUnlimitedEnergyEffectIn(engine::Engine& engine);
    // Whole steps since the step start, 0..5 (0 when the clock stands before it).
    int CalculateGainEnergy() const;
    // Whole seconds since the unlimited stamp, at least 0.
    int CalculateTimePassUnlimitedEnergy() const;

protected:
    void Start() override;

private:
    void CatchUp();
    void RestartLoop();
    engine::Sequence ReplenishEnergy();
    void Pass();
    void ShowBuyButtonByRule();
    void ShowCount(bool shown);
    void ShowIcon(int entry);
    void SetCountDown(int seconds);
    // index -1: the unlimited token.
    void Fly(const std::string& templateName, int index, float depth, float outTime, float homeTime);
    void OnUnlimitedTokenArrived();

    engine::SequenceId m_loop = 0;
};

}  // namespace game

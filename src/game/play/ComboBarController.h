#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// The combo bar of a level: every dish the flow counts raises the combo by one, it wraps after 5,
// combos 3, 4 and 5 pay a gold bonus (sound, bus message, achievement) and the combo falls back to
// 0 when no dish follows within the window (2 s, 1.5 s for a player of difficulty tier 1), all on
// the game clock. Finds the flow in the scene at each use.
class ComboBarController : public engine::Component {
public:
    // Kept for the scene data; the windows below are the ones the logic uses.
    static constexpr int COMBO_COOLDOWN = 2;
    static constexpr float kWindow = 2.0f;
    static constexpr float kProWindow = 1.5f;
    static constexpr int kMaxCombo = 5;
    // Effects and their bonus labels are removed after this many game seconds.
    static constexpr float kEffectLifetime = 2.6f;
    // Scene object the effects are created under.
    static constexpr const char* kEffectParentName = "Pause";

    int combo = 0;
    // Game-clock time of the last change of `combo`.
    double comboTimeStamp = 0.0;
    // While set the combo never times out; the first bonus combo clears it.
    bool isTut = false;
    // Template names of the bonus label and of the effects of combos 3, 4, 5.
    std::string goldBonusEffect;
    std::string combo3Effect;
    std::string combo4Effect;
    std::string combo5Effect;
    std::array<int, 3> combosBonus{5, 10, 20};
    std::array<std::string, 3> comboSoundSfx;
    // Countdown gauge, fill 1 -> 0 over the window.
    engine::WeakRef<engine::Image> comboCountDown;
    // One pip per combo step; pip i shows while i < combo.
    std::vector<engine::WeakRef<engine::Image>> comboLevels;
    // Optional count label ("x3"), empty at combo 0.
    engine::WeakRef<engine::Text> comboCountText;
    bool isPro = false;

    int Combo() const { return combo; }
    // Wraps, pays the bonus of combos 3..5 and restamps the window.
    void Combo(int value);
    // A customer's serving calls this with the combo the dish will reach (Combo() + 1).
    void SpawnComboEffect(engine::Vec3 spawnPos, int combo);

    float Window() const { return isPro ? kProWindow : kWindow; }

    static ComboBarController* Find(engine::Engine& engine);

protected:
    void Start() override;
    void Update() override;

private:
    void ShowPips();
};

}  // namespace game

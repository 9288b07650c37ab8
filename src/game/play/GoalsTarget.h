#pragma once

#include <optional>
#include <vector>

#include "game/data/LevelData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Easing.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {
class Animator;
class Image;
class Object;
class Text;
}  // namespace engine

namespace game {

// The goals popup shown when a level starts: the objective with its amount, the limit with its
// amount and the condition; each icon turns, then flies into its place on the heads-up top bar (game clock).
// While it lives the back key is off; it removes itself 4.5 s of real time after its start.
class GoalsTarget : public engine::Component {
public:
    static constexpr double kLifetimeReal = 4.5;
    static constexpr float kFlightTime = 0.2f;
    // World-unit shifts that close the gap of a hidden condition icon.
    static constexpr float kObjectiveShift = 0.65f;
    static constexpr float kLimitShift = 1.0f;

    engine::WeakRef<engine::Image> objectiveIcon;
    engine::WeakRef<engine::Image> limitIcon;
    engine::WeakRef<engine::Image> conditionIcon;
    engine::WeakRef<engine::Text> objectiveText;
    // The limit's amount beside its icon (seconds or customers); it turns and hides with it.
    engine::WeakRef<engine::Text> limitText;
    // Icons by type - 1.
    std::vector<engine::Sprite> objectiveSprites;
    std::vector<engine::Sprite> limitSprites;
    std::vector<engine::Sprite> conditionSprites;
    engine::WeakRef<engine::Object> blankLayer;
    // Flight targets: the heads-up icons of the level flow.
    engine::WeakRef<engine::Object> objectiveTopBar;
    engine::WeakRef<engine::Object> limitTopBar;
    engine::WeakRef<engine::Object> conditionTopBar;
    std::optional<LevelData> levelData;
    engine::WeakRef<engine::Animator> anim;

    // Waits 4.5 real seconds, allows the back key again and removes the popup.
    engine::Sequence CanBackBasePanel();
    // The show: turns and flights, on the game clock (2.8 s).
    engine::Sequence ObjectAnim();
    void DestroyBlankLayer();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void FlyTo(engine::Object* icon, engine::Object* target, engine::Ease ease, bool named);

    // The back key is off on this popup's account.
    bool m_blocksBack = false;
};

}  // namespace game

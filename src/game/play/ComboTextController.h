#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Engine;
class Object;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace game {

// The floating bonus label ("+ 10") of a combo effect and of the win panel. Removes its object
// 2.66 game seconds after Init.
class ComboTextController : public engine::Component {
public:
    static constexpr float kLifetime = 2.66f;
    // Templates registered with the level's heads-up effects: a label drawn in the world (a label
    // sprite) and one for a UI parent.
    static constexpr std::string_view kWorldTemplate = "ComboBonusLabel";
    static constexpr std::string_view kUiTemplate = "ComboBonusLabelUi";

    // A UI label; the world template draws its text as a label sprite instead.
    engine::WeakRef<engine::Text> comboText;
    engine::WeakRef<engine::SpriteRenderer> comboSprite;

    // Builds `templateName` at `spawnPos` (world) under `parent` and calls Init on the copy. Null
    // (log line) when the template is unknown or makes no label.
    static ComboTextController* Spawn(engine::Engine& engine, std::string_view templateName, engine::Vec3 spawnPos,
                                      engine::Object* parent, const std::string& comboValue);
    void Init(const std::string& comboValue);
};

}  // namespace game

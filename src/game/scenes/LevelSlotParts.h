#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace game {

// What every slot of a level list shows, in the levels tab and in the event list alike: a hit area that
// selects its level, the focus frame, the cake in the played, current and locked colours, and the number.
class LevelSlotParts {
public:
    static constexpr engine::Vec2 kSize{170.0f, 170.0f};
    static constexpr float kSpacing = 200.0f;

    // Slot `slot` (0 to 2) of `row`, named `namePrefix` + `slot`, with its controller `Slot` bound to these
    // parts; its number stands `numberY` above the centre. The caller adds what only its list shows.
    template <typename Slot>
    static Slot* Build(engine::Object& row, std::string_view namePrefix, int slot, float numberY);

private:
    struct Look {
        engine::Image* cake = nullptr;
        engine::Object* focusFrame = nullptr;
        engine::Text* number = nullptr;
        // Played, current, locked.
        std::array<engine::Sprite, 3> cakeSprites;
    };
    static engine::Button* MakeHitArea(engine::Object& row, std::string name, int slot);
    static Look MakeLook(engine::Object& root, float numberY);
};

template <typename Slot>
Slot* LevelSlotParts::Build(engine::Object& row, std::string_view namePrefix, int slot, float numberY)
{
    engine::Button* button = MakeHitArea(row, std::string(namePrefix) + std::to_string(slot), slot);
    engine::Object& root = button->GetObject();
    auto* level = root.AddComponent<Slot>();
    button->onClick.AddListener(*level, [level] { level->OnSelectLevel(); });
    const Look look = MakeLook(root, numberY);
    level->cakeSprites = look.cakeSprites;
    level->cakeBackground = look.cake;
    level->focusFrame = look.focusFrame;
    level->levelIndex = look.number;
    return level;
}

}  // namespace game

#pragma once

#include <string>
#include <string_view>

namespace engine {
class TemplateRegistry;
}

namespace game {

// Simple kitchen templates: a food or order icon drawn as one emoji, and the station clock. The food
// pools set each copy's recipe, so one builder serves any dish that shares a look.
enum class FoodKind { Comon, Coffee };

struct FoodLook {
    std::string emoji;
    FoodKind kind = FoodKind::Comon;
    bool isToss = false;
    float size = 0.8f;
};

// A food: SpriteRenderer (the emoji), Animator with "FoodAppear" and "Idle", FoodAnimatorController,
// and the Food kind asked for.
void RegisterFoodTemplate(engine::TemplateRegistry& templates, std::string name, FoodLook look);
// An order icon: SpriteRenderer, Animator, FoodAnimatorController and Product.
void RegisterProductTemplate(engine::TemplateRegistry& templates, std::string name, std::string emoji,
                             float size = 0.5f);
// "MachineClock": three round faces with radial fills, and the anti-overcook icon.
void RegisterMachineClockTemplate(engine::TemplateRegistry& templates);

}  // namespace game

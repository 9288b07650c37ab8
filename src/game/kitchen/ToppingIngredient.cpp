/*
 * Offers a topping to the plates on each tap and pulses the dispenser as feedback. Start settles
 * the lock state, renderer and rest scale that the later taps rely on. A locked dispenser neither
 * tints, pulses nor makes a sound.
 */
#include "game/kitchen/ToppingIngredient.h"

#include "game/core/AudioController.h"
#include "game/data/StoreQueries.h"
#include "game/kitchen/DispenserLook.h"
#include "game/kitchen/KitchenStore.h"
#include "game/kitchen/ServePlateController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/SpriteRenderer.h"

namespace game {

void ToppingIngredient::Start()
{
    engine::Engine& engine = GetEngine();
    // Read before the first pulse; taken in the middle of one, an enlarged scale would become the
    // rest scale.
    originScale = GetObject().LocalScale();
    StoreQueries* store = KitchenStore::Get(engine, isEvent);
    // With no store the topping counts as locked, so the unlocked branch below can use `store`
    // without a null test.
    isIngredientUnlocked = store && store->IsIngredientUnlocked(foodId, KitchenStore::CurrentLevelId(engine));
    spriteRenderer = DispenserLook::FindRenderer(GetObject());
    if (isIngredientUnlocked) {
        DispenserLook::ShowLevelSprite(*this, spriteRenderer.Get(), sprites, store->GetIngredientLevel(foodId));
    } else {
        DispenserLook::ShowLocked(GetObject());
    }
}

void ToppingIngredient::OnSelect()
{
    if (engine::SpriteRenderer* renderer = spriteRenderer.Get(); renderer && isIngredientUnlocked) {
        renderer->color = DispenserLook::kPressedTint;
    }
    AddIngredient();
}

void ToppingIngredient::OnSelectUp()
{
    if (engine::SpriteRenderer* renderer = spriteRenderer.Get(); renderer && isIngredientUnlocked) {
        renderer->color = engine::Color::White();
    }
}

bool ToppingIngredient::AddIngredient()
{
    if (!isIngredientUnlocked) {
        return false;
    }
    m_pulse.Play(*this, originScale, kTweenWord);
    // Cleared on each attempt so that an earlier success does not hide a miss.
    isHavePlate = false;
    for (const engine::WeakRef<ServePlateController>& ref : plates) {
        ServePlateController* plate = ref.Get();
        if (!ServePlateController::IsShown(plate)) {
            continue;
        }
        // An empty plate or one whose food has no matching recipe refuses, and the search moves
        // on. With plates hidden, empty, matching, matching, only the third gets the topping.
        if (plate->AddIngredient(foodId)) {
            isHavePlate = true;
            break;
        }
    }
    if (!isHavePlate) {
        if (AudioController* audio = AudioController::Instance(GetEngine())) {
            audio->PlayTapNone();
        }
    }
    return isHavePlate;
}

}  // namespace game

/*
 * Turns a tap on a dispenser into a fill request to its stations. Start settles the unlock state
 * and the look; the select handlers only change the tint, and AddIngredient does the offering.
 */
#include "game/kitchen/IngredientHolder.h"

#include "game/core/AudioController.h"
#include "game/data/StoreQueries.h"
#include "game/kitchen/DispenserLook.h"
#include "game/kitchen/KitchenStore.h"
#include "game/kitchen/Machine.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/SpriteRenderer.h"

namespace game {

void IngredientHolder::Start()
{
    engine::Engine& engine = GetEngine();
    originScale = GetObject().LocalScale();
    StoreQueries* store = KitchenStore::Get(engine, isEvent);
    // A missing store counts as locked, so the unlocked branch below can use the store without
    // another null check.
    isIngredientUnlocked = store && store->IsIngredientUnlocked(id, KitchenStore::CurrentLevelId(engine));
    spriteRenderer = DispenserLook::FindRenderer(GetObject());
    if (isIngredientUnlocked) {
        DispenserLook::ShowLevelSprite(*this, spriteRenderer.Get(), sprites, store->GetIngredientLevel(id));
    } else {
        DispenserLook::ShowLocked(GetObject());
    }
}

void IngredientHolder::OnSelect()
{
    // A locked dispenser keeps its locked look.
    if (engine::SpriteRenderer* renderer = spriteRenderer.Get(); renderer && isIngredientUnlocked) {
        renderer->color = DispenserLook::kPressedTint;
    }
    AddIngredient();
}

void IngredientHolder::OnSelectUp()
{
    // Same guard as the press, so a locked dispenser's colour is not reset to white.
    if (engine::SpriteRenderer* renderer = spriteRenderer.Get(); renderer && isIngredientUnlocked) {
        renderer->color = engine::Color::White();
    }
}

bool IngredientHolder::AddIngredient()
{
    if (!isIngredientUnlocked) {
        return false;
    }
    // Uses the scale saved in Start, not the current one.
    m_pulse.Play(*this, originScale, kTweenWord);
    // The click sounds whether or not a station takes the ingredient.
    if (!clickAudio.empty()) {
        if (AudioController* audio = AudioController::Instance(GetEngine())) {
            audio->PlaySfx(clickAudio);
        }
    }
    for (const engine::WeakRef<Machine>& ref : machines) {
        Machine* machine = ref.Get();
        if (!machine || machine->IsDestroying() || !machine->GetObject().ActiveInHierarchy()) {
            continue;
        }
        // The call both asks and fills, so the loop must stop at the first true: if the first
        // station refuses and the second accepts, the third is not asked.
        if (machine->FillIngredent()) {
            return true;
        }
    }
    return false;
}

}  // namespace game

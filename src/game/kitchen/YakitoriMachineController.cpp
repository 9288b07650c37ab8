/*
 * Drives a skewer grill that holds no food itself: it times a batch and then tells the plates to
 * store it. FillIngredent starts the work from Standby, Update counts it down to Completed, and
 * the following Update fills the active plates and returns to Standby. Bodies, timer and collider
 * move together, with the collider off while the batch cooks.
 */
#include "game/kitchen/YakitoriMachineController.h"

#include <algorithm>

#include "game/data/StoreQueries.h"
#include "game/kitchen/MachineAnimationController.h"
#include "game/kitchen/ServePlateController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/SpriteRenderer.h"
#include "platform/engine/physics/Collider2D.h"

namespace game {

void YakitoriMachineController::Start()
{
    originScale = GetObject().LocalScale();
    m_collider = GetObject().GetComponent<engine::BoxCollider2D>();
    state = MachineStates::Standby;
    SpawnOwnClock();
    StoreQueries* store = Store(isEvent);
    // Without a store the grill keeps its default level and work time, and no body is activated or
    // given a skin here.
    if (!store) {
        return;
    }
    workDuration = store->GetMachineWorkTime(id, false);
    machineLevel = store->GetMachineLevel(id);
    ShowBodyForLevel(machineSprite.Get(), machineSprites, machineLevel);
    if (static_cast<std::size_t>(std::max(0, machineLevel)) > animationControllers.size()) {
        LOG_WARNING << GetObject().Path() << ": machine level " << machineLevel << " but only "
                    << animationControllers.size() << " grill bodies; the rest are not shown";
    }
    const std::string skin = std::to_string(store->GetIngredientLevel(foodId));
    for (std::size_t i = 0; i < BodiesInUse(); ++i) {
        if (auto* body = animationControllers[i].Get()) {
            body->GetObject().SetActive(true);
            body->SetMachineSkin(skin);
        }
    }
}

std::size_t YakitoriMachineController::BodiesInUse() const
{
    // A negative level counts as 0, since the unsigned cast would otherwise make it huge. Level 3
    // with 2 bodies gives 2.
    const auto wanted = static_cast<std::size_t>(std::max(0, machineLevel));
    return std::min(wanted, animationControllers.size());
}

bool YakitoriMachineController::FillIngredent()
{
    // A second batch is refused while one cooks or waits to be handed out, so the running timer is
    // not reset.
    if (state != MachineStates::Standby) {
        return false;
    }
    state = MachineStates::Working;
    timeRemain = workDuration;
    if (IsItemActive(kInstantCookItem)) {
        workDuration = kInstantCookDuration;
        timeRemain = kInstantCookDuration;
        ShowEffect(instantCookEffect);
    }
    PlayAnimation("lv1");
    PlaySfx(processSfx);
    SetColliderEnabled(false);
    return true;
}

void YakitoriMachineController::Update()
{
    // Returning before the countdown freezes timeRemain, so a batch goes on from the same point
    // once play resumes.
    if (!isPlaying) {
        PauseAllAnimation();
        return;
    }
    if (state == MachineStates::Working) {
        timeRemain -= GetEngine().Time().DeltaTime();
        SetClockFill(WorkFill(), true);
        if (timeRemain <= 0.0f) {
            state = MachineStates::Completed;
            PlayAnimation("lv2");
            SetColliderEnabled(true);
            // Kept for the continue's fresh window; the grill never counts it down.
            burnTime = TierBurnWindow();
            PlaySfx(completeSfx);
            if (IsItemActive(kAntiOverCookItem)) {
                HideOwnClock(false);
            }
        }
        // Completed therefore lasts until the next Update, which hands the batch to the plates.
        return;
    }
    if (state == MachineStates::Completed) {
        HideOwnClock(false);
        for (const auto& weak : plates) {
            ServePlateController* plate = weak.Get();
            // Inactive plates are passed over, such as one that switched itself off because its
            // ingredient is locked. The result of the store call is not used: the grill returns to
            // Standby even if the plates were full.
            if (plate && plate->GetObject().ActiveInHierarchy()) {
                plate->StoreCookedFood(foodId);
            }
        }
        state = MachineStates::Standby;
        PlayAnimation("idle");
    }
}

void YakitoriMachineController::PlayAnimation(const std::string& nameAnim)
{
    for (std::size_t i = 0; i < BodiesInUse(); ++i) {
        if (auto* body = animationControllers[i].Get()) {
            body->PlayAnimation(nameAnim, true);
        }
    }
}

void YakitoriMachineController::PauseAllAnimation()
{
    for (std::size_t i = 0; i < BodiesInUse(); ++i) {
        if (auto* body = animationControllers[i].Get()) {
            body->Pause();
        }
    }
}

void YakitoriMachineController::SetColliderEnabled(bool enabled)
{
    if (auto* collider = m_collider.Get()) {
        collider->SetEnabled(enabled);
    }
}

}  // namespace game

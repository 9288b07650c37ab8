/*
 * Runs the batch cycle of stations that cook for several plates at once. FillIngredent leaves
 * Standby, StepBatch counts down the work and then the hold, and FinishBatch fills the plates and
 * returns to Standby, where RestartWhenPlateFree can begin again. There is no Start or Update
 * here: a derived class calls the set-up and the per-frame steps itself. timeRemain is shared by
 * the work and hold phases.
 */
#include "game/kitchen/PlateBatchMachine.h"

#include <string>

#include "game/data/PlayerClassifyController.h"
#include "game/data/StoreQueries.h"
#include "game/data/LevelDataController.h"
#include "game/kitchen/KitchenStore.h"
#include "game/kitchen/MachineAnimationController.h"
#include "game/kitchen/MachineClockController.h"
#include "game/kitchen/ServePlateController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/SpriteRenderer.h"

namespace game {

bool PlateBatchMachine::FillIngredent()
{
    if (state != MachineStates::Standby) {
        return false;
    }
    timeRemain = workDuration;
    if (IsItemActive(kInstantCookItem)) {
        // The short work time stays for the rest of the level.
        workDuration = kInstantCookDuration;
        // timeRemain was already loaded with the normal work time above, so it has to be replaced
        // as well.
        timeRemain = kInstantCookDuration;
        ShowEffect(instantCookEffect);
    }
    state = MachineStates::Working;
    // Called with the state already Working and the timer loaded, so an override can rely on both.
    OnStartWork();
    return true;
}

void PlateBatchMachine::OnStartWork()
{
    PlaySfx(workingSfx);
    PlayAnim("lv1", true);
}

void PlateBatchMachine::StartFirstBatch()
{
    FillOnNextFrame();
}

bool PlateBatchMachine::RestartWhenPlateFree()
{
    // Hidden plates do not count as empty, so a locked machine, whose plates SetUpPlates hides,
    // starts no batch here.
    if (state == MachineStates::Standby && HasEmptyShownPlate()) {
        FillIngredent();
        return true;
    }
    return false;
}

void PlateBatchMachine::StepBatch()
{
    if (state == MachineStates::Working) {
        timeRemain -= GetEngine().Time().DeltaTime();
        SetClockFill(WorkFill(), true);
        if (timeRemain <= 0.0f) {
            // The clock is hidden before the hook runs, so overrides of OnWorkDone need not do it.
            HideOwnClock(false);
            OnWorkDone();
        }
    } else if (state == MachineStates::Completed) {
        // Being the else branch, this first runs on the frame after the work ended, so one frame
        // never counts towards both phases.
        timeRemain -= GetEngine().Time().DeltaTime();
        if (timeRemain <= 0.0f) {
            FinishBatch();
        }
    }
}

void PlateBatchMachine::OnWorkDone()
{
    PlayAnim("lv4", false);
    state = MachineStates::Completed;
    // Time overshot by the work phase is not carried over: a timer at -0.02 s still gets the full
    // 0.1 s hold.
    timeRemain = kStoreHold;
}

void PlateBatchMachine::FinishBatch()
{
    PlaySfx(completeSfx);
    // The plates are filled before the state returns to Standby, so the next search for an empty
    // plate already sees this batch.
    StoreOnShownPlates();
    PlayAnim("idle", false);
    state = MachineStates::Standby;
}

int PlateBatchMachine::ShownPlateCount() const
{
    int count = 0;
    for (const auto& plate : plates) {
        count += ServePlateController::IsShown(plate.Get()) ? 1 : 0;
    }
    return count;
}

bool PlateBatchMachine::HasEmptyShownPlate() const
{
    for (const auto& plate : plates) {
        const ServePlateController* shown = plate.Get();
        // The order matters: HasFood is called through the pointer only after IsShown has accepted
        // the plate.
        if (ServePlateController::IsShown(shown) && !shown->HasFood()) {
            return true;
        }
    }
    return false;
}

void PlateBatchMachine::OnDestroy()
{
    // The clock was spawned at run time, so the station gives it up when it is destroyed itself.
    if (auto* clock = activeClock.Get()) {
        clock->Dispose();
    }
}

StoreQueries* PlateBatchMachine::Store(bool useEventStore) const
{
    return KitchenStore::Get(GetEngine(), useEventStore);
}

int PlateBatchMachine::CurrentLevelId() const
{
    return KitchenStore::CurrentLevelId(GetEngine());
}

bool PlateBatchMachine::IsItemActive(int itemId) const
{
    const auto* catalogue = LevelDataController::Instance(GetEngine());
    return catalogue && catalogue->CheckItemActive(itemId);
}

void PlateBatchMachine::SetUpPlates(StoreQueries& store)
{
    isMachineUnlock = store.IsMachineUnlocked(id, CurrentLevelId());
    workDuration = store.GetMachineWorkTime(id, false);
    // FillIngredent refuses any other state, so the station must begin here to accept its first
    // batch.
    state = MachineStates::Standby;
    SpawnOwnClock();
    // Plates past the unit count, or all of them when the machine is locked, stay hidden.
    const int count = store.GetMachineCount(id);
    for (std::size_t i = 0; i < plates.size(); ++i) {
        if (auto* plate = plates[i].Get()) {
            // On an unlocked machine with count 2 and three plates, plates 0 and 1 show. Comparing
            // as int makes a negative count hide them all instead of wrapping to a large number.
            plate->GetObject().SetActive(isMachineUnlock && static_cast<int>(i) < count);
        }
    }
}

void PlateBatchMachine::SpawnOwnClock()
{
    const engine::Object* anchor = clockPos.Get();
    // Without an anchor the clock appears at the station's own position.
    const engine::Vec3 at = anchor ? anchor->Position() : GetObject().Position();
    // If no clock comes back, activeClock is left as it was; while it is empty, the fill and hide
    // helpers do nothing.
    if (auto* clock = SpawnClock(at)) {
        activeClock = clock;
    }
}

void PlateBatchMachine::StoreOnShownPlates()
{
    for (const auto& weak : plates) {
        ServePlateController* plate = weak.Get();
        if (ServePlateController::IsShown(plate)) {
            plate->StoreCookedFood(foodId);
        }
    }
}

void PlateBatchMachine::ShowEffect(const std::string& templateName)
{
    if (templateName.empty()) {
        return;
    }
    engine::Engine& engine = GetEngine();
    if (engine::Object* effect = engine.Instantiate(templateName, GetObject().Position())) {
        // Destruction is scheduled 2 s ahead, so callers need not keep track of the effect.
        engine.Destroy(*effect, kEffectLifetime);
    }
}

void PlateBatchMachine::SetClockFill(float fill, bool workPhase)
{
    if (auto* clock = activeClock.Get()) {
        clock->SetFillAmount(fill, workPhase);
    }
}

void PlateBatchMachine::HideOwnClock(bool antiClock)
{
    if (auto* clock = activeClock.Get()) {
        clock->HideClock(antiClock);
    }
}

void PlateBatchMachine::PlayAnim(const std::string& name, bool loop)
{
    if (auto* animation = Animation()) {
        animation->PlayAnimation(name, loop);
    }
}

void PlateBatchMachine::SetSkin(int level)
{
    if (auto* animation = Animation()) {
        animation->SetMachineSkin(std::to_string(level));
    }
}

float PlateBatchMachine::TierBurnWindow() const
{
    const auto* classify = PlayerClassifyController::Instance(GetEngine());
    // Without a classifier the player counts as the normal tier.
    const int tier = classify ? classify->GetPlayerTier() : PlayerClassifyController::kTierNormal;
    if (tier == PlayerClassifyController::kTierEasier) {
        return 23.0f;
    }
    // Any tier other than the two tested gets 15 s, so an unexpected value needs no handling.
    return tier == 1 ? 12.0f : 15.0f;
}

void PlateBatchMachine::ShowBodyForLevel(engine::SpriteRenderer* body, const std::vector<engine::Sprite>& sprites,
                                         int level) const
{
    if (!body) {
        return;
    }
    // Level 1 gives index 0. Level 0 wraps to a huge index, but the range test below returns
    // before it is used.
    const auto index = static_cast<std::size_t>(level - 1);
    if (level < 1 || index >= sprites.size()) {
        LOG_WARNING << "No body sprite for level " << level << " at " << GetObject().Path()
                    << "; the body keeps its picture";
        return;
    }
    body->sprite = sprites[index];
}

void PlateBatchMachine::SetUpStation(engine::SpriteRenderer* body, const std::vector<engine::Sprite>& sprites)
{
    StoreQueries* store = Store(false);
    if (!store) {
        // Without a store the station still gets its clock, while plates, work time, body and skin
        // keep their present values.
        SpawnOwnClock();
        return;
    }
    SetUpPlates(*store);
    ShowBodyForLevel(body, sprites, store->GetMachineLevel(id));
    // The body follows the machine's level but the skin follows the level of the food it makes, so
    // the two can differ.
    SetSkin(store->GetIngredientLevel(foodId));
}

}  // namespace game

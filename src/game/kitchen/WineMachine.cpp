/*
 * Runs a drink station whose glasses stand on spots as real Food objects. One shared timer covers
 * all spots: when it runs out the state becomes Completed, and Update then puts a glass on each
 * empty spot in use. ServeFood clicks the first glass present, sets Standby and refills, so
 * glasses left on other spots stay and can be served while the next refill runs.
 */
#include "game/kitchen/WineMachine.h"

#include <algorithm>

#include "game/data/StoreQueries.h"
#include "game/kitchen/Food.h"
#include "game/kitchen/FoodFactory.h"
#include "game/play/CustomerFactory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace game {

void WineMachine::Start()
{
    isReady = true;
    state = MachineStates::Standby;
    SpawnOwnClock();
    if (StoreQueries* store = Store(isEvent)) {
        workDuration = store->GetMachineWorkTime(id, false);
        SetSkin(store->GetIngredientLevel(foodId));
        machineLevel = store->GetMachineLevel(id);
    }
    // The spots in use are the smallest of three numbers: level 3 with 2 glass entries and 3 spots
    // gives 2, and this warning.
    if (static_cast<std::size_t>(std::max(0, machineLevel)) > SpotsInUse()) {
        LOG_WARNING << GetObject().Path() << ": machine level " << machineLevel << " but " << foods.size()
                    << " glasses and " << foodSpawnPos.size() << " spots; the extra glasses are not shown";
    }
    FillOnNextFrame();
}

std::size_t WineMachine::SpotsInUse() const
{
    // A negative level is raised to 0 first, as the cast to an unsigned type would turn it into a
    // huge count.
    const auto wanted = static_cast<std::size_t>(std::max(0, machineLevel));
    return std::min({wanted, foods.size(), foodSpawnPos.size()});
}

void WineMachine::Update()
{
    if (HoldWhenEnded()) {
        return;
    }
    if (state == MachineStates::Working) {
        timeRemain -= GetEngine().Time().DeltaTime();
        SetClockFill(WorkFill(), true);
        if (timeRemain <= 0.0f) {
            HideOwnClock(false);
            isReady = true;
            state = MachineStates::Completed;
            PlayAnim("lv4", false);
            PlaySfx(completeSfx);
        }
        return;
    }
    if (state != MachineStates::Completed || !isReady) {
        return;
    }
    FoodFactory* pool = FoodFactory::Instance(GetEngine());
    for (std::size_t i = 0; i < SpotsInUse(); ++i) {
        // Glasses still standing are kept. A spawn that gave nothing leaves the spot empty, so it
        // is tried again on the next frame spent in Completed.
        if (!foods[i].Get() && pool) {
            engine::Object* spot = foodSpawnPos[i].Get();
            foods[i] = pool->SpawnFoodById(foodId, spot ? spot : &GetObject());
        }
        if (IsItemActive(kAutoServeItem) && ServeFood()) {
            isReady = false;
            ShowEffect(autoServeEffect);
        }
    }
    PlayAnim("idle", false);
}

bool WineMachine::ServeFood()
{
    if (!isPlaying) {
        return false;
    }
    CustomerFactory* customers = CustomerFactory::Instance(GetEngine());
    if (!customers || !customers->CheckFood(foodId)) {
        return false;
    }
    for (std::size_t i = 0; i < SpotsInUse(); ++i) {
        Food* glass = foods[i].Get();
        if (!glass) {
            continue;
        }
        // The spot is emptied only when the click succeeds; a refused glass stays in its entry.
        if (glass->OnClick()) {
            PlaySfx(foodServeSfx);
            foods[i] = nullptr;
        }
        // Counted as a serve either way: the refill restarts from the full work time.
        state = MachineStates::Standby;
        FillIngredent();
        return true;
    }
    return false;
}

void WineMachine::OnSelect()
{
    ServeFood();
}

int WineMachine::GlassCount() const
{
    int count = 0;
    for (std::size_t i = 0; i < SpotsInUse(); ++i) {
        count += foods[i].Get() ? 1 : 0;
    }
    return count;
}

}  // namespace game

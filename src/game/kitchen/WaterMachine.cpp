/*
 * Runs a drink station as a loop of Standby, Working and Completed. Start reads work time and skin
 * from the store and asks for the first fill, Update counts timeRemain down to Completed, and a
 * successful ServeFood goes back to Standby and fills again. While the drink waits it is only a
 * state: the Food object is made at the moment of serving and disposed of in the same call.
 */
#include "game/kitchen/WaterMachine.h"

#include "game/data/StoreQueries.h"
#include "game/kitchen/Food.h"
#include "game/kitchen/FoodFactory.h"
#include "game/play/CustomerFactory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace game {

void WaterMachine::Start()
{
    state = MachineStates::Standby;
    if (StoreQueries* store = Store(isEvent)) {
        workDuration = store->GetMachineWorkTime(id, false);
        SetSkin(store->GetIngredientLevel(foodId));
    }
    SpawnOwnClock();
    FillOnNextFrame();
}

void WaterMachine::Update()
{
    if (HoldWhenEnded()) {
        return;
    }
    if (state == MachineStates::Working) {
        timeRemain -= GetEngine().Time().DeltaTime();
        SetClockFill(WorkFill(), true);
        if (timeRemain <= 0.0f) {
            // Ready without limit: a drink never burns.
            HideOwnClock(false);
            state = MachineStates::Completed;
            PlayAnim("lv4", false);
            PlaySfx(completeSfx);
        }
        // Even on the frame the drink gets ready, auto-serve waits for a later Update.
        return;
    }
    if (state == MachineStates::Completed && IsItemActive(kAutoServeItem) && ServeFood()) {
        ShowEffect(autoServeEffect);
    }
}

bool WaterMachine::ServeFood()
{
    // Every refusal below leaves the state at Completed, so the same drink can be offered again on
    // a later tap or frame.
    if (!isPlaying || state != MachineStates::Completed) {
        return false;
    }
    engine::Engine& engine = GetEngine();
    CustomerFactory* customers = CustomerFactory::Instance(engine);
    if (!customers || !customers->CheckFood(foodId)) {
        return false;
    }
    FoodFactory* pool = FoodFactory::Instance(engine);
    if (!pool) {
        LOG_WARNING << "No food pool for drink " << foodId << " at " << GetObject().Path() << "; the drink stays ready";
        return false;
    }
    engine::Object* parent = coffeeSpawnPos.Get();
    Food* drink = pool->SpawnFoodById(foodId, parent ? parent : &GetObject());
    if (!drink) {
        // The pool logged the missing template; keep the drink ready rather than lose it.
        return false;
    }
    PlayScalePulse();
    // Leaving Completed before the customer is served makes a nested ServeFood call return false
    // instead of serving twice.
    state = MachineStates::Standby;
    customers->ServeFood(*drink);
    drink->DisposeFood();
    PlaySfx(foodServeSfx);
    FillIngredent();
    return true;
}

}  // namespace game

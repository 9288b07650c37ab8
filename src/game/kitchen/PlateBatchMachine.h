#pragma once

#include <string>
#include <vector>

#include "game/kitchen/Machine.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {
class Object;
class SpriteRenderer;
}

namespace game {

class MachineClockController;
class ServePlateController;
class StoreQueries;

// Shared body of the stations that put their batch straight onto the serving plates (soup, tea,
// ice cream, fries, drinks): the clock, the start of work with the instant-cook booster, and
// storing on every shown plate. Never burns; ServeFood and TossFood do nothing unless a member
// says otherwise.
class PlateBatchMachine : public Machine {
public:
    static constexpr int kAntiOverCookItem = 100000;
    static constexpr int kInstantCookItem = 120000;
    static constexpr int kAutoServeItem = 130000;
    static constexpr float kInstantCookDuration = 0.06f;
    static constexpr float kEffectLifetime = 2.0f;
    // Ready food waits this long before it goes onto the plates.
    static constexpr float kStoreHold = 0.1f;

    engine::WeakRef<engine::Object> clockPos;
    engine::WeakRef<MachineClockController> activeClock;
    // Template names; empty for none.
    std::string instantCookEffect;
    std::string autoServeEffect;
    std::vector<engine::WeakRef<ServePlateController>> plates;
    bool isMachineUnlock = false;

    bool FillIngredent() override;
    bool ServeFood() override { return false; }
    void TossFood() override {}

    // Number of plates StoreOnShownPlates would try: shown ones, in array order.
    int ShownPlateCount() const;
    bool HasEmptyShownPlate() const;

protected:
    void OnDestroy() override;

    // The store these stations read: the main progress store unless `useEventStore`.
    StoreQueries* Store(bool useEventStore) const;
    int CurrentLevelId() const;
    bool IsItemActive(int itemId) const;
    // Unlock, work time, clock and plate visibility: the shared part of every set-up.
    void SetUpPlates(StoreQueries& store);
    void SpawnOwnClock();
    // StoreCookedFood(foodId) on every shown plate in array order.
    void StoreOnShownPlates();
    void ShowEffect(const std::string& templateName);
    void SetClockFill(float fill, bool workPhase);
    void HideOwnClock(bool antiClock);
    void PlayAnim(const std::string& name, bool loop);
    void SetSkin(int level);
    // The body shows entry (level - 1) of `sprites`; out of range keeps its picture (log line).
    void ShowBodyForLevel(engine::SpriteRenderer* body, const std::vector<engine::Sprite>& sprites, int level) const;
    // SetUpPlates, then body by machine level and skin by ingredient level: the usual set-up.
    void SetUpStation(engine::SpriteRenderer* body, const std::vector<engine::Sprite>& sprites);
    // 15 s, or 23 s for tier -1 and 12 s for tier 1.
    float TierBurnWindow() const;
    // Animation and sound played when work starts; members choose.
    virtual void OnStartWork();
    // Self-filling stations: one frame after the set-up the first batch starts (refused when the
    // per-frame test started one already; without plates it still runs, storing nothing).
    void StartFirstBatch();
    // Self-filling stations, every frame: in Standby with an empty shown plate a batch starts.
    // True when it started, so the frame counts nothing more.
    bool RestartWhenPlateFree();
    // Working counts down with the clock, then "lv4" and the hold; the end of the hold stores on
    // every shown plate and returns to Standby. Nothing in other states.
    void StepBatch();
    // End of work: "lv4" once, then the hold. Members with another animation or no hold override.
    virtual void OnWorkDone();
    // End of the hold: complete sound, store on every shown plate, "idle" once, Standby.
    void FinishBatch();
};

}  // namespace game

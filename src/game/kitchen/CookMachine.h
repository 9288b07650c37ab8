#pragma once

#include <string>
#include <vector>

#include "game/kitchen/Machine.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {
class Collider2D;
class Object;
class SpriteRenderer;
}

namespace game {

class MachineClockController;
class ServePlateController;
class StoreQueries;

// The cook-and-collect pattern shared by the stations that can burn: one ingredient starts a timed
// batch, the ready food waits on the station for its burn window (by the difficulty tier), then
// burns and is reported; a tap moves ready food to the first shown plate that takes it, and two quick
// taps throw burned food away. Members differ only in the Traits they pass and the look hooks.
class CookMachine : public Machine {
public:
    static constexpr int kAntiOverCookItem = 100000;
    static constexpr int kInstantCookItem = 120000;
    static constexpr float kInstantCookDuration = 0.06f;
    static constexpr float kEffectLifetime = 2.0f;
    static constexpr float kDoubleTapWindow = 0.5f;
    static constexpr float kBurnWindowEasy = 23.0f;
    static constexpr float kBurnWindowNormal = 15.0f;
    static constexpr float kBurnWindowHard = 12.0f;

    // When the station switches its touch area.
    enum class TouchSwitching {
        StartReadyCollect,  // off at a start, on when ready, off after collect or throw
        ReadyCollect,       // on when ready, off after collect or throw; left alone at a start
        None,               // the touch area stays as the scene set it
    };

    struct Traits {
        bool mayUseEventStore = false;  // isEvent picks the event store (else always the progress store)
        bool playsWorkingSfx = true;
        TouchSwitching touch = TouchSwitching::StartReadyCollect;
        float hardTierWindow = kBurnWindowHard;
        bool messageFirst = true;        // the bus message before the level flow, clock and animation
        bool violateWithSender = false;  // condition 1: [c, position unraised, station]
        bool pulses = true;
        bool mergesIntoPlate = false;  // AddIngredient into the plate's food instead of an empty plate
    };

    // Scene data.
    engine::WeakRef<engine::Object> clockPos;
    std::vector<engine::WeakRef<ServePlateController>> plates;
    // Template names; empty for none.
    std::string instantCookEffect;
    bool isEvent = false;
    // Body picture per machine level (entry level - 1); empty for none.
    std::vector<engine::Sprite> machineSprites;
    engine::WeakRef<engine::SpriteRenderer> machineSprite;
    // The touch area, found on the station object when created (any 2D collider).
    engine::WeakRef<engine::Collider2D> touchArea;
    engine::WeakRef<MachineClockController> activeClock;

    bool FillIngredent() override;
    bool ServeFood() override;
    void TossFood() override;
    void OnSelect() override;
    void OnSelectUp() override {}

    const Traits& GetTraits() const { return m_traits; }
    // The burn window for `tier` under these traits.
    float BurnWindowFor(int tier) const;

protected:
    explicit CookMachine(Traits traits) : m_traits(traits) {}

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // --- Look hooks; the defaults are the plain food animation ---
    // Creation: body and skins from the chosen store.
    virtual void SetUpLooks(StoreQueries* store);
    // Right after the work timer is set and the instant-cook step is done.
    virtual void OnStartAnimation();
    virtual void OnReadyAnimation();
    virtual void OnBurnAnimation();
    // After collect or throw.
    virtual void OnEmptiedAnimation();

    void PlayFood(const std::string& anim, bool loop = true);
    void SetFoodSkin(int level);
    // machineSprite shows entry level - 1 of machineSprites; out of range keeps its picture (log line).
    void ShowBody(int level);
    int MachineLevel(StoreQueries* store) const;
    int IngredientLevel(StoreQueries* store) const;
    bool IsItemActive(int itemId) const;
    void SetTouchArea(bool on);

private:
    void BecomeReady();
    void Burn();
    void Empty();
    bool HandToPlate();
    int CurrentTier() const;

    Traits m_traits;
};

}  // namespace game

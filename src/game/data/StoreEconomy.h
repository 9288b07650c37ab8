#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
class Trackable;
}  // namespace engine

namespace game {

class GameData;
struct ItemsData;
struct ItemData;

// The store's change event: no-argument callbacks, each bound to an owner. A
// listener whose owner has been destroyed is skipped and dropped, so a screen
// that forgot to unsubscribe never gets called after it is gone. Listeners may
// subscribe or unsubscribe (themselves or others) while the event is raised.
class DataChangeEvent {
public:
    void Add(const engine::Trackable& owner, std::function<void()> callback);
    // Drops every listener of `owner`.
    void Remove(const engine::Trackable& owner);
    // Calls every live listener in subscription order. A listener that throws is
    // logged and the others still run: the change it reports has already happened.
    void Raise();
    std::size_t ListenerCount() const;

private:
    struct Listener {
        std::uint64_t serial = 0;
        std::weak_ptr<const void> owner;
        const void* ownerKey = nullptr;  // identity only, never dereferenced
        std::function<void()> callback;
    };

    bool IsRegistered(std::uint64_t serial) const;

    std::vector<Listener> m_listeners;
    std::uint64_t m_nextSerial = 1;
};

// The currency, energy, timer, flag and item operations of the progress store.
// Each is a thin layer over a field of the live save record; what sets them
// apart is which clamp, which raise the change event, which send a bus message,
// which call the achievement service and which save. Most do not save: the
// caller saves once its whole change is done.
//
// The store that derives from this supplies the live record, its engine and its
// save; everything else (bus, achievements, clock, item list) is reached from
// those. Main thread only.
class StoreEconomy {
public:
    static constexpr int kMaxEnergy = 5;
    // Energy a full store loses first; leaving the full store starts the refill clock.
    static constexpr int kFirstSpentEnergy = 4;
    // Production time of the ice cream truck for a record that never started one.
    static constexpr int kIceCreamFirstDuration = 1800;
    static constexpr int kSecondsPerMinute = 60;

    virtual ~StoreEconomy() = default;

    // --- Currencies and experience ---
    int Gold() const;
    // Sends OnCoinChange (new minus old) before storing, then calls the
    // achievement service's OnEarnCoin with the new total and raises the change event.
    void SetGold(int value);
    int Ruby() const;
    void SetRuby(int value);  // change event
    int Experience() const;
    void SetExperience(int value);  // change event, saves without push
    int Level() const;              // the player level from experience
    int GetRemainExperience() const;
    int GetLevelUpExperience() const;

    // --- Flags ---
    int KeyBoxChapter() const;
    void SetKeyBoxChapter(int value);  // change event
    int RemoveAds() const;
    void SetRemoveAds(int value);
    int Subcribed() const;
    void SetSubcribed(int value);
    int IceCreamTimeLevel() const;
    void SetIceCreamTimeLevel(int value);

    // --- Energy ---
    int Energy() const;
    // Stamps energyTimeStamp = now when energy rises or the first unit leaves a
    // full store, stores the value clamped to 0..5 and saves without push.
    void SetEnergy(int value);
    double EnergyTimeStamp() const;
    void SetEnergyTimeStamp(double value);
    // One more unit, at most 5; the stamp stays and nothing is saved.
    void IncreaseOneEnergy();

    // --- Unlimited energy ---
    double UnlimitedEnergyTimeStamp() const;
    void SetUnlimitedEnergyTimeStamp(double value);
    int UnlimitedEnergyDuration() const;
    void SetUnlimitedEnergyDuration(int value);  // stores max(0, value)
    // Starts a period (stamp = now) when none runs; else counts the running one down to now first, then
    // extends it.
    // A negative amount is refused with a log line.
    void AddUnlimitedEnergy(int minutes);
    bool IsUnlimitedEnergy() const;

    // --- Ice cream truck and video timers ---
    // Reading either ice cream field while the stamp is 0 first starts a
    // production of 1800 s at now.
    double IceCreamTimeStamp();
    void SetIceCreamTimeStamp(double value);
    int IceCreamDuration();
    void SetIceCreamDuration(int value);  // stores max(0, value)
    double VideoRewardTimeStamp() const;
    void SetVideoRewardTimeStamp(double value);
    int VideoRewardDuration() const;
    void SetVideoRewardDuration(int value);  // stores max(0, value)

    // --- Items ---
    bool HasClaimFree(int itemId) const;  // true when the item has no state
    void ClaimFree(int itemId);
    bool IsItemUnlocked(int itemId);
    std::string GetItemName(int itemId) const;  // "" for an unknown id
    std::string GetItemUnlockMessage(int itemId);  // "" for an unknown id
    const ItemData* GetItemDataById(int itemId) const;  // null for an unknown id
    int GetItemCost(int itemId) const;  // -1 for an unknown id
    // An unlocked booster drawn at random (the item list's answer for a list with none unlocked).
    int GetRandomItemId();
    // The ids of the item list in list order, each once.
    std::vector<int> GetAllItemIds() const;
    int GetItemQuantity(int itemId) const;
    // A negative amount is refused with a log line.
    void AddItem(int itemId, int amount);
    // Lowers the quantity (never below 0) and sends OnUseItem [itemId], also when
    // none was owned. A negative amount is refused with a log line and sends nothing.
    void UseItem(int itemId, int amount);

    // The store's one change event, raised after changes of gold, rubies, experience
    // and the key-box restaurant. A deriving store raises this one, never a second list.
    DataChangeEvent& onDataChange() { return m_onDataChange; }

protected:
    // The live save record.
    virtual GameData& Record() = 0;
    virtual const GameData& Record() const = 0;
    // The booster item list read at load.
    virtual const ItemsData& Items() const = 0;
    // The engine the store lives in: bus, achievement service, clock, settings.
    virtual engine::Engine& StoreEngine() const = 0;
    // Writes the save file; `postData` also pushes the record to the cloud.
    virtual void SaveRecord(bool postData) = 0;
    // Now in the store's time base (seconds since 2000-01-01 00:00 UTC). The
    // default reads the engine's WallClock; 0 (and a log line) without one.
    virtual double StoreNow() const;

    void RaiseDataChange() { m_onDataChange.Raise(); }

private:
    DataChangeEvent m_onDataChange;
};

}  // namespace game

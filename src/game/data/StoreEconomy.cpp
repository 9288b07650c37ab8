/*
 * Gives the game its access to the player's record: currencies, energy, timed bonuses and items.
 * Getters mostly read the record directly, while setters differ in what else they do, some raising
 * the data change event, some saving, and some only storing the value. Timers are kept as a start
 * stamp from StoreNow plus a duration in the record, and what is left is worked out on demand.
 * Item questions go to the item table, which is handed a callback into the record when it needs
 * level progress. DataChangeEvent holds the listeners and drops those whose owner has died.
 */
#include "game/data/StoreEconomy.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>

#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/core/PanlarkMessageType.h"
#include "game/data/GameData.h"
#include "game/data/ItemData.h"
#include "game/data/ItemsData.h"
#include "game/retention/AchivementController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Trackable.h"
#include "platform/services/Localization.h"
#include "platform/services/WallClock.h"

namespace game {
namespace {

// Seconds from 1970-01-01 to 2000-01-01 UTC: the store's time base starts there.
constexpr double kTimeBaseOffset = 946684800.0;

// Keeps a 64-bit result inside int: the record's fields and the bus payload are 32-bit.
int SaturateToInt(long long value)
{
    // Both bounds are long long because std::clamp needs its arguments to share one type; the cast
    // after it can then no longer lose bits.
    constexpr long long lo = std::numeric_limits<int>::min();
    constexpr long long hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(value, lo, hi));
}

}  // namespace

// --- DataChangeEvent ---

void DataChangeEvent::Add(const engine::Trackable& owner, std::function<void()> callback)
{
    if (!callback) {
        LOG_WARNING << "Ignoring an empty data change listener of " << owner.DebugName();
        return;
    }
    // The life token tells whether the owner is still alive, while the plain address serves only
    // as a key for Remove. The serial is new for each registration, so one owner can hold several
    // listeners.
    m_listeners.push_back(Listener{m_nextSerial++, owner.LifeToken(), &owner, std::move(callback)});
}

void DataChangeEvent::Remove(const engine::Trackable& owner)
{
    // Drops all the owner's listeners at once; the address is compared and never dereferenced.
    std::erase_if(m_listeners, [&](const Listener& listener) { return listener.ownerKey == &owner; });
}

bool DataChangeEvent::IsRegistered(std::uint64_t serial) const
{
    // Matching by serial rather than by owner matters during Raise: if an owner removes itself and
    // subscribes again, its old snapshot entry stays skipped and the new one waits for the next
    // Raise.
    return std::any_of(m_listeners.begin(), m_listeners.end(),
                       [serial](const Listener& listener) { return listener.serial == serial; });
}

void DataChangeEvent::Raise()
{
    std::erase_if(m_listeners, [](const Listener& listener) { return listener.owner.expired(); });
    // A snapshot, so listeners may subscribe or unsubscribe during the walk; a
    // listener removed meanwhile, or whose owner died meanwhile, is skipped.
    const std::vector<Listener> snapshot = m_listeners;
    for (const Listener& listener : snapshot) {
        if (listener.owner.expired() || !IsRegistered(listener.serial)) {
            continue;
        }
        // Failures are caught per listener so that one throwing callback does not keep the rest
        // from being told.
        try {
            listener.callback();
        } catch (const std::exception& error) {
            LOG_ERROR << "A data change listener failed: " << error.what();
        } catch (...) {
            LOG_ERROR << "A data change listener failed with an unknown error";
        }
    }
}

std::size_t DataChangeEvent::ListenerCount() const
{
    // Dead owners' entries stay in the list until the next Raise, so the list's size alone could
    // count too many.
    return static_cast<std::size_t>(std::count_if(m_listeners.begin(), m_listeners.end(),
                                                  [](const Listener& listener) { return !listener.owner.expired(); }));
}

// --- Time ---

double StoreEconomy::StoreNow() const
{
    const auto* clock = StoreEngine().Service<services::WallClock>();
    if (!clock) {
        LOG_ERROR << "No wall clock service; the store reads the time as 0";
        return 0.0;
    }
    // Moves the clock's seconds to the store's base: midnight UTC on 2000-01-02 reads as 86400.
    // Stamps in the record must use this base to be comparable.
    return clock->UtcNow() - kTimeBaseOffset;
}

// --- Currencies and experience ---

int StoreEconomy::Gold() const
{
    return Record().gold;
}

void StoreEconomy::SetGold(int value)
{
    engine::Engine& engine = StoreEngine();
    // The subtraction runs in 64 bits because two int values can differ by more than an int holds:
    // from -2000000000 to 2000000000 is announced as 2147483647.
    const int change = SaturateToInt(static_cast<long long>(value) - Record().gold);
    // The message goes out before the field changes: a subscriber reading Gold() sees the old amount.
    if (MessageManager* bus = MessageManager::Instance(engine)) {
        bus->SendMessage(Message(PanlarkMessageType::OnCoinChange, {MessageValue(std::int32_t{change})}));
    } else {
        LOG_WARNING << "No message bus; the gold change of " << change << " is not announced";
    }
    // The requested value is stored as is, so a gold change made by a subscriber during the
    // message above is overwritten here.
    Record().gold = value;
    if (AchivementController* achievements = AchivementController::Instance(engine)) {
        achievements->OnEarnCoin(value);
    } else {
        LOG_WARNING << "No achievement service; the gold change is not counted";
    }
    RaiseDataChange();
}

int StoreEconomy::Ruby() const
{
    return Record().ruby;
}

void StoreEconomy::SetRuby(int value)
{
    Record().ruby = value;
    RaiseDataChange();
}

int StoreEconomy::Experience() const
{
    return Record().xp;
}

// Listeners run before the save, so record changes they make are already in place when SaveRecord
// is called. The gold and ruby setters leave saving to others.
void StoreEconomy::SetExperience(int value)
{
    Record().xp = value;
    RaiseDataChange();
    SaveRecord(false);
}

int StoreEconomy::Level() const
{
    return Record().Level();
}

int StoreEconomy::GetRemainExperience() const
{
    return Record().GetLevelRemainExperience();
}

int StoreEconomy::GetLevelUpExperience() const
{
    return Record().GetLevelUpExperience();
}

// --- Flags ---

int StoreEconomy::KeyBoxChapter() const
{
    return Record().keyBoxChapter;
}

void StoreEconomy::SetKeyBoxChapter(int value)
{
    Record().keyBoxChapter = value;
    RaiseDataChange();
}

int StoreEconomy::RemoveAds() const
{
    return Record().RemoveAds;
}

// Stores the value without raising the change event or saving; a caller that needs either has to
// do it.
void StoreEconomy::SetRemoveAds(int value)
{
    Record().RemoveAds = value;
}

int StoreEconomy::Subcribed() const
{
    return Record().subscribed;
}

void StoreEconomy::SetSubcribed(int value)
{
    Record().subscribed = value;
}

int StoreEconomy::IceCreamTimeLevel() const
{
    return Record().IceCreamLevel;
}

void StoreEconomy::SetIceCreamTimeLevel(int value)
{
    Record().IceCreamLevel = value;
}

// --- Energy ---

int StoreEconomy::Energy() const
{
    return Record().energy;
}

void StoreEconomy::SetEnergy(int value)
{
    GameData& record = Record();
    // The refill clock starts when energy rises and when the first unit leaves a full store;
    // spending further units keeps it running from where it was.
    if (record.energy < value || (value == kFirstSpentEnergy && record.energy == kMaxEnergy)) {
        record.energyTimeStamp = StoreNow();
    }
    record.energy = std::clamp(value, 0, kMaxEnergy);
    SaveRecord(false);
}

double StoreEconomy::EnergyTimeStamp() const
{
    return Record().energyTimeStamp;
}

void StoreEconomy::SetEnergyTimeStamp(double value)
{
    Record().energyTimeStamp = value;
}

// Unlike SetEnergy, this neither restarts the refill clock nor saves, so the caller keeps control
// of the stamp. At kMaxEnergy it changes nothing.
void StoreEconomy::IncreaseOneEnergy()
{
    GameData& record = Record();
    record.energy = std::clamp(record.energy + 1, 0, kMaxEnergy);
}

// --- Unlimited energy ---

double StoreEconomy::UnlimitedEnergyTimeStamp() const
{
    return Record().unlimitedEnergyTimeStamp;
}

void StoreEconomy::SetUnlimitedEnergyTimeStamp(double value)
{
    Record().unlimitedEnergyTimeStamp = value;
}

int StoreEconomy::UnlimitedEnergyDuration() const
{
    return Record().unlimitedEnergyTime;
}

// Takes seconds, whereas AddUnlimitedEnergy takes minutes. Negative values become 0, and the stamp
// is left alone, so the time already passed since it still counts.
void StoreEconomy::SetUnlimitedEnergyDuration(int value)
{
    Record().unlimitedEnergyTime = std::max(0, value);
}

// Extends a running period instead of replacing it. With 600 seconds stamped at 1000 and the time
// now 1100.7, adding 5 minutes counts off 100, moves the stamp to 1100 and leaves 500 + 300 = 800
// seconds. The record is changed without a save or a change event.
void StoreEconomy::AddUnlimitedEnergy(int minutes)
{
    if (minutes < 0) {
        LOG_WARNING << "Refusing to add " << minutes << " minutes of unlimited energy; the period stays as it was";
        return;
    }
    GameData& record = Record();
    const double now = StoreNow();
    // A grant still counted against an old stamp is counted down first, so the time since that stamp
    // is not taken out of the new minutes.
    if (record.unlimitedEnergyTime > 0) {
        // Whole seconds only, because the duration is an int. A clock set back gives a negative
        // difference, which counts as 0 so that no time is added.
        const double elapsed = std::max(0.0, std::trunc(now - record.unlimitedEnergyTimeStamp));
        record.unlimitedEnergyTime = static_cast<int>(std::max(0.0, record.unlimitedEnergyTime - elapsed));
        // Advancing by the counted seconds rather than to now keeps the uncounted fraction for the
        // next countdown. If the clock was set back, the stamp is pulled to now; left in the
        // future, it would hold off the countdown until the clock caught up.
        record.unlimitedEnergyTimeStamp = now < record.unlimitedEnergyTimeStamp
                                              ? now
                                              : record.unlimitedEnergyTimeStamp + elapsed;
    }
    // Covers both a period that just ran out and one that was already 0 with an old stamp. Without
    // the new stamp, the time since the old one would be charged to the new minutes.
    if (record.unlimitedEnergyTime == 0) {
        record.unlimitedEnergyTimeStamp = now;
    }
    // Widened before multiplying, so a huge number of minutes ends at the int maximum instead of
    // overflowing.
    record.unlimitedEnergyTime =
        SaturateToInt(static_cast<long long>(record.unlimitedEnergyTime) + static_cast<long long>(minutes) * kSecondsPerMinute);
}

bool StoreEconomy::IsUnlimitedEnergy() const
{
    const GameData& record = Record();
    // Cuts to whole seconds as AddUnlimitedEnergy does, so the two agree on what is left. For 10
    // seconds stamped at 1000, the period still runs at 1009.9 (9 elapsed) and is over at 1010. A
    // stamp in the future counts as nothing elapsed.
    const double elapsed = std::max(0.0, std::trunc(StoreNow() - record.unlimitedEnergyTimeStamp));
    return static_cast<double>(record.unlimitedEnergyTime) - elapsed > 0.0;
}

// --- Ice cream truck and video timers ---

double StoreEconomy::IceCreamTimeStamp()
{
    GameData& record = Record();
    // A stamp of exactly 0 means that none was set, so merely reading it can start the first
    // production and change the record; hence the method is not const. Setting the stamp back to 0
    // makes the next read start over with kIceCreamFirstDuration.
    if (record.IceCreamTimeStamp == 0.0) {
        record.IceCreamTimeStamp = StoreNow();
        record.IceCreamTimeDuration = kIceCreamFirstDuration;
    }
    return record.IceCreamTimeStamp;
}

void StoreEconomy::SetIceCreamTimeStamp(double value)
{
    Record().IceCreamTimeStamp = value;
}

int StoreEconomy::IceCreamDuration()
{
    IceCreamTimeStamp();  // starts a first production when none was ever stamped
    return Record().IceCreamTimeDuration;
}

void StoreEconomy::SetIceCreamDuration(int value)
{
    Record().IceCreamTimeDuration = std::max(0, value);
}

double StoreEconomy::VideoRewardTimeStamp() const
{
    return Record().videoRewardTimeStamp;
}

void StoreEconomy::SetVideoRewardTimeStamp(double value)
{
    Record().videoRewardTimeStamp = value;
}

int StoreEconomy::VideoRewardDuration() const
{
    return Record().videoRewardDuration;
}

void StoreEconomy::SetVideoRewardDuration(int value)
{
    Record().videoRewardDuration = std::max(0, value);
}

// --- Items ---

bool StoreEconomy::HasClaimFree(int itemId) const
{
    return Record().HasClaimFree(itemId);
}

void StoreEconomy::ClaimFree(int itemId)
{
    Record().ClaimFree(itemId);
}

bool StoreEconomy::IsItemUnlocked(int itemId)
{
    // The callback lets the item table ask for the state of a level without holding the record
    // itself.
    return Items().IsItemUnlock(itemId, [this](int chapter, int levelId) { return Record().GetLevelState(chapter, levelId); });
}

std::string StoreEconomy::GetItemName(int itemId) const
{
    return Items().GetItemName(itemId);
}

std::string StoreEconomy::GetItemUnlockMessage(int itemId)
{
    const auto* localization = StoreEngine().Service<services::Localization>();
    if (!localization) {
        LOG_WARNING << "No localisation service; item " << itemId << " has no unlock message";
        return {};
    }
    // An empty string stands both for an item without a message and for a missing localisation
    // service; only the latter is logged here.
    return Items().GetItemUnlockMessage(itemId, *localization).value_or(std::string{});
}

const ItemData* StoreEconomy::GetItemDataById(int itemId) const
{
    return Items().GetItemDataById(itemId);
}

int StoreEconomy::GetItemCost(int itemId) const
{
    return Items().GetItemCost(itemId);
}

int StoreEconomy::GetRandomItemId()
{
    // The level callback is the same as in IsItemUnlocked, and the random source is the engine's
    // own.
    return Items().GetRandomItemId([this](int chapter, int levelId) { return Record().GetLevelState(chapter, levelId); },
                                   StoreEngine().Rand());
}

std::vector<int> StoreEconomy::GetAllItemIds() const
{
    return Items().GetAllItemIds();
}

int StoreEconomy::GetItemQuantity(int itemId) const
{
    return Record().GetItemQuantity(itemId);
}

void StoreEconomy::AddItem(int itemId, int amount)
{
    // A negative amount is refused rather than clamped, so adding cannot be used to take items
    // away; 0 passes on to the record.
    if (amount < 0) {
        LOG_WARNING << "Refusing to add " << amount << " of item " << itemId << "; its quantity stays";
        return;
    }
    Record().AddItem(itemId, amount);
}

void StoreEconomy::UseItem(int itemId, int amount)
{
    // A negative use would hand out items for free.
    if (amount < 0) {
        LOG_WARNING << "Refusing to use " << amount << " of item " << itemId << "; its quantity stays";
        return;
    }
    Record().UseItem(itemId, amount);
    // Sent after the record has handled the use, the reverse of SetGold, where the message comes
    // first. It carries the item id but not the amount, and without a bus the use still stands.
    if (MessageManager* bus = MessageManager::Instance(StoreEngine())) {
        bus->SendMessage(Message(PanlarkMessageType::OnUseItem, {MessageValue(std::int32_t{itemId})}));
    } else {
        LOG_WARNING << "No message bus; the use of item " << itemId << " is not announced";
    }
}

}  // namespace game

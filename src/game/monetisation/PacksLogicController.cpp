/*
 * Chooses which sale pack the player is offered and when its popup opens by itself. Each player
 * class from 1 up owns two slots, and each slot has an origin pack and two sale levels. Select
 * runs once from Start and walks them in order, and the first pack whose time window is still open
 * gets an icon and a countdown. The windows rest on stamps kept in the store, so the rotation
 * carries on between runs. The choice is kept as one index, which OnClickOpenPackPanel turns back
 * into slot and level.
 */
#include "game/monetisation/PacksLogicController.h"

#include "game/data/DataController.h"
#include "game/data/PlayerClassifyController.h"
#include "game/monetisation/OfferTime.h"
#include "game/monetisation/PackPanelController.h"
#include "game/monetisation/StarterPackController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/SettingsStore.h"

namespace game {
namespace {

// PackPanelController::Show builds the same key by hand to read the stamp; the two must stay alike
// or the popup counts from another time.
std::string StampKey(const std::string& pack)
{
    return "time_stamp_" + pack;
}

}  // namespace

PacksLogicController* PacksLogicController::Find(engine::Engine& engine)
{
    return engine.FindObjectOfType<PacksLogicController>(true);
}

// Level 0 is the origin list, 1 the first sale list and any other value the second. A slot outside
// the list gives an empty id, which callers take as no pack.
std::string PacksLogicController::PackId(int slot, int level) const
{
    const std::vector<std::string>& ids = level == 0 ? originPacksId : level == 1 ? saleLevel1PacksId : saleLevel2PacksId;
    return slot >= 0 && static_cast<std::size_t>(slot) < ids.size() ? ids[static_cast<std::size_t>(slot)] : std::string();
}

// Buying at any one of the three levels marks the whole slot as bought.
bool PacksLogicController::IsSlotBought(int slot) const
{
    const auto* settings = GetEngine().Service<services::SettingsStore>();
    if (!settings) {
        return false;
    }
    for (int level = 0; level < 3; ++level) {
        const std::string pack = PackId(slot, level);
        if (!pack.empty() && settings->GetInt(pack, 0) != 0) {
            return true;
        }
    }
    return false;
}

// The time one full round of the class's packs takes. Class 2 has slots 2 and 3; if every pack
// lives 100 seconds and only slot 2 is bought, the round is 200 for the two origin packs plus 200
// for slot 3's sale levels, 400 in all.
double PacksLogicController::CycleLength() const
{
    engine::Engine& engine = GetEngine();
    const int playerClass = OfferTime::PlayerClass(engine);
    if (playerClass < 1) {
        return 0.0;
    }
    const int slotA = 2 * playerClass - 2;
    const int slotB = 2 * playerClass - 1;
    double cycle = OfferTime::PackLifeTime(engine, PackId(slotA, 0)) + OfferTime::PackLifeTime(engine, PackId(slotB, 0));
    for (int slot : {slotA, slotB}) {
        if (!IsSlotBought(slot)) {
            cycle += OfferTime::PackLifeTime(engine, PackId(slot, 1)) + OfferTime::PackLifeTime(engine, PackId(slot, 2));
        }
    }
    return cycle;
}

// True while the pack's window is open. With a lifetime of 100 and a cycle of 400, a pack stamped
// 50 seconds ago is on offer, one stamped 150 seconds ago is not, and one past 400 is stamped
// anew. A zero stamp means it was never offered. Calling this can start a window, so ask only
// about a pack that may be offered now.
bool PacksLogicController::Renew(const std::string& pack, double cycle, double& stamp) const
{
    engine::Engine& engine = GetEngine();
    const double now = OfferTime::Now(engine);
    stamp = OfferTime::ReadStamp(engine, StampKey(pack));
    if (stamp == 0.0 || now - stamp > cycle) {
        OfferTime::WriteStamp(engine, StampKey(pack), now);
        // Read back: the store keeps the stamp as a float.
        stamp = OfferTime::ReadStamp(engine, StampKey(pack));
    }
    return now - stamp < OfferTime::PackLifeTime(engine, pack);
}

// `icon` is 0 for an origin pack and 1 for a sale level, and picks both the icon and its countdown
// text. Resetting m_nextTick makes the next Update fill the text without waiting out a second.
void PacksLogicController::Offer(const std::string& pack, double stamp, int icon, int index)
{
    activePack = pack;
    packTimeStamp = stamp;
    packLifeTime = OfferTime::PackLifeTime(GetEngine(), pack);
    activePackIndex = index;
    if (engine::Object* shown = packIcons[static_cast<std::size_t>(icon)].Get()) {
        shown->SetActive(true);
    }
    m_countDownText = packCountdowns[static_cast<std::size_t>(icon)];
    m_nextTick = 0.0;
}

void PacksLogicController::Start()
{
    Select();
}

void PacksLogicController::Select()
{
    if (!packIcons[0].Get() && !packIcons[1].Get()) {
        return;
    }
    for (const auto& icon : packIcons) {
        if (engine::Object* shown = icon.Get()) {
            shown->SetActive(false);
        }
    }
    const int playerClass = OfferTime::PlayerClass(GetEngine());
    if (playerClass < 1) {
        return;
    }
    // Only a warning, given for the first short list; the search goes on, since PackId answers a
    // missing slot with an empty id.
    for (const std::vector<std::string>* ids : {&originPacksId, &saleLevel1PacksId, &saleLevel2PacksId}) {
        if (ids->size() < kSlotCount) {
            LOG_WARNING << "A sale-pack list holds " << ids->size() << " of its " << kSlotCount
                        << " products; the classes it misses get no pack";
            break;
        }
    }
    // Started before a pack is chosen, yet its first wait of one second lets the rest of Select
    // switch on the icon it will animate.
    StartSequence(Attention());
    const double cycle = CycleLength();
    const int slots[2] = {2 * playerClass - 2, 2 * playerClass - 1};
    for (int side = 0; side < 2; ++side) {
        const int slot = slots[side];
        double stamp = 0.0;
        const std::string origin = PackId(slot, 0);
        // Returning at the first open window keeps the packs in sequence: a later pack is not
        // stamped until those before it have run out.
        if (!origin.empty() && Renew(origin, cycle, stamp)) {
            Offer(origin, stamp, 0, 3 * side);
            return;
        }
        if (IsSlotBought(slot)) {
            // A bought slot offers only its origin pack; slot B's purchase ends the search.
            if (side == 1) {
                return;
            }
            continue;
        }
        for (int level = 1; level <= 2; ++level) {
            const std::string sale = PackId(slot, level);
            if (!sale.empty() && Renew(sale, cycle, stamp)) {
                // The index is three per side plus the level, so the second sale level of slot B
                // is 3 + 2 = 5.
                Offer(sale, stamp, 1, 3 * side + level);
                return;
            }
        }
    }
}

void PacksLogicController::Update()
{
    engine::Text* text = m_countDownText.Get();
    const double now = GetEngine().Time().Time();
    if (!text || now < m_nextTick) {
        return;
    }
    m_nextTick = now + 1.0;
    text->text = OfferTime::HoursMinutesSeconds(packTimeStamp + packLifeTime - OfferTime::Now(GetEngine()));
}

engine::Sequence PacksLogicController::Attention()
{
    co_await engine::WaitSeconds(1.0);
    // The sale icon is preferred when it is showing; otherwise the origin icon is animated, at
    // random gaps of 3 to 12 seconds.
    engine::Object* icon = packIcons[1].Get() && packIcons[1].Get()->ActiveSelf() ? packIcons[1].Get() : packIcons[0].Get();
    engine::Animator* animator = icon ? icon->GetComponentInChildren<engine::Animator>(true) : nullptr;
    if (!animator) {
        co_return;
    }
    while (true) {
        co_await engine::WaitSeconds(GetEngine().Rand().Range(3.0f, 12.0f));
        animator->Play("Effect");
    }
}

void PacksLogicController::OnClickOpenPackPanel()
{
    engine::Engine& engine = GetEngine();
    const int playerClass = OfferTime::PlayerClass(engine);
    if (playerClass < 1) {
        return;
    }
    // Taps and automatic openings both pass here, so either one restarts the wait that
    // CheckAndOpenPackPanel measures.
    OfferTime::WriteStamp(engine, kOpenStampKey, OfferTime::Now(engine));
    // With nothing on offer this is the origin pack of slot A.
    const int index = activePackIndex < 0 ? 0 : activePackIndex;
    // Undoes the index made in Select: for class 2 and index 5, the slot is 5 / 3 + 2 = 3 and the
    // level 5 % 3 = 2.
    const std::string pack = PackId(index / 3 + 2 * playerClass - 2, index % 3);
    PackPanelController* popup = packPanel.Get();
    if (pack.empty() || !popup) {
        LOG_WARNING << "No sale pack to open for class " << playerClass;
        return;
    }
    // A sale level shows its slot's full price crossed out.
    popup->oldPackId = index % 3 == 0 ? std::string() : PackId(index / 3 + 2 * playerClass - 2, 0);
    // Comes after oldPackId is set, because Show looks up the old price at once.
    popup->Show(pack);
}

void PacksLogicController::CheckAndOpenPackPanel()
{
    engine::Engine& engine = GetEngine();
    const double now = OfferTime::Now(engine);
    auto due = [&engine, now](std::string_view key, double seconds) {
        return now - OfferTime::ReadStamp(engine, key) > seconds;
    };
    const PlayerClassifyController* classify = PlayerClassifyController::Instance(engine);
    const DataController* store = DataController::Instance(engine);
    // More than two wins or losses, or no energy left, lets a popup open as soon as kDueSeconds
    // have passed; otherwise kRelaxedDueSeconds must have passed too.
    const bool relaxed = (classify && (classify->winCount() > 2 || classify->loseCount() > 2)) ||
                         (store && store->Energy() == 0);
    StarterPackController* starter = StarterPackController::Find(engine);
    if (starter && starter->CanDisplayPack() && due(StarterPackController::STARTER_PACK_OPEN_TIMESTAMP, kDueSeconds)) {
        if (relaxed || due(StarterPackController::STARTER_PACK_OPEN_TIMESTAMP, kRelaxedDueSeconds)) {
            starter->OnClickOpenPanel();
        }
        // A starter pack that can be shown and has passed kDueSeconds takes this turn even if it
        // does not open yet, so the two popups never open from the same call.
        return;
    }
    if (OfferTime::PlayerClass(engine) < 1 || !due(kOpenStampKey, kDueSeconds)) {
        return;
    }
    if (relaxed || due(kOpenStampKey, kRelaxedDueSeconds)) {
        OnClickOpenPackPanel();
    }
}

}  // namespace game

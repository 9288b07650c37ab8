/*
 * Draws one achievement row and pays out its tiers. The row finds its achievement by parsing its
 * object's name, then reads the player's entry and the configured targets and rewards from the
 * controller afresh on each call, so it keeps no copy that could go stale. idDone counts the tiers
 * already claimed and so doubles as the index of the tier being worked on. A claim changes the
 * entry, saves, and then redraws and re-sorts the row from the new values.
 */
#include "game/retention/ItemAchivement.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/RewardEntry.h"
#include "game/retention/AchivementController.h"
#include "game/retention/AchivementPanel.h"
#include "game/retention/RetentionMenuButtons.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Localization.h"

namespace game {
namespace {

void SetShown(const engine::WeakRef<engine::Object>& object, bool shown)
{
    if (engine::Object* target = object.Get()) {
        target->SetActive(shown);
    }
}

void SetText(const engine::WeakRef<engine::Text>& label, std::string text)
{
    if (engine::Text* target = label.Get()) {
        target->text = std::move(text);
    }
}

std::string Translate(engine::Engine& engine, const std::string& key)
{
    const auto* localization = engine.Service<services::Localization>();
    return localization ? localization->Get(key) : key;
}

// A tier outside the list gives 0, so a short configuration list cannot be read past its end: tier
// 2 of {10, 50} is 0.
int TierValue(const std::vector<int>& values, int tier)
{
    return tier >= 0 && tier < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(tier)] : 0;
}

}  // namespace

// The whole name must be a number: "12" is accepted, while "12a", an empty name and a number too
// large for int give nullopt.
std::optional<AchivementID> ItemAchivement::Id() const
{
    const std::string& name = GetObject().Name();
    int value = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
    if (error != std::errc() || end != name.data() + name.size()) {
        return std::nullopt;
    }
    return AchivementIDFromValue(value);
}

void ItemAchivement::SetUpData()
{
    engine::Engine& engine = GetEngine();
    AchivementController* controller = AchivementController::Instance(engine);
    const std::optional<AchivementID> id = Id();
    const AchivementData* entry = controller && id ? controller->GetAchivementData(*id) : nullptr;
    const AchivementDataDefault* config = controller && id ? controller->GetAchivementDataDefault(*id) : nullptr;
    // Both the player's entry and the configuration are needed, so a row lacking either is hidden
    // whole.
    if (!entry || !config) {
        LOG_WARNING << "Achievement row " << DebugName() << " has no achievement to show";
        GetObject().SetActive(false);
        return;
    }
    const std::string name = AchivementIDName(*id);
    // done may equal kTierCount, but tier stops one below it, so a finished row still shows its
    // last target instead of reading past the list.
    const int done = std::clamp(entry->idDone, 0, AchivementData::kTierCount);
    const int tier = std::min(done, AchivementData::kTierCount - 1);
    const int target = TierValue(config->Target, tier);
    const bool finished = done >= AchivementData::kTierCount;
    // A target of 0 is reached at once.
    const bool reached = entry->CurrentValue >= target;

    SetText(txtName, Translate(engine, "achi_Name_" + name));
    SetText(txtRuby, std::to_string(TierValue(config->Reward, tier)));
    if (engine::Image* medal = imgMedal.Get()) {
        // Indexed by tiers claimed, from 0 to kTierCount, so sprMedals needs one sprite more than
        // there are tiers.
        medal->sprite = sprMedals[static_cast<std::size_t>(done)];
    }
    for (int star = 0; star < kStarCount; ++star) {
        if (engine::Image* image = imgStars[static_cast<std::size_t>(star)].Get()) {
            image->sprite = star < done ? sprStarEnable : sprStarBackGround;
        }
    }
    // At most one of the two buttons shows: claim when the target is reached, the disabled one
    // before that, and neither once all tiers are claimed.
    SetShown(Reward, !finished);
    SetShown(BtnClaim, !finished && reached);
    SetShown(BtnClaimDisable, !finished && !reached);
    engine::Image* bar = progressBar.Get();
    if (finished || reached) {
        SetText(txtComplete, Translate(engine, "achi_complete"));
        if (bar) {
            bar->fillAmount = 1.0f;
        }
    } else {
        SetText(txtComplete, std::to_string(entry->CurrentValue) + "/" + std::to_string(target));
        if (bar) {
            // The cast keeps the fraction: 30 of 120 shows "30/120" and fills 0.25, where integer
            // division would give 0. The clamp holds a negative count at an empty bar.
            bar->fillAmount = std::clamp(static_cast<float>(entry->CurrentValue) / static_cast<float>(target), 0.0f,
                                         1.0f);
        }
    }
    std::string description = Translate(engine, "achi_Des_" + name);
    // The text may lack the placeholder, and replacing at npos would throw. Only the first "{0}"
    // is filled in.
    if (const std::size_t at = description.find("{0}"); at != std::string::npos) {
        description.replace(at, 3, std::to_string(target));
    }
    SetText(txtDes, std::move(description));
}

// Moves a finished row to the end and a claimable one to the front; others keep their place. When
// several claimable rows are sorted in turn, the last one ends up first.
void ItemAchivement::ReSortItemAchivement()
{
    AchivementController* controller = AchivementController::Instance(GetEngine());
    const std::optional<AchivementID> id = Id();
    const AchivementData* entry = controller && id ? controller->GetAchivementData(*id) : nullptr;
    const AchivementDataDefault* config = controller && id ? controller->GetAchivementDataDefault(*id) : nullptr;
    if (!entry || !config) {
        return;
    }
    if (entry->idDone >= AchivementData::kTierCount) {
        GetObject().SetAsLastSibling();
    } else if (entry->CurrentValue >= TierValue(config->Target, entry->idDone)) {
        GetObject().SetAsFirstSibling();
    }
}

void ItemAchivement::OnBtnClaimClick()
{
    engine::Engine& engine = GetEngine();
    AchivementController* controller = AchivementController::Instance(engine);
    DataController* store = DataController::Instance(engine);
    const std::optional<AchivementID> id = Id();
    AchivementData* entry = controller && id ? controller->GetAchivementData(*id) : nullptr;
    const AchivementDataDefault* config = controller && id ? controller->GetAchivementDataDefault(*id) : nullptr;
    if (!store || !entry || !config) {
        LOG_WARNING << "Achievement row " << DebugName() << " cannot be claimed: no store or no achievement";
        return;
    }
    const int tier = entry->idDone;
    // The button may show an older state than the entry, so the claim is checked again before
    // anything is paid.
    if (tier < 0 || tier >= AchivementData::kTierCount || entry->CurrentValue < TierValue(config->Target, tier)) {
        return;  // a press that reached a row already claimed or not yet due
    }
    // Taken for the old tier, before idDone moves on. A negative configured reward becomes 0, so a
    // claim cannot cost rubies.
    const int reward = std::max(0, TierValue(config->Reward, tier));
    // The fly-in counts up from the rubies held before the credit.
    if (auto* menu = engine.FindObjectOfType<MainMenuController>()) {
        const engine::Object* from = imgRuby.Get();
        const engine::Vec3 at = from ? from->Position() : GetObject().Position();
        menu->IncreaseGem(at.x, at.y, at.z, reward);
    }
    // Tier and rubies reach the file in one save: a crash cannot leave a paid tier unclaimed, or the reverse.
    entry->idDone = tier + 1;
    store->SetRuby(RewardEntry::Added(store->Ruby(), reward));
    store->SaveData(true);
    // CurrentValue is not reset by a claim, so the next tier may be due at once. With targets {10,
    // 50, 100} and a value of 60, the first press pays tier 0 and the row stays claimable for tier
    // 1; after the second press it shows "60/100".
    SetUpData();
    ReSortItemAchivement();
    // Comes after the re-sort, so the panel lays the rows out in their new order.
    if (auto* panel = GetObject().GetComponentInParent<AchivementPanel>()) {
        panel->LayOutRows();
    }
    if (RetentionMenuButtons* buttons = RetentionMenuButtons::Find(engine)) {
        buttons->RefreshDots();
    }
    FirebaseServiceController::TrackingEarnRuby(engine, std::string(kEarnSource), reward);
}

}  // namespace game

/*
 * Shows and hides the achievement list and keeps its rows between openings. OnShow registers the
 * panel, then either builds the rows or refreshes the ones it already has, and finally sorts and
 * places them. OnHide pops the registry entry and leaves the real hiding to a delayed sequence.
 * m_open keeps registering and popping in pairs, and m_opening tells a delayed hide whether the
 * panel was shown again in the meantime.
 */
#include "game/retention/AchivementPanel.h"

#include <algorithm>
#include <string>

#include "game/core/UIController.h"
#include "game/retention/AchivementController.h"
#include "game/retention/ItemAchivement.h"
#include "game/retention/RetentionMenuButtons.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/ui/RectTransform.h"

namespace game {

void AchivementPanel::OnShow()
{
    engine::Engine& engine = GetEngine();
    // Showing a panel that is already open refreshes it without a second registry entry, since
    // OnHide pops just one.
    if (!m_open) {
        if (UIController* registry = UIController::Instance(engine)) {
            registry->SetUIAchivement(this);
        }
    }
    m_open = true;
    ++m_opening;
    if (engine::Object* root = panel.Get()) {
        root->SetActive(true);
    }
    if (engine::Animator* animator = Anim.Get()) {
        animator->Play(engine::PanelAnimations::kAppear);
    }
    // Dead references go first, because the refresh loop below dereferences each row without a
    // check.
    std::erase_if(itemAchivements, [](const engine::WeakRef<ItemAchivement>& row) { return !row.Get(); });
    if (itemAchivements.empty()) {
        InitItemAchivement();
    } else {
        for (const engine::WeakRef<ItemAchivement>& row : itemAchivements) {
            row.Get()->SetUpData();
        }
    }
    ReSortItemAchivement();
    if (RetentionMenuButtons* buttons = RetentionMenuButtons::Find(engine)) {
        buttons->OnHideAchivementNotification();
    }
}

void AchivementPanel::InitItemAchivement()
{
    engine::Engine& engine = GetEngine();
    AchivementController* controller = AchivementController::Instance(engine);
    engine::RectTransform* content = Conten.Get();
    if (!controller || !content) {
        LOG_WARNING << "The achievement list has no achievement service or no content to fill";
        return;
    }
    // Rows stand for enumeration values; the saved list may be longer than the enumeration when it came from
    // outside, and a value without a usable configuration has nothing to show.
    const int count = std::min(controller->GetAchivementCount(), kAchivementIDCount);
    for (int value = 0; value < count; ++value) {
        // The optional always holds an id here, as count is capped at kAchivementIDCount.
        const AchivementID id = *AchivementIDFromValue(value);
        const AchivementDataDefault* config = controller->GetAchivementDataDefault(id);
        if (!config || static_cast<int>(config->Target.size()) < AchivementData::kTierCount ||
            static_cast<int>(config->Reward.size()) < AchivementData::kTierCount) {
            LOG_INFO << "Achievement " << AchivementIDName(id) << " has no three configured tiers; no row for it";
            continue;
        }
        engine::Object* object = engine.Instantiate(pfEtemAchivement, &content->GetObject());
        auto* row = object ? object->GetComponent<ItemAchivement>() : nullptr;
        if (!row) {
            LOG_WARNING << "The achievement row template '" << pfEtemAchivement << "' made no row";
            // Each row comes from the same template, so the loop stops instead of repeating the
            // failure.
            return;
        }
        // The object is named after the enumeration value, so the row of Achivement_7 is called
        // "6".
        object->SetName(std::to_string(value));
        object->SetLocalScale(engine::Vec3::One());
        row->SetUpData();
        itemAchivements.emplace_back(row);
    }
}

void AchivementPanel::ReSortItemAchivement()
{
    for (const engine::WeakRef<ItemAchivement>& row : itemAchivements) {
        if (ItemAchivement* target = row.Get()) {
            target->ReSortItemAchivement();
        }
    }
    // Positions follow sibling order, so the layout waits until each live row has had its resort
    // call.
    LayOutRows();
}

void AchivementPanel::LayOutRows()
{
    engine::RectTransform* content = Conten.Get();
    if (!content) {
        return;
    }
    engine::Object& list = content->GetObject();
    // Each child takes the slot of its index, even one without a RectTransform. With rowHeight
    // 100, three children sit at 0, -100 and -200, and the content becomes 300 high.
    for (std::size_t index = 0; index < list.ChildCount(); ++index) {
        if (auto* rect = list.Child(index)->GetComponent<engine::RectTransform>()) {
            rect->SetAnchoredPosition({0.0f, -rowHeight * static_cast<float>(index)});
        }
    }
    content->sizeDelta.y = rowHeight * static_cast<float>(list.ChildCount());
}

void AchivementPanel::OnHide()
{
    // A repeated hide must not pop an entry that belongs to another panel.
    if (!m_open) {
        return;
    }
    m_open = false;
    if (UIController* registry = UIController::Instance(GetEngine())) {
        registry->PopUiOutStack();
    }
    if (engine::Animator* animator = Anim.Get()) {
        animator->Play(engine::PanelAnimations::kDisappear);
    }
    StartSequence(IEHide(m_opening));
}

engine::Sequence AchivementPanel::IEHide(int opening)
{
    co_await engine::WaitSeconds(kHideDelay);
    // Opened again meanwhile: that opening keeps it shown.
    if (opening == m_opening && !m_open) {
        if (engine::Object* root = panel.Get()) {
            root->SetActive(false);
        }
    }
}

}  // namespace game

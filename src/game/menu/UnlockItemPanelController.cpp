/*
 * Shows a booster unlock popup on the menu and takes it down again. TryOpenBoosterUnlock creates
 * it under the menu's overlay canvas and calls Init, which looks the item id up in a fixed table
 * for its name and icon. Continue plays the exit animation and starts a sequence that destroys the
 * whole object.
 */
#include "game/menu/UnlockItemPanelController.h"

#include <string>

#include "game/menu/MainMenuController.h"
#include "game/menu/MenuPopups.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Localization.h"

namespace game {
namespace {

struct UnlockRow {
    int itemId;
    std::string_view nameKey;
    std::size_t icon;
};

// The icon column indexes itemIcons, which holds four sprites, so a new row needs a larger array
// as well as a new number.
constexpr UnlockRow kRows[] = {
    {100000, "anti_overcook_item", 0},
    {110000, "double_coin_item", 1},
    {120000, "instant_cook_item", 2},
    {130000, "auto_serve_item", 3},
};

}  // namespace

void UnlockItemPanelController::Init(int itemId)
{
    if (engine::Object* panel = unLockItemPanel.Get()) {
        panel->SetActive(true);
    }
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(engine::PanelAnimations::kAppear);
    }
    // An id that matches no row keeps icon 0 and leaves the name label as the template has it.
    std::size_t icon = 0;
    for (const UnlockRow& row : kRows) {
        if (row.itemId != itemId) {
            continue;
        }
        icon = row.icon;
        if (engine::Text* label = itemName.Get()) {
            const auto* localization = GetEngine().Service<services::Localization>();
            // Without a localization service the raw key is shown, so the label is still filled.
            label->text = localization ? localization->Get(row.nameKey) : std::string(row.nameKey);
        }
    }
    if (engine::Image* image = itemImage.Get()) {
        image->sprite = itemIcons[icon];
    }
}

void UnlockItemPanelController::OnClickContinue()
{
    if (isClicked) {
        return;
    }
    isClicked = true;
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(engine::PanelAnimations::kDisappear);
    }
    StartSequence(Close());
}

engine::Sequence UnlockItemPanelController::Close()
{
    // The wait gives the exit animation time to play before its object goes.
    co_await engine::WaitSeconds(kCloseDelay);
    GetObject().Destroy();
}

bool SceneMenuPopups::TryOpenBoosterUnlock(int boosterId)
{
    const MainMenuController* menu = m_engine.FindObjectOfType<MainMenuController>();
    engine::Object* canvas = menu ? menu->overlayCanvas.Get() : nullptr;
    engine::Object* object = canvas ? m_engine.Instantiate(UnlockItemPanelController::kTemplateName, canvas) : nullptr;
    auto* popup = object ? object->GetComponent<UnlockItemPanelController>() : nullptr;
    if (!popup) {
        LOG_WARNING << "The menu has no booster unlock popup to show booster " << boosterId;
        // An instance that lacks the controller could not be closed by the player, so it is
        // removed before failure is reported.
        if (object) {
            object->Destroy();
        }
        return false;
    }
    popup->Init(boosterId);
    return true;
}

}  // namespace game

/*
 * Puts a ruby pack popup into a level and credits the packs bought in it. Spawn builds it from a
 * template and registers it, Start picks the pack variants for the player's class, and a completed
 * purchase reaches BuyRubyBtnController, which adds the rubies and then closes through the popup's
 * own OnHide. Closing that way keeps the panel stack in step with what is on screen.
 */
#include "game/monetisation/GamePlayBuyRuby.h"

#include <algorithm>
#include <string>

#include "game/core/UIController.h"
#include "game/data/PlayerClassifyController.h"
#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace game {

GamePlayBuyRuby* GamePlayBuyRuby::Spawn(engine::Engine& engine, std::string_view templateName, engine::Object& parent)
{
    engine::Object* root = engine.Instantiate(templateName, &parent);
    // The search includes inactive children, so a template whose popup starts inactive is still
    // found.
    GamePlayBuyRuby* popup = root ? root->GetComponentInChildren<GamePlayBuyRuby>(true) : nullptr;
    if (!popup) {
        LOG_ERROR << "Template \"" << templateName << "\" makes no ruby pack popup";
        if (root) {
            // Without the component nothing could close the new object, so it is removed before
            // null is returned.
            root->Destroy();
        }
        return nullptr;
    }
    if (UIController* registry = UIController::Instance(engine)) {
        registry->SetUIBuyRuby(popup);
    }
    return popup;
}

void GamePlayBuyRuby::Start()
{
    const PlayerClassifyController* classify = PlayerClassifyController::Instance(GetEngine());
    // The class indexes both arrays, so it is forced into 0 to 5: a level of 7 shows variant 5,
    // and a missing classifier shows variant 0.
    m_shownClass = std::clamp(classify ? classify->GetPlayerClassifyLevel() : 0, 0, kClassCount - 1);
    for (int i = 0; i < kClassCount; ++i) {
        const bool shown = i == m_shownClass;
        if (engine::Object* first = firstPacks[static_cast<std::size_t>(i)].Get()) {
            first->SetActive(shown);
        }
        if (engine::Object* second = secondPacks[static_cast<std::size_t>(i)].Get()) {
            second->SetActive(shown);
        }
    }
}

void GamePlayBuyRuby::OnHide()
{
    // The object outlives the Destroy call until the end of the frame; a second call in that time
    // would pop another panel off the stack.
    if (m_closing) {
        return;
    }
    m_closing = true;
    if (UIController* registry = UIController::Instance(GetEngine())) {
        registry->PopUiOutStack();
    }
    GetObject().Destroy();
}

void BuyRubyBtnController::OnClick()
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    if (!store) {
        LOG_ERROR << "The progress store is gone; " << rubyAmount << " bought rubies are not credited";
        return;
    }
    store->SetRuby(store->Ruby() + rubyAmount);
    store->SaveData(true);
    FirebaseServiceController::TrackingEarnRuby(engine, "buy_IAP", rubyAmount);
    // Closed at the end of the frame, after the purchase button's own bookkeeping.
    engine::Object* root = rootPanel.Get();
    GamePlayBuyRuby* popup = root ? root->GetComponentInChildren<GamePlayBuyRuby>(true) : nullptr;
    if (popup) {
        popup->OnHide();
    } else if (root) {
        // A root without the popup component is destroyed directly, with no pop of the panel
        // stack.
        root->Destroy();
    }
}

}  // namespace game

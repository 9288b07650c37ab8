#include "game/monetisation/GamePlayBuyRuby.h"

#include <algorithm>
#include <string>

#include "game/core/UIController.h"
#include "game/data/PlayerClassifyController.h"
#include "game/monetisation/PurchaseStandIn.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace game {

GamePlayBuyRuby* GamePlayBuyRuby::Spawn(engine::Engine& engine, std::string_view templateName, engine::Object& parent)
{
    engine::Object* root = engine.Instantiate(templateName, &parent);
    GamePlayBuyRuby* popup = root ? root->GetComponentInChildren<GamePlayBuyRuby>(true) : nullptr;
    if (!popup) {
        LOG_ERROR << "Template \"" << templateName << "\" makes no ruby pack popup";
        if (root) {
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

void GamePlayBuyRuby::OnClickBuyPack(int pack)
{
    if (m_closing) {
        return;
    }
    PurchaseStandIn::Purchase(GetEngine(), "ruby_pack_" + std::to_string(pack) + "_class_" + std::to_string(m_shownClass));
}

void GamePlayBuyRuby::OnHide()
{
    if (m_closing) {
        return;
    }
    m_closing = true;
    if (UIController* registry = UIController::Instance(GetEngine())) {
        registry->PopUiOutStack();
    }
    GetObject().Destroy();
}

}  // namespace game

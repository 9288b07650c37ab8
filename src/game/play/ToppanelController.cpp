#include "game/play/ToppanelController.h"

#include "game/play/GameController.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/ui/Image.h"

namespace game {

void ToppanelController::Update()
{
    if (!m_searched) {
        m_searched = true;
        m_flow = engine::WeakRef<GameController>(GameController::Find(GetEngine()));
    }
    const GameController* flow = m_flow.Get();
    engine::Image* sign = closeIcon.Get();
    if (!flow || !sign || !flow->isPlaying) {
        return;
    }
    // The sign is lit only while play stands still; a continue lets the customers in again.
    auto* animator = sign->GetObject().GetComponent<engine::Animator>();
    if (animator && animator->CurrentState() == GameController::kCloseShopState &&
        animator->HasState(kOpenShopState)) {
        animator->Play(kOpenShopState);
    }
}

}  // namespace game

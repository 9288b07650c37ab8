#pragma once

#include "game/core/UIController.h"
#include "game/core/UIView.h"
#include "platform/engine/Engine.h"

namespace tests {

// A panel that only counts how often the back key closed it; it pops its kind
// as every panel's OnHide does.
class CountingView : public game::UIView {
public:
    int hides = 0;

    void OnHide() override
    {
        ++hides;
        if (auto* registry = game::UIController::Instance(GetEngine())) {
            registry->PopUiOutStack();
        }
    }
};

// Stands in for a level's pause panel: opening pushes PauseGamePanel, closing pops it.
class StandInPausePanel : public game::UIView {
public:
    int shows = 0;
    int hides = 0;

    void OnShow() override
    {
        ++shows;
        if (auto* registry = game::UIController::Instance(GetEngine())) {
            registry->PushUitoStack(game::UIType::PauseGamePanel);
        }
    }
    using game::UIView::OnShow;
    void OnHide() override
    {
        ++hides;
        if (auto* registry = game::UIController::Instance(GetEngine())) {
            registry->PopUiOutStack();
        }
    }
};

}  // namespace tests

#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Object;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class QuestPanelController;

// One row of the quest panel: the quest at `questIndex` of the current set with its progress and reward, and
// exactly one of claim, video refresh, ruby refresh or the claimed tick. A row with no quest is hidden; a refresh
// is offered only while another quest of the tier exists.
class QuestElementController : public engine::Component {
public:
    static constexpr int kRefreshRubies = 5;

    // --- Scene data ---
    int questIndex = 0;
    std::string adsName{"default"};
    engine::WeakRef<engine::Object> content;
    engine::WeakRef<engine::Text> tittle;
    engine::WeakRef<engine::Text> description;
    engine::WeakRef<engine::Text> progressText;
    engine::WeakRef<engine::Text> rewardText;
    engine::WeakRef<engine::RectTransform> progressBar;
    engine::WeakRef<engine::Object> claimBtn;
    engine::WeakRef<engine::Object> adsRefreshBtn;
    engine::WeakRef<engine::Object> rubyRefreshBtn;
    engine::WeakRef<engine::Object> tickIcon;
    engine::WeakRef<QuestPanelController> panel;

    float originProgressWidth = 0.0f;

    void UpdateElementDetail();
    void OnClickClaim();
    void OnClickAdsRefresh();
    void OnClickRubyRefresh();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool m_measured = false;
};

}  // namespace game

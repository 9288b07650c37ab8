#pragma once

#include <string_view>
#include <vector>

#include "game/core/UIView.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Animator;
class Object;
class RectTransform;
class SkeletonAnimation;
class Text;
}  // namespace engine

namespace game {

class QuestElementController;

// The quest panel: the time left of the current set, how many of its quests are claimed, the three rows and the
// final gift box, which opens once all three are claimed and pays through the shared reward popup once per set.
// Created from its template each time it opens, destroyed when it closes.
class QuestPanelController : public UIView {
public:
    static constexpr double kCloseDelay = 0.2;
    static constexpr float kCountDownInterval = 1.0f;
    static constexpr int kGiftEnergyMinutes = 30;
    static constexpr std::string_view kIdleAnimation = "idle_click";
    static constexpr std::string_view kOpenAnimation = "open";

    // --- Scene data ---
    engine::WeakRef<engine::Text> questTittle;
    engine::WeakRef<engine::Text> countDownText;
    engine::WeakRef<engine::Text> questProgressText;
    engine::WeakRef<engine::Object> claimBtn;
    engine::WeakRef<engine::Object> tick;
    engine::WeakRef<engine::Object> guideText;
    engine::WeakRef<engine::RectTransform> progressMask;
    engine::WeakRef<engine::SkeletonAnimation> giftBox;
    engine::WeakRef<engine::Animator> anim;
    std::vector<engine::WeakRef<QuestElementController>> rows;

    float timeStamp = 0.0f;
    double questTimeStamp = 0.0;
    float maskOriginWidth = 0.0f;

    void UpdatePanelDisplay();
    // The final gift.
    void OnClickClaim();
    void OnClickClose();
    void OnHide() override { OnClickClose(); }
    bool IsClosing() const { return m_closing; }
    // The countdown's text for `remaining` seconds, held to 0..12 h.
    static std::string CountDownText(double remaining);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void RefreshCountDown();
    engine::Sequence DelayClose();

    bool m_closing = false;
};

}  // namespace game

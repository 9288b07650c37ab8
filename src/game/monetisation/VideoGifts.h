#pragma once

#include <string>
#include <string_view>

#include "game/core/UIView.h"
#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Button;
class Engine;
class Object;
class Text;
}  // namespace engine

namespace game {

// The shared ruby-video cooldown of the save record: `videoRewardDuration` seconds were left at
// `videoRewardTimeStamp`.
namespace RubyVideoCooldown {

// Takes the whole seconds since the stamp off the stored duration and moves the stamp to now, so the time is
// taken off once; returns what is left.
int Recompute(engine::Engine& engine);
// A new cooldown of `seconds` from now, saved.
void Restart(engine::Engine& engine, int seconds);
// "04:00:00"; hours not capped.
std::string Text(int seconds);

}  // namespace RubyVideoCooldown

// The shop's video tile: 2 to 4 rubies per video, on the shared cooldown. Its countdown takes one second off
// per tick.
class ShopVideoController : public engine::Component {
public:
    std::string adsName = "shopRewardRuby";
    engine::WeakRef<engine::Button> watchBtn;
    engine::WeakRef<engine::Text> statusText;
    engine::WeakRef<engine::Object> notification;
    int duration = 0;

    void OnClickClaim();
    void ResetTime();

protected:
    void Start() override;

private:
    engine::Sequence IECountdown();
    engine::Sequence IEGrant(int rubies);
    engine::SequenceId m_countdown = 0;
    int m_cooldown = 0;
};

// The menu's free-ruby button, on the same cooldown. Its countdown takes off the real time since the stamp.
class FreeRubyVideoRewards : public engine::Component {
public:
    std::string adsName = "menuRewardRuby";
    engine::WeakRef<engine::Button> menuVideoRewardBtn;
    engine::WeakRef<engine::Object> rewardTime;
    engine::WeakRef<engine::Text> rewardTimeText;
    engine::WeakRef<engine::Object> RubyClaimPanel;
    int duration = 0;

    void OnClickClaim();
    void ResetTime();

protected:
    void Start() override;

private:
    engine::Sequence IECountdown();
    engine::Sequence IEGrant(int rubies);
    engine::SequenceId m_countdown = 0;
    int m_cooldown = 0;
};

// The gold video popup the restaurant detail panel offers.
class FreeCoinPanelController : public UIView {
public:
    static constexpr std::string_view kTemplateName = "FreeCoinPanel";
    static constexpr std::string_view kPlacement = "menuRewardCoin";

    std::string adsName{kPlacement};
    std::string popUpClip = "popup";
    engine::WeakRef<engine::Button> videoRewardBtn;
    engine::WeakRef<engine::Text> rewardText;
    int rewardGoldAmount = 0;

    // Creates the popup under `parent` when the placement allows a video, arms it and registers it; null
    // otherwise.
    static FreeCoinPanelController* Spawn(engine::Engine& engine, engine::Object* parent, int rewardAmount);

    void Init(int rewardAmount);
    void OnClickClaim();
    void OnClickClose();
    void OnHide() override { OnClickClose(); }

protected:
    void Start() override;

private:
    void PopEntry();
    engine::Sequence IEClaim();
    engine::Sequence IEClose();
    bool m_closing = false;
};

}  // namespace game

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "game/core/UIView.h"
#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Animator;
class Engine;
class Object;
class Text;
}  // namespace engine

namespace game {

// The shop's ruby tab as the game has it today: the scene's shop when it has one, otherwise the ruby
// pack popup of the levels, opened under `parent`. False when neither can be shown.
bool OpenRubyShop(engine::Engine& engine, engine::Object* parent);

// Offers to pay the gold an upgrade lacks in rubies: 1 ruby per 20 missing gold, at least 1. Paying
// spends the rubies and all the gold, saves and runs the upgrade, once per opening; with too few rubies
// the shop's ruby tab opens over it and nothing is spent. Closing without paying notes it in the
// settings store for the detail panel.
class UpgradeWithRubyPanel : public UIView {
public:
    static constexpr int kGoldPerRuby = 20;
    static constexpr double kHideDelay = 0.25;
    static constexpr std::string_view kClosedKey = "close_ruby_upgrade";

    engine::WeakRef<engine::Object> panel;
    engine::WeakRef<engine::Animator> anim;
    engine::WeakRef<engine::Text> goldAmount;
    engine::WeakRef<engine::Text> rubyAmount;
    std::string popUpClip{"popup_open"};
    int ruby = 0;
    std::function<void()> aUpgradeUsingRuby;
    std::string upgradeDestination;

    // The rubies that cover the gold an upgrade of `upgradeGold` lacks when `gold` is held.
    static int RubiesFor(int upgradeGold, int gold);

    void Init(int upgradeGold, std::function<void()> callback, std::string_view upgradeDes = "");
    void OnClickUpgrade();
    void OnClickClose();
    void OnHide() override { OnClickClose(); }
    bool IsOpen() const { return m_open; }

private:
    void Hide();
    engine::Sequence IEHide(std::uint64_t opening);

    std::uint64_t m_opening = 0;
    bool m_open = false;
    bool m_onStack = false;
};

// Tells the player how many rubies are missing and leads to the shop's ruby tab. It never goes on the
// panel stack. Its buy button acts once per opening.
class NeedRubyPanel : public engine::Component {
public:
    static constexpr double kHideDelay = 0.25;

    engine::WeakRef<engine::Object> panel;
    engine::WeakRef<engine::Animator> anim;
    engine::WeakRef<engine::Text> rubyAmount;
    std::string popUpClip{"popup_open"};
    int ruby = 0;
    bool isTouch = false;

    void Init(int upgradeRuby);
    void OnClickBuy();
    void OnClickClose();
    bool IsOpen() const { return m_open; }

private:
    void Hide();
    engine::Sequence IEHide(std::uint64_t opening);

    std::uint64_t m_opening = 0;
    bool m_open = false;
};

}  // namespace game

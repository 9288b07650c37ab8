/*
 * Runs the amounts shown in the menu and the props that fly into them. A fly-in sets a base and a
 * target, then launches props that carry shares of the total; a landing adds its share to the
 * target and stamps the time. UpdateCounters reads the stamps and redraws a label only shortly
 * after one, first counting from base to target, then writing the stored amount. OnDataChange
 * moves the gold and ruby targets the same way unless a launch holds the lock. Props and tokens
 * share one mapping from world to canvas, and the back key goes to the panel registry with the
 * menu's own answers.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "game/core/AudioController.h"
#include "game/core/QuitPanelController.h"
#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/GameData.h"
#include "game/menu/MainMenuController.h"
#include "game/play/RewardProp.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

// The menu's heads-up display: count-up windows, the three fly-ins and the back key.
namespace game {
namespace {

constexpr double kCanvasHalfHeight = engine::View::kReferenceHeight * 0.5;

void SetText(const engine::WeakRef<engine::Text>& label, std::string text)
{
    if (engine::Text* target = label.Get()) {
        target->text = std::move(text);
    }
}

void SetPulse(const engine::WeakRef<engine::Object>& icon, float scale)
{
    if (engine::Object* target = icon.Get()) {
        target->SetLocalScale({scale, scale, 1.0f});
    }
}

// The square root makes the count quick at first and slow at the end. With a speed of 3.34 it is
// at 0.53 after 0.025 s and reaches 1 after about 0.09 s, just inside the 0.1 s currency window. A
// negative time counts as 0, which keeps the root defined.
float CountUpProgress(double t)
{
    return std::min(1.0f, static_cast<float>(std::sqrt(std::max(0.0, t))) * MainMenuController::kCountUpSpeed);
}

// The cast drops the fraction, so 100 to 200 at 0.528 gives 152. Floats hold whole numbers exactly
// only up to 16,777,216, so a larger amount may be slightly off while it counts; the settle window
// then writes the stored integer.
int Lerp(int from, int to, float k)
{
    return static_cast<int>(static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * k);
}

}  // namespace

void PlaceOverWorldPoint(engine::Object& prop, engine::Vec3 position)
{
    // Without a rectangle there is no canvas position to set, so the object takes the world
    // position as it is.
    auto* rect = prop.GetComponent<engine::RectTransform>();
    if (!rect) {
        prop.SetPosition(position);
        return;
    }
    // The layer covers the screen, so a canvas point is the screen point scaled to 720 high.
    const engine::View& view = prop.GetEngine().GetView();
    const engine::Vec2 screen = view.WorldToScreen(position);
    const float scale = view.UiScale();
    // The anchored position is measured from the middle of the canvas with y upwards, hence the
    // half width taken off x and the flipped y. At a UI scale of 2 on a canvas of 1280 by 720, the
    // screen point (1280, 720) becomes (640 - 640, 360 - 360), the centre.
    rect->SetAnchoredPosition({screen.x / scale - view.CanvasWidth() * 0.5f,
                               static_cast<float>(kCanvasHalfHeight) - screen.y / scale});
}

void MenuFlyProp::MoveTo(engine::Vec3 position)
{
    // The rectangle holds only canvas coordinates, so the world point is kept beside it.
    world = position;
    PlaceOverWorldPoint(GetObject(), position);
}

void MenuTokenProp::MoveTo(engine::Vec3 position)
{
    world = position;
    PlaceOverWorldPoint(GetObject(), position);
}

// Sends a token out to a random point within `scatter` of the start on x and y, then on to its
// home, and destroys it there. Without a home the second leg stays on the scattered point, so the
// token still waits `homeTime` and still reports its arrival.
void FlyTokenHome(MenuTokenProp& token, engine::Vec3 start, std::optional<engine::Vec3> home, float scatter,
                  float outTime, float homeTime, const std::string& key, std::function<void()> onArrive)
{
    engine::Engine& engine = token.GetEngine();
    token.MoveTo(start);
    const engine::Vec3 scattered =
        start + engine::Vec3{engine.Rand().Range(-scatter, scatter), engine.Rand().Range(-scatter, scatter), 0.0f};
    // The tween callbacks hold the token weakly, because it can be destroyed while a leg is still
    // running.
    engine::WeakRef<MenuTokenProp> flying(&token);
    auto move = [flying](engine::Vec3 position) {
        if (MenuTokenProp* live = flying.Get()) {
            live->MoveTo(position);
        }
    };
    engine::TweenRef homing = engine.Tweens()
                                  .Vector3(token, scattered, home.value_or(scattered), homeTime, move)
                                  .SetEase(engine::Ease::InQuad)
                                  .SetKey(key + "_home")
                                  .OnComplete([flying, onArrive = std::move(onArrive)] {
                                      // The callback runs while the token still exists. It may
                                      // destroy the token itself, so the reference is looked up
                                      // again before the destroy below.
                                      if (onArrive) {
                                          onArrive();
                                      }
                                      if (MenuTokenProp* live = flying.Get()) {
                                          live->GetEngine().Destroy(live->GetObject());
                                      }
                                  });
    // The homing leg was built first so that it can be chained here; it follows once the outward
    // leg is done.
    engine.Tweens().Vector3(token, start, scattered, outTime, move).SetEase(engine::Ease::OutQuint).SetKey(key).Then(homing);
}

// --- Data change and count-up windows ---

void MainMenuController::OnDataChange()
{
    // Coin and ruby launches hold this lock while they hand out shares from a base they have set.
    // Taking over the stored total in that time would replace that base.
    if (isLockUpdateData) {
        return;
    }
    DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        return;
    }
    const double now = GetEngine().Time().Time();
    // Only a real change renews the stamp. A call with equal amounts must not start the count and
    // the icon pulse again.
    if (targetGold != store->Gold()) {
        targetGold = store->Gold();
        goldTimeStamp = now;
    }
    if (targetGem != store->Ruby()) {
        targetGem = store->Ruby();
        gemTimeStamp = now;
    }
}

void MainMenuController::UpdateCounters()
{
    DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        return;
    }
    const double now = GetEngine().Time().Time();
    auto currency = [&](double stamp, int base, int target, int stored, const engine::WeakRef<engine::Text>& label,
                        const engine::WeakRef<engine::Object>& icon) {
        // One window for gold and rubies alike. For a base of 100 and a target of 200, 0.025 s
        // after the stamp the label reads 152 and the icon is scaled to about 1.12, on its way
        // from 1.25 back to 1. After the settle window neither is touched, so other code may write
        // them.
        const double t = now - stamp;
        if (t < kCountUpWindow) {
            const float k = CountUpProgress(t);
            SetText(label, std::to_string(Lerp(base, target, k)));
            SetPulse(icon, kPulseScale + (1.0f - kPulseScale) * k);
        } else if (t < kSettleWindow) {
            // The stored amount has the last word, whatever the shares added up to, and the icon
            // returns to its exact normal size.
            SetText(label, std::to_string(stored));
            SetPulse(icon, 1.0f);
        }
    };
    currency(goldTimeStamp, tmpGold, targetGold, store->Gold(), goldText, coinIcon);
    currency(gemTimeStamp, tmpGem, targetGem, store->Ruby(), rubyText, rubyIcon);

    const double t = now - xpTimeStamp;
    if (t < kExpCountUpWindow) {
        // At least 1, since the value is divided by below.
        const int needed = std::max(1, store->GetLevelUpExperience());
        // The target is capped at what the level needs: with 100 needed and a target of 120, the
        // text counts to 100/100 and the bar stops at full. The settle window then shows what the
        // store holds after any level-up.
        const int shown = Lerp(tmpExp, std::min(targetExp, needed), CountUpProgress(t));
        SetText(xpProgressText, std::to_string(shown) + "/" + std::to_string(needed));
        if (engine::Image* bar = xpProgressBar.Get()) {
            bar->fillAmount = std::clamp(static_cast<float>(shown) / static_cast<float>(needed), 0.0f, 1.0f);
        }
    } else if (t < kExpSettleWindow) {
        const int needed = std::max(1, store->GetLevelUpExperience());
        const int gathered = store->GetRemainExperience();
        SetText(xpProgressText, std::to_string(gathered) + "/" + std::to_string(needed));
        // The level is written only here, after the bar has finished counting.
        SetText(levelText, std::to_string(store->Level()));
        if (engine::Image* bar = xpProgressBar.Get()) {
            bar->fillAmount = std::clamp(static_cast<float>(gathered) / static_cast<float>(needed), 0.0f, 1.0f);
        }
    }
}

// --- Fly-ins ---

void MainMenuController::IncreaseCoin(float x, float y, float z, int totalGold)
{
    StartSequence(_IncreaseCoin(x, y, z, totalGold));
}

// A plain function, not a coroutine: the stored gold is read at the call itself and becomes the
// base, so gold added to the store afterwards is not part of it. Without a store the current
// target serves as the base.
engine::Sequence MainMenuController::_IncreaseCoin(float x, float y, float z, int totalGold)
{
    DataController* store = DataController::Instance(GetEngine());
    return IECoinFlyIn({x, y, z}, totalGold, store ? store->Gold() : targetGold);
}

void MainMenuController::IncreaseGem(float x, float y, float z, int totalGem)
{
    StartSequence(_IncreaseGem(x, y, z, totalGem));
}

engine::Sequence MainMenuController::_IncreaseGem(float x, float y, float z, int totalGem)
{
    DataController* store = DataController::Instance(GetEngine());
    return IEGemFlyIn({x, y, z}, totalGem, store ? store->Ruby() : targetGem);
}

void MainMenuController::IncreaseExp(float x, float y, float z, int totalXp)
{
    DataController* store = DataController::Instance(GetEngine());
    if (store) {
        // Notes the level the player has at the moment the experience is sent flying.
        currentLevel = store->Level();
    }
    StartSequence(SpawnExpProp(x, y, z, totalXp));
}

engine::Sequence MainMenuController::SpawnExpProp(float x, float y, float z, int totalXp)
{
    DataController* store = DataController::Instance(GetEngine());
    return IEExpFlyIn({x, y, z}, totalXp, store ? store->GetRemainExperience() : targetExp);
}

engine::Sequence MainMenuController::IECoinFlyIn(engine::Vec3 from, int totalGold, int base)
{
    isLockUpdateData = true;
    // Base and target start out equal, so the label has nothing to count until the first coin
    // lands.
    tmpGold = targetGold = base;
    const int share = totalGold / kCoinShares;
    for (int index = 0; index < kCoinShares; ++index) {
        // The last coin carries the remainder of the division, so the shares add up to the total:
        // 23 gold gives four coins of 4 and one of 7. Below 5 gold, the first four carry 0 and the
        // last carries it all.
        const int amount = index < kCoinShares - 1 ? share : totalGold - (kCoinShares - 1) * share;
        LaunchProp(coinProp, MenuFlyProp::Kind::Coin, amount, index, from, kCoinScatter, kCoinHome, coinIcon);
        co_await engine::WaitSeconds(kCoinInterval);
    }
    isLockUpdateData = false;
}

engine::Sequence MainMenuController::IEGemFlyIn(engine::Vec3 from, int totalGem, int base)
{
    // Leaves before the lock and the targets are touched, and keeps the count below from being 0,
    // which the division could not take.
    if (totalGem <= 0) {
        co_return;
    }
    isLockUpdateData = true;
    tmpGem = targetGem = base;
    // One prop for each ruby up to ten: 3 rubies fly as three props of 1, while 23 fly as nine of
    // 2 and a last one of 5.
    const int count = std::min(kMaxGemShares, totalGem);
    const int share = totalGem / count;
    for (int index = 0; index < count; ++index) {
        const int amount = index < count - 1 ? share : totalGem - (count - 1) * share;
        LaunchProp(gemProp, MenuFlyProp::Kind::Gem, amount, index, from, kGemScatter, kHomeTime, rubyIcon);
        co_await engine::NextFrame{};
    }
    isLockUpdateData = false;
}

engine::Sequence MainMenuController::IEExpFlyIn(engine::Vec3 from, int totalXp, int base)
{
    // No lock is needed here, because OnDataChange does not touch the experience target.
    tmpExp = targetExp = base;
    const int share = totalXp / kExpShares;
    engine::WeakRef<engine::Object> bar;
    if (engine::Image* image = xpProgressBar.Get()) {
        bar = &image->GetObject();
    }
    for (int index = 0; index < kExpShares; ++index) {
        // Four shares with the remainder on the last: 30 experience flies as 7, 7, 7 and 9.
        const int amount = index < kExpShares - 1 ? share : totalXp - (kExpShares - 1) * share;
        LaunchProp(xpProp, MenuFlyProp::Kind::Experience, amount, index, from, kExpScatter, kHomeTime, bar);
        co_await engine::NextFrame{};
    }
}

engine::Vec3 MainMenuController::WorldPointOf(const engine::WeakRef<engine::Object>& object,
                                              engine::Vec3 fallback) const
{
    const engine::Object* target = object.Get();
    return target ? RewardProp::WorldPointOf(*target) : fallback;
}

void MainMenuController::LaunchProp(const std::string& templateName, MenuFlyProp::Kind kind, int share, int index,
                                    engine::Vec3 from, float scatter, float homeTime,
                                    engine::WeakRef<engine::Object> target)
{
    engine::Engine& engine = GetEngine();
    engine::Object* layer = flyInLayer.Get();
    engine::Object* object = layer && !templateName.empty() ? engine.Instantiate(templateName, layer) : nullptr;
    if (!object) {
        LOG_WARNING << "The menu has no fly-in prop to show; a share of " << share << " counts up without one";
        // A bare object takes the place of a missing prop, because the share reaches the target
        // only through an arrival. Without it the count would fall short of the total.
        object = engine.CreateObject("FlyInProp");
    }
    auto* prop = object->GetComponent<MenuFlyProp>();
    if (!prop) {
        prop = object->AddComponent<MenuFlyProp>();
    }
    prop->kind = kind;
    prop->share = share;
    const engine::Vec3 start{from.x, from.y, from.z - kPropDepth};
    prop->MoveTo(start);
    const engine::Vec3 scattered = start + engine::Vec3{engine.Rand().Range(-scatter, scatter),
                                                        engine.Rand().Range(-scatter, scatter), 0.0f};
    // When the target is gone the prop stays at its scattered point for the homing time and then
    // counts as arrived.
    const engine::Vec3 aim = WorldPointOf(target, scattered);
    // Only x and y come from the target. The depth stays that of the start, so the prop does not
    // move nearer or farther in flight.
    const engine::Vec3 home{aim.x, aim.y, from.z - kPropDepth};
    const char* prefix = kind == MenuFlyProp::Kind::Coin ? "coin" : kind == MenuFlyProp::Kind::Gem ? "gem" : "xp";
    const std::string key = prefix + std::to_string(index) + "_" + std::to_string(engine.Time().Time());
    engine::WeakRef<MenuFlyProp> flying(prop);
    auto move = [flying](engine::Vec3 position) {
        if (MenuFlyProp* live = flying.Get()) {
            live->MoveTo(position);
        }
    };
    engine::TweenRef homing = engine.Tweens()
                                  .Vector3(*prop, scattered, home, homeTime, move)
                                  .SetEase(engine::Ease::InQuad)
                                  .SetKey(key + "_home")
                                  .OnComplete([this, flying] {
                                      if (MenuFlyProp* live = flying.Get()) {
                                          OnPropArrived(*live);
                                      }
                                  });
    // The outward leg takes 0.75 s and the homing leg follows it, so a coin lands about 1 s after
    // its launch, and a ruby or experience prop after about 1.2 s.
    engine.Tweens()
        .Vector3(*prop, start, scattered, kScatterTime, move)
        .SetEase(engine::Ease::OutQuint)
        .SetKey(key)
        .Then(homing);
}

void MainMenuController::OnPropArrived(MenuFlyProp& prop)
{
    engine::Engine& engine = GetEngine();
    const double now = engine.Time().Time();
    switch (prop.kind) {
    case MenuFlyProp::Kind::Coin:
        // Raises the target and renews the stamp, which opens a fresh count-up window in
        // UpdateCounters.
        targetGold += prop.share;
        goldTimeStamp = now;
        break;
    case MenuFlyProp::Kind::Gem:
        targetGem += prop.share;
        gemTimeStamp = now;
        break;
    case MenuFlyProp::Kind::Experience:
        targetExp += prop.share;
        xpTimeStamp = now;
        break;
    }
    if (prop.kind != MenuFlyProp::Kind::Experience) {
        if (AudioController* audio = AudioController::Instance(engine)) {
            audio->PlaySfx(coinIncreaseAudio);
        }
    }
    // Emptied before the destroy, so a second arrival of the same prop would add nothing.
    prop.share = 0;
    engine.Destroy(prop.GetObject());
}

// --- Back key ---

UIView* MainMenuController::CurrentUIView(UIType uiType) const
{
    // The registry's menu column decides where a kind of panel is looked up. The quit dialog is
    // the one kind answered from this scene's own field.
    switch (UIController::TargetOf(uiType, UIController::BackKeyColumn::Menu)) {
    case UIController::BackTarget::Registered: {
        UIController* registry = UIController::Instance(GetEngine());
        return registry ? registry->Registered(uiType) : nullptr;
    }
    case UIController::BackTarget::ScenePanel: return uiType == UIType::ForceQuit ? uiQuitPanel.Get() : nullptr;
    case UIController::BackTarget::Nothing: break;
    }
    return nullptr;
}

void MainMenuController::OnHidePanel()
{
    UIController* registry = UIController::Instance(GetEngine());
    if (!registry) {
        return;
    }
    // The registry knows the stack but not this scene's panels, so the scene supplies two answers:
    // what to do when nothing is open, which is to show the quit dialog, and which panel stands
    // for ForceQuit.
    UIController::BackKeyScene scene;
    scene.onEmptyStack = [this] {
        if (QuitPanelController* dialog = uiQuitPanel.Get()) {
            dialog->OnShow();
        }
    };
    scene.scenePanel = [this](UIType uiType) {
        return uiType == UIType::ForceQuit ? engine::WeakRef<UIView>(uiQuitPanel) : engine::WeakRef<UIView>();
    };
    registry->OnBackKey(UIController::BackKeyColumn::Menu, scene);
}

}  // namespace game

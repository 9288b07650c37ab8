#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/UIView.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Animator;
class Engine;
class Image;
class Object;
class Text;
}  // namespace engine

namespace game {

// The ice cream truck of the menu: its button (countdown, stock, animation) and its popup (figures of
// this level and the next, claim, claim now, upgrade). All its state lives in the save record.
//
// The loop counts the wait down once a second of real time. While waiting the stamp moves on by exactly
// the whole seconds it counted, so no fraction of a second is lost per pass. A claim acts only on a
// ready batch with room in the storage, and an upgrade leaves a ready batch ready.
class IceCreamController : public engine::Component {
public:
    static constexpr int kItemId = 102000;
    static constexpr int kClaimGuideId = 102001;
    static constexpr int kMaxLevel = 6;
    static constexpr int kLevelCount = kMaxLevel + 1;
    static constexpr std::array<int, kLevelCount> ICECREAM_AMOUNT_MILESTONE{5, 8, 11, 14, 17, 20, 23};
    static constexpr std::array<int, kLevelCount> ICECREAM_STORAGE_MILESTONE{20, 30, 40, 50, 60, 70, 80};
    static constexpr std::array<int, kLevelCount> ICECREAM_TIMEWAIT_MILESTONE{14400, 13500, 12600, 11700,
                                                                              10800, 9900,  9000};
    static constexpr std::array<int, kLevelCount> ICECREAM_UPGRADECOST_MILESTONE{150, 200, 250, 300,
                                                                                 350, 400, 450};
    static constexpr int costClaim = 144;
    static constexpr double kStartDelay = 0.25;
    static constexpr double kPassSeconds = 1.0;
    static constexpr double kClaimButtonDelay = 0.5;
    static constexpr double kGuideDelay = 0.25;
    static constexpr double kHideDelay = 0.3;
    static constexpr double kEffectStepSeconds = 2.0;
    static constexpr float kScatter = 1.5f;
    static constexpr std::string_view kIdle = "Idle";
    static constexpr std::string_view kActive = "Active";
    static constexpr std::string_view kShake = "shake";
    static constexpr std::string_view kFull = "full";

    // --- Menu ---
    engine::WeakRef<engine::Object> iceCreamBtn;
    engine::WeakRef<engine::Animator> iceCreamBtnAnimator;
    engine::WeakRef<engine::Object> iceCreamRibbon;
    engine::WeakRef<engine::Object> lockLevel;
    engine::WeakRef<engine::Text> iceCreamCountdown;
    engine::WeakRef<engine::Text> iceCreamAmount;
    engine::WeakRef<engine::Animator> iceCreamMachineIcon;
    // --- Popup ---
    engine::WeakRef<engine::Object> Panel1;
    engine::WeakRef<engine::Animator> Panel1Animator;
    engine::WeakRef<engine::Object> BtnClaimOn;
    engine::WeakRef<engine::Object> BtnClaimOff;
    engine::WeakRef<engine::Object> BtnFull;
    engine::WeakRef<engine::Text> txtClaim;
    engine::WeakRef<engine::Text> txtTimeDisPlay;
    engine::WeakRef<engine::Text> txtcostClaimNow;
    engine::WeakRef<engine::Text> txtIceCream2;
    engine::WeakRef<engine::Text> txtClaimAmount;
    engine::WeakRef<engine::Text> txtClaimAmountNextLevel;
    engine::WeakRef<engine::Text> txtStorage;
    engine::WeakRef<engine::Text> txtStorageNextLevel;
    engine::WeakRef<engine::Text> txtTimeLimit;
    engine::WeakRef<engine::Text> txtTimeLimitNextLevel;
    engine::WeakRef<engine::Object> Panel1Upgrade;
    engine::WeakRef<engine::Text> txtUpgradeCost;
    engine::WeakRef<engine::Object> Panel1Max;
    engine::WeakRef<engine::Image> imgProgressBar;
    std::vector<engine::WeakRef<engine::Object>> lvBoxs;
    engine::WeakRef<engine::Object> EffectUpgradeIceCream;
    engine::WeakRef<engine::Animator> EffectCar;
    engine::WeakRef<engine::Animator> EffectHuman;
    engine::WeakRef<engine::Text> imgEffectLevel;
    // --- Tokens and guide ---
    std::string iceCreamMakerProp;
    engine::WeakRef<engine::Object> iceCreamMakerIconTransform;
    engine::WeakRef<engine::Object> iceCreamIconTransform;
    engine::WeakRef<engine::Object> tokenLayer;
    std::string iceCreamClaimTemplate;

    std::string lastAnimation{kIdle};
    // The machine icon's animator, taken when the popup opens.
    engine::WeakRef<engine::Animator> iceCreamAnim;
    // The skin the upgrade effect's car took, "" before an upgrade.
    std::string effectCarSkin;

    static IceCreamController* Find(engine::Engine& engine);
    // The truck level of the save record, kept to 0..6 before a table is read.
    static int LevelOf(int stored);

    void OnBtnIceCreamCarClick() { OnShowPanel(); }
    void OnShowPanel();
    void OnHidePanel();
    void OnBtnClaimClick();
    void OnBtnClaimNowClick();
    void OnBtnUpgradeClick();
    int CalculateTimePassUnlimitedIceCream() const;

    void ResetClaimNumber();
    void SetTextIceCream();
    void SetProgressMileStone();
    void SetLvBoxDisplay();
    void InitIceCreamTruck();

    bool IsPanelShown() const;
    // One pass of the loop; the loop calls it once a second of real time.
    void ReplenishPass();

protected:
    void Start() override;

private:
    int Level() const;
    engine::Sequence DelayInit();
    engine::Sequence ReplenishIceCream();
    engine::Sequence DelayClaimButton();
    engine::Sequence DelayGuide();
    engine::Sequence DelayHide();
    engine::Sequence DelayInitUpgradePanel();
    void PlayMachine(std::string_view state);
    void IceCreamPropTween(int amount);
    bool OpenNeedRuby(int shortfall);

    engine::SequenceId m_loop = 0;
    engine::SequenceId m_hide = 0;
    engine::SequenceId m_effect = 0;
    bool m_loopRunning = false;
};

// The truck popup as an entry of the panel stack.
class IceCreamPanelController : public UIView {
public:
    static constexpr double kHideDelay = 0.2;

    engine::WeakRef<engine::Animator> animator;

    void OnShow() override;
    void OnHide() override;

private:
    engine::Sequence IEHide();
};

}  // namespace game

#pragma once

#include <string>
#include <string_view>

#include "game/core/UIView.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Animator;
class Engine;
class Object;
class SkeletonAnimation;
class Text;
}  // namespace engine

namespace game {

class LevelSelectorController;

// The key box after the last level shown on the levels tab. It counts the keys won among the levels of
// its segment, lets the key the level just won fly in, and once every key is in, a tap opens it: the
// levels tab reveals the next segment (or finishes the restaurant). Tapped before it is full it shows
// the key popup with the count.
class KeyBoxBtnController : public engine::Component {
public:
    static constexpr std::string_view kOpenAnimation = "click_open";
    static constexpr std::string_view kKeyAnimation = "FX_key";
    static constexpr std::string_view kIdleAnimation = "idle";
    static constexpr std::string_view kFlyingKeyName = "FlyingKey";
    static constexpr std::string_view kCountName = "KeyCount";
    // The key-box guide, and the legacy setting that marks it seen on older installations.
    static constexpr int kGuideTutorial = 6000;
    static constexpr std::string_view kLegacyGuideKey = "key_box";
    static constexpr double kStartDelay = 0.25;
    static constexpr double kKeyShowSeconds = 1.0;
    static constexpr double kSettleSeconds = 0.25;
    static constexpr double kOpenDelay = 0.8;
    static constexpr float kEffectLife = 1.0f;
    // The key crosses to the box in 1 / kFlySpeed seconds.
    static constexpr float kFlySpeed = 4.0f;
    static constexpr float kArrivalDistance = 0.1f;

    engine::WeakRef<engine::SkeletonAnimation> boxSkeleton;
    engine::WeakRef<engine::SkeletonAnimation> keySkeleton;
    engine::WeakRef<engine::Text> keyCountText;
    std::string keyPanelTemplate;
    std::string keyPropTemplate;
    std::string openBoxEffectTemplate;
    std::string finishLevelEffectTemplate;
    std::string keyReceivedAudio;
    engine::WeakRef<LevelSelectorController> levelSelector;
    int chapter = 0;
    int totalLevels = 0;
    int totalKeys = 0;
    bool hasClickOpenBox = false;
    bool isCollectingKey = false;

    void OnClickBox();
    // The label as shown now, e.g. "6/10".
    std::string CountText() const;

protected:
    void Start() override;

private:
    engine::Sequence CollectKey();
    engine::Sequence DelayOpenBox();
    void ShowCount(int keys);
    // The centre of `object` in the space of the box's row, where the flying key moves.
    engine::Vec2 RowPoint(const engine::Object& object) const;
};

// The popup of a key box tapped before all its keys are in: "keys/levels" and Continue, which leads to
// the first level of the restaurant still without its key.
class KeyPanelController : public UIView {
public:
    static constexpr double kCloseDelay = 0.2;

    std::string popUpClip{"popup_open"};
    engine::WeakRef<engine::Text> keyCount;
    engine::WeakRef<engine::Animator> anim;
    engine::WeakRef<LevelSelectorController> levelSelector;

    // Creates the popup under `parent`, fills it and registers it (KeyUnlockPanel on the stack).
    static KeyPanelController* Spawn(engine::Engine& engine, std::string_view templateName,
                                     LevelSelectorController* levelSelector, engine::Object* parent, int totalKeys,
                                     int totalLevels);
    void Init(LevelSelectorController* selector, int totalKeys, int totalLevels);
    void OnClickContinue();
    void OnHide() override;
    using UIView::OnShow;

private:
    void Close(bool selectFocusLevel);
    engine::Sequence IEClose();

    bool m_closing = false;
};

}  // namespace game

#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/tutorials/BreadMachineUpgradeTutorial.h"

namespace game {

// The one-tap pointers of the menu: the overlay shows over one control after a start delay and its tap
// does what the control does, gives the back key back and closes.
class PointerGuide : public MenuGuide {
public:
    Step pointer;
    double showDelay = 0.0;
    // What the tap does; empty: nothing (the guide only closes).
    std::function<void()> onTap;

    // A copy of the template at the top level of the scene pointing at `target`, the back key held while it
    // shows; null (and the back key as it was) when the template is unknown.
    static PointerGuide* Spawn(engine::Engine& engine, std::string_view templateName, std::string target,
                               std::function<void()> onTap, double showDelay);
    void OnClick();

protected:
    void Start() override;

private:
    engine::Sequence StartStep();
};

// The key box's guide: a pointer at the box, whose tap opens it.
class MysteryBoxTutorialPanel {
public:
    static constexpr std::string_view kTemplate = "MysteryBoxTutorialPanel";
    static PointerGuide* Spawn(engine::Engine& engine, engine::Vec3 position);
};

// Before a level: the pointer at the booster to equip or to buy; its tap is the booster's own click.
class ItemSelectTutorialPanel {
public:
    static constexpr std::string_view kBuyTemplate = "ItemBuyTutorialPanel";
    static constexpr std::string_view kEquipTemplate = "ItemEquipTutorialPanel";
    static constexpr double kShowDelay = 1.0;
    static PointerGuide* Spawn(engine::Engine& engine, std::string_view templateName, std::string target,
                               std::function<void()> callback);
};

// The shop's free first batch of a booster: a pointer at its buy button, whose tap buys the batch and marks it
// claimed. The shop stays open under it, so the back key is left as it is.
class FreeItemTutorialPanel : public PointerGuide {
public:
    static constexpr std::string_view kTemplate = "FreeItemTutorialPanel";
    static constexpr double kShowDelay = 0.25;
    int itemId = 0;

    // `callback` is the buy button's own tap; null when the template is unknown.
    static FreeItemTutorialPanel* Spawn(engine::Engine& engine, std::string_view templateName, int itemId,
                                        std::string target, std::function<void()> callback);
};

// In the levels tab, while a first upgrade of restaurant 1 is due: a pointer at the machine tab, whose tap
// opens it (and with it the upgrade guides). Taps during its first half second do nothing.
class ToolPanelTutorial : public MenuGuide {
public:
    static constexpr std::string_view kTemplate = "ToolPanelTutorial";
    static constexpr double kClickDelay = 0.5;
    static constexpr double kWaitStep = 0.1;
    Step pointer;

    // The plate or the bread station is due its first upgrade: its price below the gold, level 4 of
    // restaurant 1 next and the machine at level 1 at most.
    static bool IsDue(engine::Engine& engine);
    static ToolPanelTutorial* Spawn(engine::Engine& engine, std::string_view templateName);
    void OnClick();

protected:
    void Start() override;

private:
    // Nothing else points the player elsewhere and the tab button can be tapped.
    bool TargetClear();
    engine::Sequence DelayActive();
};

// Level 6 of restaurant 1: the pointer at the level's button, then at Play.
class Level6_2TutorialPanel : public MenuGuide {
public:
    static constexpr std::string_view kTemplate = "Level6_2TutorialPanel";
    static constexpr double kStartDelay = 1.0;
    Step levelPointer;
    Step playPointer;

    static Level6_2TutorialPanel* Spawn(engine::Engine& engine);
    void OnClickLevelBtnTut();
    void OnClickPlay();

protected:
    void Start() override;

private:
    engine::Sequence StartStep();
};

// The first time the truck's popup opens: what it holds, how it fills, the claim, the upgrade, the close.
class IceCreamClaimTutorial : public MenuGuide {
public:
    static constexpr std::string_view kTemplate = "IceCreamClaimTutorial";
    static constexpr double kStartDelay = 0.25;
    static constexpr double kAfterClaim = 0.6;
    static constexpr double kAfterUpgrade = 0.4;
    Step Tut1;
    Step Tut2;
    Step Tut3;
    Step Tut4;
    Step Tut5;

    void OnClickTut1();
    void OnClickTut2();
    void OnClickTut3();
    void OnClickTut4();
    void OnClickTut5();

protected:
    void Start() override;

private:
    engine::Sequence StartStep();
    engine::Sequence ShowAfter(Step& step, double seconds);
};

}  // namespace game

#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace game {

class MachineUpgradeController;

// A pointer overlay that walks the player once through a feature of the menu. Each step is an overlay
// with a hole over the real control found by name when the step shows; its tap hides the step, does
// what the control does through the screen's own operation and, after a short wait, shows the next.
class MenuGuide : public engine::Component {
public:
    std::string popUpClip;
    // Whether its end turns the back key on; a guide that leaves the back key alone gives nothing back.
    bool givesBackKey = true;

    struct Step {
        engine::WeakRef<engine::Object> panel;
        // The control the step points at, by name; "A|B": the first of them shown.
        std::string target;
    };

    // The guide ends on the back key's return: destroyed, nothing else is driven.
    void End();
    bool Ended() const { return m_ended; }
    // The step now shown, or null.
    const Step* Current() const { return m_current; }

protected:
    // Shows the step over its target, or ends the guide when the target is gone. False when ended.
    bool ShowStep(Step& step);
    // Takes the tap of `step` once: false when it is not the one shown (a second tap in one frame, a
    // late one).
    bool TakeTap(const Step& step);
    void HideStep(Step& step);
    void PlayClip();
    void SetCanBack(bool canBack);
    MachineUpgradeController* Tab() const;

    bool m_ended = false;
    const Step* m_current = nullptr;
};

// The first upgrade of the bread station, by the machine tab: select, upgrade, finish, claim, open.
// It chains the plate guide when that is due too.
class BreadMachineUpgradeTutorial : public MenuGuide {
public:
    static constexpr int kMachineId = 110;
    static constexpr double kClaimWait = 1.0;
    static constexpr double kOpenWait = 0.5;
    static constexpr double kChainWait = 2.0;
    static constexpr double kLobbyWait = 0.2;

    Step clickMachinePanel;
    Step upgradePanel;
    Step claimPanel;
    Step openPanel;
    Step lobbyPanel;
    std::string plateUpgradeTut;
    engine::Vec3 upgradeBtnPos;
    bool canSpawnPlateTut = false;

    static BreadMachineUpgradeTutorial* Spawn(engine::Engine& engine, std::string_view templateName,
                                              engine::Vec3 upgradeBtnPos, engine::Object& parent,
                                              bool canSpawnPlateTut);
    void Init(engine::Vec3 buttonPosition, bool chainPlate);

    void OnClickMachine();
    void OnClickUpgrade();
    virtual void OnClickClaim();
    void OnClickOpen();
    void OnClickLobby();

protected:
    virtual int MachineId() const { return kMachineId; }
    virtual double ClaimWait() const { return kClaimWait; }
    engine::Sequence DelayClaimPanel();
    engine::Sequence DelayOpenPanel();
    engine::Sequence DelayClickOpen();
};

// The first upgrade of the serving plate: like the bread guide, from the second tile, and it ends on
// the open delivered-item box, which the player opens.
class PlateUpgradeTutorial : public BreadMachineUpgradeTutorial {
public:
    static constexpr int kPlateId = 100;
    static constexpr double kShowDelay = 1.0;

    static PlateUpgradeTutorial* Spawn(engine::Engine& engine, std::string_view templateName,
                                       engine::Vec3 upgradeBtnPos, engine::Object& parent);
    void Init(engine::Vec3 buttonPosition);
    void OnClickClaim() override;

protected:
    int MachineId() const override { return kPlateId; }
    double ClaimWait() const override { return 0.5; }

private:
    engine::Sequence DelayActive();
};

// Points at the free finish of a delivery, the first time the tab offers one.
class DeliveredTimeTutorialPanel : public MenuGuide {
public:
    static constexpr double kShowDelay = 1.0;
    Step panel;

    // The tab and the machine whose delivery the guide finishes, whatever is selected at the tap.
    void Init(MachineUpgradeController& tab, int machineId);
    void OnClickFinishBtn();

protected:
    void Start() override;

private:
    engine::Sequence StartStep();
    engine::WeakRef<MachineUpgradeController> m_tab;
    int m_machineId = -1;
};

}  // namespace game

#pragma once

#include <string>
#include <vector>

#include "game/core/UIView.h"
#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Button;
class Engine;
class Image;
class Object;
class Text;
}  // namespace engine

namespace game {

// One seasonal pack of the seasonal popup: sold once, greyed out after its purchase.
class ChristmasPackController : public engine::Component {
public:
    std::string packSku;
    std::string oldpackSku;
    std::vector<engine::WeakRef<engine::Image>> packImageElements;
    std::vector<engine::WeakRef<engine::Text>> packTextElements;
    engine::WeakRef<engine::Text> currPackPriceTxt;
    engine::WeakRef<engine::Text> oldPackPriceTxt;
    engine::WeakRef<engine::Button> buyBtn;
    int rubyAmount = 0;

    // The pack's key holds exactly 1.
    bool HasPurchased() const;
    void InitPack();
    // The purchase's grant: rubies with the menu's fly-in, the pack counts as bought and greys out.
    void OnCompleteBuyPack();

protected:
    void Start() override { InitPack(); }
};

// The seasonal event of the menu: from 27 November (26 in a leap year) to 5 January, once level 1-12 has a
// stage, a button with a countdown and a popup of once-only packs that opens by itself at the first menu
// load of a run inside the season.
class ChristmasEventController : public UIView {
public:
    // Stages of level 1-6 after which closing the run's first seasonal popup opens the login reward.
    static constexpr int kDailyRewardStages = 2;
    static constexpr int kFirstDay = 331;  // day of the year, 1 = 1 January
    static constexpr int kLastDay = 5;
    static constexpr double kCountdownTick = 60.0;

    // True when the process starts; false once the popup was closed or the season was found closed.
    static inline bool isFirstOpen = true;

    engine::WeakRef<engine::Object> eventBtn;
    engine::WeakRef<engine::Object> eventPanel;
    engine::WeakRef<engine::Text> eventBtnCountdown;
    engine::WeakRef<engine::Text> eventPanelCountDown;
    std::vector<engine::WeakRef<ChristmasPackController>> packControllers;
    bool hasStartCountdown = false;

    // Whether `time` (seconds since 2000-01-01 UTC) lies in the season, by its UTC day of the year.
    static bool IsSeason(double time);
    // The end of the season that `time` lies in: 6 January 00:00 UTC after it opened.
    static double SeasonEnd(double time);
    // "2d3h 4m"; a remaining time below 0 reads as 0.
    static std::string CountdownText(double remaining);

    bool IsEventActive() const;
    void OnClickOpenPanel();
    void OnClickClose();
    void OnHide() override { OnClickClose(); }

protected:
    void Start() override;

private:
    bool AllBought() const;
    engine::Sequence IEStart();
    engine::Sequence IECountdown();
    engine::Sequence IEClose();
    bool m_closing = false;
};

}  // namespace game

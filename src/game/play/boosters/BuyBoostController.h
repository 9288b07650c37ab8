#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Animator;
class Object;
class Text;
}  // namespace engine

namespace game {

// The heads-up icon of one booster, shown while that booster is active.
struct BoosterItem {
    int id = 0;
    engine::WeakRef<engine::Object> booster;
};

// The boost controller of a level scene: the boost button and panel whose toggles switch on more
// boosters during play, the commit of the ticked ones, the heads-up icons of the active ones and
// the buy popup. Start runs the level-start sequence (icons and the boost button at the 4-s mark).
class BuyBoostController : public engine::Component {
public:
    engine::WeakRef<engine::Object> buyBoostPanel;
    engine::WeakRef<engine::Text> message;
    engine::WeakRef<engine::Animator> pauseAnim;
    std::vector<BoosterItem> boosterItems;
    engine::WeakRef<engine::Object> boostBtn;
    std::string boostClip;
    // Ticked since the last commit; each id at most once.
    std::vector<int> activeItems;

    // The scene's boost controller, or null.
    static BuyBoostController* Find(engine::Engine& engine);

    // Opens the boost panel and stops the game clock.
    void Init();
    // The panel's Continue: commit, then close.
    void OnClickContinue();
    // Commits the pending boosters: each joins the chosen list and spends one unit.
    void OnContinue();
    void DisplayActiveIcon();
    void AddItem(int itemId);
    void RemoveItem(int itemId);
    // Opens the buy popup for that booster under this controller's parent.
    void OnClickOpenBuyItemPanel(int itemId);

    bool IsPanelClosing() const { return m_closing; }

protected:
    void Start() override;

private:
    bool m_closing = false;
};

}  // namespace game

#pragma once

#include <string>
#include <vector>

#include "game/core/UIView.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Animator;
class Object;
class RectTransform;
}  // namespace engine

namespace game {

class ItemAchivement;

// The achievement list: one row per configured achievement, claimable rows on top and finished ones at the
// bottom. It lives once in the menu, hidden, and keeps its rows between openings.
class AchivementPanel : public UIView {
public:
    static constexpr double kHideDelay = 0.2;

    // --- Scene data ---
    // What is shown and hidden (the backdrop with the box).
    engine::WeakRef<engine::Object> panel;
    engine::WeakRef<engine::Animator> Anim;
    std::string pfEtemAchivement;
    engine::WeakRef<engine::RectTransform> Conten;
    float rowHeight = 0.0f;

    std::vector<engine::WeakRef<ItemAchivement>> itemAchivements;

    void OnShow() override;
    void OnHide() override;
    void InitItemAchivement();
    void ReSortItemAchivement();
    // Places the rows one below the other in their sibling order.
    void LayOutRows();
    bool IsOpen() const { return m_open; }

private:
    engine::Sequence IEHide(int opening);

    bool m_open = false;
    int m_opening = 0;
};

}  // namespace game

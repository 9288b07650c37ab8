#pragma once

#include <array>
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {
class Image;
class Object;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// One tile of the login calendar. Only the tile of the day due can be claimed, once: its claim moves the
// calendar's keys on, closes the calendar and opens the shared reward popup.
class DailyBtnController : public engine::Component {
public:
    static constexpr int kIconCount = 13;
    static constexpr int kGoldIcon = 0;
    static constexpr int kRubyIcon = 1;
    static constexpr int kEnergyIcon = 2;
    static constexpr int kBigRubyIcon = 12;
    static constexpr int kGoldId = 100400;
    static constexpr int kRubyId = 100500;
    static constexpr int kUnlimitedEnergyId = 100600;
    static constexpr int kSpecialDay = 7;
    static constexpr engine::Vec2 kSpecialSize{464.0f, 304.0f};
    static constexpr engine::Vec2 kSpecialIconSize{253.0f, 143.0f};

    // --- Scene data ---
    engine::WeakRef<engine::Text> dayLabelText;
    engine::WeakRef<engine::Text> quantityLabelText;
    std::array<engine::Sprite, kIconCount> itemSprites;
    std::array<engine::Sprite, 2> currentDate;
    std::array<engine::Sprite, 2> specialDate;
    engine::WeakRef<engine::Image> itemSprite;
    engine::WeakRef<engine::Object> highlightSprite;
    engine::WeakRef<engine::Object> tickIconSprite;
    engine::WeakRef<engine::Image> panelSprite;

    std::function<void()> onCloseCallback;
    bool canDoubleReward = false;
    int itemId = 0;
    int itemQuantity = 0;
    int goldQuantity = 0;
    int rubyQuantity = 0;
    int time = 0;
    bool canClamed = false;

    // The icon of a reward id: gold, rubies, energy or a booster; other ids show gold.
    static int IconOf(int rewardId);

    void Init(int itemId, int quantity, int date, int ReceivedProgress, bool canDouble,
              std::function<void()> onCloseCallback);
    void OnClick();
    bool IsCurrent() const { return m_current; }
    bool IsTicked() const { return m_ticked; }

private:
    bool m_current = false;
    bool m_ticked = false;
};

}  // namespace game

/*
 * Keeps one gift row's counts beside the scene objects that show them. The panel sets `panel`
 * first and then passes the counts through Init. IsUsedUp and CanClaim work the row's state out
 * from those counts, so no separate flag has to be kept in step.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>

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

class FreeGiftPanelController;

// One free-gift row: watch videos until the claim is earned, claim through the shared reward popup, until the
// day's quota is used up. Each change is written back through the panel at once.
class FreeGiftElementController : public engine::Component {
public:
    static constexpr int kIconCount = 12;
    static constexpr float kProgressWidth = 401.0f;
    static constexpr double kEarnedDelay = 0.1;
    static constexpr int kGoldId = 100400;
    static constexpr int kRubyId = 100500;
    static constexpr int kRandomBoosterId = 100700;
    static constexpr int kIceCreamId = 102000;

    // --- Scene data ---
    std::string adsName{"freeGift"};
    engine::WeakRef<engine::Object> watchAdsBtn;
    engine::WeakRef<engine::Object> claimBtn;
    engine::WeakRef<engine::Text> txtDescription;
    engine::WeakRef<engine::Text> txtProgress;
    engine::WeakRef<engine::Text> txtQuantity;
    engine::WeakRef<engine::Text> txtQuota;
    std::array<engine::Sprite, kIconCount> iconSprites;
    engine::WeakRef<engine::Image> iconSprite;
    engine::WeakRef<engine::RectTransform> progressMask;
    engine::WeakRef<engine::Object> progressBar;
    engine::WeakRef<FreeGiftPanelController> panel;

    int index = 0;
    int itemID = 0;
    int tmpProgress = 0;
    // Starts at 1 while tmpProgress starts at 0, so CanClaim is false for a row that has not been
    // given its data.
    int progress = 1;
    int tmpQuota = 0;
    int quota = 0;
    int itemQuantity = 0;
    int goldQuantity = 0;
    int rubyQuantity = 0;
    float originProgressWidth = kProgressWidth;

    static int IconOf(int itemId);

    void Init(int index, int itemID, const std::string& description, int tmpProgress, int progress, int quantity,
              int tmpQuota, int quota);
    void UpdateDisplay();
    void UpdateItemDescription();
    void OnClickShowVideo();
    void OnClickClaim();
    void SaveFreeGiftData();
    void OnEarnReward();
    void OnCloseAds() {}
    // tmpQuota has to pass quota, not just reach it: with a quota of 3 the row is still open at
    // tmpQuota 3 and used up at 4.
    bool IsUsedUp() const { return quota < tmpQuota; }
    // The quota is tested as well as the videos, so a used-up row cannot be claimed whatever its
    // progress. With progress 2, a tmpProgress of 1 is too few and 2 is enough.
    bool CanClaim() const { return !IsUsedUp() && tmpProgress >= progress; }

protected:
    void OnEnable() override;

private:
    engine::Sequence IEEarned();

    bool m_initialised = false;
};

}  // namespace game

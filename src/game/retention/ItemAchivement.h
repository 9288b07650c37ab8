#pragma once

#include <array>
#include <optional>

#include "game/retention/AchivementID.h"
#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {
class Button;
class Image;
class Object;
class Text;
}  // namespace engine

namespace game {

// One row of the achievement list; its object's name is the decimal AchivementID value it shows. A claim pays
// the tier being worked on and moves to the next, one tier per press.
class ItemAchivement : public engine::Component {
public:
    static constexpr int kStarCount = 3;
    static constexpr std::string_view kEarnSource = "achievement.ruby";

    // --- Scene data ---
    engine::WeakRef<engine::Image> imgMedal;
    std::array<engine::Sprite, 4> sprMedals;
    std::array<engine::WeakRef<engine::Image>, kStarCount> imgStars;
    engine::Sprite sprStarBackGround;
    engine::Sprite sprStarEnable;
    engine::WeakRef<engine::Text> txtName;
    engine::WeakRef<engine::Text> txtDes;
    engine::WeakRef<engine::Text> txtRuby;
    engine::WeakRef<engine::Text> txtComplete;
    engine::WeakRef<engine::Object> BtnClaim;
    engine::WeakRef<engine::Object> BtnClaimDisable;
    engine::WeakRef<engine::Image> progressBar;
    engine::WeakRef<engine::Object> imgRuby;
    engine::WeakRef<engine::Object> Reward;

    // The achievement of the row's name; nullopt for a name that is none.
    std::optional<AchivementID> Id() const;
    void SetUpData();
    void OnBtnClaimClick();
    void ReSortItemAchivement();
};

}  // namespace game

#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/UiEvent.h"

namespace engine {
class Engine;
class Image;
class Object;
class Text;
}  // namespace engine

namespace game {

// One booster toggle under the level detail: the lock look, the owned count (or "+" when none is
// owned), the chosen tick and the recommended mark. A tap chooses the booster for the next level start
// or un-chooses it; an empty one raises onClickBuy. The first time a booster shows empty (or owned) its
// buy (or equip) guide runs once.
class ItemBtnController : public engine::Component {
public:
    static constexpr std::string_view kGuideEvent = "tut_boost_level_select";
    static constexpr std::string_view kBuyGuideKey = "item_buy_tut";
    static constexpr std::string_view kEquipGuideKey = "item_equip_tut";
    static constexpr double kUpdateInterval = 0.1;
    static constexpr int kInstantCook = 120000;
    static constexpr int kAutoServe = 130000;

    int itemId = 0;
    engine::WeakRef<engine::Object> tick;
    engine::WeakRef<engine::Object> recommendTag;
    engine::WeakRef<engine::Object> plusIcon;
    engine::WeakRef<engine::Object> helperHand;
    // Entry 0 the locked look, entry 1 the unlocked look.
    std::array<engine::Sprite, 2> boostSprites;
    engine::WeakRef<engine::Image> boosterImage;
    // Its parent object is the count badge.
    engine::WeakRef<engine::Text> itemCount;
    engine::UiEvent<> onClickBuy;
    // Guide templates: the pointer at this toggle; empty: no guide.
    std::string itemBuyTutorial;
    std::string itemEquipTutorial;

    bool isActive = false;
    int quatity = 0;

    void OnClick();
    // Another level was selected: the choice is dropped.
    void OnSelectLevelChange();
    // Run by the shop's close callback after a tap on the empty booster.
    void ShowEquipTutorial();
    void ShowHelperHandTutorial();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Sequence UpdateDisplay();
    bool IsRecommended();
    bool IsGuideDone(int id) const;
    void RecordGuide(int id);
    void LogGuide(std::string_view kind);
    // False when no guide template is set or it makes nothing.
    bool OpenGuide(const std::string& templateName);
    void MoveRowForGuide();
    void MoveRow(engine::Vec2 position);
    void ShowBadge(bool shown);
    void ShowTick(bool shown);

    engine::SequenceId m_display = 0;
};

}  // namespace game

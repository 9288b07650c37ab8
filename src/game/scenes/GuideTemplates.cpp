/*
 * Builds the menu guides as engine templates: a root object carrying a guide component, with one
 * hidden child panel for each step. A step pairs its panel with the name of the control to point
 * at, and a tap on its button calls back into the guide, which decides what follows. Register
 * makes the templates known by name, and the Carry methods write some of those names into the
 * menu's controllers, so names have to be registered before a controller opens them. Two preview
 * scenes prepare the player's progress and then open the detail panel on a chosen tab.
 */
#include "game/scenes/GuideTemplates.h"

#include <algorithm>
#include <functional>
#include <string>

#include "game/data/DataController.h"
#include "game/kitchen/KitchenPreviewSetup.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/TipTemplates.h"
#include "game/scenes/UiKit.h"
#include "game/tutorials/BreadMachineUpgradeTutorial.h"
#include "game/tutorials/GuideHole.h"
#include "game/tutorials/MysteryBoxTutorialPanel.h"
#include "game/scenes/DetailPanelTemplates.h"
#include "game/scenes/IceCreamTemplates.h"
#include "game/upgrades/DetailPanelController.h"
#include "game/upgrades/UpgradeTabController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

// Zero alpha leaves the hole's button invisible, so the taught control shows through while the
// button still takes the tap.
constexpr engine::Color kClear = engine::Color::Hex(0x000000, 0.0f);
constexpr engine::Vec2 kNoteSize{640.0f, 70.0f};
// The note keeps this height on the screen whatever the step points at; it does not follow the
// hole.
constexpr float kNoteY = 300.0f;

// One step: hidden until the guide shows it over its target, its hole's button bound to `onTap`.
MenuGuide::Step MakeStep(engine::Object& root, MenuGuide& guide, std::string name, std::string target,
                         std::string_view textKey, std::function<void()> onTap)
{
    // The panel is a child of the guide's root and is stretched over it, so the dimming covers the
    // same area as the root.
    engine::Object* panel = UiKit::MakeElement(root, std::move(name), {}, {});
    panel->GetComponent<engine::RectTransform>()->Stretch();
    engine::Object* hole = TipTemplates::MakeHole(*panel, TipTemplates::kHole, 0.0f, 0.0f, 200.0f, 100.0f);
    TipTemplates::MakeHand(*hole);
    // The button has the hole's starting size of 200 by 100, so the opening and the area that
    // takes the tap agree. Change both sizes together.
    engine::Button* button = UiKit::MakeButton(*hole, std::string(GuideTemplates::kGuideButton), {}, {200.0f, 100.0f},
                                               "", kClear, kClear);
    // The callbacks made below hold the guide by raw pointer. That works because the button lives
    // under the same root object as the guide, which is also passed as the listener's owner.
    button->onClick.AddListener(guide, std::move(onTap));
    // Relies on MakeHole having put a GuideHole on the object; the result is used without a null
    // check. The hole is told its button here because the button is made after it.
    hole->GetComponent<GuideHole>()->button = &button->GetObject();
    engine::Image* note = UiKit::MakeImage(*panel, "GuideNote", {0.0f, kNoteY}, kNoteSize, engine::Color::White());
    note->sprite = engine::Sprite::Rounded(UiKit::kPanelFill, UiKit::kCornerRadius);
    // The note is only for reading, so its image must not catch taps meant for what lies below.
    note->raycastTarget = false;
    UiKit::MakeLabel(note->GetObject(), "GuideText", {}, kNoteSize, UiKit::Localize(root.GetEngine(), textKey),
                     UiKit::kBodyFontSize)
        ->bold = true;
    // Hidden last, once its children are complete. The guide later shows the panel through the
    // returned step.
    panel->SetActive(false);
    return {panel, std::move(target)};
}

// Shared by the bread and plate guides. Guide must offer the five step fields, popUpClip and the
// five OnClick methods used here. The steps follow the upgrade's course: choose the machine,
// upgrade, claim the delivery, open the box, return to the levels.
template <typename Guide>
void BuildUpgradeGuide(engine::Object& root, int machineId)
{
    root.AddComponent<engine::RectTransform>()->Stretch();
    auto* guide = root.AddComponent<Guide>();
    guide->popUpClip = "popup";
    // The tile is found by its object name, so this has to match how the upgrade tab names its
    // tiles. An id of 7 would give "MachineTile_7".
    const std::string tile = "MachineTile_" + std::to_string(machineId);
    guide->clickMachinePanel = MakeStep(root, *guide, "ClickMachinePanel", tile, "guide_tap_machine",
                                        [guide] { guide->OnClickMachine(); });
    guide->upgradePanel = MakeStep(root, *guide, "UpgradePanel", "UpgradeButton", "guide_tap_upgrade",
                                   [guide] { guide->OnClickUpgrade(); });
    guide->claimPanel =
        MakeStep(root, *guide, "ClaimPanel", "ClaimButton", "guide_tap_claim", [guide] { guide->OnClickClaim(); });
    guide->openPanel = MakeStep(root, *guide, "OpenPanel", "DeliveredBoxButton", "guide_tap_open",
                                [guide] { guide->OnClickOpen(); });
    guide->lobbyPanel = MakeStep(root, *guide, "LobbyPanel", "LevelTabButton", "guide_tap_levels",
                                 [guide] { guide->OnClickLobby(); });
}

void BuildBreadGuide(engine::Object& root)
{
    // The shared builder adds the component, so it has to run before the GetComponent on the next
    // line, which would otherwise return null.
    BuildUpgradeGuide<BreadMachineUpgradeTutorial>(root, BreadMachineUpgradeTutorial::kMachineId);
    // Only the bread guide gets the name of a follow-up template: the plate guide, which is stored
    // as text and not built here.
    root.GetComponent<BreadMachineUpgradeTutorial>()->plateUpgradeTut = std::string(GuideTemplates::kPlateGuide);
}

void BuildPlateGuide(engine::Object& root)
{
    // The same five steps as the bread guide, aimed at the plate's tile through kPlateId.
    BuildUpgradeGuide<PlateUpgradeTutorial>(root, PlateUpgradeTutorial::kPlateId);
}

void BuildFreeFinishGuide(engine::Object& root)
{
    // A single step over the free finish button. Like the upgrade guides it has a plain stretched
    // root and relies on the canvas it is opened under for its place above the menu.
    root.AddComponent<engine::RectTransform>()->Stretch();
    auto* guide = root.AddComponent<DeliveredTimeTutorialPanel>();
    guide->panel = MakeStep(root, *guide, "FreeFinishPanel", "FreeFinishButton", "guide_free_finish",
                            [guide] { guide->OnClickFinishBtn(); });
}

// One builder for the one-step pointers, which differ in text and, where needed, in class. A class
// used as Guide must have popUpClip, pointer and OnClick; without one named, PointerGuide is used.
template <typename Guide = PointerGuide>
void BuildPointer(engine::Object& root, std::string_view textKey)
{
    // Unlike the upgrade guides, the pointers get an overlay root with the guides' sort order, so
    // they do not depend on the canvas they are opened under.
    TipTemplates::MakeOverlayRoot(root, GuideTemplates::kSortOrder);
    auto* guide = root.AddComponent<Guide>();
    guide->popUpClip = "popup";
    guide->pointer = MakeStep(root, *guide, "Pointer", "", textKey, [guide] { guide->OnClick(); });
}

void BuildToolPointer(engine::Object& root)
{
    TipTemplates::MakeOverlayRoot(root, GuideTemplates::kSortOrder);
    auto* guide = root.AddComponent<ToolPanelTutorial>();
    guide->popUpClip = "popup";
    // The target is fixed to the machine tab's button, by the constant shared with the detail
    // panel, so renaming the button there carries over.
    guide->pointer = MakeStep(root, *guide, "Pointer", std::string(DetailPanelTemplates::kMachineTabButton),
                              "guide_tap_machine_tab", [guide] { guide->OnClick(); });
}

void BuildLevelSix(engine::Object& root)
{
    TipTemplates::MakeOverlayRoot(root, GuideTemplates::kSortOrder);
    auto* guide = root.AddComponent<Level6_2TutorialPanel>();
    guide->popUpClip = "popup";
    // Two taps in a row: level 6 of restaurant 1 in the level list, then the play button of the
    // panel. The level button's name is spelled out here and must match the one the list gives it.
    guide->levelPointer = MakeStep(root, *guide, "LevelPointer", "LevelButton_1_6", "guide_tap_level",
                                   [guide] { guide->OnClickLevelBtnTut(); });
    guide->playPointer = MakeStep(root, *guide, "PlayPointer", std::string(DetailPanelTemplates::kPlayButton),
                                  "guide_tap_play", [guide] { guide->OnClickPlay(); });
}

void BuildIceCreamClaim(engine::Object& root)
{
    root.AddComponent<engine::RectTransform>()->Stretch();
    auto* guide = root.AddComponent<IceCreamClaimTutorial>();
    guide->Tut1 = MakeStep(root, *guide, "Tut1", "IceCreamStock", "guide_icecream_stock", [guide] { guide->OnClickTut1(); });
    guide->Tut2 = MakeStep(root, *guide, "Tut2", "IceCreamNowHead", "guide_icecream_table", [guide] { guide->OnClickTut2(); });
    // The target holds two button names joined by a bar, because the popup shows the claim button
    // when a batch is ready and the claim-now button while one is on its way.
    guide->Tut3 = MakeStep(root, *guide, "Tut3",
                           std::string(IceCreamTemplates::kClaimButton) + "|" + std::string(IceCreamTemplates::kClaimNowButton),
                           "guide_icecream_claim",
                           [guide] { guide->OnClickTut3(); });
    guide->Tut4 = MakeStep(root, *guide, "Tut4", std::string(IceCreamTemplates::kUpgradeButton),
                           "guide_icecream_upgrade", [guide] { guide->OnClickTut4(); });
    guide->Tut5 = MakeStep(root, *guide, "Tut5", std::string(IceCreamTemplates::kCloseButton), "guide_icecream_close",
                           [guide] { guide->OnClickTut5(); });
}

// Opens restaurant 1's machine tab on a progress that has just won level 1-3 with gold for both first
// upgrades, so the bread guide points at its first step (or its levels tab, whose pointer leads there).
class MenuGuidePreview : public engine::Component {
public:
    // Read when Start runs, so it can still be changed right after AddComponent, as
    // BuildLevelsTabPreview does.
    int tab = DetailPanelController::kMachineTab;

protected:
    void Start() override { StartSequence(Open()); }

private:
    engine::Sequence Open()
    {
        // Gives the menu a second to start up before the store and the panel are looked up. If
        // either is missing the preview ends quietly with the plain menu.
        co_await engine::WaitRealSeconds(1.0);
        engine::Engine& engine = GetEngine();
        DataController* store = DataController::Instance(engine);
        auto* panel = engine.FindObjectOfType<DetailPanelController>(true);
        if (!store || !panel) {
            co_return;
        }
        for (int level = 1; level <= 3; ++level) {
            // Raises a level to at least state 1 without lowering a better result: 0 becomes 1,
            // while 3 stays 3.
            store->SetLevelState(1, level, std::max(1, store->GetLevelState(1, level)));
        }
        // Tops gold up to 1000 and leaves a larger sum alone, so 300 becomes 1000 and 2500 stays.
        store->SetGold(std::max(store->Gold(), 1000));
        if (tab == DetailPanelController::kLevelsTab) {
            // Level 1-4's booster pointers seen already, so the machine tab's pointer is the one that shows.
            for (const int seen : {100000, 100001}) {
                // Each id is added only if absent, so running the preview again on the same data
                // leaves no duplicates.
                if (std::find(store->GetTutorialData().begin(), store->GetTutorialData().end(), seen) ==
                    store->GetTutorialData().end()) {
                    store->GetTutorialData().push_back(seen);
                }
            }
        }
        // Set before the panel opens, so that it opens for restaurant 1.
        store->currentChapter = 1;
        panel->OpenDetailPanel(tab);
    }
};

}  // namespace

// The builders differ in their parameters while a template takes just the root object, so the
// pointer entries are lambdas that fix the text key. The names come from the guide classes where
// those define one, which keeps the opener and the template in step.
void GuideTemplates::Register(engine::Engine& engine)
{
    engine.Templates().Register(std::string(kBreadGuide), BuildBreadGuide);
    engine.Templates().Register(std::string(kPlateGuide), BuildPlateGuide);
    engine.Templates().Register(std::string(kFreeFinishGuide), BuildFreeFinishGuide);
    engine.Templates().Register(std::string(kPointerGuide), [](engine::Object& root) { BuildPointer(root, "guide_tap_here"); });
    engine.Templates().Register(std::string(MysteryBoxTutorialPanel::kTemplate),
                                [](engine::Object& root) { BuildPointer(root, "guide_key_box"); });
    engine.Templates().Register(std::string(Level6_2TutorialPanel::kTemplate), BuildLevelSix);
    engine.Templates().Register(std::string(ItemSelectTutorialPanel::kBuyTemplate),
                                [](engine::Object& root) { BuildPointer(root, "guide_buy_booster"); });
    engine.Templates().Register(std::string(ItemSelectTutorialPanel::kEquipTemplate),
                                [](engine::Object& root) { BuildPointer(root, "guide_equip_booster"); });
    engine.Templates().Register(std::string(IceCreamClaimTutorial::kTemplate), BuildIceCreamClaim);
    RegisterShopPointer(engine);
    engine.Templates().Register(std::string(ToolPanelTutorial::kTemplate), BuildToolPointer);
}

void GuideTemplates::RegisterShopPointer(engine::Engine& engine)
{
    engine.Templates().Register(std::string(FreeItemTutorialPanel::kTemplate),
                                [](engine::Object& root) { BuildPointer<FreeItemTutorialPanel>(root, "guide_free_booster"); });
}

engine::Object* GuideTemplates::PlaceCanvas(engine::Scene& scene)
{
    // Placing the canvas also registers the templates, so a scene that calls this needs no
    // separate call to Register.
    Register(scene.GetEngine());
    return UiKit::MakeCanvas(scene, std::string(kGuideCanvas), kSortOrder);
}

// Only names are handed over; the tab opens the templates itself when a guide is due.
void GuideTemplates::Carry(UpgradeTabController& tab)
{
    tab.breadMachineUpgradeTemplate = std::string(kBreadGuide);
    tab.plateMachineUpgradeTemplate = std::string(kPlateGuide);
    tab.deliveredTimeTutorial = std::string(kFreeFinishGuide);
}

void GuideTemplates::Carry(DetailPanelController& panel)
{
    panel.toolPanelTutorial = std::string(ToolPanelTutorial::kTemplate);
}

void GuideTemplates::BuildPreview(engine::Scene& scene)
{
    // The stores come first, because the menu and the preview component both work from them.
    KitchenPreviewSetup::BringStores(scene);
    MainMenuScene::Build(scene);
    scene.CreateObject(std::string(kPreviewScene))->AddComponent<MenuGuidePreview>();
}

void GuideTemplates::BuildLevelsTabPreview(engine::Scene& scene)
{
    KitchenPreviewSetup::BringStores(scene);
    MainMenuScene::Build(scene);
    scene.CreateObject(std::string(kLevelsTabPreviewScene))->AddComponent<MenuGuidePreview>()->tab =
        DetailPanelController::kLevelsTab;
}

}  // namespace game

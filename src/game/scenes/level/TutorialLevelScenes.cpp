#include "game/scenes/level/TutorialLevelScenes.h"

#include <functional>
#include <string>
#include <vector>

#include "game/kitchen/IngredientHolder.h"
#include "game/kitchen/Machine.h"
#include "game/kitchen/ServePlateController.h"
#include "game/kitchen/ToppingIngredient.h"
#include "game/play/ComboBarController.h"
#include "game/play/CustomerController.h"
#include "game/play/GameController.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/level/CustomerTemplates.h"
#include "game/scenes/level/LevelScene.h"
#include "game/tutorials/AsparagusMachineTutorialController.h"
#include "game/tutorials/ComboTutorialController.h"
#include "game/tutorials/FirstPlayTutorial.h"
#include "game/tutorials/TutorialStepKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/View.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

// Above the heads-up display and the level's panels.
constexpr int kCanvasSortOrder = 40;
constexpr engine::Color kDim = engine::Color::Hex(0x1B1B2F, 0.55f);
constexpr engine::Vec2 kHandSize{110.0f, 110.0f};
constexpr engine::Vec2 kBubbleSize{760.0f, 110.0f};
// Between the seats and the stations when the hand points below, near the bottom when it points at a seat.
constexpr float kBubbleHighY = 130.0f;
constexpr float kBubbleLowY = -250.0f;
// The fingertip sits this far below the middle of what it points at.
constexpr float kHandDrop = 70.0f;

// Keeps the pointing hand under the kitchen object its panel teaches, wherever the camera shows it.
class TutorialPointer : public engine::Component {
public:
    engine::WeakRef<engine::Object> target;

protected:
    void OnEnable() override { Follow(); }
    void Update() override { Follow(); }

private:
    void Follow()
    {
        const engine::Object* object = target.Get();
        auto* rect = GetObject().GetComponent<engine::RectTransform>();
        if (!object || !rect) {
            return;
        }
        const engine::View& view = GetEngine().GetView();
        const engine::Vec2 screen = view.WorldToScreen(object->Position());
        const float scale = view.UiScale();
        rect->SetAnchoredPosition({(screen.x - view.ScreenWidth() * 0.5f) / scale,
                                   (view.ScreenHeight() * 0.5f - screen.y) / scale - kHandDrop});
    }
};

struct PanelSpec {
    const char* name;
    const char* textKey;
    // Kitchen object the hand points at; empty: no hand (an explanation).
    std::string target;
    std::function<void()> onTap;
};

// One hidden step panel: the dimmed screen is its button, so a tap anywhere does the taught action.
engine::Object* MakeStepPanel(engine::Object& canvas, const PanelSpec& spec, const engine::Trackable& owner)
{
    engine::Engine& engine = canvas.GetScene()->GetEngine();
    engine::Image* dim = UiKit::MakeFill(canvas, spec.name, kDim);
    engine::Object& panel = dim->GetObject();
    auto* button = panel.AddComponent<engine::Button>();
    button->onClick.AddListener(owner, spec.onTap);
    panel.AddComponent<tutorial_steps::TutorialPanel>()->button = button;

    engine::Object* target = spec.target.empty() ? nullptr : canvas.GetScene()->FindDeep(spec.target);
    if (!spec.target.empty() && !target) {
        LOG_WARNING << "Tutorial panel " << spec.name << " finds no " << spec.target << " to point at";
    }
    const bool targetHigh = target && target->Position().y > 0.0f;
    engine::Object* bubble =
        UiKit::MakeElement(panel, "Bubble", {0.0f, targetHigh ? kBubbleLowY : kBubbleHighY}, kBubbleSize);
    auto* fill = bubble->AddComponent<engine::Image>();
    fill->sprite = engine::Sprite::Rounded(UiKit::kPanelFill, UiKit::kCornerRadius);
    fill->sprite.outline = UiKit::kPanelOutline;
    engine::Text* text =
        UiKit::MakeLabel(*bubble, "Text", {}, kBubbleSize - engine::Vec2{40.0f, 20.0f},
                         UiKit::Localize(engine, spec.textKey), UiKit::kBodyFontSize, UiKit::kTextDark);
    text->bold = true;
    if (!target) {
        // An explanation: the chef speaks.
        engine::Image* chef = UiKit::MakeImage(*bubble, "Chef", {-kBubbleSize.x * 0.5f, 0.0f}, kHandSize,
                                               engine::Color::White());
        chef->sprite = engine::Sprite::Emoji("🧑‍🍳");
    } else {
        engine::Image* hand = UiKit::MakeImage(panel, "Hand", {}, kHandSize, engine::Color::White());
        hand->sprite = engine::Sprite::Emoji("👆");
        hand->GetObject().AddComponent<TutorialPointer>()->target = target;
    }
    panel.SetActive(false);
    return &panel;
}

template <typename T>
T* FindOfType(engine::Scene& scene)
{
    for (const auto& root : scene.RootObjects()) {
        if (T* found = root->GetComponentInChildren<T>(true)) {
            return found;
        }
    }
    return nullptr;
}

template <typename T>
T* Find(engine::Scene& scene, const std::string& name)
{
    engine::Object* object = scene.FindDeep(name);
    T* found = object ? object->GetComponent<T>() : nullptr;
    if (!found) {
        LOG_WARNING << "The tutorial scene has no " << name << " to teach with";
    }
    return found;
}

// A customer the tutorial serves: it walks from the left door to `seat` and orders `foods`.
void PlaceCustomer(engine::Scene& scene, int look, const std::string& seat, std::vector<int> foods)
{
    engine::Engine& engine = scene.GetEngine();
    engine::Object* door = scene.FindDeep("DoorLeft");
    engine::Object* seatObject = scene.FindDeep(seat);
    if (!door || !seatObject) {
        LOG_WARNING << "The tutorial scene " << scene.Name() << " has no door or no " << seat
                    << "; its customer stays away";
        return;
    }
    engine::Object* object = engine.Instantiate(CustomerTemplates::TemplateName(look), door->Position());
    CustomerController* customer = object ? object->GetComponent<CustomerController>() : nullptr;
    if (!customer) {
        return;
    }
    customer->templateName = CustomerTemplates::TemplateName(look);
    customer->IsTut = true;
    customer->seatTarget = seatObject;
    customer->exitTarget = door;
    customer->foodOrders = std::move(foods);
}

// `levelId`: the level the scene teaches, played when the scene opens on its own.
engine::Object& TutorialBase(engine::Scene& scene, int restaurantId, int levelId)
{
    LevelScene::Build(scene, restaurantId, levelId);
    if (GameController* flow = FindOfType<GameController>(scene)) {
        flow->isTut = true;
    }
    return *UiKit::MakeCanvas(scene, std::string(TutorialLevelScenes::kCanvas), kCanvasSortOrder);
}

// Puts the combo tutorial's two dishes on their plates once the kitchen has started.
class ComboTutorialStock : public engine::Component {
public:
    engine::WeakRef<ServePlateController> breadPlate;
    engine::WeakRef<ServePlateController> jamPlate;

protected:
    void Start() override { StartSequence(Stock()); }

private:
    engine::Sequence Stock()
    {
        co_await engine::NextFrame{};
        if (ServePlateController* plate = breadPlate.Get()) {
            plate->StoreCookedFood(kBread);
        }
        if (ServePlateController* plate = jamPlate.Get(); plate && plate->StoreCookedFood(kBread)) {
            plate->AddIngredient(kJam);
        }
    }

    static constexpr int kBread = 1100;
    static constexpr int kJam = 5;
};

}  // namespace

void TutorialLevelScenes::Register(engine::Engine& engine)
{
    engine::SceneManager& scenes = engine.Scenes();
    const struct {
        std::string_view scene;
        const char* base;
        void (*build)(engine::Scene&);
    } rows[] = {{kFirstPlayScene, "Restaurant1", BuildFirstPlay},
                {kComboScene, "Restaurant1", BuildCombo},
                {kAsparagusScene, "Restaurant7", BuildAsparagus}};
    for (const auto& row : rows) {
        if (scenes.IsRegistered(row.base)) {
            scenes.Register(std::string(row.scene), row.build);
        }
    }
}

void TutorialLevelScenes::BuildFirstPlay(engine::Scene& scene)
{
    engine::Object& canvas = TutorialBase(scene, 1, 1);
    PlaceCustomer(scene, CustomerTemplates::kFirstCustomerId, "Seat1", {1105});

    auto* tutorial = scene.CreateObject("FirstPlayTutorial")->AddComponent<FirstPlayTutorial>();
    auto tap = [tutorial](void (FirstPlayTutorial::*handler)()) {
        return [tutorial, handler] { (tutorial->*handler)(); };
    };
    tutorial->characterTut = MakeStepPanel(
        canvas, {"CharacterTut", "tut_first_play_character", "", tap(&FirstPlayTutorial::OnClickCharacterPanel)},
        *tutorial);
    tutorial->orderTut = MakeStepPanel(
        canvas, {"OrderTut", "tut_first_play_order", "Seat1", tap(&FirstPlayTutorial::OnClickOrderTut)}, *tutorial);
    tutorial->breadTut = MakeStepPanel(
        canvas, {"BreadTut", "tut_first_play_bread", "BreadHolder", tap(&FirstPlayTutorial::OnClickBreadTut)},
        *tutorial);
    tutorial->breadMachineTut = MakeStepPanel(canvas,
                                              {"BreadMachineTut", "tut_first_play_bread_machine", "BreadMachine1",
                                               tap(&FirstPlayTutorial::OnClickBreadMachineTut)},
                                              *tutorial);
    tutorial->jamTut = MakeStepPanel(
        canvas, {"JamTut", "tut_first_play_jam", "JamTopping", tap(&FirstPlayTutorial::OnClickJamTut)}, *tutorial);
    tutorial->sandwichJamTut = MakeStepPanel(
        canvas, {"SandwichJamTut", "tut_first_play_serve", "Plate1", tap(&FirstPlayTutorial::OnClickSandwichJameTut)},
        *tutorial);
    tutorial->breadHolder = Find<IngredientHolder>(scene, "BreadHolder");
    tutorial->breadMachine = Find<Machine>(scene, "BreadMachine1");
    tutorial->jamTopping = Find<ToppingIngredient>(scene, "JamTopping");
    tutorial->servePlate = Find<ServePlateController>(scene, "Plate1");
}

void TutorialLevelScenes::BuildCombo(engine::Scene& scene)
{
    engine::Object& canvas = TutorialBase(scene, 1, 2);
    PlaceCustomer(scene, CustomerTemplates::kFirstCustomerId, "Seat1", {1000});
    PlaceCustomer(scene, CustomerTemplates::kFirstCustomerId + 1, "Seat2", {1100});
    PlaceCustomer(scene, CustomerTemplates::kFirstCustomerId + 2, "Seat3", {1105});
    // The combo reached in the tutorial waits for the level instead of lapsing on the frozen panels.
    if (ComboBarController* combo = FindOfType<ComboBarController>(scene)) {
        combo->isTut = true;
    }

    engine::Object* root = scene.CreateObject("ComboTutorial");
    auto* tutorial = root->AddComponent<ComboTutorialController>();
    auto tap = [tutorial](void (ComboTutorialController::*handler)()) {
        return [tutorial, handler] { (tutorial->*handler)(); };
    };
    tutorial->characterTutorial = MakeStepPanel(
        canvas, {"CharacterTutorial", "tut_combo_character", "", tap(&ComboTutorialController::OnClickCharacterTut)},
        *tutorial);
    tutorial->coffeTutorial = MakeStepPanel(
        canvas, {"CoffeTutorial", "tut_combo_coffee", "CoffeeMachine1", tap(&ComboTutorialController::OnClickCoffeCup)},
        *tutorial);
    tutorial->breadTutorial = MakeStepPanel(
        canvas, {"BreadTutorial", "tut_combo_bread", "Plate1", tap(&ComboTutorialController::OnClickBread)}, *tutorial);
    tutorial->jamTutorial = MakeStepPanel(
        canvas, {"JamTutorial", "tut_combo_bread_jam", "Plate2", tap(&ComboTutorialController::OnClickBreadJam)},
        *tutorial);
    tutorial->comboTutorial = MakeStepPanel(
        canvas, {"ComboTutorial", "tut_combo_bar", "", tap(&ComboTutorialController::OnClickComboTut)}, *tutorial);
    tutorial->breadPlate = Find<ServePlateController>(scene, "Plate1");
    tutorial->jamPlate = Find<ServePlateController>(scene, "Plate2");
    auto* stock = root->AddComponent<ComboTutorialStock>();
    stock->breadPlate = tutorial->breadPlate;
    stock->jamPlate = tutorial->jamPlate;
}

void TutorialLevelScenes::BuildAsparagus(engine::Scene& scene)
{
    engine::Object& canvas = TutorialBase(scene, 7, 15);
    // Lobster with lemon and asparagus.
    PlaceCustomer(scene, CustomerTemplates::kFirstCustomerId, "Seat1", {7076});

    using Tutorial = AsparagusMachineTutorialController;
    auto* tutorial = scene.CreateObject("AsparagusTutorial")->AddComponent<Tutorial>();
    auto tap = [tutorial](void (Tutorial::*handler)()) { return [tutorial, handler] { (tutorial->*handler)(); }; };
    const PanelSpec panels[Tutorial::kPanelCount] = {
        {"AsparagusOrderTut", "tut_asparagus_order", "Seat1", tap(&Tutorial::OnClickOrderTut)},
        {"AsparagusMachineTut", "tut_asparagus_machine", "AsparagusSteamer", tap(&Tutorial::OnclickAsparagusMachine)},
        {"LobsterHolderTut", "tut_asparagus_holder", "LobsterHolder", tap(&Tutorial::OnClickHolderTut)},
        {"LobsterMachineTut", "tut_asparagus_station", "LobsterPot1", tap(&Tutorial::OnClickChickenMachineTut)},
        {"LemonTut", "tut_asparagus_topping", "LemonTopping", tap(&Tutorial::OnClickIngredientTut)},
        {"AsparagusFoodTut", "tut_asparagus_plate", "AsparagusTray", tap(&Tutorial::OnClickAsparagusFood)},
        {"AsparagusServeTut", "tut_asparagus_serve", "Plate1", tap(&Tutorial::OnClickFoodTut)},
    };
    for (int index = 0; index < Tutorial::kPanelCount; ++index) {
        tutorial->tutorialPanels[index] = MakeStepPanel(canvas, panels[index], *tutorial);
    }
    tutorial->ingredientHolder = Find<IngredientHolder>(scene, "LobsterHolder");
    tutorial->machine = Find<Machine>(scene, "LobsterPot1");
    tutorial->asparagusMachine = Find<Machine>(scene, "AsparagusSteamer");
    tutorial->ingredientTopping = Find<ToppingIngredient>(scene, "LemonTopping");
    tutorial->FoodservePlate = Find<ServePlateController>(scene, "Plate1");
    tutorial->asparagusServePlate = Find<ServePlateController>(scene, "AsparagusTray");
}

}  // namespace game

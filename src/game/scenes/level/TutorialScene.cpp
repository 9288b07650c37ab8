/*
 * Turns a restaurant's level scene into a tutorial scene: it builds the plain level, switches its
 * flow to tutorial mode, places the overlay's customers, makes the step panels and hands the lot
 * to the overlay's binder. Registration comes first: a variant name is parsed for its restaurant
 * number, and a builder holding its own copy of the overlay is stored with the scene manager.
 * Order matters inside Build, because seats, doors and panel targets are looked up by name in the
 * level just built. A customer that cannot be placed leaves a null and a log line, and the build
 * goes on.
 */
#include "game/scenes/level/TutorialScene.h"

#include <optional>

#include "game/play/ComboBarController.h"
#include "game/play/CustomerController.h"
#include "game/play/GameController.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/level/CustomerTemplates.h"
#include "game/scenes/level/LevelScene.h"
#include "game/tutorials/TutorialPanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"

namespace game {
namespace {

constexpr std::string_view kScenePrefix = "Restaurant";

// "Restaurant12_3" -> 12; none unless the name is the prefix, digits, "_", digits.
std::optional<int> RestaurantOfVariant(std::string_view name)
{
    // A name shorter than the prefix yields a shorter substring, which compares unequal, so the
    // cut at the prefix length below stays within the name.
    if (name.substr(0, kScenePrefix.size()) != kScenePrefix) {
        return std::nullopt;
    }
    const std::string_view rest = name.substr(kScenePrefix.size());
    const std::size_t bar = rest.find('_');
    // For "Restaurant12_3" the rest is "12_3" and the bar sits at 2. "_3" and "12_" are refused
    // here, as one side of the bar would be empty.
    if (bar == std::string_view::npos || bar == 0 || bar + 1 == rest.size()) {
        return std::nullopt;
    }
    const std::string_view digits = rest.substr(0, bar);
    // Only the first bar was searched for, so a second one, as in "1_2_3", falls into the tail and
    // is refused as a non-digit.
    if (digits.find_first_not_of("0123456789") != std::string_view::npos ||
        rest.substr(bar + 1).find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    return std::stoi(std::string(digits));
}

// Null, after a warning, when the seat, the door or the look is missing. Seat and door are
// resolved before anything is instantiated, so those failures leave nothing behind.
CustomerController* PlaceCustomer(engine::Scene& scene, const TutorialCustomerData& data)
{
    engine::Engine& engine = scene.GetEngine();
    engine::Object* seat = data.seat.empty() ? nullptr : scene.FindDeep(data.seat);
    if (!seat) {
        LOG_WARNING << "Tutorial customer " << data.name << " has no seat \"" << data.seat
                    << "\" in the scene; it is not placed";
        return nullptr;
    }
    // The sign of the seat's x picks the door: a seat at -2 gets DoorLeft, one at 0 or 3 gets
    // DoorRight.
    engine::Object* exit = scene.FindDeep(seat->Position().x < 0.0f ? "DoorLeft" : "DoorRight");
    if (!exit) {
        LOG_WARNING << "Tutorial customer " << data.name << " finds no door; it is not placed";
        return nullptr;
    }
    // The side is judged by the two positions, not by the door's name. With the seat at x = 3 and
    // the door at 8, side is 1 and the customer starts at 4.8, level with the seat.
    const float side = exit->Position().x < seat->Position().x ? -1.0f : 1.0f;
    const engine::Vec3 start{seat->Position().x + side * TutorialScene::kCustomerStartGap, seat->Position().y, 0.0f};
    engine::Object* object = engine.Instantiate(CustomerTemplates::TemplateName(data.look), start);
    CustomerController* customer = object ? object->GetComponent<CustomerController>() : nullptr;
    if (!customer) {
        LOG_WARNING << "Tutorial customer " << data.name << " has no look " << data.look << "; it is not placed";
        // An object made without a CustomerController would otherwise stay in the scene as a
        // stray.
        if (object) {
            object->Destroy();
        }
        return nullptr;
    }
    object->SetName(data.name);
    customer->templateName = CustomerTemplates::TemplateName(data.look);
    customer->IsTut = true;
    customer->waitTimePercent = data.waitTimePercent;
    customer->seatTarget = seat;
    customer->exitTarget = exit;
    customer->foodOrders = data.order;
    if (data.hidden) {
        object->SetActive(false);
    }
    return customer;
}

}  // namespace

engine::Object* TutorialBuild::FieldObject(std::string_view field) const
{
    // The first entry for the field decides: with an empty object name it gives null at once, and
    // a duplicate further down is not reached.
    for (const auto& [name, objectName] : overlay.fields) {
        if (name == field) {
            return objectName.empty() ? nullptr : scene.FindDeep(objectName);
        }
    }
    return nullptr;
}

TutorialPanel* TutorialBuild::Panel(std::string_view name) const
{
    for (TutorialPanel* panel : panels) {
        if (panel && panel->GetObject().Name() == name) {
            return panel;
        }
    }
    return nullptr;
}

void TutorialScene::Build(engine::Scene& scene, int restaurantId, const TutorialOverlay& overlay)
{
    LevelScene::Build(scene, restaurantId, overlay.standAloneLevel);
    engine::Engine& engine = scene.GetEngine();
    // Set before the binder runs, so the controller is bound to a flow already in tutorial mode.
    if (GameController* flow = LevelScene::FindInScene<GameController>(scene)) {
        flow->isTut = true;
    } else {
        LOG_ERROR << "Tutorial scene " << scene.Name() << " has no level flow; its tutorial cannot start the level";
    }
    if (overlay.holdComboBar) {
        if (ComboBarController* combo = LevelScene::FindInScene<ComboBarController>(scene)) {
            combo->isTut = true;
        }
    }
    std::vector<CustomerController*> customers;
    for (const TutorialCustomerData& data : overlay.customers) {
        // A null is stored as well, so that Customer(i) still matches entry i of the overlay when
        // an earlier customer could not be placed.
        customers.push_back(PlaceCustomer(scene, data));
    }
    engine::Object* canvas = UiKit::MakeCanvas(scene, std::string(kCanvasName), kCanvasSortOrder);
    std::vector<TutorialPanel*> panels;
    for (const TutorialPanelData& data : overlay.panels) {
        engine::Object* target = data.target.empty() ? nullptr : scene.FindDeep(data.target);
        // An empty target is a valid choice and passes silently; only a name that finds nothing is
        // logged. Both hand Make a null.
        if (!data.target.empty() && !target) {
            LOG_WARNING << "Tutorial panel " << data.name << " points at \"" << data.target
                        << "\", which the scene does not hold; it points at its own button";
        }
        panels.push_back(TutorialPanel::Make(*canvas, data.name, UiKit::Localize(engine, data.text), target));
    }
    engine::Object* tutorial = scene.CreateObject(std::string(kTutorialObject));
    // The build is a local that refers to the scene and the overlay, so a binder must not keep a
    // pointer to it beyond the call.
    TutorialBuild build{scene, overlay, *tutorial, std::move(panels), std::move(customers)};
    if (overlay.bind) {
        overlay.bind(build);
    } else {
        LOG_ERROR << "Tutorial scene " << scene.Name() << " names no controller; the level starts at once";
        if (GameController* flow = LevelScene::FindInScene<GameController>(scene)) {
            // Takes back the flag set above, since no controller exists that could start the
            // level.
            flow->isTut = false;
        }
    }
}

bool TutorialScene::RegisterVariant(engine::Engine& engine, std::string_view variant, TutorialOverlay overlay)
{
    const std::optional<int> restaurant = RestaurantOfVariant(variant);
    engine::SceneManager& scenes = engine.Scenes();
    // The plain scene's name is rebuilt from the number, so leading zeros drop out:
    // "Restaurant07_1" looks for "Restaurant7".
    if (!restaurant || !scenes.IsRegistered(std::string(kScenePrefix) + std::to_string(*restaurant))) {
        LOG_INFO << "\"" << variant << "\" is no variant of a registered restaurant scene; its tutorial is not registered";
        return false;
    }
    const int id = *restaurant;
    // The lambda owns the overlay and a copy of the id, because the scene manager may run it long
    // after this call has returned.
    scenes.Register(std::string(variant),
                    [id, overlay = std::move(overlay)](engine::Scene& scene) { Build(scene, id, overlay); });
    return true;
}

void TutorialScene::Register(engine::Engine& engine)
{
    for (const auto& [variant, overlay] : Overlays()) {
        // The result is ignored on purpose: a variant without its restaurant scene is logged, and
        // the others still register.
        RegisterVariant(engine, variant, overlay);
    }
}

}  // namespace game

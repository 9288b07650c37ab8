#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {
class Engine;
class Object;
class Scene;
}  // namespace engine

namespace game {

class CustomerController;
class TutorialPanel;
struct TutorialBuild;

// A customer placed in a tutorial scene: it walks in to `seat` by itself and orders `order`.
struct TutorialCustomerData {
    std::string name = "TutorialCustomer";
    // A kitchen seat ("Seat2").
    std::string seat;
    std::vector<int> order;
    // Patience at seating: the tutorial wait time times this.
    float waitTimePercent = 1.0f;
    // Customer look (CustomerTemplates ids 100..).
    int look = 100;
    // Placed inactive; a step shows it and it walks in then.
    bool hidden = false;
};

// One step panel: its object name, its text (a localisation key or the text itself) and the object
// its hand points at (a kitchen unit, a seat, a heads-up button; empty: the panel's own button).
struct TutorialPanelData {
    std::string name;
    std::string text;
    std::string target;
};

// Adds the tutorial controller to `build.tutorial` and sets its fields from the overlay.
using TutorialBinder = std::function<void(TutorialBuild&)>;

// What a tutorial variant adds to its restaurant's level scene: the controller with its panels and
// scene fields (by object name), the tutorial customers, and whether the combo bar is held.
struct TutorialOverlay {
    // The controller's class name, for logs and lists.
    std::string controller;
    TutorialBinder bind;
    std::vector<TutorialPanelData> panels;
    std::vector<TutorialCustomerData> customers;
    // Scene field of the controller -> name of the scene object it holds ("ingredientHolder" ->
    // "BreadHolder"). A field without an entry is empty.
    std::vector<std::pair<std::string, std::string>> fields;
    // ComboBarController.isTut: the combo bar does not count down until the combo reaches 3.
    bool holdComboBar = false;
    // The level the scene plays when it opens without a start-up (--scene): the level it teaches.
    int standAloneLevel = 1;
};

// Handed to a binder while a tutorial scene is built.
struct TutorialBuild {
    engine::Scene& scene;
    const TutorialOverlay& overlay;
    // The tutorial's own object ("Tutorial"); the controller goes on it.
    engine::Object& tutorial;
    // The panels in overlay order, and the customers.
    std::vector<TutorialPanel*> panels;
    std::vector<CustomerController*> customers;

    // The object named by field `field`, or null (no entry, or no such object in the scene).
    engine::Object* FieldObject(std::string_view field) const;
    // Its component T, or null.
    template <typename T>
    T* Field(std::string_view field) const;
    // Panel `index`, or null when the overlay has fewer.
    TutorialPanel* Panel(std::size_t index) const { return index < panels.size() ? panels[index] : nullptr; }
    // The panel named `name`, or null.
    TutorialPanel* Panel(std::string_view name) const;
    // Fills a controller's run of panel fields with the overlay's panels from `first` on, in order.
    template <typename Panels>
    void BindPanels(Panels& fields, std::size_t first = 0) const
    {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            fields[i] = Panel(first + i);
        }
    }
    CustomerController* Customer(std::size_t index) const
    {
        return index < customers.size() ? customers[index] : nullptr;
    }
};

// The tutorial variants of the level scenes: the restaurant's level scene with the level flow in
// tutorial mode (GameController.isTut) plus the overlay.
class TutorialScene {
public:
    static constexpr std::string_view kTutorialObject = "Tutorial";
    static constexpr std::string_view kCanvasName = "TutorialCanvas";
    // Above the heads-up display (10), below the level's panels and popups (20).
    static constexpr int kCanvasSortOrder = 15;
    // A tutorial customer starts this far from its seat, on the side of its exit, so that at the
    // tutorial pace it is seated within a second.
    static constexpr float kCustomerStartGap = 1.8f;

    // Registers every tutorial variant this file holds whose restaurant scene is registered (after
    // LevelScene::Register, whose plain variants they replace).
    static void Register(engine::Engine& engine);
    // Registers `variant` ("Restaurant1_1") as its restaurant's level scene plus `overlay`; false
    // (log line) when the name is not a variant of a registered restaurant scene.
    static bool RegisterVariant(engine::Engine& engine, std::string_view variant, TutorialOverlay overlay);
    static void Build(engine::Scene& scene, int restaurantId, const TutorialOverlay& overlay);

    // The overlays of this file by variant name, in the level-start table's order.
    static const std::vector<std::pair<std::string, TutorialOverlay>>& Overlays();
};

template <typename T>
T* TutorialBuild::Field(std::string_view field) const
{
    engine::Object* object = FieldObject(field);
    return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace game

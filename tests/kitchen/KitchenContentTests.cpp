#include <fstream>
#include <memory>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/data/DataController.h"
#include "game/data/LevelDataController.h"
#include "game/data/RestaurantData.h"
#include "game/kitchen/Coffee.h"
#include "game/kitchen/Food.h"
#include "game/kitchen/FoodFactory.h"
#include "game/kitchen/KitchenLayout.h"
#include "game/kitchen/KitchenSprites.h"
#include "game/kitchen/Machine.h"
#include "game/kitchen/PlateBatchMachine.h"
#include "game/kitchen/ServePlateController.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/kitchen/KitchenFixtureScene.h"
#include "game/scenes/kitchen/KitchenFoodTemplates.h"
#include "game/scenes/kitchen/KitchenScene.h"
#include "platform/engine/Object.h"
#include "platform/services/Files.h"
#include "data/StoreFixture.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

// The shipped restaurants and where their built-in configuration lives.
struct ShippedRestaurant {
    int id;
    const char* resource;
};
constexpr ShippedRestaurant kShippedRestaurants[] = {
    {1, "RestaurantsData/res_config_1"},
    {51, "Events/RestaurantsData/res_config_51"},
    {52, "Events/RestaurantsData/res_config_52"},
};
constexpr const char* kShippedLayouts[] = {"restaurant_1", "kitchen_fixture"};

// A headless engine that reads the game's own data folder.
class KitchenContent : public EngineFixture {
protected:
    KitchenContent()
    {
        engine.Services().Add(std::make_unique<services::Files>(dataDir.Path(), services::Files::DefaultResourcesRoot()));
        game::RegisterScenes(engine);
    }

    game::RestaurantData Restaurant(const ShippedRestaurant& shipped)
    {
        const std::optional<std::string> text = engine.Service<services::Files>()->LoadResourceText(shipped.resource);
        EXPECT_TRUE(text) << shipped.resource;
        std::optional<game::RestaurantData> record = game::RestaurantData::FromJson(text.value_or(""), shipped.resource);
        EXPECT_TRUE(record) << shipped.resource;
        return record.value_or(game::RestaurantData{});
    }

    tests::TempDir dataDir;
};

TEST_F(KitchenContent, SpriteTableCoversEveryFoodAndIngredientOfTheShippedRestaurants)
{
    const game::KitchenSprites sprites = game::KitchenSprites::Load(engine);
    for (const ShippedRestaurant& shipped : kShippedRestaurants) {
        const game::RestaurantData restaurant = Restaurant(shipped);
        for (const game::IngredientData& ingredient : restaurant.ingredients) {
            EXPECT_TRUE(sprites.Has(ingredient.id)) << "restaurant " << shipped.id << " ingredient " << ingredient.id;
        }
        for (const game::FoodRecipe& food : restaurant.foods) {
            EXPECT_TRUE(sprites.Has(food.foodId)) << "restaurant " << shipped.id << " food " << food.foodId;
        }
    }
}

TEST_F(KitchenContent, UnknownIdDrawsTheFallbackWithALogLine)
{
    const game::KitchenSprites sprites =
        game::KitchenSprites::FromJson(R"({"fallback": "?", "sprites": [{"id": 1100, "emoji": "B"}]})");
    EXPECT_EQ(sprites.EmojiFor(1100), "B");
    EXPECT_EQ(sprites.EmojiFor(999), "?");
    EXPECT_TRUE(log.Contains("No kitchen sprite for id 999"));
}

TEST_F(KitchenContent, SpriteTableKeepsOnlyWellFormedEntries)
{
    struct Case {
        const char* text;
        std::size_t kept;
    };
    const Case cases[] = {
        {"not json", 0},
        {R"({"sprites": 3})", 0},
        {R"({"sprites": [{"id": 1, "emoji": "A"}, {"id": 2}, {"emoji": "C"}, {"id": 1, "emoji": "D"}]})", 1},
        {R"({"sprites": [{"id": 1, "emoji": ""}, {"id": "2", "emoji": "B"}, {"id": 3, "emoji": "C", "drink": true}]})", 1},
    };
    for (const Case& c : cases) {
        const game::KitchenSprites sprites = game::KitchenSprites::FromJson(c.text);
        EXPECT_EQ(sprites.Size(), c.kept) << c.text;
        EXPECT_FALSE(sprites.EmojiFor(12345).empty()) << c.text;
    }
    EXPECT_TRUE(game::KitchenSprites::FromJson(R"({"sprites": [{"id": 3, "emoji": "C", "drink": true}]})").IsDrink(3));
}

TEST_F(KitchenContent, LayoutLoaderSkipsBadEntriesAndDropsDanglingReferences)
{
    const game::KitchenLayout layout = game::KitchenLayout::FromJson(R"({
        "restaurant": 1,
        "units": [
            {"name": "Plate", "template": "T", "x": 0, "y": 0},
            {"name": "Station", "template": "T", "x": 1, "y": 1, "plates": ["Plate", "Nowhere"]},
            {"template": "T", "x": 0, "y": 0},
            {"name": "NoTemplate", "x": 0, "y": 0},
            {"name": "Plate", "template": "T", "x": 2, "y": 2},
            {"name": "OffScreen", "template": "T", "x": 20, "y": 0},
            {"name": "NoPosition", "template": "T"},
            "not a unit"
        ]})");
    ASSERT_EQ(layout.Units().size(), 2u);
    EXPECT_EQ(layout.RestaurantId(), 1);
    const game::KitchenUnit* station = layout.FindUnit("Station");
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->plates, std::vector<std::string>{"Plate"});
    EXPECT_TRUE(log.Contains("\"OffScreen\" has no position inside the camera"));
    EXPECT_TRUE(game::KitchenLayout::FromJson("{").Empty());
}

TEST_F(KitchenContent, LayoutLeavesOutUnitsWhoseTemplateIsNotRegistered)
{
    engine.Templates().Register("Known", [](engine::Object&) {});
    game::KitchenLayout layout = game::KitchenLayout::FromJson(R"({"units": [
        {"name": "A", "template": "Known", "x": 0, "y": 0, "machines": ["B"]},
        {"name": "B", "template": "Unknown", "x": 0, "y": 0}]})");
    EXPECT_EQ(layout.KeepRegistered(engine.Templates()), std::vector<std::string>{"B"});
    ASSERT_EQ(layout.Units().size(), 1u);
    EXPECT_TRUE(layout.Units()[0].machines.empty());
    EXPECT_TRUE(log.Contains("needs template \"Unknown\", which is not registered"));
}

TEST_F(KitchenContent, ShippedLayoutsFitTheCameraWithTheSeatsAboveTheCounter)
{
    for (const char* name : kShippedLayouts) {
        log.Clear();
        const game::KitchenLayout layout = game::KitchenLayout::Load(engine, name);
        EXPECT_FALSE(layout.Empty()) << name;
        EXPECT_FALSE(log.Contains("skipped")) << name << ": a unit of the shipped layout was skipped";
        float lowestSeat = game::KitchenLayout::kHalfHeight;
        float highestUnit = -game::KitchenLayout::kHalfHeight;
        for (const game::KitchenUnit& unit : layout.Units()) {
            EXPECT_TRUE(game::KitchenLayout::FitsCamera(unit.position)) << name << " " << unit.name;
            if (unit.templateName == "KitchenSeat") {
                lowestSeat = std::min(lowestSeat, unit.position.y);
            } else {
                highestUnit = std::max(highestUnit, unit.position.y);
            }
        }
        EXPECT_GT(lowestSeat, highestUnit) << name;
    }
}

TEST_F(KitchenContent, EveryShippedLayoutUnitNamesARegisteredTemplate)
{
    game::KitchenScene::RegisterTemplates(engine);
    for (const char* name : kShippedLayouts) {
        const game::KitchenLayout layout = game::KitchenLayout::Load(engine, name);
        for (const game::KitchenUnit& unit : layout.Units()) {
            EXPECT_TRUE(engine.Templates().Has(unit.templateName)) << name << " " << unit.name << ": " << unit.templateName;
        }
    }
}

TEST_F(KitchenContent, NoDrinkIsEverAPlatesFood)
{
    game::KitchenScene::RegisterTemplates(engine);
    const game::KitchenSprites sprites = game::KitchenSprites::Load(engine);
    for (const char* name : kShippedLayouts) {
        const game::KitchenLayout layout = game::KitchenLayout::Load(engine, name);
        for (const game::KitchenUnit& unit : layout.Units()) {
            if (!unit.plates.empty()) {
                EXPECT_FALSE(sprites.IsDrink(unit.foodId)) << name << " " << unit.name << " puts a drink on a plate";
            }
        }
    }
    // Drinks are of the kind a plate cannot hand on.
    for (int id : sprites.Ids()) {
        engine::Object* food = engine.Instantiate(game::KitchenFoodTemplates::FoodTemplateName(id));
        ASSERT_NE(food, nullptr) << id;
        EXPECT_EQ(food->GetComponent<game::Coffee>() != nullptr, sprites.IsDrink(id)) << id;
    }
}

TEST_F(KitchenContent, RestaurantOneKitchenLoadsFromItsLayout)
{
    ASSERT_NE(engine.Scenes().LoadScene(std::string(game::KitchenScene::kPreviewName)), nullptr);
    StepFrames(2);
    game::KitchenLayout layout = game::KitchenLayout::Load(engine, "restaurant_1");
    layout.KeepRegistered(engine.Templates());
    for (const game::KitchenUnit& unit : layout.Units()) {
        engine::Object* object = engine.FindObject(unit.name);
        ASSERT_NE(object, nullptr) << unit.name;
        EXPECT_FLOAT_EQ(object->Position().x, unit.position.x) << unit.name;
        EXPECT_FLOAT_EQ(object->Position().y, unit.position.y) << unit.name;
    }
    // Every recipe of restaurant 1 can be cooked.
    auto* pool = game::FoodFactory::Instance(engine);
    ASSERT_NE(pool, nullptr);
    for (const game::FoodRecipe& recipe : Restaurant(kShippedRestaurants[0]).foods) {
        game::Food* food = pool->SpawnFoodById(recipe.foodId, nullptr);
        ASSERT_NE(food, nullptr) << recipe.foodId;
        EXPECT_EQ(food->FoodId(), recipe.foodId);
    }
}

TEST_F(KitchenContent, FixtureSceneLoads)
{
    ASSERT_NE(engine.Scenes().LoadScene(std::string(game::KitchenFixtureScene::kName)), nullptr);
    StepFrames(2);
    EXPECT_NE(game::FoodFactory::Instance(engine), nullptr);
    EXPECT_NE(engine.FindObject("CanvasWorld"), nullptr);
}

// Restaurant 1's kitchen with its shipped configuration, a progress store and the level catalogue,
// at the first level.
class KitchenTaps : public tests::StoreFixture {
protected:
    KitchenTaps()
    {
        for (const char* shipped : {"RestaurantsData/res_config_1", "layouts/restaurant_1", "kitchen/sprites"}) {
            WriteResource(shipped, Shipped(shipped));
        }
        AddNeighbours();
        game::DataController& store = StartStore();
        store.LoadData();
        store.currentChapter = 1;
        game::LevelDataController::Instance(engine)->LoadLevel(1, 1);
        game::RegisterScenes(engine);
        engine.Scenes().LoadScene(std::string(game::KitchenScene::kPreviewName));
        StepFrames(2);
    }

    static std::string Shipped(const std::string& relative)
    {
        std::ifstream in(services::Files::DefaultResourcesRoot() / (relative + ".json"), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // What a tap can visibly change: the station state and every scale in the unit's tree (the
    // pulse of the unit, the pop of a food on it).
    static std::string Snapshot(const engine::Object& object)
    {
        std::ostringstream out;
        if (const auto* machine = object.GetComponent<game::Machine>()) {
            out << "state " << static_cast<int>(machine->state) << ";";
        }
        if (const auto* plate = object.GetComponent<game::ServePlateController>()) {
            out << "food " << plate->HasFood() << ";";
        }
        AppendScales(object, out);
        return out.str();
    }

    static void AppendScales(const engine::Object& object, std::ostringstream& out)
    {
        const engine::Vec3 scale = object.LocalScale();
        out << object.Name() << " " << scale.x << "," << scale.y << ";";
        for (const auto& child : object.Children()) {
            AppendScales(*child, out);
        }
    }
};

TEST_F(KitchenTaps, EveryUnitOfRestaurantOneRespondsToATap)
{
    enum class Setup { None, BreadOnPlate };
    struct Row {
        const char* unit;
        Setup setup;
        bool responds;
    };
    // At the first level bread and jam are unlocked; butter, honey and chocolate come later and
    // their dispensers ignore taps until then.
    const Row rows[] = {
        {"BreadHolder", Setup::None, true},
        {"JamTopping", Setup::None, true},
        {"ButterTopping", Setup::None, false},
        {"HoneyTopping", Setup::None, false},
        {"ChocolateTopping", Setup::None, false},
        {"Plate1", Setup::BreadOnPlate, true},
        {"Plate2", Setup::BreadOnPlate, true},
        {"BreadMachine1", Setup::None, true},
        // A drink goes only to a customer who ordered it; with nobody waiting it stays ready.
        {"CoffeeMachine1", Setup::None, false},
    };
    game::KitchenLayout layout = game::KitchenLayout::Load(engine, "restaurant_1");
    layout.KeepRegistered(engine.Templates());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.unit);
        if (!layout.FindUnit(row.unit)) {
            // Its template is not registered yet; the scene left it out with a log line.
            EXPECT_TRUE(log.Contains(std::string("\"") + row.unit + "\" needs template"));
            continue;
        }
        engine::Object* object = engine.FindObject(row.unit);
        ASSERT_NE(object, nullptr);
        if (row.setup == Setup::BreadOnPlate) {
            ASSERT_TRUE(object->GetComponent<game::ServePlateController>()->StoreCookedFood(1100));
        }
        // Let every pulse and pop settle before the tap.
        StepSeconds(1.0f);
        const std::string before = Snapshot(*object);
        ASSERT_TRUE(Tap(row.unit));
        EXPECT_EQ(Snapshot(*object) != before, row.responds) << before << " / " << Snapshot(*object);
    }
}

}  // namespace

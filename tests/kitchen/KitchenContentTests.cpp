/*
 * Holds the shipped kitchen data against the code that reads it: every listed restaurant
 * configuration and layout goes through the real loaders, and its ids, pictures, template names
 * and positions are cross-checked. Small JSON texts written into the tests cover what the loaders
 * do with malformed entries, which is to drop the entry, mostly with a log line, and keep the
 * rest. The remaining tests load whole scenes to see that layouts turn into objects. The fixture
 * supplies the file service and the scene names, and all of the tests rely on it.
 */
#include <fstream>
#include <map>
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
#include "game/play/GameController.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/kitchen/KitchenFixtureScene.h"
#include "game/scenes/kitchen/KitchenFoodTemplates.h"
#include "game/scenes/kitchen/KitchenScene.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/graphics/SpriteRenderer.h"
#include "platform/services/Files.h"
#include "data/StoreFixture.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

// The shipped restaurants and where their built-in configuration lives.
struct ShippedRestaurant {
    // Used in failure messages; the record itself is found through the resource path.
    int id;
    const char* resource;
};
// Restaurant 1 has to stay first, because the kitchen loading test takes entry 0 as that
// restaurant.
constexpr ShippedRestaurant kShippedRestaurants[] = {
    {1, "RestaurantsData/res_config_1"},
    {2, "RestaurantsData/res_config_2"},
    {3, "RestaurantsData/res_config_3"},
    {4, "RestaurantsData/res_config_4"},
    {5, "RestaurantsData/res_config_5"},
    {6, "RestaurantsData/res_config_6"},
    {7, "RestaurantsData/res_config_7"},
    {8, "RestaurantsData/res_config_8"},
    {9, "RestaurantsData/res_config_9"},
    {10, "RestaurantsData/res_config_10"},
    {11, "RestaurantsData/res_config_11"},
    {12, "RestaurantsData/res_config_12"},
    {51, "Events/RestaurantsData/res_config_51"},
    {52, "Events/RestaurantsData/res_config_52"},
};
// The layout tests walk this list and do not search the folder, so a new layout is covered once
// its name is added here. The fixture kitchen is held to the same rules as the restaurants.
constexpr const char* kShippedLayouts[] = {
    "restaurant_1", "restaurant_2",  "restaurant_3",  "restaurant_4",  "restaurant_5",  "restaurant_6",
    "restaurant_7", "restaurant_8",  "restaurant_9",  "restaurant_10", "restaurant_11", "restaurant_12",
    "restaurant_51", "restaurant_52", "kitchen_fixture"};

// A headless engine that reads the game's own data folder.
class KitchenContent : public EngineFixture {
protected:
    // The file service gets a temporary folder of the test's own along with the real resources
    // root, so shipped content is read while each test keeps its own data folder. It is added
    // before any scene or layout is loaded, since those go through it.
    KitchenContent()
    {
        engine.Services().Add(std::make_unique<services::Files>(dataDir.Path(), services::Files::DefaultResourcesRoot()));
        game::RegisterScenes(engine);
    }

    // Reads and parses one shipped configuration. A missing or unreadable file is reported through
    // EXPECT and then replaced by an empty record, so the caller's loop goes on to the other
    // restaurants instead of stopping at the first bad one.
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
    // The table is loaded once and shared by all restaurants, so an id needs just one entry
    // however many restaurants use it.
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

// A picture stands for one food of a restaurant, and never for a goal, limit or condition of the level
// bar (a dish drawn as the no-burning flame reads as a warning).
TEST_F(KitchenContent, EveryFoodOfARestaurantHasAPictureOfItsOwn)
{
    // The level bar's icons are fields of the GameController, so a real restaurant scene is loaded
    // to read them.
    ASSERT_NE(engine.Scenes().LoadScene("Restaurant1"), nullptr);
    StepFrames(3);
    const auto* flow = engine.FindObjectOfType<game::GameController>();
    ASSERT_NE(flow, nullptr);
    std::map<std::string, std::string> hudIcons;
    for (const auto* table : {&flow->objectiveSprites, &flow->limitSprites, &flow->conditionSprites}) {
        for (const engine::Sprite& icon : *table) {
            // The picture is the key and its user the value. An icon that appears in more than one
            // of the three tables is simply kept once.
            hudIcons.emplace(icon.content, "a level bar icon");
        }
    }
    // Without this guard empty icon tables would let the test pass without comparing dishes
    // against the level bar at all.
    ASSERT_FALSE(hudIcons.empty());

    const game::KitchenSprites sprites = game::KitchenSprites::Load(engine);
    for (const ShippedRestaurant& shipped : kShippedRestaurants) {
        SCOPED_TRACE(shipped.resource);
        const game::RestaurantData restaurant = Restaurant(shipped);
        // A fresh copy for each restaurant: two restaurants may use the same picture for different
        // foods, but the level bar's icons stay taken in all of them.
        std::map<std::string, std::string> taken = hudIcons;
        // Reserves the picture of an id. Emplace inserts only when the picture is free; otherwise
        // the claim passes only if the same id holds it. So an id listed both as ingredient and as
        // food passes its second claim, while another id with that picture fails, and the message
        // names the holder.
        auto claim = [&](int id) {
            const auto [it, fresh] = taken.emplace(sprites.EmojiFor(id), "food " + std::to_string(id));
            EXPECT_TRUE(fresh || it->second == "food " + std::to_string(id))
                << "food " << id << " is drawn as " << it->first << ", as " << it->second << " is";
        };
        for (const game::IngredientData& ingredient : restaurant.ingredients) {
            claim(ingredient.id);
        }
        for (const game::FoodRecipe& food : restaurant.foods) {
            claim(food.foodId);
        }
    }
}

// A layout names what a station makes when its template's label would mislead; the others keep it.
TEST_F(KitchenContent, StationsReadTheLabelTheirLayoutGivesThem)
{
    // Rows from several kitchens, covering labels set by a layout and labels left as the template
    // gives them.
    const struct {
        const char* layout;
        const char* unit;
        const char* label;
    } rows[] = {
        {"restaurant_52", "NoodlePot1", "Noodles"},
        {"restaurant_6", "PotatoOven1", "Potatoes"},
        {"restaurant_6", "SteakGrill1", "Steak"},
        {"restaurant_7", "AsparagusSteamer", "Asparagus"},
        {"restaurant_52", "PizzaOven", "Pizza oven"},
        {"restaurant_1", "BreadMachine1", "Bread"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.unit);
        const std::string scene = std::string("Kitchen_") + row.layout;
        const std::string layout = row.layout;
        // Restaurants 6 and 52 appear in more than one row, so a scene is registered only the
        // first time. The builder captures the layout name by value because it is stored and may
        // run after this pass of the loop has ended.
        if (!engine.Scenes().IsRegistered(scene)) {
            engine.Scenes().Register(scene,
                                     [layout](engine::Scene& built) { game::KitchenScene::BuildKitchen(built, layout); });
        }
        ASSERT_NE(engine.Scenes().LoadScene(scene), nullptr);
        StepFrames(1);
        // Looks among inactive objects too, since a station the player does not own yet is built
        // hidden.
        engine::Object* label = engine.FindObjectIncludingInactive(std::string(row.unit) + "/Label");
        ASSERT_NE(label, nullptr);
        const auto* renderer = label->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->sprite.kind, engine::Sprite::Kind::Label);
        EXPECT_EQ(renderer->sprite.content, row.label);
    }
}

TEST_F(KitchenContent, UnknownIdDrawsTheFallbackWithALogLine)
{
    // Only id 1100 is listed, so 999 must take the fallback picture and leave a log line, and the
    // lookup must not fail.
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
    // In the third text id 2 has no picture, the next entry has no id and the second id 1 adds
    // nothing, which leaves one. In the fourth an empty picture and an id written as text are
    // dropped, which leaves id 3.
    const Case cases[] = {
        {"not json", 0},
        {R"({"sprites": 3})", 0},
        {R"({"sprites": [{"id": 1, "emoji": "A"}, {"id": 2}, {"emoji": "C"}, {"id": 1, "emoji": "D"}]})", 1},
        {R"({"sprites": [{"id": 1, "emoji": ""}, {"id": "2", "emoji": "B"}, {"id": 3, "emoji": "C", "drink": true}]})", 1},
    };
    for (const Case& c : cases) {
        const game::KitchenSprites sprites = game::KitchenSprites::FromJson(c.text);
        EXPECT_EQ(sprites.Size(), c.kept) << c.text;
        // Even a table read from text that is not JSON must give some picture, so a lookup cannot
        // end in an empty one.
        EXPECT_FALSE(sprites.EmojiFor(12345).empty()) << c.text;
    }
    EXPECT_TRUE(game::KitchenSprites::FromJson(R"({"sprites": [{"id": 3, "emoji": "C", "drink": true}]})").IsDrink(3));
}

TEST_F(KitchenContent, LayoutLoaderSkipsBadEntriesAndDropsDanglingReferences)
{
    // Eight entries, of which the first two survive. The others lack a name, a template or a
    // position, repeat the name Plate, lie outside the camera or are no object at all. Station
    // also refers to units that do not exist, which must cost it those references but not its
    // place.
    const game::KitchenLayout layout = game::KitchenLayout::FromJson(R"({
        "restaurant": 1,
        "units": [
            {"name": "Plate", "template": "T", "x": 0, "y": 0},
            {"name": "Station", "template": "T", "x": 1, "y": 1, "plates": ["Plate", "Nowhere"],
             "steakMachines": ["Plate", "Nowhere"], "locks": ["Ghost"], "steakLocks": "Plate"},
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
    // The known name stays and "Nowhere" is removed, so code that uses the layout finds a unit
    // behind each name left in the list.
    EXPECT_EQ(station->plates, std::vector<std::string>{"Plate"});
    EXPECT_EQ(station->steakMachines, std::vector<std::string>{"Plate"});
    EXPECT_TRUE(station->locks.empty());
    // "Plate" does exist, but it was given as a bare string; a reference field that is not a list
    // counts as empty and is logged.
    EXPECT_TRUE(station->steakLocks.empty());
    EXPECT_TRUE(log.Contains("\"steakLocks\" is not a list"));
    EXPECT_TRUE(log.Contains("\"OffScreen\" has no position inside the camera"));
    EXPECT_TRUE(game::KitchenLayout::FromJson("{").Empty());
}

TEST_F(KitchenContent, LayoutLeavesOutUnitsWhoseTemplateIsNotRegistered)
{
    // An empty builder is enough, because this test asks only whether the name is registered and
    // never builds the unit.
    engine.Templates().Register("Known", [](engine::Object&) {});
    game::KitchenLayout layout = game::KitchenLayout::FromJson(R"({"units": [
        {"name": "A", "template": "Known", "x": 0, "y": 0, "machines": ["B"]},
        {"name": "B", "template": "Unknown", "x": 0, "y": 0}]})");
    // KeepRegistered changes the layout in place and returns the names of the units it removed. A
    // loses its reference to B as well; left in, that name would point to a unit that is no longer
    // there.
    EXPECT_EQ(layout.KeepRegistered(engine.Templates()), std::vector<std::string>{"B"});
    ASSERT_EQ(layout.Units().size(), 1u);
    EXPECT_TRUE(layout.Units()[0].machines.empty());
    EXPECT_TRUE(log.Contains("needs template \"Unknown\", which is not registered"));
}

TEST_F(KitchenContent, ShippedLayoutsFitTheCameraWithTheSeatsAboveTheCounter)
{
    for (const char* name : kShippedLayouts) {
        // Cleared for each layout, so a "skipped" line found below belongs to the layout being
        // checked and not to an earlier one.
        log.Clear();
        const game::KitchenLayout layout = game::KitchenLayout::Load(engine, name);
        EXPECT_FALSE(layout.Empty()) << name;
        EXPECT_FALSE(log.Contains("skipped")) << name << ": a unit of the shipped layout was skipped";
        // Both searches start from the opposite edge: the lowest seat from the top of the camera,
        // the highest unit from the bottom. The first unit of each kind then replaces the start
        // value, and a layout without seats leaves lowestSeat at the top edge.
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
        // Strictly greater: a seat level with the highest other unit already fails, because its y
        // must lie above all of them.
        EXPECT_GT(lowestSeat, highestUnit) << name;
    }
}

TEST_F(KitchenContent, EveryShippedLayoutUnitNamesARegisteredTemplate)
{
    // Templates are registered directly here, so the names can be checked without loading and
    // building every kitchen.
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
            // A unit that lists plates fills them with its foodId, so that id must not be a drink;
            // units without plates may make one.
            if (!unit.plates.empty()) {
                EXPECT_FALSE(sprites.IsDrink(unit.foodId)) << name << " " << unit.name << " puts a drink on a plate";
            }
            // Wine glasses serve themselves when tapped; a drink would wait for a station that never comes.
            if (unit.templateName == "WineMachine") {
                EXPECT_FALSE(sprites.IsDrink(unit.foodId)) << name << " " << unit.name << " pours a drink-kind food";
            }
        }
    }
    // Drinks are of the kind a plate cannot hand on.
    for (int id : sprites.Ids()) {
        // Builds the food template of each id in the sprite table. Comparing the two answers works
        // in both directions: a drink without the Coffee component fails, and so does a Coffee
        // whose id is not marked as a drink.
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
    // The layout is read again apart from the scene and trimmed to registered templates, so the
    // loop below does not look for an object that could not have been built.
    layout.KeepRegistered(engine.Templates());
    // Units the player does not own yet are built too, hidden under their locks.
    for (const game::KitchenUnit& unit : layout.Units()) {
        engine::Object* object = engine.FindObjectIncludingInactive(unit.name);
        ASSERT_NE(object, nullptr) << unit.name;
        EXPECT_FLOAT_EQ(object->Position().x, unit.position.x) << unit.name;
        EXPECT_FLOAT_EQ(object->Position().y, unit.position.y) << unit.name;
    }
    // Every recipe of restaurant 1 can be cooked.
    auto* pool = game::FoodFactory::Instance(engine);
    ASSERT_NE(pool, nullptr);
    // Goes through the scene's own pool, so a recipe without a template shows up as a null food
    // together with its id.
    for (const game::FoodRecipe& recipe : Restaurant(kShippedRestaurants[0]).foods) {
        game::Food* food = pool->SpawnFoodById(recipe.foodId, nullptr);
        ASSERT_NE(food, nullptr) << recipe.foodId;
        EXPECT_EQ(food->FoodId(), recipe.foodId);
    }
    // The preview's own stores read the save without opening the first level over the kitchen.
    StepSeconds(2.0f);
    EXPECT_NE(engine.Scenes().GetSceneByName(game::KitchenScene::kPreviewName), nullptr);
}

TEST_F(KitchenContent, LayoutGroupsKeepOnlyUnitsTheLayoutHoldsOnce)
{
    // Groups are read in order, and a unit belongs to the first group that takes it. Good takes A,
    // so Again is left with B. Of the other five, one has no known unit, one has an unknown kind,
    // one uses the name of a unit, one has no name and one is no object, so two groups remain.
    const game::KitchenLayout layout = game::KitchenLayout::FromJson(R"({
        "units": [
            {"name": "A", "template": "T", "x": 0, "y": 0},
            {"name": "B", "template": "T", "x": 1, "y": 0},
            {"name": "L", "template": "T", "x": 2, "y": 0}
        ],
        "groups": [
            {"name": "Good", "kind": "MultiMachineController", "units": ["A", "Ghost"], "locks": ["L", "Nope"]},
            {"name": "Again", "kind": "MultiWaterMachine", "units": ["A", "B"]},
            {"name": "Empty", "kind": "PlateLevelController", "units": ["Ghost"]},
            {"name": "Odd", "kind": "Blender", "units": ["B"]},
            {"name": "A", "kind": "MultiWaterMachine", "units": ["B"]},
            {"kind": "MultiWaterMachine", "units": ["B"]},
            "not a group"
        ]
    })");
    ASSERT_EQ(layout.Groups().size(), 2u);
    const game::KitchenGroup* good = layout.FindGroup("Good");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->units, std::vector<std::string>{"A"});
    EXPECT_EQ(good->locks, std::vector<std::string>{"L"});
    // A unit answers to one group only.
    ASSERT_NE(layout.FindGroup("Again"), nullptr);
    // Again listed both A and B. It loses the unit already taken but stays a group, because one
    // unit is left.
    EXPECT_EQ(layout.FindGroup("Again")->units, std::vector<std::string>{"B"});
    // Each fragment matches the log line of a different kind of rejection, so dropping an entry
    // silently would fail here.
    for (const char* line : {"\"Ghost\"", "unknown kind", "no units", "name already in use", "without a name"}) {
        EXPECT_TRUE(log.Contains(line)) << line;
    }
    // A layout without groups is fine; a group list that is not a list gives none.
    EXPECT_TRUE(game::KitchenLayout::FromJson(R"({"units": [], "groups": {}})").Groups().empty());
}

TEST_F(KitchenContent, FixtureSceneLoads)
{
    ASSERT_NE(engine.Scenes().LoadScene(std::string(game::KitchenFixtureScene::kName)), nullptr);
    StepFrames(2);
    // The scene must bring its own food pool, since the test adds none.
    EXPECT_NE(game::FoodFactory::Instance(engine), nullptr);
    EXPECT_NE(engine.FindObject("CanvasWorld"), nullptr);
}

}  // namespace

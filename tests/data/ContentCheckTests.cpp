/*
 * Loads the game's restaurants and levels from the built-in resources and checks them against each
 * other and against item lists, kitchen layouts and English texts. The fixture's constructor fills
 * four lists through ReadRestaurants and ReadLevels, and the tests walk them through pointers from
 * AllLevels, AllRestaurants and FindRestaurant. Rules that need the whole game are checked with
 * the real order builder, kitchen template registry and scenes rather than with copies of their
 * logic. Localisation keys are gathered by scanning source text and by running scenes headless,
 * then looked up in the English table. Googletest builds a new fixture for each test, so the lists
 * are read again every time and a broken text fails every test here.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/PlatformServices.h"
#include "game/data/ConfigLookup.h"
#include "game/data/DeviceIdData.h"
#include "game/data/ExtraJobData.h"
#include "game/data/ItemType.h"
#include "game/data/ItemsData.h"
#include "game/data/LevelData.h"
#include "game/data/LevelDataController.h"
#include "game/data/RestaurantData.h"
#include "game/data/VersionApp.h"
#include "game/kitchen/KitchenLayout.h"
#include "game/kitchen/KitchenSprites.h"
#include "game/play/OrderFactory.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/kitchen/KitchenScene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TemplateRegistry.h"
#include "platform/services/Files.h"
#include "platform/services/Localization.h"
#include "support/TempDir.h"

// Reads every built-in configuration text through the game's own readers and fails on a broken
// rule, so a table edit that would strand a player is caught before it ships.
namespace {

// Event restaurants are numbered from 51, well clear of the map's 1 to 12. FindRestaurant searches
// both lists by id alone, so the two ranges must not overlap.
constexpr int kFirstEventRestaurant = 51;
// The map's restaurants and the event numbers looked for; a number without a text is not shipped yet.
constexpr int kLastRestaurant = 12;
constexpr int kLastEventRestaurant = 59;
// A restaurant text this short is the end marker of the restaurant list.
constexpr std::size_t kMinRestaurantTextLength = 10;

// Where the code hands the localisation a key: UiKit::Localize, the scene builders' L and Tr, the menu's
// Localized, and the Get, Format and HasKey of the localisation itself.
const std::regex kLocalizationCall(R"(\b(Localize|Localized|L|Tr|Get|Format|HasKey)\()");
// Matched against a whole literal: a lower-case letter first, then lower-case letters, digits or
// underscores. "res_name_1" passes, while a sentence, a path or a format string with other
// characters does not.
const std::regex kKeyShape("[a-z][a-z0-9_]*");

// Finds the first character that is neither a space nor a newline, starting at `from` itself and
// moving by `step`, which is 1 or -1 here. CollectKeysInCode uses it to see whether a "+" stands
// beside a literal, even when the expression is broken over two lines.
char NeighbourOf(const std::string& text, std::size_t from, int step)
{
    // The index is signed so that a walk backwards can pass below 0 and end the loop; an unsigned
    // one would wrap round to a huge value.
    for (auto i = static_cast<std::ptrdiff_t>(from); i >= 0 && i < static_cast<std::ptrdiff_t>(text.size()); i += step) {
        if (text[static_cast<std::size_t>(i)] != ' ' && text[static_cast<std::size_t>(i)] != '\n') {
            return text[static_cast<std::size_t>(i)];
        }
    }
    // Nothing but blanks up to the edge of the text: the null character equals no "+", so the
    // literal counts as standing alone.
    return '\0';
}

// The key-shaped string literals among the arguments of every call to the localisation in `text`,
// each with its line. A literal joined to more with "+" starts a key made from data, checked with
// that data.
void CollectKeysInCode(const std::string& text, const std::string& file, std::map<std::string, std::string>& keys)
{
    // Each match is scanned separately, so a call nested in another's arguments is read twice.
    // That does no harm, because a key already in the map is not added again.
    for (auto match = std::sregex_iterator(text.begin(), text.end(), kLocalizationCall);
         match != std::sregex_iterator(); ++match) {
        // The pattern ends with the opening parenthesis, so the scan starts just inside the call,
        // which is why the depth below begins at 1.
        std::size_t i = static_cast<std::size_t>(match->position() + match->length());
        // Runs to the parenthesis that closes the call, passing over nested pairs. In
        // Format("a_key", Count(x)) the depth goes 1, 2, 1, 0 and the scan stops there. A call
        // that never closes ends with the text.
        for (int depth = 1; i < text.size() && depth > 0; ++i) {
            if (text[i] == '(') {
                ++depth;
            } else if (text[i] == ')') {
                --depth;
            } else if (text[i] == '"') {
                const std::size_t open = i;
                // Skips to the closing quote, so parentheses inside a literal never reach the
                // depth count. The outer loop's own step then moves past that quote.
                for (++i; i < text.size() && text[i] != '"'; ++i) {
                    // A backslash takes the next character with it, so an escaped quote does not
                    // end the literal early.
                    i += text[i] == '\\' ? 1 : 0;
                }
                const std::string literal = text.substr(open + 1, i - open - 1);
                // Both sides are looked at, because a fragment may come before or after the "+".
                // In "machine_name_" + id the right neighbour is "+", so the prefix is left out
                // instead of being reported as a key without a text.
                if (std::regex_match(literal, kKeyShape) && NeighbourOf(text, open - 1, -1) != '+' &&
                    NeighbourOf(text, i + 1, 1) != '+') {
                    const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(open), '\n') + 1;
                    // emplace keeps the first place found, so a key used in many calls is reported
                    // once, with a single location.
                    keys.emplace(literal, file + ":" + std::to_string(line));
                }
            }
        }
    }
}

// Maps each key found in the .cpp and .h files under src/game and app to the place it was first
// seen. The folders must exist below `sourceRoot`; the directory iterator throws when one does
// not, which fails the test instead of quietly checking nothing.
std::map<std::string, std::string> KeysInCode(const std::filesystem::path& sourceRoot)
{
    std::map<std::string, std::string> keys;
    for (const char* folder : {"src/game", "app"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(sourceRoot / folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) {
                continue;
            }
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            // The path is made relative to the source root, so a failure names the same place on
            // every machine.
            CollectKeysInCode(text.str(), std::filesystem::relative(entry.path(), sourceRoot).string(), keys);
        }
    }
    return keys;
}

// The keys each scene asks the localisation for while it is built and runs for a moment, with no text
// in it, each scene in a game of its own as the executable makes it. A restaurant's tutorial variants
// are its own scene under other names.
std::map<std::string, std::string> KeysMissingInScenes()
{
    constexpr int kFrames = 120;
    std::vector<std::string> names;
    {
        // This first engine is made only to ask for the registered scene names, and the block ends
        // its life before the scenes are run. The folder is declared before the engine so that it
        // outlives the services that were given its path.
        tests::TempDir folder;
        engine::Engine engine{engine::EngineConfig{}};
        app::PlatformServices::Register(engine, folder.Path(), app::FrontEnd::Headless);
        game::RegisterScenes(engine);
        names = engine.Scenes().RegisteredNames();
    }
    // Matches names such as "Restaurant1_2" in full and leaves "Restaurant1" to be run.
    const std::regex variant("Restaurant[0-9]+_[0-9]+");
    std::map<std::string, std::string> missing;
    for (const std::string& name : names) {
        if (std::regex_match(name, variant)) {
            continue;
        }
        // A new folder and engine for every scene keep saved data and missing keys of one scene
        // from showing up under the next, so each key can be blamed on the scene just run.
        tests::TempDir folder;
        engine::Engine engine{engine::EngineConfig{}};
        app::PlatformServices::Register(engine, folder.Path(), app::FrontEnd::Headless);
        game::RegisterScenes(engine);
        engine.Scenes().LoadScene(name);
        // Stepping matters as well as loading: texts set by an update, and not only while the
        // scene is built, are asked for during these frames.
        for (int frame = 0; frame < kFrames; ++frame) {
            engine.Step();
        }
        for (const std::string& key : engine.Service<services::Localization>()->MissingKeys()) {
            // When several scenes ask for the same key, the first one run is the one named.
            missing.emplace(key, "scene " + name);
        }
    }
    return missing;
}

// Puts each line on a row of its own, indented by two spaces. The leading newline makes the list
// start below the "breaks:" of the failure message, and an empty list gives an empty string.
std::string Join(const std::vector<std::string>& lines)
{
    std::string joined;
    for (const std::string& line : lines) {
        joined += "\n  " + line;
    }
    return joined;
}

// Holds the parsed content shared by the tests below. The lists are filled once in the constructor
// and only read afterwards, which keeps the pointers handed out by the Find and All helpers valid
// for the whole test.
class ContentCheck : public ::testing::Test {
protected:
    // The readers report with EXPECT and ADD_FAILURE and carry on, since they return values and
    // the ASSERT macros work only in functions returning void. One bad text therefore does not
    // hide the problems of the next, and the test body still runs.
    ContentCheck() : files(dataDir.Path(), services::Files::DefaultResourcesRoot())
    {
        restaurants = ReadRestaurants("RestaurantsData/", 1, kLastRestaurant);
        eventRestaurants = ReadRestaurants("Events/RestaurantsData/", kFirstEventRestaurant, kLastEventRestaurant);
        levels = ReadLevels(game::LevelDataController::kLevelsFolder);
        eventLevels = ReadLevels(game::LevelDataController::kEventLevelsFolder);
    }

    // Every restaurant text numbered first..last. Start-up and loading read them from `first` up to
    // the first one missing, so a text after a gap is one no player ever reaches.
    std::vector<game::RestaurantData> ReadRestaurants(const std::string& folder, int first, int last)
    {
        std::vector<game::RestaurantData> result;
        // Number of the first gap, with 0 for none so far; this works because the numbering never
        // starts at 0.
        int missing = 0;
        for (int n = first; n <= last; ++n) {
            const std::string key = "res_config_" + std::to_string(n);
            const std::optional<std::string> text = files.LoadResourceText(folder + key);
            if (!text || text->size() <= kMinRestaurantTextLength) {
                // Only the first gap is remembered. With texts 1, 2 and 4 present, 3 is stored
                // here and 4 is reported as following it. Gaps at the end of the range report
                // nothing, as no text comes after them.
                missing = missing == 0 ? n : missing;
                continue;
            }
            if (missing != 0) {
                ADD_FAILURE() << key << " follows the missing res_config_" << missing << ": the game never reads it";
            }
            std::optional<game::json::Json> parsed = game::json::Parse(*text, key);
            if (!parsed) {
                ADD_FAILURE() << key << " is not JSON";
                continue;
            }
            game::RestaurantData restaurant;
            restaurant.ReadJson(*parsed);
            // Reading into a record and asking for its problems lists every broken rule by name,
            // where FromJson below only tells whether the text was accepted.
            EXPECT_TRUE(restaurant.Problems().empty()) << key << " breaks:" << Join(restaurant.Problems());
            // The id inside the text must equal the number in its name, because levels and layouts
            // find their restaurant through the id.
            EXPECT_EQ(restaurant.id, n) << key;
            // Only a restaurant that FromJson also accepts joins the list, so the tests work on
            // what the game itself would load.
            if (game::RestaurantData::FromJson(*text, key)) {
                result.push_back(std::move(restaurant));
            }
        }
        return result;
    }

    // Reads the folder twice. The first pass goes text by text, so a failure can name the file and
    // its broken rules; the second uses the controller's own folder reader, whose result is what
    // the tests receive.
    std::vector<game::LevelData> ReadLevels(std::string_view folder)
    {
        const auto texts = files.LoadResourceFolder(folder);
        for (const auto& [name, text] : texts) {
            std::optional<game::json::Json> parsed = game::json::Parse(text, name);
            if (!parsed) {
                ADD_FAILURE() << name << " is not JSON";
                continue;
            }
            game::LevelData level;
            level.ReadJson(*parsed);
            EXPECT_TRUE(level.Problems().empty()) << name << " breaks:" << Join(level.Problems());
            // The file name must be the key built from the chapter and id inside it, so a copied
            // file whose numbers were not changed is caught here.
            EXPECT_EQ(name, game::LevelData::TextKey(level.chapter, level.id)) << "a level file names another level";
        }
        std::vector<game::LevelData> read = game::LevelDataController::ReadLevelFolder(files, folder);
        // A smaller count means the controller's reader dropped a text.
        EXPECT_EQ(read.size(), texts.size()) << "unreadable level texts in " << folder;
        return read;
    }

    // Returns a pointer into the fixture's lists, or null when no restaurant has that id. Callers
    // assert on it before use.
    const game::RestaurantData* FindRestaurant(int chapter) const
    {
        for (const auto* list : {&restaurants, &eventRestaurants}) {
            for (const game::RestaurantData& restaurant : *list) {
                if (restaurant.id == chapter) {
                    return &restaurant;
                }
            }
        }
        return nullptr;
    }

    // Gathers pointers to the map levels first and the event levels after them, without copying.
    // Tests that report the first level with a problem depend on this order.
    std::vector<const game::LevelData*> AllLevels() const
    {
        std::vector<const game::LevelData*> all;
        for (const game::LevelData& level : levels) {
            all.push_back(&level);
        }
        for (const game::LevelData& level : eventLevels) {
            all.push_back(&level);
        }
        return all;
    }

    // A dish can be ordered at a level when every ingredient is unlocked there.
    static bool IsOrderable(const game::RestaurantData& restaurant, const game::FoodRecipe& food, int levelId)
    {
        // An ingredient id the restaurant does not know makes the dish impossible to order, just
        // like a locked one. A dish with an empty ingredient list passes, as all_of is true for an
        // empty range.
        return std::all_of(food.ingredientIds.begin(), food.ingredientIds.end(), [&](int ingredientId) {
            const game::IngredientData* ingredient = restaurant.GetIngredient(ingredientId);
            return ingredient && ingredient->IsUnlocked(levelId);
        });
    }

    // Reads one named text as JSON. A missing text is reported here, but one that does not parse
    // only comes back empty, so callers must assert on the result before using it.
    std::optional<game::json::Json> ReadFixedText(std::string_view name)
    {
        const std::optional<std::string> text = files.LoadResourceText(name);
        if (!text) {
            ADD_FAILURE() << "no built-in text " << name;
            return std::nullopt;
        }
        return game::json::Parse(*text, name);
    }

    std::vector<const game::RestaurantData*> AllRestaurants() const
    {
        std::vector<const game::RestaurantData*> all;
        for (const auto* list : {&restaurants, &eventRestaurants}) {
            for (const game::RestaurantData& restaurant : *list) {
                all.push_back(&restaurant);
            }
        }
        return all;
    }

    // The kitchen layout of a restaurant as written, dangling references included.
    std::optional<game::json::Json> ReadLayout(int restaurantId)
    {
        const std::string name = game::KitchenLayout::RestaurantLayoutName(restaurantId);
        const std::optional<std::string> text =
            files.LoadResourceText(game::KitchenLayout::ResourceFor(name));
        // No failure is recorded for a missing layout; the tests assert on the result and add the
        // restaurant's number to the message.
        if (!text) {
            return std::nullopt;
        }
        return game::json::Parse(*text, name);
    }

    // The dishes one stage of a level can hand out: the deck the level's own order builder makes from
    // its wave and percentages over the dishes unlocked there.
    static std::set<int> OrderableDishes(const game::RestaurantData& restaurant, const game::LevelData& level,
                                         const std::string& wave, const std::string& percents)
    {
        // The order builder calls this to learn which dishes of a type it may use. Filtering by
        // IsOrderable at this level's id keeps locked dishes out of the deck.
        const auto byType = [&](int type) {
            std::vector<int> ids;
            for (const game::FoodRecipe& food : restaurant.foods) {
                if (food.Type() == type && IsOrderable(restaurant, food, level.id)) {
                    ids.push_back(food.foodId);
                }
            }
            return ids;
        };
        // The constant seed makes every run draw alike, so a failure can be repeated.
        engine::Random random(1);
        const game::OrderFactory orders(wave, percents, byType, random);
        // The deck may hold a dish many times; the set keeps each id once, as callers only ask
        // which dishes can appear.
        return std::set<int>(orders.dishs.begin(), orders.dishs.end());
    }

    // Must stay declared before `files`: members are built in declaration order, and the
    // constructor gives this folder's path to `files`.
    tests::TempDir dataDir;
    services::Files files;
    std::vector<game::RestaurantData> restaurants;
    std::vector<game::RestaurantData> eventRestaurants;
    std::vector<game::LevelData> levels;
    std::vector<game::LevelData> eventLevels;
};

// Guards the other tests: most of them loop over these lists and would pass without checking
// anything if a list were empty.
TEST_F(ContentCheck, RestaurantsAndLevelsAreAllReadable)
{
    EXPECT_FALSE(restaurants.empty());
    EXPECT_FALSE(eventRestaurants.empty());
    EXPECT_FALSE(levels.empty());
    EXPECT_FALSE(eventLevels.empty());
}

// Collects the level ids found per chapter and compares them with 1 up to TotalLevels. A
// restaurant with 15 levels fails both when level 7 is absent and when a level 16 exists.
TEST_F(ContentCheck, EveryLevelOfARestaurantsSegmentsIsPresentAndNoOther)
{
    std::map<int, std::set<int>> shipped;
    for (const game::LevelData* level : AllLevels()) {
        shipped[level->chapter].insert(level->id);
    }
    for (const auto* list : {&restaurants, &eventRestaurants}) {
        for (const game::RestaurantData& restaurant : *list) {
            SCOPED_TRACE(restaurant.id);
            std::set<int> expected;
            for (int id = 1; id <= restaurant.TotalLevels(); ++id) {
                expected.insert(id);
            }
            // Indexing the map gives an empty set for a restaurant with no levels, so that case
            // fails the comparison as well.
            EXPECT_EQ(shipped[restaurant.id], expected);
            // Chapters are struck off once compared; what is left after the loop belongs to no
            // restaurant that was read.
            shipped.erase(restaurant.id);
        }
    }
    EXPECT_TRUE(shipped.empty()) << "levels of a restaurant that is not shipped";
    ASSERT_NE(FindRestaurant(51), nullptr);
    ASSERT_NE(FindRestaurant(52), nullptr);
    // The exact locks of the first two event restaurants are fixed here, so changing them in the
    // data means changing this test too. The outer parentheses keep the commas of the list from
    // being taken as macro arguments.
    EXPECT_EQ(FindRestaurant(51)->levelProgressLock, (std::vector<int>{5, 10}));
    EXPECT_EQ(FindRestaurant(52)->levelProgressLock, (std::vector<int>{5, 10, 15}));
}

TEST_F(ContentCheck, EveryDishALevelAsksForIsARecipeOfItsRestaurantUnlockedThere)
{
    for (const game::LevelData* level : AllLevels()) {
        SCOPED_TRACE(game::LevelData::TextKey(level->chapter, level->id));
        const game::RestaurantData* restaurant = FindRestaurant(level->chapter);
        // Stops the whole test, because the checks that follow read the restaurant's recipes
        // through this pointer.
        ASSERT_NE(restaurant, nullptr);
        for (const std::string& wave : level->waves) {
            for (char digit : wave) {
                if (digit == '_') {
                    continue;
                }
                // Each digit of a wave stands for one dish and "_" separates customers: "12_3" has
                // one customer asking for dishes of types 1 and 2 and another asking for type 3.
                const int type = digit - '0';
                const bool orderable =
                    std::any_of(restaurant->foods.begin(), restaurant->foods.end(), [&](const auto& food) {
                        return food.Type() == type && IsOrderable(*restaurant, food, level->id);
                    });
                EXPECT_TRUE(orderable) << "wave " << wave << " asks for a dish of " << type
                                       << " ingredients that cannot be ordered here";
            }
        }
        for (const std::string& percents : level->foodSpawnPercents) {
            std::map<int, int> percentByType;
            for (std::string_view piece : game::config::Split(percents, '-')) {
                const std::optional<std::pair<int, int>> pair = game::config::ParsePair(piece);
                if (!pair) {
                    // Pieces that are not a pair of numbers are passed over; the checks below
                    // cover the pairs that can be read.
                    continue;
                }
                const game::FoodRecipe* food = restaurant->GetFood(pair->first);
                ASSERT_NE(food, nullptr) << "percentages name unknown dish " << pair->first;
                EXPECT_TRUE(IsOrderable(*restaurant, *food, level->id)) << "dish " << pair->first << " is locked here";
                // Percentages are added up per type, since a dish competes only with others of its
                // type. Two dishes of type 2 at 60 and 40 reach 100 and pass, while 60 and 50 make
                // 110 and fail. A total below 100 is allowed.
                percentByType[food->Type()] += pair->second;
            }
            for (const auto& [type, total] : percentByType) {
                EXPECT_LE(total, 100) << "percentages of dishes of " << type << " ingredients in " << percents;
            }
        }
    }
}

TEST_F(ContentCheck, ACustomerLimitedLevelFitsItsObjectiveInItsWave)
{
    constexpr int kLimitCustomers = 2;
    constexpr int kObjectiveHearts = 2;
    constexpr int kObjectiveDishes = 3;
    for (const game::LevelData* level : AllLevels()) {
        for (int stage = 0; stage < game::LevelData::kStages; ++stage) {
            if (level->LimitType(stage) != kLimitCustomers) {
                continue;
            }
            // The wave of a customer-limited level is not repeated, so it must hold the whole limit.
            std::vector<int> variants{stage};
            // A level with the full set of variants has a second wave for each stage, stored
            // kStages places after the first, and both must satisfy the limit.
            if (level->waves.size() == static_cast<std::size_t>(game::LevelData::kWaveVariants)) {
                variants.push_back(stage + game::LevelData::kStages);
            }
            for (int variant : variants) {
                SCOPED_TRACE(game::LevelData::TextKey(level->chapter, level->id) + " wave " + std::to_string(variant));
                const std::vector<std::string_view> customers = game::config::Split(level->waves[variant], '_');
                const int limit = level->Limit(stage);
                // Must be an ASSERT: the loop below indexes the customers up to the limit and
                // would run past the end of a shorter wave.
                ASSERT_LE(limit, static_cast<int>(customers.size()));
                int dishes = 0;
                for (int i = 0; i < limit; ++i) {
                    // A customer's length is the number of dishes asked for. With wave "12_3_11"
                    // and a limit of 2, the first two customers give 2 + 1 = 3 dishes, so an
                    // objective of 3 fits and one of 4 does not.
                    dishes += static_cast<int>(customers[i].size());
                }
                if (level->ObjectiveType(stage) == kObjectiveDishes) {
                    EXPECT_LE(level->Objective(stage), dishes);
                }
                if (level->ObjectiveType(stage) == kObjectiveHearts) {
                    // Allows at most one heart per customer, so an objective above the customer
                    // limit fails.
                    EXPECT_LE(level->Objective(stage), limit);
                }
            }
        }
    }
}

TEST_F(ContentCheck, TheFirstRestaurantHoldsWhatItsTutorialsTeach)
{
    const game::RestaurantData* restaurant = FindRestaurant(1);
    ASSERT_NE(restaurant, nullptr);
    ASSERT_NE(restaurant->GetMachine(100), nullptr) << "the serving plates";
    ASSERT_NE(restaurant->GetMachine(110), nullptr) << "the bread station";
    // The first-play tutorial shows the bread station's panel 5 s after the bread is started.
    EXPECT_LE(restaurant->GetWorkTime(110, 1), 5.0f);
    for (int dish : {1100, 1105, 1115, 1130, 1165, 1000}) {
        EXPECT_NE(restaurant->GetFood(dish), nullptr) << "dish " << dish;
    }
    // Asked again although the loop above covers this dish: EXPECT does not stop the test, and the
    // next line dereferences the result.
    ASSERT_NE(restaurant->GetFood(1105), nullptr);
    EXPECT_TRUE(IsOrderable(*restaurant, *restaurant->GetFood(1105), 1)) << "bread with jam on the first level";
    ASSERT_NE(restaurant->GetFood(1000), nullptr);
    EXPECT_TRUE(IsOrderable(*restaurant, *restaurant->GetFood(1000), 2)) << "a drink on the combo level";
}

// Gathers the objective, limit and condition types used across chapter 1, then compares
// neighbouring levels for difficulty.
TEST_F(ContentCheck, TheFirstRestaurantCoversEveryRuleAndGrowsHarder)
{
    std::set<int> objectives;
    std::set<int> limits;
    std::set<int> conditions;
    std::vector<const game::LevelData*> chapter1;
    for (const game::LevelData& level : levels) {
        if (level.chapter != 1) {
            continue;
        }
        chapter1.push_back(&level);
        for (int stage = 0; stage < game::LevelData::kStages; ++stage) {
            objectives.insert(level.ObjectiveType(stage));
            limits.insert(level.LimitType(stage));
            conditions.insert(level.ConditionType(stage));
        }
    }
    EXPECT_GE(chapter1.size(), 15u);
    // Comparing whole sets works in both directions: a type no level uses fails, and so does a
    // type outside the expected ones.
    EXPECT_EQ(objectives, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(limits, (std::set<int>{1, 2}));
    EXPECT_EQ(conditions, (std::set<int>{0, 1, 2, 3}));

    // Sorted by id so that neighbours in the vector are consecutive levels, whatever order the
    // folder was read in.
    std::sort(chapter1.begin(), chapter1.end(), [](auto* a, auto* b) { return a->id < b->id; });
    for (std::size_t i = 1; i < chapter1.size(); ++i) {
        SCOPED_TRACE(chapter1[i]->id);
        // Along the chapter the reward may not fall and the customers' waiting time may not rise.
        // Equal values pass, so a plateau between two levels is fine.
        EXPECT_GE(chapter1[i]->GetRewardExperience(0), chapter1[i - 1]->GetRewardExperience(0));
        EXPECT_LE(chapter1[i]->GetCustomerWaitTime(0, 0), chapter1[i - 1]->GetCustomerWaitTime(0, 0));
    }
}

TEST_F(ContentCheck, EveryItemOfTheBoosterAndRewardListsIsInTheItemList)
{
    const std::optional<std::string> text = files.LoadResourceText("item_config");
    ASSERT_TRUE(text.has_value());
    const std::optional<game::ItemsData> items = game::ItemsData::FromJson(*text);
    ASSERT_TRUE(items.has_value());
    const std::vector<int> ids = items->GetAllItemIds();
    const std::set<int> configured(ids.begin(), ids.end());
    for (game::ItemType type : game::kAllItemTypes) {
        EXPECT_EQ(configured.count(game::ToId(type)), 1u) << "booster " << game::ToId(type);
    }
    // Ids that may be given as a reward but must not appear in the item list. The daily rewards
    // and free gifts may name them; the packs below may not.
    const std::set<int> rewardOnly{game::kRewardGoldId, game::kRewardRubyId, game::kRewardUnlimitedEnergyId,
                                   game::kRewardRandomItemId};
    EXPECT_TRUE(std::none_of(rewardOnly.begin(), rewardOnly.end(), [&](int id) { return configured.count(id) > 0; }))
        << "reward-only ids are not items the player owns";

    const auto expectKnown = [&](int id, const char* where) {
        EXPECT_TRUE(configured.count(id) > 0 || rewardOnly.count(id) > 0) << where << " names unknown item " << id;
    };
    const std::optional<game::json::Json> packs = ReadFixedText("iap_packs");
    ASSERT_TRUE(packs && packs->contains("packs"));
    for (const game::json::Json& pack : (*packs)["packs"]) {
        ASSERT_TRUE(pack["itemIds"].is_array() && pack["itemAmounts"].is_array());
        // Ids and amounts are two parallel lists, so their lengths must agree for every item to
        // have its amount.
        EXPECT_EQ(pack["itemIds"].size(), pack["itemAmounts"].size()) << pack["id"];
        for (const game::json::Json& id : pack["itemIds"]) {
            EXPECT_EQ(configured.count(id.get<int>()), 1u) << "pack " << pack["id"] << " names item " << id;
        }
    }
    const std::optional<game::json::Json> daily = ReadFixedText("daily_reward_data");
    ASSERT_TRUE(daily && daily->contains("DailyReward"));
    EXPECT_EQ((*daily)["DailyReward"].size(), 28u) << "four weeks of seven days";
    for (const game::json::Json& reward : (*daily)["DailyReward"]) {
        expectKnown(reward["ItemID"].get<int>(), "daily_reward_data");
    }
    const std::optional<game::json::Json> gifts = ReadFixedText("free_gift_data");
    ASSERT_TRUE(gifts.has_value());
    for (int type = 1; type <= 5; ++type) {
        const std::string key = "UserType_" + std::to_string(type);
        ASSERT_TRUE(gifts->contains(key)) << key;
        for (const game::json::Json& gift : (*gifts)[key]) {
            expectKnown(gift["itemID"].get<int>(), "free_gift_data");
            EXPECT_GT(gift["progress"].get<int>(), 0) << key;
        }
    }
}

TEST_F(ContentCheck, TheFixedTextsReadThroughTheirRecords)
{
    const std::optional<std::string> deviceIds = files.LoadResourceText("deviceid_data");
    ASSERT_TRUE(deviceIds.has_value());
    const std::optional<game::DeviceIdData> developers = game::DeviceIdData::FromJson(*deviceIds);
    ASSERT_TRUE(developers.has_value());
    // Any id added to this list while testing has to be taken out again before this passes.
    EXPECT_TRUE(developers->deviceId.empty()) << "no developer tools in a shipped build";

    const std::optional<std::string> versionText = files.LoadResourceText("version_data");
    ASSERT_TRUE(versionText.has_value());
    const std::optional<game::VersionApp> version = game::VersionApp::FromJson(*versionText);
    ASSERT_TRUE(version.has_value());
    // Raising GAME_VERSION requires the same change in version_data, or this fails.
    EXPECT_EQ(version->androidVersion, GAME_VERSION) << "the built-in copy names the version it ships with";

    const std::optional<std::string> jobsText = files.LoadResourceText("extrajob_data");
    ASSERT_TRUE(jobsText.has_value());
    const std::optional<game::ExtraJobData> jobs = game::ExtraJobData::FromJson(*jobsText);
    ASSERT_TRUE(jobs.has_value());
    for (const game::ExtraJob& job : jobs->ExtraJobs) {
        const game::RestaurantData* restaurant = FindRestaurant(job.chapter);
        ASSERT_NE(restaurant, nullptr) << "extra job in restaurant " << job.chapter;
        // An extra job may not point past the last level of its restaurant.
        EXPECT_LE(job.id, restaurant->TotalLevels());
        EXPECT_GT(job.reward, 0);
    }

    // Compared as an optional, so a missing text fails in the same way as a wrong one. The match
    // is exact: even a trailing newline would break it.
    EXPECT_EQ(files.LoadResourceText("rate_config"), std::optional<std::string>("1"));
}

// Compares two sides per restaurant: the ids its layout's units hand out, and the dishes the order
// builder can put in a deck for its levels. A dish on the second side that cannot be made from the
// first would leave a customer waiting for something the kitchen lacks.
TEST_F(ContentCheck, EveryDishALevelCanOrderIsHandedOutByItsKitchensUnits)
{
    for (const game::RestaurantData* restaurant : AllRestaurants()) {
        SCOPED_TRACE("restaurant " + std::to_string(restaurant->id));
        const std::optional<game::json::Json> layout = ReadLayout(restaurant->id);
        ASSERT_TRUE(layout && layout->contains("units")) << "a configured restaurant without a kitchen layout";
        // What some unit hands out: a dispenser's or topping's ingredient, a station's food, an oven's pizzas.
        std::set<int> handedOut;
        for (const game::json::Json& unit : (*layout)["units"]) {
            for (const char* field : {"ingredientId", "foodId"}) {
                if (unit.contains(field) && unit[field].is_number_integer()) {
                    handedOut.insert(unit[field].get<int>());
                }
            }
            if (unit.contains("foods") && unit["foods"].is_array()) {
                for (const game::json::Json& id : unit["foods"]) {
                    handedOut.insert(id.get<int>());
                }
            }
        }
        // Keyed by dish, so a dish missing from many levels gives one failure naming the first
        // level that orders it.
        std::map<int, std::string> unmade;
        for (const game::LevelData* level : AllLevels()) {
            if (level->chapter != restaurant->id) {
                continue;
            }
            for (std::size_t w = 0; w < level->waves.size(); ++w) {
                // Waves of the second variant share the percentages of their stage, hence the
                // remainder: wave kStages uses entry 0 again. The minimum falls back to the last
                // entry when there are fewer percentages than stages, so a single entry serves
                // every wave.
                const std::string& percents =
                    level->foodSpawnPercents[std::min(w % game::LevelData::kStages, level->foodSpawnPercents.size() - 1)];
                for (int dish : OrderableDishes(*restaurant, *level, level->waves[w], percents)) {
                    const game::FoodRecipe* food = restaurant->GetFood(dish);
                    // A dish counts as made when a unit hands it out whole or when each of its
                    // ingredients is handed out. One ingredient without a unit is enough to fail
                    // it.
                    const bool made = handedOut.count(dish) > 0 ||
                                      (food && std::all_of(food->ingredientIds.begin(), food->ingredientIds.end(),
                                                           [&](int id) { return handedOut.count(id) > 0; }));
                    if (!made) {
                        unmade.emplace(dish, game::LevelData::TextKey(level->chapter, level->id));
                    }
                }
            }
        }
        for (const auto& [dish, where] : unmade) {
            ADD_FAILURE() << "dish " << dish << " (first ordered in " << where
                          << ") needs an ingredient no unit of the kitchen hands out";
        }
    }
}

TEST_F(ContentCheck, NoDrinkGoesOnAPlateAndNoRecipeMixesOne)
{
    const std::optional<std::string> spritesText = files.LoadResourceText("kitchen/sprites");
    ASSERT_TRUE(spritesText.has_value());
    const game::KitchenSprites sprites = game::KitchenSprites::FromJson(*spritesText);
    for (const game::RestaurantData* restaurant : AllRestaurants()) {
        SCOPED_TRACE("restaurant " + std::to_string(restaurant->id));
        const std::optional<game::json::Json> layout = ReadLayout(restaurant->id);
        ASSERT_TRUE(layout && layout->contains("units"));
        for (const game::json::Json& unit : (*layout)["units"]) {
            // Only units linked to at least one plate matter here; a drink dispenser without
            // plates is as it should be.
            if (!unit.contains("plates") || unit["plates"].empty()) {
                continue;
            }
            for (const char* field : {"ingredientId", "foodId"}) {
                EXPECT_FALSE(unit.contains(field) && sprites.IsDrink(unit.value(field, 0)))
                    << unit.value("name", std::string()) << " puts drink " << unit.value(field, 0) << " on a plate";
            }
        }
        // A drink never merges, so a recipe of a drink and something else could never be made.
        for (const game::FoodRecipe& food : restaurant->foods) {
            // Recipes of type 1 are left out, because a drink served by itself is a valid dish.
            if (food.Type() > 1) {
                for (int id : food.ingredientIds) {
                    EXPECT_FALSE(sprites.IsDrink(id)) << "dish " << food.foodId << " is made with drink " << id;
                }
            }
        }
    }
}

TEST_F(ContentCheck, EveryKitchenUnitHasARegisteredTemplateAndEveryReferenceAUnit)
{
    // This engine exists only to hold the templates the kitchen scene registers; no scene is
    // loaded or stepped.
    engine::Engine engine(engine::EngineConfig{1});
    game::KitchenScene::RegisterTemplates(engine);
    const std::set<std::string> groupKinds{std::string(game::KitchenLayout::kStationGroup),
                                           std::string(game::KitchenLayout::kPlateGroup),
                                           std::string(game::KitchenLayout::kDrinkGroup)};
    for (const game::RestaurantData* restaurant : AllRestaurants()) {
        SCOPED_TRACE("restaurant " + std::to_string(restaurant->id));
        const std::optional<game::json::Json> layout = ReadLayout(restaurant->id);
        ASSERT_TRUE(layout && layout->contains("units"));
        // A layout without this field reads as 0, which matches no restaurant, so leaving it out
        // fails too.
        EXPECT_EQ(layout->value("restaurant", 0), restaurant->id) << "the layout cooks another restaurant's recipes";
        std::set<std::string> names;
        // Names are collected in a pass of their own before any reference is checked, so a unit
        // may refer to one listed after it. Names must be unique because references go by name
        // alone.
        for (const game::json::Json& unit : (*layout)["units"]) {
            EXPECT_TRUE(names.insert(unit.value("name", std::string())).second) << "unit name used twice";
        }
        // Checks that every name listed in `field` of a unit or group is a unit of this layout. A
        // missing field is accepted, since not every unit has each kind of link.
        const auto expectUnits = [&](const game::json::Json& owner, const char* field) {
            if (!owner.contains(field)) {
                return;
            }
            for (const game::json::Json& name : owner[field]) {
                EXPECT_EQ(names.count(name.get<std::string>()), 1u)
                    << owner.value("name", std::string()) << "." << field << " names missing unit " << name;
            }
        };
        for (const game::json::Json& unit : (*layout)["units"]) {
            const std::string name = unit.value("name", std::string());
            const std::string templateName = unit.value("template", std::string());
            EXPECT_TRUE(engine.Templates().Has(templateName)) << name << ": template " << templateName
                                                               << " is not registered";
            for (const char* field : {"plates", "machines", "locks", "steakMachines", "steakLocks"}) {
                expectUnits(unit, field);
            }
            const int machineId = unit.value("machineId", 0);
            // 0, or no field at all, means the unit belongs to no machine.
            EXPECT_TRUE(machineId == 0 || restaurant->GetMachine(machineId) != nullptr)
                << name << " belongs to machine " << machineId << ", which the restaurant does not have";
        }
        if (layout->contains("groups")) {
            for (const game::json::Json& group : (*layout)["groups"]) {
                EXPECT_EQ(groupKinds.count(group.value("kind", std::string())), 1u)
                    << group.value("name", std::string()) << " is of unknown kind " << group.value("kind", std::string());
                expectUnits(group, "units");
                expectUnits(group, "locks");
            }
        }
    }
}

// Covers keys built from ids in the data, which the source scan leaves out because they are joined
// with "+". Machine 110 of restaurant 1, for example, needs "machine_name_110", and the restaurant
// itself "res_name_1".
TEST_F(ContentCheck, EveryRestaurantMachineAndIngredientHasAnEnglishName)
{
    const std::optional<game::json::Json> english = ReadFixedText("localization/en");
    ASSERT_TRUE(english && english->is_object());
    for (const game::RestaurantData* restaurant : AllRestaurants()) {
        std::vector<std::string> keys{"res_name_" + std::to_string(restaurant->id)};
        for (const game::MachineData& machine : restaurant->machines) {
            keys.push_back("machine_name_" + std::to_string(machine.id));
        }
        for (const game::IngredientData& ingredient : restaurant->ingredients) {
            keys.push_back("ingredient_name_" + std::to_string(ingredient.id));
        }
        for (const std::string& key : keys) {
            EXPECT_TRUE(english->contains(key)) << "restaurant " << restaurant->id << ": no text for " << key;
        }
    }
}

// Keys are gathered where the game names them: literals in the code's calls to the localisation, keys
// the scenes ask for while they run (texts chosen by variables), and keys listed in data files. A key
// without an English text would show as the key itself.
TEST_F(ContentCheck, EveryTextKeyTheGameUsesHasAnEnglishText)
{
    const std::optional<game::json::Json> english = ReadFixedText("localization/en");
    ASSERT_TRUE(english && english->is_object());
    // The source root is taken as the parent of the resources folder, so src/game and app must sit
    // beside it where the test runs.
    std::map<std::string, std::string> keys = KeysInCode(services::Files::DefaultResourcesRoot().parent_path());
    // Without this, a scan that stopped matching would leave little to look up and the test would
    // pass for the wrong reason.
    ASSERT_FALSE(keys.empty()) << "no keys found in the code";
    // merge leaves keys already present untouched, so a key found in the code keeps its file and
    // line, which says more than a scene name.
    keys.merge(KeysMissingInScenes());
    const std::optional<game::json::Json> tips = ReadFixedText("tips_tricks");
    ASSERT_TRUE(tips && tips->is_object());
    // The file maps a group name to a list of keys; the group is kept only to show where a missing
    // text is used.
    for (const auto& [group, list] : tips->items()) {
        for (const game::json::Json& key : list) {
            keys.emplace(key.get<std::string>(), "tips_tricks " + group);
        }
    }
    for (const auto& [key, where] : keys) {
        EXPECT_TRUE(english->contains(key)) << "no English text for " << key << " (" << where << ")";
    }
}

// Takes the keys from the item records themselves, so a booster added to item_config fails here
// until both its name and description are in the English table.
TEST_F(ContentCheck, EveryBoosterHasAnEnglishNameAndDescription)
{
    const std::optional<game::json::Json> english = ReadFixedText("localization/en");
    ASSERT_TRUE(english && english->is_object());
    const std::optional<std::string> text = files.LoadResourceText("item_config");
    ASSERT_TRUE(text.has_value());
    const std::optional<game::ItemsData> items = game::ItemsData::FromJson(*text);
    ASSERT_TRUE(items.has_value());
    for (const game::ItemData& item : items->items) {
        for (const std::string& key : {item.NameKey(), item.DescriptionKey()}) {
            EXPECT_TRUE(english->contains(key)) << "booster " << item.id << ": no text for " << key;
        }
    }
}

// The save keeps one upgrade state per machine id and per ingredient id, whatever the restaurant, so two
// restaurants sharing an id would share (and lose) the player's upgrades. The event restaurants have a
// store of their own.
TEST_F(ContentCheck, NoTwoRestaurantsShareAMachineOrIngredientId)
{
    std::map<int, int> machineOwner;
    std::map<int, int> ingredientOwner;
    // Only the map restaurants are walked.
    for (const game::RestaurantData& restaurant : restaurants) {
        for (const game::MachineData& machine : restaurant.machines) {
            // The first restaurant with an id becomes its owner. If restaurants 1 and 2 both have
            // machine 110, the second emplace adds nothing, the stored owner 1 differs from 2, and
            // the check fails. An id repeated within one restaurant passes.
            const auto [it, fresh] = machineOwner.emplace(machine.id, restaurant.id);
            EXPECT_TRUE(fresh || it->second == restaurant.id)
                << "machine " << machine.id << " of restaurant " << restaurant.id << " is also restaurant "
                << it->second << "'s";
        }
        for (const game::IngredientData& ingredient : restaurant.ingredients) {
            const auto [it, fresh] = ingredientOwner.emplace(ingredient.id, restaurant.id);
            EXPECT_TRUE(fresh || it->second == restaurant.id)
                << "ingredient " << ingredient.id << " of restaurant " << restaurant.id << " is also restaurant "
                << it->second << "'s";
        }
    }
}

}  // namespace

/*
 * Checks the pools that supply dishes and order icons: which template an id gets, how ingredient
 * ids merge into a new dish, and what state a released object has when it is used again. The food
 * fixture fills a pool with recipes that clash on purpose, and the tap fixture builds on it to
 * test the 0.5 s double tap against game time. The icon fixture starts a data store first, because
 * the dishes on offer depend on the level loaded. Spawned objects go back to their pool through
 * DisposeFood, Dispose, a throw or a serve, and the tests follow the same pointer through its next
 * use.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/StoreFixture.h"
#include "game/data/LevelDataController.h"
#include "game/kitchen/ComonFood.h"
#include "game/kitchen/FoodAnimatorController.h"
#include "game/kitchen/FoodFactory.h"
#include "game/kitchen/Product.h"
#include "game/kitchen/ProductFactory.h"
#include "game/play/CustomerController.h"
#include "game/play/CustomerFactory.h"
#include "game/scenes/kitchen/FoodTemplates.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/graphics/SpriteRenderer.h"
#include "support/EngineFixture.h"

namespace {

using game::Food;
using game::FoodBase;
using game::FoodFactory;
using game::FoodTemplateEntry;

// A food pool over a few recipes; the two ids that share a sum (10) test the merge rule's first pick.
class FoodPoolTest : public EngineFixture {
protected:
    // Templates are registered under the names the recipe table uses, then the pool and two plates
    // are made, and one step runs before any test touches them.
    FoodPoolTest()
    {
        game::RegisterFoodTemplate(engine.Templates(), "Bun", {"\xF0\x9F\x8D\x9E"});
        game::RegisterFoodTemplate(engine.Templates(), "Burger", {"\xF0\x9F\x8D\x94"});
        game::RegisterFoodTemplate(engine.Templates(), "KeptBurger", {"\xF0\x9F\x8D\x94", game::FoodKind::Comon, true});
        pool = engine.CreateObject("FoodFactory")->AddComponent<FoodFactory>();
        // The order of these entries matters. Sum 10 belongs to {4, 6} first and {3, 7} second,
        // which shows that merging stops at the first match. Id 7 appears twice with different
        // pictures, which shows which template a spawn copies. Id 9 uses the template registered
        // with the extra true, the food that taps never throw away.
        pool->foodTemplates = {
            {FoodBase{3, {1, 2}}, "Bun"},
            {FoodBase{10, {4, 6}}, "Bun"},
            {FoodBase{10, {3, 7}}, "Burger"},
            {FoodBase{7, {3, 4}}, "Bun"},
            {FoodBase{7, {3, 4}}, "Burger"},
            {FoodBase{9, {2, 7}}, "KeptBurger"},
        };
        plate = engine.CreateObject("Plate");
        otherPlate = engine.CreateObject("OtherPlate");
        // Off the origin, so a reused food that kept its old world position would show a local
        // position other than zero.
        otherPlate->SetPosition({2.0f, 1.0f, 0.0f});
        engine.Step();
    }

    // Gives an empty string when the food has no sprite renderer, so a comparison fails with a
    // message instead of reading through null.
    std::string EmojiOf(const Food& food) const
    {
        const auto* sprite = food.GetObject().GetComponent<engine::SpriteRenderer>();
        return sprite ? sprite->sprite.content : std::string();
    }

    FoodFactory* pool = nullptr;
    engine::Object* plate = nullptr;
    engine::Object* otherPlate = nullptr;
};

TEST_F(FoodPoolTest, MergeFindsTheFirstRecipeOfTheSumAndTestsMembershipOnly)
{
    struct Row {
        const char* name;
        std::vector<int> ids;
        int expected;
    };
    // The lookup adds up the ids, takes the first recipe with that sum and asks whether each given
    // id is in it. {1, 1, 1} sums to 3 and finds {1, 2}; 1 is a member each time, so the missing 2
    // goes unnoticed and the result is 3. {3, 7} sums to 10 and meets {4, 6}, which lacks 3, so
    // the result is -1. {0, 3} also sums to 3 but fails on 0.
    const Row rows[] = {
        {"ids of a recipe in its order", {1, 2}, 3},
        {"ids of a recipe in another order", {2, 1}, 3},
        {"the first recipe of a sum accepts", {4, 6}, 10},
        {"the second recipe of a sum is never tried", {3, 7}, -1},
        {"an id repeated still counts as present", {1, 1, 1}, 3},
        {"a sum no recipe carries", {5}, -1},
        {"a sum whose recipe lacks an id", {0, 3}, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(pool->GetMergeFoodId(row.ids), row.expected);
    }
}

TEST_F(FoodPoolTest, SpawnCopiesTheLastTemplateOfAnIdAtTheParentsOrigin)
{
    // Id 7 is listed as Bun and then as Burger, and the burger picture is expected: the last entry
    // wins. The icon pool further down does the opposite and copies the first.
    Food* food = pool->SpawnFoodById(7, plate);
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(EmojiOf(*food), "\xF0\x9F\x8D\x94");
    EXPECT_EQ(food->FoodId(), 7);
    EXPECT_EQ(food->IngredientIds(), (std::vector<int>{3, 4}));
    EXPECT_EQ(food->GetObject().Parent(), plate);
    EXPECT_EQ(food->GetObject().LocalPosition(), engine::Vec3(0.0f, 0.0f, 0.0f));
}

TEST_F(FoodPoolTest, ReleasedFoodIsReusedUnderTheNewParentAtRestWithItsRotation)
{
    Food* food = pool->SpawnFoodById(3, plate);
    ASSERT_NE(food, nullptr);
    engine::Object& object = food->GetObject();
    // Position, scale and rotation are all disturbed before the release. The next use must reset
    // the first two, while the 30 degree rotation is expected to survive.
    object.SetLocalPosition({0.3f, 0.2f, 0.0f});
    object.SetLocalScale({2.0f, 2.0f, 1.0f});
    object.SetLocalRotation(30.0f);
    food->DisposeFood();
    EXPECT_FALSE(object.ActiveSelf());
    // A released food is switched off but stays under its old plate; it moves to a new parent at
    // its next spawn.
    EXPECT_EQ(object.Parent(), plate);
    ASSERT_EQ(pool->foodsPool.size(), 1u);

    Food* again = pool->SpawnFoodById(3, otherPlate);
    // The same pointer comes back, and the pool list is empty again afterwards: a food in use is
    // not listed there.
    EXPECT_EQ(again, food);
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_EQ(object.Parent(), otherPlate);
    EXPECT_EQ(object.LocalPosition(), engine::Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(object.LocalScale(), engine::Vec3::One());
    EXPECT_FLOAT_EQ(object.LocalRotation(), 30.0f);
    EXPECT_TRUE(pool->foodsPool.empty());
}

TEST_F(FoodPoolTest, AnIdWithoutTemplateIsRefusedWithALogLine)
{
    EXPECT_EQ(pool->SpawnFoodById(42, plate), nullptr);
    EXPECT_TRUE(log.Contains("No food template carries id 42"));
    // A refused spawn must not leave a half-built object under the plate or elsewhere in the
    // scene.
    EXPECT_EQ(plate->ChildCount(), 0u);
    EXPECT_TRUE(engine.FindObjectsOfType<Food>(true).empty());
}

TEST_F(FoodPoolTest, AFailedMergeLeavesTheFoodOnItsPlate)
{
    Food* bun = pool->SpawnFoodById(3, plate);
    ASSERT_NE(bun, nullptr);
    // The bun holds {1, 2}; adding 9 gives a sum of 12, which no recipe has. MergeFood then
    // returns null and the caller still owns a live food on its plate.
    EXPECT_EQ(bun->MergeFood(9), nullptr);
    EXPECT_TRUE(bun->GetObject().ActiveSelf());

    // {3, 4, 3} sums to 10, whose first recipe {4, 6} lacks 3; the second is not tried.
    Food* doubled = pool->SpawnFoodById(7, otherPlate);
    ASSERT_NE(doubled, nullptr);
    EXPECT_EQ(doubled->MergeFood(3), nullptr);
    EXPECT_TRUE(doubled->GetObject().ActiveSelf());
    EXPECT_TRUE(pool->foodsPool.empty());
}

TEST_F(FoodPoolTest, MergeSpawnsTheNewFoodUnderThePlateAndReleasesTheOld)
{
    // The shared table has no recipe with sum 6, so this one is added here: the bun's {1, 2} plus
    // 3 gives {1, 2, 3}.
    pool->foodTemplates.push_back({FoodBase{6, {1, 2, 3}}, "Burger"});
    Food* bun = pool->SpawnFoodById(3, plate);
    ASSERT_NE(bun, nullptr);
    Food* merged = bun->MergeFood(3);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->FoodId(), 6);
    EXPECT_EQ(merged->GetObject().Parent(), plate);
    EXPECT_FALSE(bun->GetObject().ActiveSelf());
    ASSERT_EQ(pool->foodsPool.size(), 1u);
    // The old bun goes to the pool rather than being destroyed, so its pointer may still be read
    // here.
    EXPECT_EQ(pool->foodsPool.front().Get(), bun);
}

TEST_F(FoodPoolTest, ALaterPoolStandsDownAndTakesOverOnceTheFirstIsGone)
{
    auto* second = engine.CreateObject("SecondFactory")->AddComponent<FoodFactory>();
    // The later pool's object is gone after this step, so the pointer in second must not be read
    // from here on.
    engine.Step();
    EXPECT_EQ(FoodFactory::Instance(engine), pool);
    EXPECT_EQ(engine.FindObject("SecondFactory"), nullptr);
    (void)second;

    pool->GetObject().Destroy();
    // The step lets the destruction take effect before a third pool is made; that one must then
    // become the instance.
    engine.Step();
    auto* third = engine.CreateObject("ThirdFactory")->AddComponent<FoodFactory>();
    engine.Step();
    EXPECT_EQ(FoodFactory::Instance(engine), third);
}

// --- The tap rule: serve when needed, a double tap within 0.5 s throws away, else pop ---

class FoodTapTest : public FoodPoolTest {
protected:
    FoodTapTest()
    {
        StepFrames(70);  // past 1 s of game time, where the 0.5 s edge is exact in floats
    }

    // Game time narrowed to float, so the tests can set tap stamps from it and compare them with
    // EXPECT_FLOAT_EQ.
    float Now() const { return static_cast<float>(engine.Time().Time()); }

    // Looks for this very object in the pool list, which tells a food that was handed back from
    // one that was merely switched off.
    bool IsPooled(const Food* food) const
    {
        for (const auto& pooled : pool->foodsPool) {
            if (pooled.Get() == food) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(FoodTapTest, ASecondTapDecidesByTheWindow)
{
    struct Row {
        const char* name;
        float sinceLastTap;
        bool thrownAway;
    };
    const Row rows[] = {
        {"a quick second tap throws away", 0.2f, true},
        {"just inside the window throws away", 0.49f, true},
        {"exactly 0.5 s is no double tap", 0.5f, false},
        {"a slow second tap pops the food", 0.8f, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Food* food = pool->SpawnFoodById(3, plate);
        ASSERT_NE(food, nullptr);
        // Moving the stamp back stands in for an earlier tap, so each row gets its exact gap
        // without stepping frames. With 0.49 the food is thrown away; with 0.5 the window is
        // already closed and it pops.
        food->clickTimeStamp = Now() - row.sinceLastTap;
        EXPECT_EQ(food->OnClick(), row.thrownAway);
        EXPECT_EQ(IsPooled(food), row.thrownAway);
        // The stamp moves to the present whichever way the tap went, even for a food just thrown
        // away. This is what carries a tap time over into the food's next use.
        EXPECT_FLOAT_EQ(food->clickTimeStamp, Now());
        if (!row.thrownAway) {
            const auto* animator = food->GetObject().GetComponent<engine::Animator>();
            EXPECT_EQ(animator->CurrentState(), game::FoodAnimatorController::kFoodAppear);
            // A food that only popped is still in play, so it is handed back by hand; the next row
            // then starts from a pooled food, as it does after a throw.
            food->DisposeFood();
        }
    }
}

TEST_F(FoodTapTest, AFoodThatMayNotBeTossedOnlyEverPops)
{
    Food* food = pool->SpawnFoodById(9, plate);
    ASSERT_NE(food, nullptr);
    EXPECT_FALSE(food->OnClick());
    // No time passes between the two taps, a gap that would throw an ordinary food away.
    EXPECT_FALSE(food->OnClick());
    EXPECT_TRUE(food->GetObject().ActiveSelf());
    EXPECT_FALSE(IsPooled(food));
}

TEST_F(FoodTapTest, TwoTapsDuringAFreezeAreADoubleTap)
{
    Food* food = pool->SpawnFoodById(3, plate);
    ASSERT_NE(food, nullptr);
    engine.Time().SetTimeScale(0.0f);
    EXPECT_FALSE(food->OnClick());
    // With the time scale at zero the game clock stands still, so two seconds of frames leave a
    // gap of 0 between the taps. The double tap is measured in game time, not real time.
    StepSeconds(2.0f);
    EXPECT_TRUE(food->OnClick());
}

TEST_F(FoodTapTest, AReusedFoodKeepsItsLastTapTime)
{
    Food* food = pool->SpawnFoodById(3, plate);
    ASSERT_NE(food, nullptr);
    food->OnClick();
    ASSERT_TRUE(food->OnClick());  // thrown away, its tap time now
    Food* again = pool->SpawnFoodById(3, otherPlate);
    ASSERT_EQ(again, food);
    EXPECT_TRUE(again->OnClick());  // the first tap of its new use already counts as the second
}

TEST_F(FoodTapTest, ANeededFoodIsServedOnTheFirstTapWhateverItsTapTime)
{
    auto* spawner = engine.CreateObject("CustomerFactory")->AddComponent<game::CustomerFactory>();
    auto* customer = engine.CreateObject("Customer")->AddComponent<game::CustomerController>();
    customer->isWaiting = true;
    customer->remainTime = 10.0f;
    customer->foodOrders = {9};
    // The customer is waiting, has time left and wants id 9, and joins the active list here so
    // that the tap can find the order.
    spawner->AddActiveCustomer(*customer);
    engine.Step();

    Food* food = pool->SpawnFoodById(9, plate);  // a food that is never tossed still serves
    ASSERT_NE(food, nullptr);
    // A stamp of this very moment makes the gap zero. The tap must still serve, which shows that
    // the order is looked at before the double tap rule.
    food->clickTimeStamp = Now();
    EXPECT_TRUE(food->OnClick());
    EXPECT_TRUE(customer->foodOrders.empty());
    EXPECT_TRUE(IsPooled(food));
}

// --- Order icons ---

class ProductPoolTest : public tests::StoreFixture {
protected:
    // The store is loaded and its chapter set before the icon pool exists, and PlayLevel later
    // loads levels of that same chapter.
    ProductPoolTest()
    {
        AddNeighbours();
        game::DataController& store = StartStore();
        store.LoadData();
        store.currentChapter = 1;
        game::RegisterProductTemplate(engine.Templates(), "BunIcon", "\xF0\x9F\x8D\x9E");
        game::RegisterProductTemplate(engine.Templates(), "PattyIcon", "\xF0\x9F\xA5\xA9", 0.4f);
        icons = engine.CreateObject("ProductFactory")->AddComponent<game::ProductFactory>();
        // Id 101 has two templates, to test duplicates and which picture is copied. Id 203 needs
        // both 101 and 102, so one locked ingredient is enough to hide it.
        icons->productTemplates = {
            {FoodBase{101, {101}}, "BunIcon"},
            {FoodBase{101, {101}}, "PattyIcon"},
            {FoodBase{102, {102}}, "PattyIcon"},
            {FoodBase{203, {101, 102}}, "BunIcon"},
        };
        customer = engine.CreateObject("Customer");
        // A 3-4-5 triangle: the world origin lies exactly 5 units away, which gives the glide test
        // a round travel time.
        customer->SetPosition({3.0f, 4.0f, 0.0f});
        engine.Step();
    }

    // Loads a level of chapter 1; the ingredients it unlocks decide what GetProductByType returns.
    void PlayLevel(int levelId)
    {
        game::LevelDataController::Instance(engine)->LoadLevel(1, levelId);
    }

    game::ProductFactory* icons = nullptr;
    engine::Object* customer = nullptr;
};

TEST_F(ProductPoolTest, OrderableDishesAreThoseOfTheTypeWithEveryIngredientUnlocked)
{
    struct Row {
        const char* name;
        int level;
        int type;
        std::vector<int> expected;
    };
    // At level 1 the answer for type 1 is 101 twice, once per template, with no duplicates
    // removed. Dish 203 is hidden there although 101 is unlocked, so 102 is the ingredient still
    // locked; level 2 unlocks it. A type without templates gives an empty list, not an error.
    const Row rows[] = {
        {"one entry per matching template", 1, 1, {101, 101}},
        {"a locked ingredient hides the dish", 1, 2, {}},
        {"unlocked later", 2, 2, {203}},
        {"a type no template has", 2, 4, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlayLevel(row.level);
        EXPECT_EQ(icons->GetProductByType(row.type), row.expected);
    }
}

TEST_F(ProductPoolTest, SpawnCopiesTheFirstTemplateAndReuseRestoresItsScale)
{
    game::Product* icon = icons->SpawnProductById(101, {1.0f, 2.0f, 0.0f}, customer);
    ASSERT_NE(icon, nullptr);
    const auto* sprite = icon->GetObject().GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(sprite->sprite.content, "\xF0\x9F\x8D\x9E");
    EXPECT_EQ(icon->GetObject().Position(), engine::Vec3(1.0f, 2.0f, 0.0f));

    // The scale is changed before the release so that the reuse below has something to restore.
    icon->GetObject().SetLocalScale({3.0f, 3.0f, 1.0f});
    icon->Dispose();
    // Unlike a food, which stays under its plate, a released icon is detached from its parent.
    EXPECT_EQ(icon->GetObject().Parent(), nullptr);
    EXPECT_FALSE(icon->GetObject().ActiveSelf());

    game::Product* again = icons->SpawnProductById(101, {-1.0f, 0.5f, 0.0f}, customer);
    EXPECT_EQ(again, icon);
    EXPECT_EQ(again->GetObject().Parent(), customer);
    // The position passed in is a world position: the parent stands at (3, 4), yet the icon is
    // expected at exactly (-1, 0.5).
    EXPECT_EQ(again->GetObject().Position(), engine::Vec3(-1.0f, 0.5f, 0.0f));
    EXPECT_EQ(again->GetObject().LocalScale(), again->originScale);
    EXPECT_TRUE(again->GetObject().ActiveSelf());

    EXPECT_EQ(icons->SpawnProductById(999, {}, customer), nullptr);
    EXPECT_TRUE(log.Contains("999"));
}

TEST_F(ProductPoolTest, AnIconGlidesToItsNewParentAtFiveUnitsASecond)
{
    // With a null parent the icon starts free at the world origin, ready to be handed to the
    // customer.
    game::Product* icon = icons->SpawnProductById(102, {0.0f, 0.0f, 0.0f}, nullptr);
    ASSERT_NE(icon, nullptr);
    icon->SetParent(customer);  // 5 units away: one second
    // The parent changes at once; only the visible position takes time to catch up.
    EXPECT_EQ(icon->GetObject().Parent(), customer);
    // Half a second at 5 units a second covers 2.5 of the 5 units, so y is near 2 and still short
    // of 4.
    StepSeconds(0.5f);
    EXPECT_LT(icon->GetObject().Position().y, 4.0f);
    // This makes 1.1 s in all, a little more than the second needed. The icon must stop at its
    // parent: running on at the same speed would put y near 4.4.
    StepSeconds(0.6f);
    const engine::Vec3 end = icon->GetObject().Position();
    EXPECT_NEAR(end.x, 3.0f, 1e-4f);
    EXPECT_NEAR(end.y, 4.0f, 1e-4f);
}

}  // namespace

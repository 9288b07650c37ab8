/*
 * Checks the goals popup shown at the start of a level and the combo bar that counts dishes served
 * in quick succession. A test opens a level with LoadLevel, moves simulated time with the step
 * helpers and reads the scene objects back. Dishes enter through the flow's OnFoodServed; the
 * count, the flow's gold totals and the bus messages heard by the fixture's listener show the
 * result. Times add up within a test, so changing one step moves the later checks as well.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/play/ComboTextController.h"
#include "game/play/GoalsTarget.h"
#include "play/HudEffectFixture.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/graphics/SpriteRenderer.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiTree.h"

namespace {

using game::ComboBarController;
using game::GoalsTarget;
using game::PanlarkMessageType;

class GoalsComboTest : public tests::HudEffectFixture {
protected:
    // Looks the popup up afresh on each call, so null means it has gone, and a level load never
    // leaves a test holding the old one.
    GoalsTarget* Popup() { return engine.FindObjectOfType<GoalsTarget>(true); }

    int ShownPips()
    {
        int shown = 0;
        for (const auto& pip : Combo().comboLevels) {
            // The empty-reference test comes first, so && stops before an unset pip is
            // dereferenced.
            shown += pip.Get() && pip->GetObject().ActiveSelf() ? 1 : 0;
        }
        return shown;
    }

    // One counted dish, as the flow counts a dish prop's landing.
    void ServeDish() { Flow().OnFoodServed(203); }
};

// --- Goals popup ---

TEST_F(GoalsComboTest, GoalsPopupKeepsTheBackKeyOffForFourAndAHalfRealSecondsThenRemovesItself)
{
    int pauseOpened = 0;
    game::UIController::BackKeyScene level;
    level.onEmptyStack = [&pauseOpened] { ++pauseOpened; };
    // Gives an empty reference for each panel type, so a back press that gets through ends in
    // onEmptyStack and is counted.
    level.scenePanel = [](game::UIType) { return engine::WeakRef<game::UIView>(); };
    auto pressBack = [&] { panels->OnBackKey(game::UIController::BackKeyColumn::Level, level); };

    LoadLevel(kGold);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_FALSE(panels->CanBack());
    EXPECT_EQ(Popup()->objectiveText->text, "40");
    pressBack();
    EXPECT_EQ(pauseOpened, 0) << "the back key does nothing while the popup is up";

    // A frozen clock holds the show but not the back-key block.
    StepSeconds(1.0f);
    engine.Time().SetTimeScale(0.0f);
    // Real time is now 1.0 + 3.4 = 4.4 s, just short of the 4.5 s limit, while the scaled clock
    // still stands at 1.0 s. The next 0.2 s makes 4.6 s and passes the limit.
    StepSeconds(3.4f);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_FALSE(panels->CanBack());
    EXPECT_TRUE(Popup()->limitIcon->GetObject().ActiveSelf()) << "the show stands still while the clock is frozen";
    StepSeconds(0.2f);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_TRUE(panels->CanBack());
    pressBack();
    EXPECT_EQ(pauseOpened, 1);
}

TEST_F(GoalsComboTest, GoalsPopupFliesEachIconIntoItsTopBarPlace)
{
    // Limit type 2 from LoadLevel shows the second of {S, C} and condition type 2 the second of
    // {B, T, U}: both types count from one.
    LoadLevel(kHearts, 2);
    // Held by reference for the whole test, which is fine because the steps add up to 2.85 s and
    // the popup stays for 4.5 s.
    GoalsTarget& goals = *Popup();
    EXPECT_EQ(goals.objectiveIcon->sprite, engine::Sprite::Emoji("H"));
    EXPECT_EQ(goals.limitIcon->sprite, engine::Sprite::Emoji("C"));
    EXPECT_EQ(goals.conditionIcon->sprite, engine::Sprite::Emoji("T"));
    ASSERT_TRUE(goals.conditionIcon->GetObject().ActiveSelf());

    engine::Object& limit = goals.limitIcon->GetObject();
    StepSeconds(2.55f);  // the limit icon is mid-flight: 2.6 s to 2.8 s
    EXPECT_TRUE(limit.ActiveSelf());
    EXPECT_FALSE(goals.objectiveText->GetObject().ActiveSelf());
    EXPECT_FALSE(goals.conditionIcon->GetObject().ActiveSelf());
    StepSeconds(0.1f);
    // Screen rectangles put the popup icon and the bar icon on one scale, whatever their parents
    // are.
    const engine::Vec2 target = engine::UiTree::ScreenRectOf(Flow().limitIcon->GetObject()).Center();
    StepSeconds(0.2f);
    // At 2.85 s the flight has ended and the icon is already inactive, so this reads the place it
    // kept when it was hidden.
    const engine::Vec2 landed = engine::UiTree::ScreenRectOf(limit).Center();
    EXPECT_NEAR(landed.x, target.x, 0.5f);
    EXPECT_NEAR(landed.y, target.y, 0.5f);
    EXPECT_FALSE(limit.ActiveSelf());
    EXPECT_FALSE(goals.objectiveIcon->GetObject().ActiveSelf());
    for (engine::Image* hudIcon : {Flow().objectiveIcon.Get(), Flow().limitIcon.Get(), Flow().conditionIcon.Get()}) {
        EXPECT_EQ(hudIcon->GetObject().GetComponent<engine::Animator>()->CurrentState(), "ObjectScale");
    }
    EXPECT_EQ(goals.blankLayer.Get(), nullptr) << "the box behind the icons goes with the hide";
}

TEST_F(GoalsComboTest, GoalsPopupWithoutConditionHidesItsIconAndClosesTheGap)
{
    // Copies plain numbers out, because the second LoadLevel replaces the popup they came from.
    // The order is objective icon, objective text, limit icon.
    auto positions = [this] {
        GoalsTarget& goals = *Popup();
        return std::vector<float>{goals.objectiveIcon->GetObject().LocalPosition().x,
                                  goals.objectiveText->GetObject().LocalPosition().x,
                                  goals.limitIcon->GetObject().LocalPosition().x};
    };
    LoadLevel(kGold, 1);
    const std::vector<float> withCondition = positions();
    LoadLevel(kGold, 0);
    const std::vector<float> without = positions();
    EXPECT_FALSE(Popup()->conditionIcon->GetObject().ActiveSelf());

    // World units in canvas units: 720 canvas units show the camera's 10 world units.
    const float perWorldUnit = engine.GetView().PixelsPerUnit() / engine.GetView().UiScale();
    // At 720 / 10 = 72 canvas units per world unit, dropping the condition lowers the x of the
    // objective icon and text by 46.8 and that of the limit icon by 72.
    EXPECT_NEAR(withCondition[0] - without[0], 0.65f * perWorldUnit, 0.01f);
    EXPECT_NEAR(withCondition[1] - without[1], 0.65f * perWorldUnit, 0.01f);
    EXPECT_NEAR(withCondition[2] - without[2], 1.0f * perWorldUnit, 0.01f);

    // The hidden condition icon still plays its turn and flight.
    StepSeconds(3.0f);
    EXPECT_EQ(Popup()->conditionIcon->GetObject().GetComponent<engine::Animator>()->CurrentState(), "ObjectRotate");
}

TEST_F(GoalsComboTest, EventScenesShowNoGoalsPopup)
{
    // Chapter 51 is above 50, so LoadLevel opens the event scene. Only the popup is left out
    // there; the combo bar is still built.
    LoadLevel(kGold, 1, 51);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_TRUE(panels->CanBack());
    EXPECT_NE(game::ComboBarController::Find(engine), nullptr);
}

TEST_F(GoalsComboTest, LeavingTheLevelDuringThePopupGivesTheBackKeyBack)
{
    LoadLevel(kGold);
    StepSeconds(1.0f);
    ASSERT_FALSE(panels->CanBack());
    // Leaves at about 1 s, long before the popup would end by itself, so the block must be lifted
    // by the scene change. The panel registry outlives the load and would otherwise carry the
    // block into the menu.
    engine.Scenes().LoadScene("MainMenu");
    StepFrames(2);
    EXPECT_TRUE(panels->CanBack()) << "the menu's back key must not stay off";
}

// --- Combo ---

TEST_F(GoalsComboTest, ComboStepsWrapAfterFiveAndPayTheBonusesOfThreeFourAndFive)
{
    LoadLevel(kGold);
    struct Step {
        int combo;
        int totalGold;
    };
    // Bonuses are 5, 10 and 20 for combos three, four and five, so one round pays 35. The sixth
    // dish starts again at 1, and the second round climbs from 35 to 40, 50 and 70.
    const Step steps[] = {{1, 0}, {2, 0}, {3, 5}, {4, 15}, {5, 35}, {1, 35}, {2, 35}, {3, 40}, {4, 50}, {5, 70}};
    for (const Step& step : steps) {
        SCOPED_TRACE("combo " + std::to_string(step.combo));
        ServeDish();
        EXPECT_EQ(Combo().Combo(), step.combo);
        EXPECT_EQ(ShownPips(), step.combo);
        EXPECT_EQ(Flow().totalGold, step.totalGold);
        EXPECT_EQ(Flow().comboGold, step.totalGold) << "combo gold is counted apart too";
        // Half a second is shorter than the window of either tier, so the streak holds between
        // dishes.
        StepSeconds(0.5f);
    }
    EXPECT_EQ(listener.Count(PanlarkMessageType::OnCombo3), 2);
    EXPECT_EQ(listener.Count(PanlarkMessageType::OnCombo4), 2);
    EXPECT_EQ(listener.Count(PanlarkMessageType::OnCombo5), 2);
    EXPECT_EQ(Combo().comboCountText->text, "x5");
}

TEST_F(GoalsComboTest, ComboFallsBackWhenNoDishFollowsWithinTheTierWindow)
{
    struct Case {
        const char* name;
        int tier;
        float gap;
        int expected;
    };
    // Each pair of gaps brackets one window: about 2 s for tier 0 and about 1.5 s for tier 1.
    const Case cases[] = {
        {"tier 0 keeps a streak 1.9 s apart", 0, 1.9f, 2},
        {"tier 0 drops a streak 2.1 s apart", 0, 2.1f, 1},
        {"tier 1 keeps a streak 1.4 s apart", 1, 1.4f, 2},
        {"tier 1 drops a streak 1.6 s apart", 1, 1.6f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tier goes into the store before the level opens, so the new combo bar can take it up
        // as isPro.
        SetPlayerTier(c.tier);
        LoadLevel(kGold);
        EXPECT_EQ(Combo().isPro, c.tier == 1);
        ServeDish();
        StepSeconds(c.gap);
        // An expected count of 1 means the streak ran out during the gap, so the combo is already
        // 0 before the second dish.
        if (c.expected == 1) {
            EXPECT_EQ(Combo().Combo(), 0);
            EXPECT_EQ(Combo().comboCountDown->fillAmount, 0.0f);
        } else {
            EXPECT_GT(Combo().comboCountDown->fillAmount, 0.0f);
            // With 0.1 s left, a 2 s window is about 0.05 full and a 1.5 s window about 0.07, so
            // one bound serves both tiers.
            EXPECT_LT(Combo().comboCountDown->fillAmount, 0.1f);
        }
        ServeDish();
        EXPECT_EQ(Combo().Combo(), c.expected);
    }
}

TEST_F(GoalsComboTest, TutorialComboWaitsUntilItsFirstBonus)
{
    LoadLevel(kGold);
    // Set after the load, since the bar belongs to the scene just opened.
    Combo().isTut = true;
    ServeDish();
    StepSeconds(5.0f);
    ServeDish();
    StepSeconds(5.0f);
    EXPECT_EQ(Combo().Combo(), 2);
    // The third dish earns the first bonus and clears isTut; from then on a 2.1 s gap drops the
    // streak as usual.
    ServeDish();
    EXPECT_FALSE(Combo().isTut);
    StepSeconds(2.1f);
    EXPECT_EQ(Combo().Combo(), 0);
}

TEST_F(GoalsComboTest, ComboEffectShowsItsBonusLabelUnderThePauseObjectAndGoes)
{
    LoadLevel(kGold);
    const engine::Vec3 at{1.0f, -1.0f, 0.0f};
    Combo().SpawnComboEffect(at, 4);
    engine::Object* effect = engine.FindObject("Pause/ComboEffect4");
    ASSERT_NE(effect, nullptr);
    auto* label = effect->GetComponentInChildren<game::ComboTextController>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->comboSprite->sprite.content, "+ 10");
    EXPECT_FLOAT_EQ(label->GetObject().Position().z, at.z - 1.0f);

    // These values lie just outside the bonus range of 3 to 5, so the effect for 4 stays the only
    // child.
    for (int noEffect : {2, 6}) {
        Combo().SpawnComboEffect(at, noEffect);
    }
    EXPECT_EQ(engine.FindObject("Pause")->ChildCount(), 1u);
    StepSeconds(2.65f);
    // Checks the child count because the effect and label pointers no longer point at live
    // objects.
    EXPECT_EQ(engine.FindObject("Pause")->ChildCount(), 0u);
}

}  // namespace

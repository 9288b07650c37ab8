/*
 * Checks which sale pack the menu offers as time passes, packs are bought and the player's class
 * changes, and when its panel opens by itself. The tests write their own pack list, set the clock,
 * class and settings, and then load the menu, which makes the rotation choose. The setup has to
 * come before the load. Results are read from the active pack index, the two icons and the
 * countdown texts.
 */
#include <string>

#include "game/core/UIController.h"
#include "game/monetisation/PackPanelController.h"
#include "game/monetisation/PacksLogicController.h"
#include "monetisation/OfferFixture.h"

namespace game {
namespace {

// Lifetimes in whole float steps of the stamps (64 s at today's time base): origin packs 3840 s, sale levels
// 1920 s, for classes 1 and 3.
constexpr std::string_view kRotationPacks = R"({"packs":[
 {"id":"com.pellbright.morvabell.salepack0_0","lifeTime":3840},
 {"id":"com.pellbright.morvabell.salepack0_1","lifeTime":1920},
 {"id":"com.pellbright.morvabell.salepack0_2","lifeTime":1920},
 {"id":"com.pellbright.morvabell.salepack1_0","lifeTime":3840},
 {"id":"com.pellbright.morvabell.salepack1_1","lifeTime":1920},
 {"id":"com.pellbright.morvabell.salepack1_2","lifeTime":1920},
 {"id":"com.pellbright.morvabell.salepack4_0","lifeTime":3840},
 {"id":"com.pellbright.morvabell.salepack5_0","lifeTime":3840}]})";

class SaleRotationTest : public tests::OfferFixture {
protected:
    // Written before any test loads a menu, so the rotation works with these lifetimes.
    SaleRotationTest() { WriteResource("iap_packs", kRotationPacks); }

    // Looked up on each call, so tests ask again after loading a menu instead of holding an old
    // reference.
    PacksLogicController& Rotation() { return *PacksLogicController::Find(engine); }
};

// For class 1 the offer runs origin A from 0 to 3840, then sale level 1 of A until it is bought at
// 4096. Origin B follows until 4096 + 3840 = 7936, level 1 of B until 7936 + 1920 = 9856 and level
// 2 until 11776, where A begins again. The visit to class 3 at 4096 must not disturb this, so the
// rows depend on their order.
TEST_F(SaleRotationTest, PacksFollowEachOtherByClassAndTime)
{
    struct Step {
        const char* name;
        double at;  // seconds after the first menu
        int playerClass;
        const char* bought;  // a product bought before this menu load, or null
        // Three packs make a slot: 0 to 2 are slot A and 3 to 5 slot B, the first of each being
        // the origin pack.
        int index;           // the pack on offer, -1 for none
        const char* countdown;
    };
    const Step steps[] = {
        {"class 0: no pack", 0, 0, nullptr, -1, nullptr},
        {"first menu: origin of slot A", 0, 1, nullptr, 0, "1h 4m 0s"},
        {"origin of A a step before its end", 3776, 1, nullptr, 0, "1m 4s"},
        {"origin of A exactly its lifetime old: sale level 1 of A", 3840, 1, nullptr, 1, "32m 0s"},
        {"sale level 1 of A bought: origin of slot B", 4096, 1, "com.pellbright.morvabell.salepack0_1", 3,
         "1h 4m 0s"},
        {"another class: its own slots", 4096, 3, nullptr, 0, "1h 4m 0s"},
        {"back to class 1 after origin B: sale level 1 of B", 7936, 1, nullptr, 4, "32m 0s"},
        {"sale level 2 of B", 9856, 1, nullptr, 5, "32m 0s"},
        {"origin of A older than the shorter cycle: it starts again", 11776, 1, nullptr, 0, "1h 4m 0s"},
    };
    const double start = TimeBaseNow();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Advances to an absolute point after the start, so time that passed during earlier rows
        // does not add up.
        Clock().Advance(start + step.at - TimeBaseNow());
        SetPlayerClass(step.playerClass);
        if (step.bought) {
            Settings().SetInt(step.bought, 1);
        }
        LoadMenu();
        PacksLogicController& rotation = Rotation();
        EXPECT_EQ(rotation.activePackIndex, step.index);
        // For no pack, -1 % 3 is -1 in C++ and would count as a sale, so the icon checks also ask
        // for an index of at least 0.
        const bool sale = step.index % 3 != 0;
        EXPECT_EQ(Active("SalePackIcon0"), step.index >= 0 && !sale);
        EXPECT_EQ(Active("SalePackIcon1"), step.index >= 0 && sale);
        if (step.countdown) {
            EXPECT_EQ(TextOf(sale ? "SalePackIcon1Countdown" : "SalePackIcon0Countdown"), step.countdown);
        }
    }
}

TEST_F(SaleRotationTest, TheIconOpensThePackOnOfferAndClassZeroGetsNone)
{
    LoadMenu();
    // Called directly, because class 0 has no icon to tap.
    Rotation().OnClickOpenPackPanel();
    StepFrames(1);
    EXPECT_FALSE(Active("SalePackBox"));

    SetPlayerClass(1);
    LoadMenu();
    Tap("SalePackIcon0");
    StepFrames(1);
    ASSERT_TRUE(Active("SalePackBox"));
    EXPECT_EQ(PackPanelController::Find(engine)->packId, "com.pellbright.morvabell.salepack0_0");
    EXPECT_EQ(UIController::Instance(engine)->GetCurrentUi(), UIType::SalePackPanel);
    EXPECT_EQ(TextOf("SalePackCountdown"), "<color=#005ed2>Sale time left:</color> <color=#e42803>1h 4m 0s</color>");
    // The stamp is stored as a float, which cannot hold each second of so large a time, so the
    // expected value is rounded the same way.
    EXPECT_EQ(Settings().GetFloat(PacksLogicController::kOpenStampKey), static_cast<float>(TimeBaseNow()));
    PressBack();
    EXPECT_FALSE(Active("SalePackBox"));
    EXPECT_EQ(UIController::Instance(engine)->GetCurrentUi(), UIType::none);
}

// The usual pause is twelve hours, 43200 s, and being out of energy shortens it to six, 21600 s.
// The second and third rows lie just past those limits, at 43264 and 21632 s.
TEST_F(SaleRotationTest, PacingOpensTheSalePackOnlyWhenDue)
{
    struct Case {
        const char* name;
        double lastOpenedAgo;
        int energy;
        bool opens;
    };
    const Case cases[] = {
        {"opened six hours ago", 21600.0, 5, false},
        {"opened over twelve hours ago", 43264.0, 5, true},
        {"over six hours, out of energy", 21632.0, 0, true},
    };
    SetPlayerClass(1);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Set anew for each row, since opening the panel writes this stamp as well.
        Settings().SetFloat(PacksLogicController::kOpenStampKey, static_cast<float>(TimeBaseNow() - row.lastOpenedAgo));
        store->SetEnergy(row.energy);
        LoadMenu();
        Rotation().CheckAndOpenPackPanel();
        StepFrames(1);
        EXPECT_EQ(Active("SalePackBox"), row.opens);
    }
}

}  // namespace
}  // namespace game

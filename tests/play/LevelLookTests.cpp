/*
 * Brings up the screens of a running level and measures where their parts land, so that labels
 * with the game's own texts neither run into their neighbours nor leave their panels. TextInk
 * turns a label into the rectangle its laid-out lines take; the fixture loads the scene, looks
 * parts up by path and asks TextInk about labels and the UI tree about other parts. The tests open
 * panels through the flow controller, step the engine and compare rectangles, texts or sprites.
 * The overlap test walks one scene through its screens in order, so a screen starts from what the
 * one before left behind.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "game/data/DataController.h"
#include "game/data/LevelDataController.h"
#include "game/kitchen/KitchenSprites.h"
#include "game/kitchen/Product.h"
#include "game/play/CustomerController.h"
#include "game/play/GameController.h"
#include "game/play/ToppanelController.h"
#include "game/play/continue/EndGameItemPanel.h"
#include "game/play/panels/LosePanelController.h"
#include "game/play/panels/PausePanelController.h"
#include "game/play/panels/WinPanelController.h"
#include "game/scenes/GameScenes.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/graphics/SpriteRenderer.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiTree.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/Painter.h"
#include "platform/render/TextPainter.h"
#include "platform/render/TextureCache.h"
#include "platform/services/Files.h"
#include "platform/services/Localization.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

using engine::ScreenRect;
using game::GameController;

// Item ids passed to the item panel's Init; the id decides which of the two offers the box shows
// when the overlap test opens it.
constexpr int kAddCustomers = 100100;
constexpr int kSecondChance = 100300;

// Where a label's lines land on screen, laid out by the renderer's own text layout (wrapping, line
// height, alignment): text that does not fit its rectangle spills out of it, and this sees it.
class TextInk {
public:
    // The small surface exists because a software renderer needs a target; the measurements come
    // from the text layout and no pixel is read back. When the surface or the renderer cannot be
    // created, m_text stays null and Layout reports that as a test failure.
    TextInk()
    {
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
        m_renderer = m_surface ? SDL_CreateSoftwareRenderer(m_surface) : nullptr;
        if (m_renderer) {
            m_textures = std::make_unique<render::TextureCache>(*m_renderer, m_fonts);
            m_painter = std::make_unique<render::Painter>(*m_renderer);
            m_text = std::make_unique<render::TextPainter>(m_fonts, *m_textures, *m_painter);
        }
    }
    // Teardown runs against the order of construction. The text painter was built on the texture
    // cache and the painter, and those on the renderer, so they go before it; SDL textures must
    // not be used once their renderer is destroyed. The surface goes last because the renderer
    // draws into it.
    ~TextInk()
    {
        m_text.reset();
        m_painter.reset();
        m_textures.reset();
        if (m_renderer) {
            SDL_DestroyRenderer(m_renderer);
        }
        if (m_surface) {
            SDL_FreeSurface(m_surface);
        }
    }

    // A label not drawn now (hidden) is laid out where it would be drawn.
    ScreenRect Of(engine::Engine& engine, const engine::Text& label)
    {
        engine::UiDrawItem hidden;
        hidden.graphic = const_cast<engine::Text*>(&label);
        hidden.rect = engine::UiTree::ScreenRectOf(label.GetObject());
        hidden.pixelsPerUnit = engine.GetView().UiScale();
        const std::vector<engine::UiDrawItem> drawn = engine::UiTree::DrawList(engine);
        // Matched by address, so another label with the same text is not mistaken for this one. A
        // drawn item is preferred because it carries the rectangle and scale in use for this
        // frame.
        const auto it = std::find_if(drawn.begin(), drawn.end(),
                                     [&label](const engine::UiDrawItem& item) { return item.graphic == &label; });
        return Layout(it != drawn.end() ? *it : hidden, label);
    }

private:
    // Wraps the text to the item's width, then builds a box from the widest line and the total
    // line height and places it by the label's alignment. The box is not clipped to the item's
    // rectangle, which is what lets the tests notice text that is too long.
    ScreenRect Layout(const engine::UiDrawItem& item, const engine::Text& label)
    {
        render::TextStyle style;
        // Font sizes are in UI units and become whole pixels here: 24 units at a scale of 1.5 give
        // 36. The lower bound of 1 keeps a tiny label or scale from asking for a font of size 0.
        style.pixelSize = std::max(1, static_cast<int>(std::lround(label.fontSize * item.pixelsPerUnit)));
        style.bold = label.bold;
        style.wrap = label.wrap;
        style.richText = label.richText;
        TTF_Font* font = m_fonts.Text(style.pixelSize, false);
        // The failure is recorded without ending the test, and the plain rectangle lets the caller
        // go on with its remaining rows.
        if (!m_text || !font) {
            ADD_FAILURE() << "No fonts to lay out \"" << label.text << "\"";
            return item.rect;
        }
        const auto lines = m_text->Layout(label.text, style, item.rect.width);
        if (lines.empty()) {
            // An empty label has no ink, so it becomes a point in the middle of its rectangle
            // instead of claiming the whole of it.
            return ScreenRect{item.rect.Center().x, item.rect.Center().y, 0.0f, 0.0f};
        }
        float widest = 0.0f;
        for (const auto& line : lines) {
            widest = std::max(widest, line.width);
        }
        // The line skip counts between lines only, and the last line adds its full height. Three
        // lines with a skip of 20 and a height of 18 take 2 * 20 + 18 = 58 pixels.
        const float height = static_cast<float>(TTF_FontLineSkip(font)) * static_cast<float>(lines.size() - 1) +
                             static_cast<float>(TTF_FontHeight(font));
        const auto [across, down] = Factors(label.alignment);
        // The factor says which share of the free space lies before the text. In a rectangle at x
        // 100 with width 200, centred text 120 wide starts at 100 + 80 * 0.5 = 140. Text 240 wide
        // has a free space of -40 and starts at 80, so it sticks out by 20 on both sides.
        return ScreenRect{item.rect.x + (item.rect.width - widest) * across,
                          item.rect.y + (item.rect.height - height) * down, widest, height};
    }

    // Gives the shares of free space left of the text and above it: 0 pushes the text to the left
    // or top edge, 1 to the right or bottom edge.
    static std::pair<float, float> Factors(engine::Text::Align align)
    {
        using A = engine::Text::Align;
        switch (align) {
        case A::TopLeft: return {0.0f, 0.0f};
        case A::Top: return {0.5f, 0.0f};
        case A::TopRight: return {1.0f, 0.0f};
        case A::Left: return {0.0f, 0.5f};
        case A::Center: return {0.5f, 0.5f};
        case A::Right: return {1.0f, 0.5f};
        case A::BottomLeft: return {0.0f, 1.0f};
        case A::Bottom: return {0.5f, 1.0f};
        case A::BottomRight: return {1.0f, 1.0f};
        }
        // Reached only for a value outside the enumerators, which is then treated as centred.
        return {0.5f, 0.5f};
    }

    // A value member, so it is destroyed after the destructor's body has run and outlives the
    // cache and the text painter that were built on it.
    render::FontLibrary m_fonts;
    // Both SDL handles are owned here and freed in the destructor. The unique_ptr members below
    // make the class non-copyable, so two objects cannot free the same handle.
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<render::TextureCache> m_textures;
    std::unique_ptr<render::Painter> m_painter;
    std::unique_ptr<render::TextPainter> m_text;
};

// The built level scene of restaurant 1 at 1280x720 with the game's texts, opened on its own as with --scene.
class LevelLookTest : public EngineFixture {
protected:
    LevelLookTest()
    {
        // Localization is built from the files while this pointer still holds them. Moving the
        // pointer into the services first would leave it null, and the dereference would fail.
        auto files = std::make_unique<services::Files>(dataDir.Path(), services::Files::DefaultResourcesRoot());
        // The game's own texts: their length is what has to fit.
        engine.Services().Add(std::make_unique<services::Localization>(*files));
        engine.Services().Add(std::move(files));
        game::RegisterScenes(engine);
        engine.Scenes().LoadScene("Restaurant1");
        // Loading is not immediate: the frames let the scene come in and its components start
        // before the controller is looked up.
        StepFrames(3);
        flow = engine.FindObjectOfType<GameController>();
    }

    // "A/B/C": C somewhere under B somewhere under A, shown or not.
    engine::Object* Find(std::string_view path)
    {
        // Walks the path one name at a time: "TopBar/ComboBar" first searches the whole scene for
        // TopBar, then searches below that object for ComboBar. One match is followed per name,
        // with no return to try another object of the same name. A missing name gives null, and so
        // does an empty path.
        const engine::Scene* scene = engine.Scenes().ActiveScene();
        engine::Object* found = nullptr;
        bool first = true;
        while (!path.empty()) {
            const std::size_t slash = path.find('/');
            const std::string_view name = path.substr(0, slash);
            // After the last name there is no slash left; the path becomes empty and ends the
            // loop. Without this case, npos + 1 would wrap to 0 and the same name would be
            // searched again and again.
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            found = first ? scene->FindDeep(name) : found->FindDeep(name);
            first = false;
            if (!found) {
                return nullptr;
            }
        }
        return found;
    }

    // What a part covers on screen: a label its lines, anything else its rectangle.
    std::optional<ScreenRect> Covers(std::string_view path)
    {
        // A missing part is recorded as a failure and answered with nullopt, so a renamed object
        // shows up as an error and not as a pair that happens not to overlap.
        engine::Object* part = Find(path);
        if (!part) {
            ADD_FAILURE() << "No " << path << " in the scene";
            return std::nullopt;
        }
        if (const auto* label = part->GetComponent<engine::Text>()) {
            return ink_.Of(engine, *label);
        }
        return engine::UiTree::ScreenRectOf(*part);
    }

    // Every corner of `inner` inside the rounded box (corner radius as the panels draw it).
    static bool InsideRounded(const ScreenRect& inner, const ScreenRect& box, float cornerFraction)
    {
        // The shorter side sets the radius: a box of 400 by 200 with a fraction of 0.125 has
        // corners of radius 25. Testing four points is enough, because a rounded box is convex and
        // holds the whole rectangle once it holds its corners.
        const float radius = cornerFraction * std::min(box.width, box.height);
        const engine::Vec2 corners[4] = {{inner.x, inner.y},
                                         {inner.x + inner.width, inner.y},
                                         {inner.x, inner.y + inner.height},
                                         {inner.x + inner.width, inner.y + inner.height}};
        for (const engine::Vec2 p : corners) {
            if (!box.Contains(p)) {
                return false;
            }
            // Clamping finds the nearest point of the box shrunk by the radius; the corner is
            // inside when it lies no farther from there than the radius. With radius 25, a point
            // 10 in from both edges is 15 away on each axis, and 450 <= 625 passes. A point 2 in
            // from both is 23 away on each, and 1058 fails. Along a straight edge just one axis
            // differs, so the test there comes down to the box itself.
            const float cx = std::clamp(p.x, box.x + radius, box.x + box.width - radius);
            const float cy = std::clamp(p.y, box.y + radius, box.y + box.height - radius);
            if ((p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy) > radius * radius) {
                return false;
            }
        }
        return true;
    }

    tests::TempDir dataDir;
    // Found in the scene, not owned. It stays null when the scene has no controller, which is why
    // the tests assert it before anything else.
    GameController* flow = nullptr;
    TextInk ink_;
};

// What has to be on screen before a row is measured. Hud and Goals take no action: their parts are
// measured as the fixture leaves the scene.
enum class Screen { Hud, Goals, Pause, OfferCustomers, OfferSecondChance, Win, LoseWithCondition };

// One pair to compare: the name labels a failure, and both parts are paths in the form that Find
// takes.
struct LayoutRow {
    const char* name;
    Screen screen;
    const char* part;
    const char* other;
    // Apart: the two do not meet. Inside: `part` lies in the rounded panel box `other`.
    bool inside = false;
};

// The panel boxes are rounded by an eighth of their shorter side (UiKit::MakePanel).
constexpr float kPanelCorner = 0.125f;

// Rows of one screen must stay together and the screens in this order, since a screen is opened
// only when it differs from the previous row's. A Hud row moved to the end would be measured with
// the lose panel's state in place.
TEST_F(LevelLookTest, NamedPartsOfTheLevelScreensDoNotOverlap)
{
    const LayoutRow rows[] = {
        {"ice cream button over the combo bar", Screen::Hud, "HudCanvas/IceCreamButton", "TopBar/ComboBar"},
        {"ice cream count over the pudding button", Screen::Hud, "IceCreamButton/CountBadge", "PuddingButton"},
        {"pudding button over the pause button", Screen::Hud, "PuddingButton", "PauseButton"},
        {"active boosters over the closed sign", Screen::Hud, "BoosterIcons", "TopBar/CloseSign"},
        {"boost button over the condition icon", Screen::Hud, "BoostButton", "TopBar/ConditionIcon"},
        {"boost button over the active boosters", Screen::Hud, "BoostButton", "BoosterIcons"},
        {"closed sign over the combo bar", Screen::Hud, "TopBar/CloseSign", "TopBar/ComboBar"},
        {"limit count over the condition icon", Screen::Hud, "TopBar/LimitText", "TopBar/ConditionIcon"},
        {"developer button over the pudding button", Screen::Hud, "CheatButton", "PuddingButton"},
        {"goals: objective amount over the limit icon", Screen::Goals, "GoalsTarget/ObjectiveText",
         "GoalsTarget/LimitIcon"},
        {"goals: limit amount over the condition icon", Screen::Goals, "GoalsTarget/LimitText",
         "GoalsTarget/ConditionIcon"},
        {"best pick tag under the count badge", Screen::Pause, "PausePage/Toggle110000/Recommend",
         "PausePage/Toggle110000/CountBadge"},
        {"best pick tag over the boosters hint", Screen::Pause, "PausePage/Toggle110000/Recommend",
         "PausePage/BoostersHint"},
        {"out of customers into the ruby button", Screen::OfferCustomers, "OfferBox/OfferTitle",
         "OfferBox/OfferBuyRuby"},
        {"offer title under the close button", Screen::OfferCustomers, "OfferBox/OfferTitle", "OfferBox/OfferClose"},
        {"ruby counter past the panel's corner", Screen::OfferCustomers, "OfferBox/OfferRubyIcon", "OfferBox", true},
        {"ruby count past the panel's corner", Screen::OfferCustomers, "OfferBox/OfferRuby", "OfferBox", true},
        {"item picture under the ruby button", Screen::OfferCustomers, "OfferBox/OfferItemIcon",
         "OfferBox/OfferBuyRuby"},
        {"second chance text over the item count", Screen::OfferSecondChance, "OfferBox/OfferDescription",
         "OfferBox/OfferItemQuantity"},
        {"second chance text over the use button", Screen::OfferSecondChance, "OfferBox/OfferDescription",
         "OfferBox/OfferUseItem"},
        {"second chance text over the video button", Screen::OfferSecondChance, "OfferBox/OfferAdsDescription",
         "OfferBox/OfferWatchAds"},
        {"win: stars over the mascot", Screen::Win, "WinBox/Stars", "WinBox/Mascot"},
        {"win: stars over the rewards", Screen::Win, "WinBox/Stars", "WinBox/EndPanelFrame"},
        {"lose: objective progress over the broken condition", Screen::LoseWithCondition,
         "LoseBox/ObjectiveProgressText", "LoseBox/ConditionIcon"},
        {"lose: objective label over the condition label", Screen::LoseWithCondition, "LoseBox/ObjectiveLabel",
         "LoseBox/ConditionLabel"},
    };
    ASSERT_NE(flow, nullptr);
    // The screens open one after another, in the order of the rows.
    auto open = [this](Screen screen) {
        switch (screen) {
        case Screen::Hud: break;
        case Screen::Goals: break;
        case Screen::Pause:
            StepSeconds(4.5f);  // the goals popup has gone
            flow->OnClickPause();
            StepSeconds(0.4f);
            break;
        case Screen::OfferCustomers:
        case Screen::OfferSecondChance:
            // The first offer finds the pause panel still open and continues from it. The second
            // finds it closed and taps the first offer's close button instead. The tap is only
            // queued, so the following steps are needed for it to take effect before the panel is
            // set up again.
            if (auto* pause = dynamic_cast<game::PausePanelController*>(flow->pausePanel.Get()); pause->IsOpen()) {
                pause->OnClickContinue();
            } else if (engine::Object* close = engine.FindObject("OfferClose")) {
                engine.GetInput().QueueTap(*close);
            }
            StepSeconds(0.4f);
            flow->itemPanel->Init(screen == Screen::OfferCustomers ? kAddCustomers : kSecondChance);
            StepSeconds(0.4f);
            break;
        case Screen::Win:
            // The result panels reveal on the game clock, which the offer stopped.
            engine.Time().SetTimeScale(1.0f);
            dynamic_cast<game::WinPanelController*>(flow->winPanel.Get())->Init(1, 40, 50, 10);
            StepSeconds(3.0f);
            break;
        case Screen::LoseWithCondition:
            // The values true and 2 bring up the broken condition beside the objective; the test
            // below passes false and -1 to leave it out.
            dynamic_cast<game::LosePanelController*>(flow->losePanel.Get())->Init(1, "37/50", true, 2);
            StepSeconds(3.0f);
            break;
        }
    };
    // Starts empty so that the first row counts as a change of screen too.
    std::optional<Screen> shown;
    for (const LayoutRow& row : rows) {
        SCOPED_TRACE(row.name);
        if (shown != row.screen) {
            open(row.screen);
            shown = row.screen;
        }
        const std::optional<ScreenRect> part = Covers(row.part);
        const std::optional<ScreenRect> other = Covers(row.other);
        // Covers has already recorded the failure; skipping the row keeps the rest of the table
        // running.
        if (!part || !other) {
            continue;
        }
        if (row.inside) {
            EXPECT_TRUE(InsideRounded(*part, *other, kPanelCorner));
        } else {
            EXPECT_TRUE(part->Intersect(*other).IsEmpty());
        }
    }
}

// Without a broken condition the objective has the frame to itself, so its icon and progress text,
// taken as one group, and its label must each be centred to within 10 pixels.
TEST_F(LevelLookTest, TheLoseObjectiveStandsInTheMiddleOfItsFrameWhenNoConditionBroke)
{
    ASSERT_NE(flow, nullptr);
    dynamic_cast<game::LosePanelController*>(flow->losePanel.Get())->Init(1, "7/20", false, -1);
    StepSeconds(1.5f);
    const std::optional<ScreenRect> frame = Covers("LoseBox/EndPanelFrame");
    const std::optional<ScreenRect> icon = Covers("LoseBox/ObjectiveIcon");
    const std::optional<ScreenRect> progress = Covers("LoseBox/ObjectiveProgressText");
    const std::optional<ScreenRect> label = Covers("LoseBox/ObjectiveLabel");
    // Checked in one go before the optionals are dereferenced below.
    ASSERT_TRUE(frame && icon && progress && label);
    // The outer edges of the pair are used, whichever of the two stands on the left. An icon from
    // 500 to 560 and a text from 570 to 640 have their middle at 570.
    const float left = std::min(icon->x, progress->x);
    const float right = std::max(icon->x + icon->width, progress->x + progress->width);
    EXPECT_NEAR((left + right) * 0.5f, frame->Center().x, 10.0f);
    EXPECT_NEAR(label->Center().x, frame->Center().x, 10.0f);
}

// Relies on the popup still being up after the few frames the fixture has run; stepping further
// before the first checks would miss it.
TEST_F(LevelLookTest, TheGoalsPopupShowsTheLimitWithItsAmount)
{
    ASSERT_NE(flow, nullptr);
    engine::Object* amount = Find("GoalsTarget/LimitText");
    ASSERT_NE(amount, nullptr);
    EXPECT_TRUE(amount->ActiveInHierarchy());
    EXPECT_EQ(amount->GetComponent<engine::Text>()->text, std::to_string(flow->Limit()));
    // It leaves with the objective's amount, before the icons fly to the top bar.
    StepSeconds(2.7f);
    // Asks for the label's own switch, so hiding a parent would not be enough to pass.
    EXPECT_FALSE(amount->ActiveSelf());
}

// The stored level state and the key reward are set before Init, so that they are in place when
// the panel is filled.
TEST_F(LevelLookTest, TheWinPanelShowsTheStarsEarnedAnExperienceBadgeAndTheKeyCount)
{
    ASSERT_NE(flow, nullptr);
    // The second win of the level: two stars once credited, and the key comes with it.
    game::DataController::Instance(engine)->SetLevelState(1, 1, 1);
    game::LevelDataController::Instance(engine)->currentLevel->key = 2;
    dynamic_cast<game::WinPanelController*>(flow->winPanel.Get())->Init(2, 40, 50, 10);
    StepSeconds(3.0f);

    int lit = 0;
    for (const char* star : {"WinBox/Stars/Star1", "WinBox/Stars/Star2", "WinBox/Stars/Star3"}) {
        engine::Object* shown = Find(star);
        ASSERT_NE(shown, nullptr) << star;
        // Counts a star only if its parents are active as well, so an unlit star may be switched
        // off at any level above it.
        lit += shown->ActiveInHierarchy() ? 1 : 0;
    }
    EXPECT_EQ(lit, 2);
    engine::Object* experience = Find("WinBox/ExpIcon");
    ASSERT_NE(experience, nullptr);
    EXPECT_NE(experience->GetComponent<engine::Image>()->sprite,
              Find("WinBox/Stars/Star1")->GetComponent<engine::Image>()->sprite)
        << "experience must not read as stars";
    engine::Object* key = Find("WinBox/KeyText");
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(key->ActiveInHierarchy());
    const std::string count = key->GetComponent<engine::Text>()->text;
    EXPECT_FALSE(count.empty());
    // all_of is true for an empty string, so the check for emptiness above is what rules out a
    // blank count.
    EXPECT_TRUE(std::all_of(count.begin(), count.end(), [](char c) { return c >= '0' && c <= '9'; })) << count;
}

TEST_F(LevelLookTest, TheClosedSignGoesOutWhenAContinueAddsTime)
{
    ASSERT_NE(flow, nullptr);
    // Level 1-1: its customers wait for ever, so the time runs out with the condition held.
    for (int frame = 0; frame < 60 * 90 && !flow->waiting; ++frame) {
        engine.Step();
    }
    ASSERT_TRUE(flow->waiting);
    engine::Object& sign = flow->closeIcon->GetObject();
    // Gives the sign time to fade in before its alpha is read; the same object is read again after
    // play resumes.
    StepSeconds(0.5f);
    EXPECT_GT(engine::UiTree::EffectiveAlpha(sign), 0.9f) << "the shop is closed while the offer is open";

    ASSERT_TRUE(Tap("OfferUseItem"));
    StepSeconds(1.0f);
    ASSERT_TRUE(flow->isPlaying);
    EXPECT_LT(engine::UiTree::EffectiveAlpha(sign), 0.01f);
}

// Waits until customers have ordered both a dish of two or more ingredients and one of a single
// ingredient. The first must show one picture per ingredient, in the order of its ids and within
// the bubble; the second must show none.
TEST_F(LevelLookTest, EveryOrderedDishShowsWhatGoesIntoItInTheBubble)
{
    ASSERT_NE(flow, nullptr);
    const game::KitchenSprites sprites = game::KitchenSprites::Load(engine);
    const game::Product* mixed = nullptr;
    const game::Product* plain = nullptr;
    for (int frame = 0; frame < 60 * 40 && !(mixed && plain); ++frame) {
        engine.Step();
        for (const game::CustomerController* customer : engine.FindObjectsOfType<game::CustomerController>()) {
            // Customers who are not waiting are passed over, so the dishes examined come from
            // orders still on show.
            if (!customer->isWaiting) {
                continue;
            }
            for (const auto& ref : customer->activeProducts) {
                // The reference may no longer lead to a product. The conditional picks which of
                // the two pointers is assigned, and a later icon replaces an earlier one of its
                // kind.
                if (const game::Product* icon = ref.Get()) {
                    (icon->Type() >= 2 ? mixed : plain) = icon;
                }
            }
        }
    }
    ASSERT_NE(mixed, nullptr) << "no dish of two ingredients was ordered";
    ASSERT_NE(plain, nullptr) << "no dish of one ingredient was ordered";
    StepSeconds(0.5f);  // the bubble has popped up

    const engine::Object* recipe = mixed->GetObject().Find("Recipe");
    ASSERT_NE(recipe, nullptr);
    // One cell per ingredient is asserted first, because the loop below uses the same index for
    // the cells and the ids.
    ASSERT_EQ(recipe->ChildCount(), mixed->foodBase.ingredientIds.size());
    // Inside the bubble the icon sits in.
    const engine::Object* bubble = mixed->GetObject().Parent()->Parent()->Find("Bubble");
    ASSERT_NE(bubble, nullptr);
    const auto* outline = bubble->GetComponent<engine::SpriteRenderer>();
    const engine::Vec3 middle = bubble->Position();
    for (std::size_t i = 0; i < recipe->ChildCount(); ++i) {
        SCOPED_TRACE(i);
        const engine::Object& cell = *recipe->Children()[i];
        const auto* picture = cell.GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->sprite.content, sprites.EmojiFor(mixed->foodBase.ingredientIds[i]));
        const engine::Vec3 at = cell.Position();
        // World y grows upwards here, so a smaller value is lower on screen.
        EXPECT_LT(at.y, mixed->GetObject().Position().y) << "beneath its dish";
        // Distance from the middle plus half the picture must stay within half the bubble. In a
        // bubble 2 wide, a picture 0.4 wide may sit 0.7 off centre (0.9 <= 1) but not 0.9 (1.1).
        // The next line asks the same of the height.
        EXPECT_LE(std::abs(at.x - middle.x) + picture->size.x * 0.5f, outline->size.x * 0.5f);
        EXPECT_LE(std::abs(at.y - middle.y) + picture->size.y * 0.5f, outline->size.y * 0.5f);
    }
    // A dish of one ingredient is its own recipe.
    const engine::Object* own = plain->GetObject().Find("Recipe");
    // Either no recipe object or one without children is accepted.
    EXPECT_TRUE(own == nullptr || own->ChildCount() == 0);
}

}  // namespace

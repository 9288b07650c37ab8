/*
 * Draws small scenes into an offscreen target and compares single pixels, or counts of changed
 * pixels, with values worked out from the layout. The fixture prepares the engine's screen, a
 * renderer of the same size and a canvas; a test then adds objects, takes a frame and reads it
 * back. Canvas positions are measured from the centre with y up, while frame coordinates start at
 * the top left with y down. With centred anchors, canvas point (x, y) therefore lands on pixel
 * (160 + x / 4, 90 - y / 4).
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/graphics/SpriteRenderer.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectMask.h"
#include "platform/engine/ui/Text.h"
#include "platform/render/Renderer.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "support/UiBuilders.h"

namespace {

using engine::Color;
using engine::Image;
using engine::Sprite;
using engine::Vec2;

// 320x180: 18 pixels a world unit, a quarter pixel a canvas unit.
constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr Color kBackground = Color::Black();
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};

// Compares alpha as well as the three colours, each within an inclusive tolerance. The default
// 0.03 is about 7 steps of an 8-bit channel, which leaves room for rounding and blending but still
// tells the test colours apart.
bool Near(Color a, Color b, float tolerance = 0.03f)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

class RendererTest : public EngineFixture {
protected:
    void SetUp() override
    {
        // Screen and target must have the same size, or the pixel positions worked out in the
        // tests would miss the objects.
        engine.GetView().SetScreenSize(kWidth, kHeight);
        renderer = render::Renderer::Offscreen(kWidth, kHeight);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // renderer without checking it again.
        ASSERT_NE(renderer, nullptr);
        renderer->SetBackground(kBackground);
        canvas = MakeCanvas(engine, "Canvas");
    }

    // The size is in world units and the object stays at its default position, which is the middle
    // of the frame: 2 units give a 36 px square around (160, 90).
    engine::SpriteRenderer* AddSprite(const char* name, Sprite sprite, Vec2 size, int sortingOrder = 0)
    {
        auto* spriteRenderer = engine.CreateObject(name)->AddComponent<engine::SpriteRenderer>();
        spriteRenderer->sprite = std::move(sprite);
        spriteRenderer->size = size;
        spriteRenderer->sortingOrder = sortingOrder;
        return spriteRenderer;
    }

    engine::Text* AddText(const char* name, std::string text, Vec2 position, Vec2 size)
    {
        auto* label = MakeRect(*canvas, name, position, size)->GetObject().AddComponent<engine::Text>();
        label->text = std::move(text);
        label->fontSize = 80;
        return label;
    }

    // Draws the scene as it is now, so a test can change an object and call this again. The read
    // is checked with EXPECT because gtest's ASSERT macros need a function returning void; after a
    // failed read the test goes on with whatever the buffer holds.
    render::PixelBuffer Frame()
    {
        renderer->Draw(engine);
        render::PixelBuffer pixels;
        EXPECT_TRUE(renderer->ReadPixels(pixels));
        return pixels;
    }

    // Pixels of the screen box (x, y, width, height) that differ from the background.
    static int Marked(const render::PixelBuffer& pixels, int x, int y, int width, int height)
    {
        // The box is half open: x + width and y + height are not visited. Nothing is clipped here,
        // so callers must keep the box inside the frame.
        int count = 0;
        for (int py = y; py < y + height; ++py) {
            for (int px = x; px < x + width; ++px) {
                count += Near(pixels.At(px, py), kBackground) ? 0 : 1;
            }
        }
        return count;
    }

    std::unique_ptr<render::Renderer> renderer;
    // Not owned by the fixture; the UI helpers take it as the parent of what they create.
    engine::Object* canvas = nullptr;
};

TEST_F(RendererTest, DrawsWorldUiAndTextAndWritesPng)
{
    AddSprite("Box", Sprite::Rect(kRed), {2.0f, 2.0f});
    Image* corner = MakeImage(*canvas, "Corner", {}, {200.0f, 200.0f});
    auto& cornerRect = *corner->GetObject().GetComponent<engine::RectTransform>();
    // Anchors and pivot all move to the top left, so the image hangs from that corner of the
    // canvas. Its 200 units cover pixels 0..50 both ways, which puts (10, 10) inside it.
    cornerRect.anchorMin = cornerRect.anchorMax = cornerRect.pivot = {0.0f, 1.0f};
    corner->color = kBlue;
    AddText("Label", "Hi", {-400.0f, -250.0f}, {400.0f, 150.0f})->color = Color::White();

    const render::PixelBuffer pixels = Frame();
    EXPECT_TRUE(Near(pixels.At(kWidth / 2, kHeight / 2), kRed));
    EXPECT_TRUE(Near(pixels.At(10, 10), kBlue));
    EXPECT_TRUE(Near(pixels.At(kWidth - 5, kHeight - 5), kBackground));
    EXPECT_GT(Marked(pixels, 10, 134, 100, 38), 50);  // the label's box, below left of centre

    tests::TempDir folder;
    const auto path = folder / "frame.png";
    // Fatal, since the checks below read the file this call writes.
    ASSERT_TRUE(renderer->SavePng(path));
    std::ifstream file(path, std::ios::binary);
    // Starts as eight zero bytes, so a file that is too short leaves some of them in place and
    // fails the comparison. The stream is binary because the PNG signature contains line-end bytes
    // that a text stream may translate.
    std::string signature(8, '\0');
    file.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
    EXPECT_GT(std::filesystem::file_size(path), 100u);
}

TEST_F(RendererTest, HigherSortingOrderDrawsOnTopWhateverTheHierarchy)
{
    // The green box is created first, so drawing in creation order would hide it under the red
    // one. Only the sorting order can bring it to the front.
    AddSprite("Top", Sprite::Rect(kGreen), {2.0f, 2.0f}, 1);
    AddSprite("Bottom", Sprite::Rect(kRed), {4.0f, 4.0f}, 0);

    const render::PixelBuffer pixels = Frame();
    EXPECT_TRUE(Near(pixels.At(kWidth / 2, kHeight / 2), kGreen));
    // 27 px from the centre lies beyond the green box's half width of 18 px but within the red
    // box's 36 px.
    EXPECT_TRUE(Near(pixels.At(kWidth / 2 + 27, kHeight / 2), kRed));  // 1.5 units right: only the bigger one
}

TEST_F(RendererTest, FillsShowOnlyTheirPart)
{
    struct Case {
        const char* name;
        Image::FillMethod method;
        float amount;
        bool fromEnd;
        Vec2 filled;  // fractions of the image, y down
        Vec2 empty;
    };
    // Radial fills start at twelve o'clock, so a quarter covers the top right, or the top left
    // when filled from the end. At 0.9 the fill stops after 324 degrees; (0.45, 0.05) lies about 6
    // degrees short of a full turn and stays empty, while (0.25, 0.75) at 225 degrees is covered.
    const Case cases[] = {
        {"horizontal from the left", Image::FillMethod::Horizontal, 0.5f, false, {0.25f, 0.5f}, {0.75f, 0.5f}},
        {"horizontal from the right", Image::FillMethod::Horizontal, 0.5f, true, {0.75f, 0.5f}, {0.25f, 0.5f}},
        {"vertical from the bottom", Image::FillMethod::Vertical, 0.5f, false, {0.5f, 0.75f}, {0.5f, 0.25f}},
        {"vertical from the top", Image::FillMethod::Vertical, 0.5f, true, {0.5f, 0.25f}, {0.5f, 0.75f}},
        {"radial clockwise", Image::FillMethod::Radial, 0.25f, false, {0.75f, 0.25f}, {0.25f, 0.25f}},
        {"radial counter-clockwise", Image::FillMethod::Radial, 0.25f, true, {0.25f, 0.25f}, {0.75f, 0.25f}},
        {"radial nearly full", Image::FillMethod::Radial, 0.9f, false, {0.25f, 0.75f}, {0.45f, 0.05f}},
    };
    Image* image = MakeImage(*canvas, "Fill", {}, {400.0f, 400.0f});  // 100 px square at x 110, y 40
    image->color = kBlue;
    // One image serves all the cases, so each of them has to set all three fill fields, or the
    // previous case would leak into it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->fillMethod = c.method;
        image->fillAmount = c.amount;
        image->fillFromEnd = c.fromEnd;
        const render::PixelBuffer pixels = Frame();
        const auto at = [&](Vec2 f) {
            // Turns a fraction of the image into a frame pixel: (0.75, 0.25) becomes (185, 65).
            return pixels.At(110 + static_cast<int>(f.x * 100), 40 + static_cast<int>(f.y * 100));
        };
        EXPECT_TRUE(Near(at(c.filled), kBlue));
        EXPECT_TRUE(Near(at(c.empty), kBackground));
    }
}

TEST_F(RendererTest, MasksClipAndGroupsFade)
{
    Image* mask = MakeImage(*canvas, "Mask", {-200.0f, 0.0f}, {200.0f, 200.0f});  // 50 px at x 85..135
    // The mask's own image is fully transparent, so red at its centre can only come from the
    // child. It also shows that an invisible mask still clips.
    mask->color = Color::Clear();
    mask->GetObject().AddComponent<engine::RectMask>();
    // Centred on the mask and 150 px wide, the child would reach from x 35 to 185 without
    // clipping.
    MakeImage(mask->GetObject(), "Inside", {}, {600.0f, 200.0f})->color = kRed;
    Image* faded = MakeImage(*canvas, "Faded", {300.0f, 0.0f}, {100.0f, 100.0f});
    faded->GetObject().AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    faded->color = Color::White();

    const render::PixelBuffer pixels = Frame();
    EXPECT_TRUE(Near(pixels.At(110, 90), kRed));
    EXPECT_TRUE(Near(pixels.At(150, 90), kBackground));  // inside the child, outside the mask
    // White at half alpha over the black background gives mid grey, and the frame's own alpha
    // stays 1.
    EXPECT_TRUE(Near(pixels.At(235, 90), {0.5f, 0.5f, 0.5f, 1.0f}));
}

TEST_F(RendererTest, EmojiDrawInColourAlsoInsideBlackText)
{
    MakeImage(*canvas, "Tomato", {-300.0f, 0.0f}, {300.0f, 300.0f})->sprite = Sprite::Emoji("🍅");
    // The text box covers x 185..285 and y 52..128, the area scanned below. Black letters on a
    // black background add nothing to the count.
    AddText("Line", "a 🍅", {300.0f, 0.0f}, {400.0f, 300.0f});  // black text

    const render::PixelBuffer pixels = Frame();
    // The tomato's image is 75 px square; a third of it must differ from the background, as the
    // emoji does not fill its corners.
    EXPECT_GT(Marked(pixels, 48, 52, 75, 75), 75 * 75 / 3);
    int reddish = 0;
    for (int y = 52; y < 128; ++y) {
        for (int x = 185; x < 285; ++x) {
            const Color c = pixels.At(x, y);
            // Needs strong red with little green, so white or yellow pixels don't count. An emoji
            // tinted with the black text colour would give 0.
            reddish += c.r > 0.6f && c.g < 0.4f ? 1 : 0;
        }
    }
    EXPECT_GT(reddish, 20);
}

TEST_F(RendererTest, UiImagesTurnWithTheirRectAndTheirParents)
{
    // 100 x 10 px at x 10..110, y 85..95 when straight; a quarter turn stands it up about its centre.
    Image* bar = MakeImage(*canvas, "Bar", {-400.0f, 0.0f}, {400.0f, 40.0f});
    bar->color = kBlue;
    bar->GetObject().SetLocalRotation(90.0f);
    // A 10 px shape at (260, 90) turned a quarter, carrying its child from 50 px right of it to 50 px above.
    Image* hub = MakeImage(*canvas, "Hub", {400.0f, 0.0f}, {40.0f, 40.0f});
    hub->sprite = Sprite::Rect(kGreen);
    hub->GetObject().SetLocalRotation(90.0f);
    MakeImage(hub->GetObject(), "Arm", {200.0f, 0.0f}, {40.0f, 40.0f})->sprite = Sprite::Circle(kRed);

    const render::PixelBuffer pixels = Frame();
    // The upright bar covers x 55..65 and y 40..140. This point is covered only after the turn,
    // the next one only before it.
    EXPECT_TRUE(Near(pixels.At(60, 50), kBlue));
    EXPECT_TRUE(Near(pixels.At(100, 90), kBackground));
    EXPECT_TRUE(Near(pixels.At(260, 90), kGreen));
    EXPECT_TRUE(Near(pixels.At(260, 40), kRed));
    // The arm would sit here if it ignored its parent's rotation.
    EXPECT_TRUE(Near(pixels.At(310, 90), kBackground));
}

TEST_F(RendererTest, EmojiTurnWithTheirImage)
{
    // The tomato's green leaves are on top; half a turn puts them below its middle.
    Image* tomato = MakeImage(*canvas, "Tomato", {}, {600.0f, 600.0f});  // 150 px square at x 85, y 15
    tomato->sprite = Sprite::Emoji("🍅");
    // Counts green pixels in the upper half of the image as +1 and those in the lower half as -1.
    // The sign tells where the leaves are, and a result near 0 means they were not found or are
    // spread evenly.
    const auto greenAbove = [&](const render::PixelBuffer& pixels) {
        int balance = 0;
        for (int y = 15; y < 165; ++y) {
            for (int x = 85; x < 235; ++x) {
                const Color c = pixels.At(x, y);
                if (c.g > 0.5f && c.r < 0.5f) {
                    balance += y < 90 ? 1 : -1;
                }
            }
        }
        return balance;
    };
    EXPECT_GT(greenAbove(Frame()), 20);
    tomato->GetObject().SetLocalRotation(180.0f);
    EXPECT_LT(greenAbove(Frame()), -20);
}

TEST_F(RendererTest, MissingPngDrawsAPlaceholderAndLogsOnce)
{
    tests::TempDir folder;
    MakeImage(*canvas, "Picture", {}, {200.0f, 200.0f})->sprite = Sprite::Png((folder / "missing.png").string());

    // The first frame is thrown away; it is there so that the count below covers two draws of the
    // same missing picture.
    Frame();
    const render::PixelBuffer pixels = Frame();
    EXPECT_FALSE(Near(pixels.At(kWidth / 2, kHeight / 2), kBackground));
    const auto lines = log.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("missing.png") != std::string::npos; }),
              1);
}

TEST_F(RendererTest, MissingFontsSkipTextButDrawTheRest)
{
    render::FontPaths nowhere{"/nonexistent/a.ttf", "/nonexistent/b.ttf", "/nonexistent/c.ttf"};
    renderer = render::Renderer::Offscreen(kWidth, kHeight, nowhere);
    ASSERT_NE(renderer, nullptr);
    // The background set in SetUp went with the renderer that was just replaced.
    renderer->SetBackground(kBackground);
    // The label covers the whole canvas, so a glyph drawn anywhere in the left part would upset
    // the count below.
    AddText("Label", "Hello 🍔", {}, {1280.0f, 720.0f})->color = Color::White();
    MakeImage(*canvas, "Tomato", {}, {100.0f, 100.0f})->sprite = Sprite::Emoji("🍅");
    // Five units put the box at x 241..259, outside the 200 columns that are counted.
    AddSprite("Box", Sprite::Rect(kRed), {1.0f, 1.0f})->GetObject().SetLocalPosition({5.0f, 0.0f});

    const render::PixelBuffer pixels = Frame();
    // The small box lies within the large one, so equal counts mean that nothing was marked
    // outside the 50 px around the tomato.
    EXPECT_EQ(Marked(pixels, 0, 0, 200, kHeight), Marked(pixels, 135, 65, 50, 50));  // only the placeholder
    EXPECT_TRUE(Near(pixels.At(160 + 90, 90), kRed));
    EXPECT_TRUE(log.Contains("could not be opened"));
}

TEST_F(RendererTest, SavePngIntoAMissingFolderFails)
{
    tests::TempDir folder;
    // Draws a frame first, so the missing folder is what makes the save fail.
    Frame();
    EXPECT_FALSE(renderer->SavePng(folder / "no" / "such" / "frame.png"));
    EXPECT_TRUE(log.Contains("not written"));
}

}  // namespace

namespace {

// A decoded video frame: each change of its pixels shows once its version moves on.
TEST_F(RendererTest, RunTimePixelsDrawAndRedrawWhenTheirVersionChanges)
{
    auto frame = std::make_shared<engine::PixelImage>();
    frame->width = 4;
    frame->height = 4;
    frame->rgba.assign(4 * 4 * 4, 0);
    // Fills the shared image with one opaque colour. Blue keeps the 0 from the assignment above,
    // and the version goes up after the bytes are written, which is what makes the renderer pick
    // up the new content.
    auto paint = [&](std::uint8_t r, std::uint8_t g) {
        for (std::size_t i = 0; i < frame->rgba.size(); i += 4) {
            frame->rgba[i] = r;
            frame->rgba[i + 1] = g;
            frame->rgba[i + 3] = 255;
        }
        ++frame->version;
    };
    paint(255, 0);
    Image* image = MakeImage(*canvas, "Video", {}, {400.0f, 400.0f});
    // Set once: the second paint has to show through the same shared image without touching the
    // sprite again.
    image->sprite = Sprite::Pixels(frame);

    EXPECT_TRUE(Near(Frame().At(kWidth / 2, kHeight / 2), kRed));
    paint(0, 255);
    EXPECT_TRUE(Near(Frame().At(kWidth / 2, kHeight / 2), kGreen));
}

}  // namespace

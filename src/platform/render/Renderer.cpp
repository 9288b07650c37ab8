/*
 * Paints one frame of an engine's scene onto an SDL target. A factory makes the SDL renderer, for
 * a window or for a surface, and then Impl::Build stacks the font library, texture cache and
 * painters on top of it. Draw clears the target, lets DrawWorld turn world units into screen
 * rectangles through the View, then lets DrawUi use the rectangles the UI layout has already
 * worked out. Both passes hand sprites to one SpritePainter and share the clip of one Painter, so
 * each pass sets the clip it needs. Reading the frame back belongs before Present, because SDL
 * treats the back buffer as invalid after presenting.
 */
#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/graphics/SpriteRenderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiTree.h"
#include "platform/render/Painter.h"
#include "platform/render/SpritePainter.h"
#include "platform/render/TextPainter.h"
#include "platform/render/TextureCache.h"

namespace render {
namespace {

// Outlines of shapes: canvas units on the UI, world units in the world.
constexpr float kUiOutlineWidth = 3.0f;
constexpr float kWorldOutlineWidth = 0.05f;
constexpr engine::Color kDefaultBackground{0.16f, 0.17f, 0.22f, 1.0f};
constexpr float kPi = 3.14159265358979f;

// Where an element turns: its pivot on the screen (a plain object turns about its middle).
engine::Vec2 PivotOnScreen(const engine::Object& object, const engine::ScreenRect& rect)
{
    const auto* transform = object.GetComponent<engine::RectTransform>();
    // For a rectangle at y 100 with height 40, a pivot.y of 0.25 lands at 100 + 0.75 * 40 = 130,
    // ten pixels above the bottom edge.
    const engine::Vec2 pivot = transform ? transform->pivot : engine::Vec2{0.5f, 0.5f};
    // The pivot counts from the bottom; the screen from the top.
    return {rect.x + pivot.x * rect.width, rect.y + (1.0f - pivot.y) * rect.height};
}

// Counter-clockwise on a screen whose y points down.
engine::Vec2 TurnAbout(engine::Vec2 point, engine::Vec2 pivot, float degrees)
{
    // The signs of the sine terms suit a downward y: a point 10 to the right of the pivot, turned
    // by 90 degrees, gets dy = -10 and so ends up 10 above it.
    const float radians = degrees * kPi / 180.0f;
    const float dx = point.x - pivot.x;
    const float dy = point.y - pivot.y;
    return {pivot.x + dx * std::cos(radians) + dy * std::sin(radians),
            pivot.y - dx * std::sin(radians) + dy * std::cos(radians)};
}

// A turn about any pivot equals a move of the centre plus the same turn about that centre, so a
// shifted rectangle and one angle can hold a whole chain of turns.
struct TurnedRect {
    engine::ScreenRect rect;
    float rotation = 0.0f;  // degrees, counter-clockwise about the rectangle's centre
};

// UI layout ignores rotation, so drawing applies it: the element and each of its parents up to the canvas
// turn the rectangle about their own pivot, innermost first (each pivot lies where the layout put it).
TurnedRect Turned(const engine::UiDrawItem& item)
{
    TurnedRect turned{item.rect, 0.0f};
    const engine::Object* canvasObject = item.canvas ? &item.canvas->GetObject() : nullptr;
    // The walk stops below the canvas, so the canvas object's own rotation is not applied. Without
    // a canvas it runs up to the root.
    for (const engine::Object* node = item.object; node && node != canvasObject; node = node->Parent()) {
        const float degrees = node->LocalRotation();
        if (degrees == 0.0f) {
            continue;
        }
        // The element's own rectangle comes with the draw item; a parent's has to be asked of the
        // UI tree. Both are unrotated, which fits the innermost-first order: each outer turn then
        // carries along everything turned before it.
        const engine::ScreenRect frame = node == item.object ? item.rect : engine::UiTree::ScreenRectOf(*node);
        const engine::Vec2 centre = TurnAbout(turned.rect.Center(), PivotOnScreen(*node, frame), degrees);
        // Only the centre moves and the size stays. A 100x20 rectangle centred at (50, 10), turned
        // 90 degrees about (0, 10), gets its centre at (0, -40) and its corner at (-50, -50).
        turned.rect.x = centre.x - turned.rect.width * 0.5f;
        turned.rect.y = centre.y - turned.rect.height * 0.5f;
        // Angles in a plane add up whatever their pivots are, so the sum is the final rotation.
        turned.rotation += degrees;
    }
    return turned;
}

}  // namespace

// Coordinates outside the image give the clear colour, so callers may probe past the edges. Inside
// it, rgba must hold width * height * 4 bytes.
engine::Color PixelBuffer::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return engine::Color::Clear();
    }
    // The casts come before the multiplication so that a large image cannot overflow int. At width
    // 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const std::size_t offset = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
    return {rgba[offset] / 255.0f, rgba[offset + 1] / 255.0f, rgba[offset + 2] / 255.0f, rgba[offset + 3] / 255.0f};
}

struct Renderer::Impl {
    // Borrowed: the destructor leaves the window alone, so it has to outlive the renderer made for
    // it.
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // offscreen only
    SDL_Renderer* renderer = nullptr;
    bool vsync = false;
    engine::Color background = kDefaultBackground;
    std::unique_ptr<FontLibrary> fonts;
    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<Painter> painter;
    std::unique_ptr<TextPainter> text;
    std::unique_ptr<SpritePainter> sprites;

    // The cache frees its textures while the SDL renderer still exists.
    ~Impl()
    {
        // Members would otherwise be destroyed after this body, when the SDL renderer is already
        // gone. The resets run in the reverse order of Build, so no object outlives one it refers
        // to.
        sprites.reset();
        text.reset();
        painter.reset();
        textures.reset();
        fonts.reset();
        // Both pointers can be null here, since a factory that fails halfway drops its Impl and
        // relies on this destructor to clean up.
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        // The surface goes after the renderer, which draws into its pixels.
        if (surface) {
            SDL_FreeSurface(surface);
        }
    }

    // Needs a non-null renderer, which is dereferenced at once. The order matters: each
    // constructor takes references to objects made on the lines before it.
    void Build(FontPaths fontPaths)
    {
        fonts = std::make_unique<FontLibrary>(std::move(fontPaths));
        textures = std::make_unique<TextureCache>(*renderer, *fonts);
        painter = std::make_unique<Painter>(*renderer);
        text = std::make_unique<TextPainter>(*fonts, *textures, *painter);
        sprites = std::make_unique<SpritePainter>(*painter, *textures, *text);
    }

    void DrawWorld(engine::Engine& engine);
    void DrawUi(engine::Engine& engine);
};

void Renderer::Impl::DrawWorld(engine::Engine& engine)
{
    std::vector<engine::SpriteRenderer*> renderers = engine.FindObjectsOfType<engine::SpriteRenderer>();
    // Stable: equal orders keep hierarchy order.
    std::stable_sort(renderers.begin(), renderers.end(),
                     [](const auto* a, const auto* b) { return a->sortingOrder < b->sortingOrder; });
    const engine::View& view = engine.GetView();
    const float pixelsPerUnit = view.PixelsPerUnit();
    const engine::ScreenRect screen{0.0f, 0.0f, static_cast<float>(view.ScreenWidth()),
                                    static_cast<float>(view.ScreenHeight())};
    // The world is not masked, so it starts without a clip.
    painter->SetClip(std::nullopt);
    for (const engine::SpriteRenderer* sprite : renderers) {
        if (!sprite->IsActiveAndEnabled() || sprite->sprite.IsNone()) {
            continue;
        }
        const engine::Object& object = sprite->GetObject();
        const engine::Vec3 scale = object.LossyScale();
        // A negative scale means mirroring, which the flip flags below take over, so the size
        // itself stays positive. Size 2 at scale -1.5 and 100 pixels per unit gives 300 pixels.
        const float width = std::abs(sprite->size.x * scale.x) * pixelsPerUnit;
        const float height = std::abs(sprite->size.y * scale.y) * pixelsPerUnit;
        const engine::Vec2 centre = view.WorldToScreen(object.Position());
        const engine::ScreenRect rect{centre.x - width * 0.5f, centre.y - height * 0.5f, width, height};
        // Whatever the rotation, the sprite stays within its circumscribed square.
        const float reach = std::sqrt(width * width + height * height);
        if (screen.Intersect({centre.x - reach * 0.5f, centre.y - reach * 0.5f, reach, reach}).IsEmpty()) {
            continue;
        }
        PaintStyle style;
        style.color = sprite->color;
        style.rotation = object.Rotation();
        // The inequality works as an exclusive or: a flipped sprite under a negative scale is
        // mirrored twice and comes out unflipped.
        style.flipX = sprite->flipX != (scale.x < 0.0f);
        style.flipY = sprite->flipY != (scale.y < 0.0f);
        // A full sprite keeps the default fill of None, which leaves its outline on. Amounts below
        // zero count as empty; 0.25 shows the bottom quarter.
        if (sprite->fillAmount < 1.0f) {
            style.fill = {engine::Image::FillMethod::Vertical, std::max(0.0f, sprite->fillAmount), false};
        }
        // The outline scales with the camera: 0.05 units at 100 pixels per unit is 5 pixels.
        // Images stretch to the sprite's size, as the last argument turns aspect keeping off.
        sprites->Draw(sprite->sprite, rect, style, kWorldOutlineWidth * pixelsPerUnit, false);
    }
}

void Renderer::Impl::DrawUi(engine::Engine& engine)
{
    for (const engine::UiDrawItem& item : engine::UiTree::DrawList(engine)) {
        if (item.color.a <= 0.0f) {
            continue;
        }
        // Set anew for each item, so that no item inherits the mask of the one before it.
        painter->SetClip(item.clip);
        if (painter->IsClippedAway()) {
            continue;
        }
        // The colour below is the draw item's, the same one the alpha test above used, and not a
        // field of the component. A graphic that is neither an Image nor a Text draws nothing.
        if (const auto* image = dynamic_cast<const engine::Image*>(item.graphic)) {
            const TurnedRect turned = Turned(item);
            PaintStyle style;
            style.color = item.color;
            style.rotation = turned.rotation;
            style.fill = {image->fillMethod, image->fillAmount, image->fillFromEnd};
            sprites->Draw(image->sprite, turned.rect, style, kUiOutlineWidth * item.pixelsPerUnit,
                          image->preserveAspect);
        } else if (const auto* label = dynamic_cast<const engine::Text*>(item.graphic)) {
            TextStyle style;
            // Font size 14 at 1.25 pixels per unit is 17.5, which rounds to 18. The lower bound of
            // 1 keeps a tiny scale from asking for a zero-sized font.
            style.pixelSize = std::max(1, static_cast<int>(std::lround(label->fontSize * item.pixelsPerUnit)));
            style.bold = label->bold;
            style.color = item.color;
            style.alignment = label->alignment;
            style.wrap = label->wrap;
            style.richText = label->richText;
            text->Draw(label->text, style, item.rect);
        }
    }
    // The last item's clip must not reach whatever is painted next.
    painter->SetClip(std::nullopt);
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::ForWindow(SDL_Window& window, FontPaths fonts)
{
    auto impl = std::make_unique<Impl>();
    impl->window = &window;
    impl->renderer = SDL_CreateRenderer(&window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!impl->renderer) {
        LOG_WARNING << "No accelerated renderer (" << SDL_GetError() << "); drawing in software";
        // This second try does not ask for vsync; HasVsync reports what SDL says it delivered,
        // read from the flags below.
        impl->renderer = SDL_CreateRenderer(&window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!impl->renderer) {
        LOG_ERROR << "No renderer for the window: " << SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    // A failed query is not fatal: vsync stays false and drawing goes on.
    if (SDL_GetRendererInfo(impl->renderer, &info) == 0) {
        impl->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        LOG_INFO << "Renderer: " << info.name << (impl->vsync ? " with vsync" : " without vsync");
    }
    impl->Build(std::move(fonts));
    // The constructor is private, so make_unique cannot call it.
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

std::unique_ptr<Renderer> Renderer::Offscreen(int width, int height, FontPaths fonts)
{
    if (width <= 0 || height <= 0) {
        LOG_ERROR << "Offscreen renderer refused: size " << width << "x" << height;
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    // If the surface fails, the renderer stays null and the one check below covers both failures.
    // When only the renderer fails, Impl's destructor frees the surface.
    if (impl->surface) {
        impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    }
    if (!impl->renderer) {
        LOG_ERROR << "Offscreen renderer could not be made: " << SDL_GetError();
        return nullptr;
    }
    impl->Build(std::move(fonts));
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

bool Renderer::IsOffscreen() const
{
    // Offscreen is the only factory that sets the surface, so its presence tells the two modes
    // apart.
    return m_impl->surface != nullptr;
}

bool Renderer::HasVsync() const
{
    return m_impl->vsync;
}

void Renderer::OutputSize(int& width, int& height) const
{
    // A failed query yields 0x0, which ReadPixels takes as having no output to read.
    if (SDL_GetRendererOutputSize(m_impl->renderer, &width, &height) != 0) {
        width = 0;
        height = 0;
    }
}

void Renderer::SetBackground(engine::Color color)
{
    m_impl->background = color;
}

engine::Color Renderer::Background() const
{
    return m_impl->background;
}

void Renderer::Draw(engine::Engine& engine)
{
    // Runs before both passes, which fetch their fonts afresh for each text they lay out.
    m_impl->fonts->Trim();
    // The alpha is forced to 1, so a translucent background colour still clears to an opaque
    // frame.
    m_impl->painter->Clear(m_impl->background.WithAlpha(1.0f));
    m_impl->DrawWorld(engine);
    m_impl->DrawUi(engine);
}

void Renderer::Present()
{
    if (!IsOffscreen()) {
        SDL_RenderPresent(m_impl->renderer);
    }
}

bool Renderer::ReadPixels(PixelBuffer& out) const
{
    int width = 0;
    int height = 0;
    OutputSize(width, height);
    if (width <= 0 || height <= 0) {
        LOG_WARNING << "Frame could not be read: the output has no size";
        return false;
    }
    // The buffer is first touched here: without an output size it keeps its old contents, while a
    // failed read below empties it.
    out.width = width;
    out.height = height;
    out.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    // RGBA32 names the byte order r, g, b, a on any endianness, as PixelBuffer expects. The pitch
    // of width * 4 means rows without padding.
    if (SDL_RenderReadPixels(m_impl->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), width * 4) != 0) {
        LOG_WARNING << "Frame could not be read: " << SDL_GetError();
        out = {};
        return false;
    }
    return true;
}

bool Renderer::SavePng(const std::filesystem::path& path) const
{
    PixelBuffer pixels;
    if (!ReadPixels(pixels)) {
        return false;
    }
    // The surface borrows the memory of pixels, which must stay alive until the surface is freed;
    // freeing it leaves that memory to the vector.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.rgba.data(), pixels.width, pixels.height, 32,
                                                              pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        LOG_WARNING << "Screenshot " << path.string() << " not written: " << SDL_GetError();
        return false;
    }
    const bool saved = IMG_SavePNG(surface, path.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!saved) {
        LOG_WARNING << "Screenshot " << path.string() << " not written: " << IMG_GetError();
    }
    return saved;
}

std::size_t Renderer::CachedTextureCount() const
{
    return m_impl->textures->Count();
}

}  // namespace render

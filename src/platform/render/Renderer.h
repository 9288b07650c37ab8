#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/FontLibrary.h"

struct SDL_Window;

namespace engine {
class Engine;
}

namespace render {

// A copy of the output: width x height pixels, four bytes each (r, g, b, a), rows top to bottom.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    engine::Color At(int x, int y) const;
};

// Draws the engine's world and UI with SDL, into a window or into an offscreen image.
//
// Each frame: Draw(engine), then SavePng or ReadPixels if wanted, then Present (a window shows the frame;
// offscreen nothing happens). Draw lays out for the View's screen size, so keep the View at OutputSize():
// the window front end does on resize; an offscreen renderer is made at the size it will be asked to draw.
//
// Draw order: the background colour; every active SpriteRenderer of the loaded scenes and the kept objects,
// by sortingOrder and then hierarchy order, through the camera; then the canvases in the UI tree's order
// (world-space ones, then screen overlays) with their groups' alpha, masks and control tints.
class Renderer {
public:
    // With vsync, accelerated when it can be, else in software. Null (and a log line) when neither works.
    static std::unique_ptr<Renderer> ForWindow(SDL_Window& window, FontPaths fonts = {});
    // Needs no display. Null (and a log line) when the image cannot be made.
    static std::unique_ptr<Renderer> Offscreen(int width, int height, FontPaths fonts = {});

    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool IsOffscreen() const;
    bool HasVsync() const;
    // The size of the output in pixels (a window's drawable size).
    void OutputSize(int& width, int& height) const;

    void SetBackground(engine::Color color);
    engine::Color Background() const;

    void Draw(engine::Engine& engine);
    void Present();

    bool ReadPixels(PixelBuffer& out) const;
    // Writes the current frame; false (and a log line) when it cannot.
    bool SavePng(const std::filesystem::path& path) const;

    // Textures held by the cache, for tools and tests.
    std::size_t CachedTextureCount() const;

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> m_impl;
};

}  // namespace render

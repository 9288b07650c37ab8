#pragma once

#include "platform/engine/Math.h"

namespace engine {

// The screen and the world camera. The game is landscape 16:9; the camera
// shows a fixed height of world units whatever the window size, and the UI is
// laid out on a reference canvas scaled to the window height.
class View {
public:
    static constexpr int kReferenceWidth = 1280;
    static constexpr int kReferenceHeight = 720;

    int ScreenWidth() const { return m_width; }
    int ScreenHeight() const { return m_height; }
    void SetScreenSize(int width, int height);

    Vec2 CameraPosition() const { return m_cameraPosition; }
    void SetCameraPosition(Vec2 position) { m_cameraPosition = position; }
    // Half the world height the camera shows.
    float OrthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float size) { m_orthographicSize = size > 0.0f ? size : m_orthographicSize; }

    // Screen pixels per world unit.
    float PixelsPerUnit() const { return m_height / (2.0f * m_orthographicSize); }
    // Screen pixels per reference-canvas unit.
    float UiScale() const { return static_cast<float>(m_height) / kReferenceHeight; }
    // Reference-canvas width at the current aspect ratio (height stays 720).
    float CanvasWidth() const { return m_width / UiScale(); }

    // Screen coordinates: pixels, origin at the top left, y down.
    Vec2 WorldToScreen(Vec3 world) const;
    Vec3 ScreenToWorld(Vec2 screen) const;

private:
    int m_width = kReferenceWidth;
    int m_height = kReferenceHeight;
    Vec2 m_cameraPosition;
    float m_orthographicSize = 5.0f;
};

}  // namespace engine

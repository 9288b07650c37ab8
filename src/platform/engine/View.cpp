/*
 * Maps between world units and screen pixels with the camera at the screen centre, flipping y
 * because the world's grows upward.
 */
#include "platform/engine/View.h"

namespace engine {

void View::SetScreenSize(int width, int height)
{
    // A non-positive dimension keeps its old value, which keeps m_height above zero for
    // PixelsPerUnit.
    m_width = width > 0 ? width : m_width;
    m_height = height > 0 ? height : m_height;
}

Vec2 View::WorldToScreen(Vec3 world) const
{
    const float ppu = PixelsPerUnit();
    return {(world.x - m_cameraPosition.x) * ppu + m_width * 0.5f,
            m_height * 0.5f - (world.y - m_cameraPosition.y) * ppu};
}

Vec3 View::ScreenToWorld(Vec2 screen) const
{
    const float ppu = PixelsPerUnit();
    return {(screen.x - m_width * 0.5f) / ppu + m_cameraPosition.x,
            (m_height * 0.5f - screen.y) / ppu + m_cameraPosition.y, 0.0f};
}

}  // namespace engine

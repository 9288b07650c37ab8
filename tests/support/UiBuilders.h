#pragma once

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

// Small builders for UI trees in tests. Positions are anchored positions from
// the parent's centre (anchors and pivot in the middle), in canvas units.

inline engine::Object* MakeCanvas(engine::Engine& engine, std::string name, int sortOrder = 0,
                                  engine::Canvas::RenderMode mode = engine::Canvas::RenderMode::ScreenOverlay)
{
    engine::Object* object = engine.CreateObject(std::move(name));
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->sortOrder = sortOrder;
    canvas->renderMode = mode;
    return object;
}

inline engine::RectTransform* MakeRect(engine::Object& parent, std::string name, engine::Vec2 position,
                                       engine::Vec2 size)
{
    engine::Object* object = parent.CreateChild(std::move(name));
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return rect;
}

// A rectangle with a plain Image (a raycast target) on it.
inline engine::Image* MakeImage(engine::Object& parent, std::string name, engine::Vec2 position, engine::Vec2 size)
{
    engine::RectTransform* rect = MakeRect(parent, std::move(name), position, size);
    return rect->GetObject().AddComponent<engine::Image>();
}

inline engine::Button* MakeButton(engine::Object& parent, std::string name, engine::Vec2 position, engine::Vec2 size)
{
    engine::Image* image = MakeImage(parent, std::move(name), position, size);
    return image->GetObject().AddComponent<engine::Button>();
}

#include "app/TapScript.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/UiTree.h"

namespace app {
namespace {

// As a player would, the script taps only what it can reach: a name under another element (an input
// blocker, a popup) waits until it is uncovered.
bool IsCovered(engine::Engine& engine, const engine::Object& target)
{
    engine::Vec2 screen;
    if (!engine.GetInput().ScreenPointOf(target, screen)) {
        return false;  // QueueTap reports it
    }
    const engine::Graphic* hit = engine::UiTree::Raycast(engine, screen);
    if (!hit) {
        return false;
    }
    for (const engine::Object* object = &hit->GetObject(); object; object = object->Parent()) {
        if (object == &target) {
            return false;
        }
    }
    return true;
}

}  // namespace

TapScript::TapScript(std::vector<std::string> names) : m_names(std::move(names)) {}

void TapScript::Update(engine::Engine& engine)
{
    if (Done()) {
        return;
    }
    const engine::Object* target = engine.FindObject(m_names[m_next]);
    if (!target || IsCovered(engine, *target)) {
        return;
    }
    if (!engine.GetInput().QueueTap(*target)) {
        LOG_WARNING << "Tap on " << target->Path() << " skipped: it has no place on screen";
    } else {
        LOG_INFO << "Tap on " << target->Path();
    }
    ++m_next;
}

std::vector<std::string> TapScript::Remaining() const
{
    return {m_names.begin() + static_cast<std::ptrdiff_t>(m_next), m_names.end()};
}

}  // namespace app

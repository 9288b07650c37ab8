#include "app/TapScript.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace app {

TapScript::TapScript(std::vector<std::string> names) : m_names(std::move(names)) {}

void TapScript::Update(engine::Engine& engine)
{
    if (Done()) {
        return;
    }
    const engine::Object* target = engine.FindObject(m_names[m_next]);
    if (!target) {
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

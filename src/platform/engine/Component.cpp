/*
 * Passes a component's requests for enabling, destruction and sequences to the engine that its
 * object belongs to. The base Update and LateUpdate also live here: reaching one tells the frame
 * pass that the component has no override to call.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace engine {

Component::~Component()
{
    // Freed while live (its object was moved into a tree as that went): nothing may reach it now.
    if (m_object && (m_frameSlot >= 0 || m_updateSlot >= 0 || m_lateSlot >= 0 || !m_sequences.empty())) {
        m_object->GetEngine().ForgetComponent(*this);
    }
}

void Component::Update()
{
    // Engine::RunFramePass reads this flag right after the call and drops the component, and its
    // known type, from the Update list. An override must therefore not call this base version.
    m_noUpdate = true;
}

void Component::LateUpdate()
{
    m_noLateUpdate = true;
}

Engine& Component::GetEngine() const
{
    return m_object->GetEngine();
}

std::string Component::DebugName() const
{
    return m_object ? m_object->Path() : std::string("<detached component>");
}

void Component::SetEnabled(bool enabled)
{
    if (m_enabled == enabled) {
        return;
    }
    m_enabled = enabled;
    Engine& engine = GetEngine();
    if (!enabled) {
        engine.DisableComponent(*this);
    } else if (m_awoken && !IsDestroying() && m_object->ActiveInHierarchy()) {
        // During a template build, waking waits for the outermost EndBuild; m_enabled is already
        // set, so ActivateTree enables the component then.
        if (engine.IsBuilding()) {
            engine.DeferActivation(*m_object);
        } else {
            engine.EnableComponent(*this);
        }
    }
}

bool Component::IsDestroying() const
{
    return m_destroying || (m_object && m_object->IsDestroying());
}

void Component::Destroy()
{
    GetEngine().RequestDestroy(*this);
}

SequenceId Component::StartSequence(Sequence sequence)
{
    if (!m_live) {
        LOG_WARNING << "Sequence refused on " << DebugName() << ": the component is not active";
        return 0;
    }
    return GetEngine().Sequences().Start(*this, std::move(sequence));
}

void Component::StopSequence(SequenceId id)
{
    GetEngine().Sequences().Stop(*this, id);
}

void Component::StopAllSequences()
{
    GetEngine().Sequences().StopAll(*this);
}

bool Component::IsSequenceRunning(SequenceId id) const
{
    return GetEngine().Sequences().IsRunning(id);
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Sequence.h"
#include "platform/engine/Trackable.h"

namespace engine {

class Engine;
class Object;

using SequenceId = std::uint64_t;

// Base of every behaviour attached to an object. The engine calls, in order:
//   Awake      once, when the object is first active (at creation for an active object);
//   OnEnable   every time the component becomes active and enabled;
//   Start      once, before its first Update;
//   Update, LateUpdate  every frame while active and enabled, in enable order;
//   OnDisable  when it stops being active and enabled (also before destruction);
//   OnDestroy  once, at the end of the frame its object or it was destroyed.
// An exception escaping any of these is logged with the object's path and the
// frame goes on.
class Component : public Trackable {
public:
    Component() = default;
    ~Component() override;

    Object& GetObject() const { return *m_object; }
    Engine& GetEngine() const;
    std::string DebugName() const override;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy: the state in which it gets frame calls.
    bool IsActiveAndEnabled() const { return m_live; }
    // This component or its object (or an object above it) is being destroyed.
    bool IsDestroying() const;
    // Destroys this component alone at the end of the frame.
    void Destroy();

    // Starts a sequence owned by this component: it runs at once up to its
    // first wait and stops when this component is disabled or destroyed.
    // A component that is not active and enabled refuses it (log line).
    SequenceId StartSequence(Sequence sequence);
    void StopSequence(SequenceId id);
    void StopAllSequences();
    bool IsSequenceRunning(SequenceId id) const;

    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Reached only by a component that does not override it: the engine then stops calling it.
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Engine;
    friend class Object;
    friend class SequenceScheduler;

    Object* m_object = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_startQueued = false;
    bool m_live = false;  // OnEnable called and OnDisable not yet
    bool m_destroying = false;
    bool m_noUpdate = false;      // its Update is this class's: nothing to call every frame
    bool m_noLateUpdate = false;  // likewise for LateUpdate
    int m_frameSlot = -1;   // index in the engine's list of live components while live
    int m_updateSlot = -1;  // index in the engine's Update list, while in it
    int m_lateSlot = -1;    // index in the engine's LateUpdate list, while in it
    std::size_t m_typeSlot = 0;  // its concrete type's number (0: unknown), see Object::Cast
    std::vector<SequenceId> m_sequences;
};

}  // namespace engine

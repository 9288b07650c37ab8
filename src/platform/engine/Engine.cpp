/*
 * Runs the frame and the life cycle of objects and components. Step advances the clock, then runs
 * starts, updates, sequences, tweens and late updates in a fixed order, and frees destroyed
 * objects near the end. Templates are built asleep: BeginBuild and EndBuild bracket the work, and
 * the outermost EndBuild wakes the new trees. Live components sit in frame lists whose removed
 * entries become null holes until the end of the frame, so a pass can go on while components come
 * and go.
 */
#include "platform/engine/Engine.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace engine {

Engine::Engine(EngineConfig config)
    : m_config(config),
      m_random(config.seed),
      m_sequences(m_clock),
      m_tweens(m_clock),
      m_input(*this),
      m_scenes(std::make_unique<SceneManager>(*this))
{
}

Engine::~Engine()
{
    // Scenes go first so components can still reach services in OnDestroy;
    // then services, in reverse order of registration.
    m_scenes->UnloadAll();
    m_sequences.Clear();
    m_tweens.Clear();
    m_services.Clear();
}

void Engine::Step()
{
    Step(kFixedStep);
}

void Engine::Step(float realDelta)
{
    // A negative delta counts as zero and a long stall as at most kMaxFrameTime, so one slow frame
    // cannot throw timers far ahead.
    m_clock.Advance(std::clamp(realDelta, 0.0f, kMaxFrameTime));
    m_mainQueue.Drain();
    RunHooks(FramePhase::BeforeUpdate);
    // This only flags and queues the objects that are due. They can still get this frame's updates
    // and are freed in ProcessDestroys below.
    ProcessTimedDestroys();
    m_input.ProcessFrame();
    RunStarts();
    RunFramePass(false);
    m_sequences.Advance();
    m_tweens.Advance();
    RunFramePass(true);
    m_scenes->AdvanceLoads();
    // Freeing waits until both frame passes are over, so an object destroyed in an Update can
    // still be reached by the rest of the frame's updates. Compaction follows, once the destroyed
    // components have left their holes.
    ProcessDestroys();
    m_scenes->ApplyUnloads();
    CompactFrameList();
    RunHooks(FramePhase::EndOfFrame);
}

void Engine::RunHooks(FramePhase phase)
{
    auto& hooks = phase == FramePhase::BeforeUpdate ? m_beforeUpdateHooks : m_endOfFrameHooks;
    // A standard exception from one hook is logged and the next hook still runs.
    for (std::size_t i = 0; i < hooks.size(); ++i) {
        try {
            hooks[i]();
        } catch (const std::exception& error) {
            LOG_ERROR << "Frame hook failed: " << error.what();
        }
    }
}

void Engine::AddFrameHook(FramePhase phase, std::function<void()> hook)
{
    (phase == FramePhase::BeforeUpdate ? m_beforeUpdateHooks : m_endOfFrameHooks).push_back(std::move(hook));
}

void Engine::RunStarts()
{
    // Index loop: a Start that creates components queues them for this same pass.
    for (std::size_t i = 0; i < m_startQueue.size(); ++i) {
        Component* component = m_startQueue[i].Get();
        if (!component) {
            continue;
        }
        // Cleared before the checks: a component that was disabled before its Start can then be
        // queued again by EnableComponent.
        component->m_startQueued = false;
        if (!component->m_live || component->m_started) {
            continue;  // queued again on its next enable
        }
        // Set before the call, so a Start that switches its own component off and on does not
        // queue a second Start.
        component->m_started = true;
        Guard(*component, "Start", [&] { component->Start(); });
    }
    m_startQueue.clear();
}

void Engine::RunFramePass(bool late)
{
    // Components enabled during the pass wait for the next frame (and their Start).
    FrameList& list = late ? m_lateList : m_updateList;
    const std::size_t count = list.items.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Null marks a component that left the list since the last compaction. One whose Start has
        // not run yet stays in the list but is passed over.
        Component* component = list.items[i];
        if (!component || !component->m_started) {
            continue;
        }
        if (late) {
            Guard(*component, "LateUpdate", [&] { component->LateUpdate(); });
        } else {
            Guard(*component, "Update", [&] { component->Update(); });
        }
        // Still in its place (so still alive) and it reached the base call: it and its type have none.
        if (list.items[i] == component && (late ? component->m_noLateUpdate : component->m_noUpdate)) {
            const std::uint8_t bit = late ? 2 : 1;
            // Bit 1 stands for Update and bit 2 for LateUpdate. Once marked, later components of
            // the type never join that list, see EnableComponent. Type 0 is unknown and may cover
            // different classes, so there only the component itself is dropped.
            if (const std::size_t type = component->m_typeSlot; type != 0) {
                if (type >= m_typeFrameCalls.size()) {
                    m_typeFrameCalls.resize(type + 1, 0);
                }
                m_typeFrameCalls[type] |= bit;
            }
            list.Remove(late ? component->m_lateSlot : component->m_updateSlot);
        }
    }
}

void Engine::FrameList::Add(Component& component, int& slot)
{
    slot = static_cast<int>(items.size());
    items.push_back(&component);
}

// Leaves a null in place instead of erasing, because a frame pass may be walking the list by index
// and other components store their positions in it. Resetting the slot to -1 makes a second
// removal do nothing.
void Engine::FrameList::Remove(int& slot)
{
    if (slot >= 0 && static_cast<std::size_t>(slot) < items.size()) {
        items[slot] = nullptr;
        ++holes;
    }
    slot = -1;
}

// Closes the holes while keeping the enable order, and rewrites the stored slots. With A, null, B
// the result is A, B, and B's slot changes from 2 to 1. The slot member passed in must be the one
// that belongs to this list.
void Engine::FrameList::Compact(int Component::*slot)
{
    if (holes == 0) {
        return;
    }
    std::size_t write = 0;
    for (std::size_t read = 0; read < items.size(); ++read) {
        if (Component* component = items[read]) {
            component->*slot = static_cast<int>(write);
            items[write++] = component;
        }
    }
    items.resize(write);
    holes = 0;
}

void Engine::CompactFrameList()
{
    m_frameList.Compact(&Component::m_frameSlot);
    m_updateList.Compact(&Component::m_updateSlot);
    m_lateList.Compact(&Component::m_lateSlot);
}

void Engine::LogFailure(const Component& component, const char* what, const char* message)
{
    LOG_ERROR << what << " failed on " << component.DebugName() << ": " << message;
}

// --- Objects ---

Object* Engine::CreateObject(std::string name)
{
    // New objects go to the scene under construction, else to the active scene, else to the
    // persistent one, which serves when no scene is active.
    Scene* scene = m_buildScene ? m_buildScene : m_scenes->ActiveScene();
    if (!scene) {
        scene = &m_scenes->PersistentScene();
    }
    return scene->CreateObject(std::move(name));
}

Object* Engine::Instantiate(std::string_view templateName, Object* parent)
{
    const TemplateRegistry::Builder* builder = m_templates.Find(templateName);
    if (!builder) {
        LOG_ERROR << "No template named \"" << templateName << "\"; nothing was created";
        return nullptr;
    }
    Scene* scene = parent ? parent->GetScene() : nullptr;
    // A parent's scene wins over that of a build in progress. In a nested build the scene passed
    // here is ignored, as BeginBuild takes it only at the outermost level.
    BeginBuild(scene ? scene : m_buildScene);
    Object* root = parent ? parent->CreateChild(std::string(templateName)) : CreateObject(std::string(templateName));
    if (parent) {
        DeferActivation(*root);  // a new root object is handed over by its scene
    }
    // A builder that throws leaves a partly built object, which is still woken and returned; only
    // an unknown template gives null.
    try {
        (*builder)(*root);
    } catch (const std::exception& error) {
        LOG_ERROR << "Template \"" << templateName << "\" failed to build: " << error.what();
    }
    EndBuild();
    return root;
}

Object* Engine::Instantiate(std::string_view templateName, Vec3 worldPosition, Object* parent)
{
    // Place before waking, so Awake and OnEnable see the final position.
    const TemplateRegistry::Builder* builder = m_templates.Find(templateName);
    if (!builder) {
        LOG_ERROR << "No template named \"" << templateName << "\"; nothing was created";
        return nullptr;
    }
    Scene* scene = parent ? parent->GetScene() : nullptr;
    BeginBuild(scene ? scene : m_buildScene);
    Object* root = parent ? parent->CreateChild(std::string(templateName)) : CreateObject(std::string(templateName));
    if (parent) {
        DeferActivation(*root);  // a new root object is handed over by its scene
    }
    try {
        (*builder)(*root);
    } catch (const std::exception& error) {
        LOG_ERROR << "Template \"" << templateName << "\" failed to build: " << error.what();
    }
    // Set after the builder has run, so it replaces whatever position the template gave its root.
    root->SetPosition(worldPosition);
    EndBuild();
    return root;
}

// The delay counts game time: it stands still while the time scale is 0. A delay of 2 asked for at
// time 5 falls due in the first frame whose time is 7 or more. Without a delay the object is
// queued at once, and the m_destroying flag keeps it from being queued twice.
void Engine::Destroy(Object& object, float delay)
{
    if (delay > 0.0f) {
        m_timedDestroys.push_back(TimedDestroy{WeakRef<Object>(&object), m_clock.Time() + delay});
        return;
    }
    if (object.m_destroying) {
        return;
    }
    object.m_destroying = true;
    m_destroyQueue.emplace_back(&object);
}

void Engine::RequestDestroy(Component& component)
{
    if (component.m_destroying) {
        return;
    }
    component.m_destroying = true;
    m_componentDestroyQueue.emplace_back(&component);
}

void Engine::ProcessTimedDestroys()
{
    if (m_timedDestroys.empty()) {
        return;
    }
    const double now = m_clock.Time();
    // Due objects are collected first and destroyed after the list has been pruned. Two entries
    // for one object end in a single destroy, as the second finds m_destroying set.
    std::vector<Object*> due;
    std::erase_if(m_timedDestroys, [&](const TimedDestroy& entry) {
        Object* object = entry.object.Get();
        if (!object) {
            return true;
        }
        if (entry.time <= now) {
            due.push_back(object);
            return true;
        }
        return false;
    });
    for (Object* object : due) {
        Destroy(*object);
    }
}

void Engine::ProcessDestroys()
{
    // OnDestroy may destroy more; keep going until nothing is left.
    while (!m_destroyQueue.empty() || !m_componentDestroyQueue.empty()) {
        // Swapping the queue out lets OnDestroy request more destroys without changing the list
        // being walked; those wait for the next round of the outer loop.
        std::vector<WeakRef<Component>> components;
        components.swap(m_componentDestroyQueue);
        for (const auto& ref : components) {
            Component* component = ref.Get();
            if (!component) {
                continue;
            }
            // Disabling comes first, so OnDisable has run and the sequences have stopped before
            // OnDestroy. A component that never had its Awake gets no OnDestroy.
            DisableComponent(*component);
            if (component->m_awoken) {
                Guard(*component, "OnDestroy", [&] { component->OnDestroy(); });
            }
            auto& list = component->m_object->m_components;
            auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == component; });
            if (it != list.end()) {
                list.erase(it);
            }
        }
        std::vector<WeakRef<Object>> objects;
        objects.swap(m_destroyQueue);
        for (const auto& ref : objects) {
            if (Object* object = ref.Get()) {
                DestroyNow(*object);
            }
        }
    }
}

namespace {
// Lists components from the top of the tree down. The references are weak because a handler called
// later may free some of them.
void CollectTree(Object& object, std::vector<WeakRef<Component>>& components)
{
    for (const auto& component : object.Components()) {
        components.emplace_back(component.get());
    }
    for (const auto& child : object.Children()) {
        CollectTree(*child, components);
    }
}
}  // namespace

// Works in three passes: disable the whole tree, call OnDestroy on what was awake, then free the
// object. No OnDestroy in the tree runs until every component has been disabled.
void Engine::DestroyNow(Object& object)
{
    const WeakRef<Object> self(&object);
    object.m_destroying = true;
    std::vector<WeakRef<Component>> components;
    CollectTree(object, components);
    for (const auto& ref : components) {
        if (Component* component = ref.Get()) {
            DisableComponent(*component);
        }
    }
    for (const auto& ref : components) {
        if (Component* component = ref.Get(); component && component->m_awoken) {
            component->m_awoken = false;  // OnDestroy runs once
            Guard(*component, "OnDestroy", [&] { component->OnDestroy(); });
        }
    }
    // The handlers above may have freed or moved the object, so it is looked up again. Without a
    // parent there is no child list to take it from.
    Object* target = self.Get();
    if (!target || !target->m_parent) {
        return;
    }
    auto& siblings = target->m_parent->m_children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == target; });
    if (it != siblings.end()) {
        // Taken out of the list before it is freed, so destructors that run now see a child list
        // without it.
        std::unique_ptr<Object> doomed = std::move(*it);
        siblings.erase(it);
        doomed.reset();
    }
}

// --- Queries ---

namespace {
// Searches depth first and does not test the object passed in. When inactive objects are excluded,
// an inactive child hides its whole subtree.
Object* FindByName(const Object& object, std::string_view name, bool includeInactive)
{
    for (const auto& child : object.Children()) {
        if (!includeInactive && !child->ActiveSelf()) {
            continue;
        }
        if (child->Name() == name) {
            return child.get();
        }
        if (Object* found = FindByName(*child, name, includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

Object* FindInScenes(const SceneManager& scenes, std::string_view nameOrPath, bool includeInactive)
{
    // A slash makes the text a path, resolved by each scene in turn. If a scene's match is
    // inactive and those are excluded, the search goes on with the next scene. A plain name is
    // matched against the roots and everything below them.
    const bool isPath = nameOrPath.find('/') != std::string_view::npos;
    for (Scene* scene : scenes.SearchOrder()) {
        if (isPath) {
            Object* found = scene->Find(nameOrPath);
            if (found && (includeInactive || found->ActiveInHierarchy())) {
                return found;
            }
            continue;
        }
        for (const auto& root : scene->RootObjects()) {
            if (!includeInactive && !root->ActiveSelf()) {
                continue;
            }
            if (root->Name() == nameOrPath) {
                return root.get();
            }
            if (Object* found = FindByName(*root, nameOrPath, includeInactive)) {
                return found;
            }
        }
    }
    return nullptr;
}
}  // namespace

Object* Engine::FindObject(std::string_view nameOrPath) const
{
    return FindInScenes(*m_scenes, nameOrPath, false);
}

Object* Engine::FindObjectIncludingInactive(std::string_view nameOrPath) const
{
    return FindInScenes(*m_scenes, nameOrPath, true);
}

// --- Application events ---

void Engine::ApplicationPause(bool paused)
{
    // Works on a copy because handlers may enable or disable components. Holes are null,
    // components disabled by an earlier handler fail the m_live test, and those enabled meanwhile
    // are not told.
    const std::vector<Component*> live = m_frameList.items;
    for (Component* component : live) {
        if (component && component->m_live) {
            Guard(*component, "OnApplicationPause", [&] { component->OnApplicationPause(paused); });
        }
    }
}

void Engine::ApplicationQuit()
{
    const std::vector<Component*> live = m_frameList.items;
    for (Component* component : live) {
        if (component && component->m_live) {
            Guard(*component, "OnApplicationQuit", [&] { component->OnApplicationQuit(); });
        }
    }
}

// --- Lifecycle plumbing ---

void Engine::BeginBuild(Scene* scene)
{
    // Builds nest; only the outermost one sets the scene and notes where its entries in
    // m_buildRoots begin.
    if (m_buildDepth++ == 0) {
        m_buildScene = scene;
        m_buildFirst = m_buildRoots.size();
    }
}

void Engine::EndBuild()
{
    if (--m_buildDepth > 0) {
        return;  // the outermost build wakes them all
    }
    // Cleared before anything wakes, so objects that an Awake creates on its own no longer go to
    // the built scene by default.
    m_buildScene = nullptr;
    // Index loop from this build's first entry: an Awake may run a build of its own, which
    // appends past ours and takes its entries off again before we go on.
    const std::size_t first = m_buildFirst;
    // If this build's entries start at 0 and number three, a build run inside an Awake starts at 3
    // and shrinks the list back to 3 when done. It also overwrites m_buildFirst, which is why the
    // start is kept in a local.
    for (std::size_t i = first; i < m_buildRoots.size(); ++i) {
        if (Object* object = m_buildRoots[i].Get()) {
            ActivateTree(*object);
        }
    }
    m_buildRoots.resize(first);
}

// Listing an object twice, or along with its parent, does no harm: ActivateTree passes over
// components that are already awake and live.
void Engine::DeferActivation(Object& object)
{
    m_buildRoots.emplace_back(&object);
}

// Wakes a component added to a living object at once. During a build it is left to EndBuild, and
// on an inactive object to the ActivateTree that follows activation.
void Engine::OnComponentAttached(Component& component)
{
    if (m_buildDepth > 0) {
        return;
    }
    Object& object = component.GetObject();
    if (!object.ActiveInHierarchy() || object.IsDestroying()) {
        return;
    }
    component.m_awoken = true;
    Guard(component, "Awake", [&] { component.Awake(); });
    // Checked again after Awake, which may have disabled the component, enabled it already or
    // deactivated the object.
    if (component.m_enabled && !component.m_live && object.ActiveInHierarchy()) {
        EnableComponent(component);
    }
}

// Wakes parents before children. Within one object each component gets Awake and OnEnable before
// the next one gets its Awake, so an Awake cannot count on later components being ready.
void Engine::ActivateTree(Object& object)
{
    if (IsBuilding()) {
        DeferActivation(object);
        return;
    }
    if (!object.ActiveInHierarchy() || object.IsDestroying()) {
        return;
    }
    const WeakRef<Object> self(&object);
    // Index loops: Awake and OnEnable may add components and children.
    for (std::size_t i = 0; i < object.m_components.size(); ++i) {
        Component* component = object.m_components[i].get();
        if (component->m_destroying) {
            continue;
        }
        if (!component->m_awoken) {
            component->m_awoken = true;
            Guard(*component, "Awake", [&] { component->Awake(); });
            if (!self.Get()) {
                return;
            }
        }
        if (component->m_enabled && !component->m_live && object.ActiveInHierarchy()) {
            EnableComponent(*component);
        }
    }
    // Walk a snapshot: an Awake may move its object (or a sibling) out of this list.
    // The snapshots share one stack, so the walk allocates nothing once it has grown.
    const std::size_t base = m_walk.size();
    for (const auto& child : object.m_children) {
        m_walk.emplace_back(child.get());
    }
    const std::size_t end = m_walk.size();
    // Only this level's part of the shared stack is walked: with two entries below and three
    // children, that is 2 to 4. Deeper calls push above it and shrink the stack back, and since it
    // may be reallocated, entries are reached by index.
    for (std::size_t i = base; i < end; ++i) {
        if (Object* child = m_walk[i].Get()) {
            ActivateTree(*child);
        }
    }
    m_walk.resize(base);
}

// Components that are not live are ignored by DisableComponent, so parts of the tree that were
// already inactive get no second OnDisable.
void Engine::DeactivateTree(Object& object)
{
    for (std::size_t i = 0; i < object.m_components.size(); ++i) {
        DisableComponent(*object.m_components[i]);
    }
    for (std::size_t i = 0; i < object.m_children.size(); ++i) {
        DeactivateTree(*object.m_children[i]);
    }
}

// Registers the component completely before calling OnEnable. StartSequence refuses a component
// that is not live, and an OnEnable that disables its own component needs the slots in place for
// removal.
void Engine::EnableComponent(Component& component)
{
    if (component.m_live) {
        return;
    }
    component.m_live = true;
    m_frameList.Add(component, component.m_frameSlot);
    // A type not yet in the table counts as 0, so its component joins both lists and is tried
    // once.
    const std::uint8_t typeCalls =
        component.m_typeSlot < m_typeFrameCalls.size() ? m_typeFrameCalls[component.m_typeSlot] : 0;
    if (!component.m_noUpdate && (typeCalls & 1) == 0) {
        m_updateList.Add(component, component.m_updateSlot);
    }
    if (!component.m_noLateUpdate && (typeCalls & 2) == 0) {
        m_lateList.Add(component, component.m_lateSlot);
    }
    // m_startQueued keeps a component that is switched off and on before its Start from being
    // queued twice.
    if (!component.m_started && !component.m_startQueued) {
        component.m_startQueued = true;
        m_startQueue.emplace_back(&component);
    }
    Guard(component, "OnEnable", [&] { component.OnEnable(); });
}

void Engine::LeaveFrameLists(Component& component)
{
    m_frameList.Remove(component.m_frameSlot);
    m_updateList.Remove(component.m_updateSlot);
    m_lateList.Remove(component.m_lateSlot);
}

void Engine::DisableComponent(Component& component)
{
    if (!component.m_live) {
        return;
    }
    // Cleared before OnDisable, so a nested disable returns at once and OnDisable cannot start a
    // new sequence on the component.
    component.m_live = false;
    LeaveFrameLists(component);
    m_sequences.StopAll(component);
    Guard(component, "OnDisable", [&] { component.OnDisable(); });
}

// Called from the Component destructor, when the derived part is already gone. It therefore only
// removes the component from the lists and stops its sequences, without calling OnDisable or
// OnDestroy.
void Engine::ForgetComponent(Component& component)
{
    LeaveFrameLists(component);
    component.m_live = false;
    m_sequences.StopAll(component);
}

}  // namespace engine

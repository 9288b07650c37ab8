#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Input.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SequenceScheduler.h"
#include "platform/engine/ServiceRegistry.h"
#include "platform/engine/TemplateRegistry.h"
#include "platform/engine/Tween.h"
#include "platform/engine/TypeSlot.h"
#include "platform/engine/View.h"

namespace engine {

struct EngineConfig {
    std::uint64_t seed = 0;
    bool headless = true;
};

enum class FramePhase { BeforeUpdate, EndOfFrame };

// Owns the world: clock, random numbers, scenes, input, sequences, tweens and
// services, and runs one frame at a time in this order:
//   drain the main-thread queue and BeforeUpdate hooks; timed destroys fall due;
//   input dispatch; Start of new components; Update; sequences; tweens;
//   LateUpdate; scene loads advance; destroys and unloads; EndOfFrame hooks.
class Engine {
public:
    // Headless runs and tests step exactly this much per frame.
    static constexpr float kFixedStep = 1.0f / 60.0f;
    // A window frame longer than this (a stall, a debugger) counts as this long,
    // so timers never jump past their windows.
    static constexpr float kMaxFrameTime = 0.1f;

    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    bool IsHeadless() const { return m_config.headless; }

    Clock& Time() { return m_clock; }
    const Clock& Time() const { return m_clock; }
    Random& Rand() { return m_random; }
    ServiceRegistry& Services() { return m_services; }
    template <typename T>
    T* Service() const
    {
        return m_services.Get<T>();
    }
    SceneManager& Scenes() { return *m_scenes; }
    TweenManager& Tweens() { return m_tweens; }
    SequenceScheduler& Sequences() { return m_sequences; }
    Input& GetInput() { return m_input; }
    View& GetView() { return m_view; }
    const View& GetView() const { return m_view; }
    TemplateRegistry& Templates() { return m_templates; }
    MainThreadQueue& MainQueue() { return m_mainQueue; }

    // One frame of the fixed step, or of a measured duration (clamped).
    void Step();
    void Step(float realDelta);

    // --- Objects ---
    // A new root object in the active scene (or the scene being built).
    Object* CreateObject(std::string name);
    // Builds the named template under `parent` (null: the active scene's root).
    // Unknown names are refused with a log line.
    Object* Instantiate(std::string_view templateName, Object* parent = nullptr);
    Object* Instantiate(std::string_view templateName, Vec3 worldPosition, Object* parent = nullptr);
    void Destroy(Object& object, float delay = 0.0f);

    // --- Queries over the loaded scenes, then the objects kept across loads ---
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // An active object by name (depth first) or by path "Root/child".
    Object* FindObject(std::string_view nameOrPath) const;
    // Like FindObject, but also inactive objects.
    Object* FindObjectIncludingInactive(std::string_view nameOrPath) const;

    // --- Design-named singletons: one live instance per type ---
    template <typename T>
    T* Instance() const
    {
        const std::size_t slot = TypeSlot<Engine, std::remove_cv_t<T>>();
        return slot < m_instances.size() ? static_cast<T*>(m_instances[slot].Get()) : nullptr;
    }
    // Makes `component` the instance of T unless a live one exists. True when it is now the instance.
    template <typename T>
    bool ClaimInstance(T& component)
    {
        const std::size_t slot = TypeSlot<Engine, std::remove_cv_t<T>>();
        if (slot >= m_instances.size()) {
            m_instances.resize(slot + 1);
        }
        WeakRef<Component>& claimed = m_instances[slot];
        if (Component* current = claimed.Get(); current && current != &component) {
            return false;
        }
        claimed = WeakRef<Component>(&component);
        return true;
    }

    // --- Application events ---
    void ApplicationPause(bool paused);
    void ApplicationQuit();
    void RequestQuit() { m_quitRequested = true; }
    bool QuitRequested() const { return m_quitRequested; }

    void AddFrameHook(FramePhase phase, std::function<void()> hook);

    // --- Lifecycle plumbing used by Object, Component and SceneManager ---
    // Builds nest; the outermost one, as it ends, activates every object its
    // builds created as a root or activated meanwhile, in that order.
    void BeginBuild(Scene* scene);
    void EndBuild();
    bool IsBuilding() const { return m_buildDepth > 0; }
    Scene* BuildingScene() const { return m_buildScene; }
    // Hands `object` to the outermost build to activate when it ends.
    void DeferActivation(Object& object);
    void OnComponentAttached(Component& component);
    // Wakes and enables what is active below `object`; during a build, deferred to its end.
    void ActivateTree(Object& object);
    void DeactivateTree(Object& object);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    // A component being freed leaves the frame list and its sequences stop, without calls.
    void ForgetComponent(Component& component);
    void RequestDestroy(Component& component);
    // Runs the disable and destroy calls of a whole tree and frees it now.
    void DestroyNow(Object& object);

    // Runs `call` and logs any exception with the component's object path.
    template <typename F>
    void Guard(const Component& component, const char* what, F&& call);

private:
    friend class Object;
    void RunStarts();
    void RunFramePass(bool late);
    void RunHooks(FramePhase phase);
    void ProcessTimedDestroys();
    void ProcessDestroys();
    void CompactFrameList();
    void LeaveFrameLists(Component& component);
    void LogFailure(const Component& component, const char* what, const char* message);

    EngineConfig m_config;
    Clock m_clock;
    Random m_random;
    View m_view;
    MainThreadQueue m_mainQueue;
    TemplateRegistry m_templates;
    SequenceScheduler m_sequences;
    TweenManager m_tweens;
    Input m_input;
    ServiceRegistry m_services;
    std::unique_ptr<SceneManager> m_scenes;

    // Components in enable order; holes are null until the end of the frame.
    struct FrameList {
        std::vector<Component*> items;
        std::size_t holes = 0;
        void Add(Component& component, int& slot);
        void Remove(int& slot);
        void Compact(int Component::*slot);
    };
    FrameList m_frameList;   // every live component
    FrameList m_updateList;  // the live ones with an Update of their own
    FrameList m_lateList;    // the live ones with a LateUpdate of their own
    // By component type number: bit 1, its Update is the base one; bit 2, its LateUpdate.
    std::vector<std::uint8_t> m_typeFrameCalls;
    std::vector<WeakRef<Component>> m_startQueue;
    std::vector<WeakRef<Object>> m_destroyQueue;
    std::vector<WeakRef<Component>> m_componentDestroyQueue;
    struct TimedDestroy {
        WeakRef<Object> object;
        double time;
    };
    std::vector<TimedDestroy> m_timedDestroys;
    std::vector<WeakRef<Component>> m_instances;  // by TypeSlot<Engine, T>
    TypeVerdicts m_typeVerdicts;                  // what each component type is, for Object::Cast
    std::vector<std::function<void()>> m_beforeUpdateHooks;
    std::vector<std::function<void()>> m_endOfFrameHooks;
    int m_buildDepth = 0;
    Scene* m_buildScene = nullptr;
    std::vector<WeakRef<Object>> m_buildRoots;  // activated by the outermost build, from m_buildFirst on
    std::size_t m_buildFirst = 0;
    std::vector<WeakRef<Object>> m_walk;  // children snapshots of the activation walks in progress
    bool m_quitRequested = false;
};

template <typename F>
void Engine::Guard(const Component& component, const char* what, F&& call)
{
    try {
        call();
    } catch (const std::exception& error) {
        LogFailure(component, what, error.what());
    } catch (...) {
        LogFailure(component, what, "unknown error");
    }
}

template <typename T>
T* Engine::FindObjectOfType(bool includeInactive) const
{
    for (Scene* scene : m_scenes->SearchOrder()) {
        for (const auto& root : scene->RootObjects()) {
            if (T* found = root->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
    }
    return nullptr;
}

template <typename T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const
{
    std::vector<T*> result;
    for (Scene* scene : m_scenes->SearchOrder()) {
        for (const auto& root : scene->RootObjects()) {
            for (T* found : root->GetComponentsInChildren<T>(includeInactive)) {
                result.push_back(found);
            }
        }
    }
    return result;
}

}  // namespace engine

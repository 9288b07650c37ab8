#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/IMessageHandle.h"
#include "game/core/PanlarkMessageType.h"

namespace engine {
class Engine;
class Trackable;
}  // namespace engine

namespace game {

// A one-time tip bound to one kind of bus message: the first matching message shows the tip, marks the
// event completed, unsubscribes it and records its id among the save's completed tutorials, so the tip
// never comes back. The records are content made with the scenes; the manager owns them.
class GameEvent : public IMessageHandle {
public:
    static constexpr std::string_view kFolder = "/GameEvent/Tutorials/";
    static constexpr std::string_view kFileSuffix = ".gev";

    // The name of the record: the legacy state file is named after it.
    std::string name;
    std::int32_t id = 0;
    PanlarkMessageType messageType = PanlarkMessageType::OnGameStart;
    bool isCompleted = false;

    ~GameEvent() override = default;

    // Ascending by id; a missing event orders first (1 for a missing `other`).
    int CompareTo(const GameEvent* other) const;
    virtual void Reset() { isCompleted = false; }
    void Handle(const Message& message) override = 0;
    // The completion from the save's record, else from the legacy file.
    void LoadFromJson();

    void Register();
    // Records the completion, then unsubscribes.
    void UnRegister();
    void SaveToJson();

    // Set by the manager that owns the event.
    void Bind(engine::Engine& engine, const engine::Trackable& owner)
    {
        m_engine = &engine;
        m_owner = &owner;
    }
    const engine::Trackable* HandleOwner() const override { return m_owner; }

protected:
    engine::Engine& Engine() const { return *m_engine; }
    void Complete();
    // The translation of `key`, empty when there is none.
    std::string Translate(std::string_view key) const;
    void SetCanBack(bool canBack) const;
    void LogNamed(std::string_view event, int parameter) const;
    // While a scripted tutorial holds the level a tip would cover it: the tip waits for a later message.
    bool ScriptedTutorialRunning() const;

private:
    engine::Engine* m_engine = nullptr;
    const engine::Trackable* m_owner = nullptr;
};

// Explains a level's condition at the level start: 1 nothing burned, 2 nothing thrown away, 3 no customer leaves.
class ConditionTutorial : public GameEvent {
public:
    int condition = 1;
    std::string conditionTutorialTemplate;
    void Handle(const Message& message) override;
};

// Explains a level's limit type at the level start.
class TimeLimitTutorial : public GameEvent {
public:
    int limit = 1;
    std::string conditionTutorialTemplate;
    void Handle(const Message& message) override;
};

// Points at the place where the level's condition was broken, at every violation: it never completes.
class ConditionViolateTutorial : public GameEvent {
public:
    int condition = 1;
    std::string conditionViolateTutorialTemplate;
    void Handle(const Message& message) override;
};

// Teaches the double tap that throws burned food away, at the first burn.
class FoodTossTutorial : public GameEvent {
public:
    std::string foodTossTutorialTemplate;
    void Handle(const Message& message) override;
};

// Points at the first order of a dish.
class FoodTutorial : public GameEvent {
public:
    int foodId = 1;
    std::string foodTutorialTemplate;
    void Handle(const Message& message) override;
};

// Points at the heart goal, in two steps.
class HeartGoalTutorial : public GameEvent {
public:
    std::string heartTutorialTemplate;
    void Handle(const Message& message) override;
};

// Points at the play button when one level is selected in the level list.
class PlayBtnTutorial : public GameEvent {
public:
    int chapter = 0;
    int level = 0;
    std::string playBtnTutorialTemplate;
    void Handle(const Message& message) override;
};

}  // namespace game

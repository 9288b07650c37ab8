#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "game/tutorials/GameEvent.h"

namespace game {

// The game events and one-time tips. It lives from start-up across scene loads; the progress store's
// preparation finds it in the scene and calls InitiateGameEvent, and only the first call of a run acts.
class EventManager : public engine::Component {
public:
    static constexpr std::string_view kFirstTimeKey = "FirstTimeInitGameEvent";

    // In subscription order.
    std::vector<std::unique_ptr<GameEvent>> registerEvents;

    template <typename Event>
    Event& AddEvent()
    {
        auto event = std::make_unique<Event>();
        Event& added = *event;
        added.Bind(GetEngine(), *this);
        registerEvents.push_back(std::move(event));
        return added;
    }

    void InitiateGameEvent();
    bool IsInitiated() const { return hasInit; }

protected:
    void OnDestroy() override;

private:
    // The events start afresh on the first run of an installation.
    void ResetOnFirstRun();

    bool hasInit = false;
    bool m_resetChecked = false;
};

}  // namespace game

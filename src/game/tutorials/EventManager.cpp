/*
 * Starts the game events once per manager: on a first run it resets them, then it detaches them
 * all, loads their state and attaches those not yet completed. The order matters, since completion
 * is read only after loading. On destruction the events are taken off the message bus, so it keeps
 * no subscriber whose owner is gone.
 */
#include "game/tutorials/EventManager.h"

#include "game/core/MessageManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/SettingsStore.h"

namespace game {

void EventManager::ResetOnFirstRun()
{
    if (m_resetChecked) {
        return;
    }
    // Set before the store is looked up, so a missing store is not tried again later.
    m_resetChecked = true;
    auto* settings = GetEngine().Service<services::SettingsStore>();
    if (!settings || settings->GetInt(kFirstTimeKey, 0) != 0) {
        return;
    }
    for (const auto& event : registerEvents) {
        event->Reset();
    }
    settings->SetInt(kFirstTimeKey, 1);
}

void EventManager::InitiateGameEvent()
{
    // Every preparation calls this; registering the events twice would deliver each message twice.
    if (hasInit) {
        return;
    }
    hasInit = true;
    ResetOnFirstRun();
    for (const auto& event : registerEvents) {
        event->UnRegister();
    }
    for (const auto& event : registerEvents) {
        event->LoadFromJson();
    }
    int listening = 0;
    for (const auto& event : registerEvents) {
        if (!event->isCompleted) {
            event->Register();
            ++listening;
        }
    }
    LOG_INFO << "Game events initiated: " << listening << " of " << registerEvents.size() << " listening";
}

void EventManager::OnDestroy()
{
    if (MessageManager* bus = MessageManager::Instance(GetEngine())) {
        for (const auto& event : registerEvents) {
            bus->RemoveSubcriber(event->messageType, *event);
        }
    }
}

}  // namespace game

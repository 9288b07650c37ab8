/*
 * Keeps one list of handlers per message kind and calls them directly from SendMessage.
 * AddSubcriber stores a weak life token beside each handler that names an owner, and SendMessage
 * tests it just before the call, erasing the entry if the owner is gone. Handlers may change the
 * lists during a send, so the walk works by index and holds no iterator across a call.
 */
#include "game/core/MessageManager.h"

#include <algorithm>

#include "game/core/LongLivedInstance.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace game {

MessageManager* MessageManager::Instance(engine::Engine& engine)
{
    return engine.Instance<MessageManager>();
}

void MessageManager::Start()
{
    ClaimLongLivedInstance(*this, "message bus");
}

void MessageManager::AddSubcriber(PanlarkMessageType type, IMessageHandle& handle)
{
    // Creates the kind's list on first use; HasSubcriberList is true for that kind from then on.
    std::vector<Subcriber>& list = m_subcribers[type];
    const bool present =
        std::any_of(list.begin(), list.end(), [&](const Subcriber& entry) { return entry.handle == &handle; });
    if (present) {
        return;
    }
    const engine::Trackable* owner = handle.HandleOwner();
    // An empty weak_ptr also reports expired, so hasOwner is what keeps a handler without an owner
    // from being dropped as dead.
    list.push_back(Subcriber{&handle, owner ? owner->LifeToken() : std::weak_ptr<const void>{}, owner != nullptr});
}

void MessageManager::RemoveSubcriber(PanlarkMessageType type, IMessageHandle& handle)
{
    auto it = m_subcribers.find(type);
    if (it == m_subcribers.end()) {
        return;
    }
    std::vector<Subcriber>& list = it->second;
    auto entry = std::find_if(list.begin(), list.end(), [&](const Subcriber& s) { return s.handle == &handle; });
    if (entry != list.end()) {
        list.erase(entry);
    }
}

void MessageManager::SendMessage(const Message& message)
{
    // Looked up with find because operator[] would add an empty list for a kind nobody has
    // subscribed to.
    if (m_subcribers.find(message.type) == m_subcribers.end()) {
        return;
    }
    // Walk from the top, re-reading the list at every step: a handler may
    // unsubscribe itself, or subscribe others, without disturbing the walk.
    std::ptrdiff_t i = static_cast<std::ptrdiff_t>(m_subcribers[message.type].size()) - 1;
    // With A, B and C subscribed, the calls go C, B, A. If C removes itself, B is still at index 1
    // and comes next. If C subscribes D instead, D lands at index 3, above the walk, and hears
    // only later messages.
    while (i >= 0) {
        std::vector<Subcriber>& list = m_subcribers[message.type];
        const auto index = static_cast<std::size_t>(i);
        if (index >= list.size()) {
            // Someone removed entries below the walk; skip what is gone instead of reading past the end.
            --i;
            continue;
        }
        const Subcriber entry = list[index];
        if (entry.hasOwner && entry.owner.expired()) {
            LOG_WARNING << "Message bus dropped a " << PanlarkMessageTypeName(message.type)
                        << " handler whose owner is gone without unsubscribing";
            // Erasing shifts only the entries above i, which the walk has passed, so going on at i
            // - 1 skips nobody.
            list.erase(list.begin() + i);
            --i;
            continue;
        }
        entry.handle->Handle(message);
        --i;
    }
}

bool MessageManager::HasSubcriberList(PanlarkMessageType type) const
{
    return m_subcribers.find(type) != m_subcribers.end();
}

std::size_t MessageManager::SubcriberCount(PanlarkMessageType type) const
{
    auto it = m_subcribers.find(type);
    return it == m_subcribers.end() ? 0 : it->second.size();
}

}  // namespace game

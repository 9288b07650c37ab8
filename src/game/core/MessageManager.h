#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include "game/core/IMessageHandle.h"
#include "game/core/Message.h"
#include "game/core/PanlarkMessageType.h"
#include "platform/engine/Component.h"

namespace engine {
class Engine;
}

namespace game {

// The message bus: delivers a message at once, on the sender's stack, to
// every handler subscribed to its kind, the last subscribed first. No queue,
// no reply, and it catches nothing: a handler that throws ends the send, and
// the engine logs it at the sender's frame call.
//
// The first bus to start becomes the instance and survives scene loads; a
// later copy destroys its own object. Subscriptions outlive scenes, so a
// subscriber unsubscribes before it goes (stations do so when disabled).
class MessageManager : public engine::Component {
public:
    // Null until the first bus has started, and once it is gone.
    static MessageManager* Instance(engine::Engine& engine);

    // Appends `handle` to the kind's list unless it is there already.
    void AddSubcriber(PanlarkMessageType type, IMessageHandle& handle);
    // Removes that one entry; the kind's list stays, even when empty.
    void RemoveSubcriber(PanlarkMessageType type, IMessageHandle& handle);
    void SendMessage(const Message& message);

    bool HasSubcriberList(PanlarkMessageType type) const;
    std::size_t SubcriberCount(PanlarkMessageType type) const;

protected:
    void Start() override;

private:
    struct Subcriber {
        IMessageHandle* handle;  // identity is the subscription; see HandleOwner for its life
        std::weak_ptr<const void> owner;
        bool hasOwner;
    };

    std::map<PanlarkMessageType, std::vector<Subcriber>> m_subcribers;
};

}  // namespace game

#pragma once

namespace engine {
class Trackable;
}

namespace game {

class Message;

// A bus subscriber. Handle runs on the sender's stack, during the send.
class IMessageHandle {
public:
    virtual ~IMessageHandle() = default;

    virtual void Handle(const Message& message) = 0;

    // The object whose life bounds the subscription, usually the component
    // that implements this. The bus drops a handler whose owner is gone rather
    // than call into freed memory; null: no such check. Subscribers still
    // unsubscribe before they go: this is a safety net, not the contract.
    virtual const engine::Trackable* HandleOwner() const { return nullptr; }
};

}  // namespace game

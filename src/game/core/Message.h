#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

#include "game/core/PanlarkMessageType.h"
#include "platform/engine/Math.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Component;
}

namespace game {

// One payload element: an integer, a world position or the sending component.
using MessageValue = std::variant<std::int32_t, engine::Vec3, engine::WeakRef<engine::Component>>;

// A bus message: a kind and its payload (empty for kinds without one). Built
// per send and read by every handler; handlers never change it.
//
// The typed getters are the guard against a sender and a reader that disagree
// on a kind's shape: a wrong type or a missing index logs one line and reads
// as 0, the origin or null.
class Message {
public:
    explicit Message(PanlarkMessageType kind) : type(kind) {}
    Message(PanlarkMessageType kind, std::vector<MessageValue> values) : type(kind), data(std::move(values)) {}

    PanlarkMessageType type;
    std::vector<MessageValue> data;

    std::size_t Count() const { return data.size(); }
    std::int32_t GetInt(std::size_t index) const;
    engine::Vec3 GetPosition(std::size_t index) const;
    // Null also when the sender has been destroyed since.
    engine::Component* GetSender(std::size_t index) const;
    template <typename T>
    T* GetSenderAs(std::size_t index) const
    {
        return dynamic_cast<T*>(GetSender(index));
    }

private:
    template <typename T>
    const T* Element(std::size_t index, const char* expected) const;
};

}  // namespace game

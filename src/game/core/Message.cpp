/*
 * Reads typed values out of a message's payload. Each getter goes through Element, which checks
 * the index, then the type, and returns null on a mismatch; the getter turns that null into its
 * neutral value.
 */
#include "game/core/Message.h"

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"

namespace game {

template <typename T>
const T* Message::Element(std::size_t index, const char* expected) const
{
    if (index >= data.size()) {
        LOG_WARNING << "Message " << PanlarkMessageTypeName(type) << " has no element " << index << " (it holds "
                    << data.size() << "); read as a neutral value";
        return nullptr;
    }
    // get_if gives null for another alternative where std::get would throw, so a mismatch does not
    // end the send.
    const T* value = std::get_if<T>(&data[index]);
    if (!value) {
        LOG_WARNING << "Message " << PanlarkMessageTypeName(type) << " element " << index << " is not " << expected
                    << "; read as a neutral value";
    }
    return value;
}

std::int32_t Message::GetInt(std::size_t index) const
{
    const std::int32_t* value = Element<std::int32_t>(index, "an integer");
    return value ? *value : 0;
}

engine::Vec3 Message::GetPosition(std::size_t index) const
{
    const engine::Vec3* value = Element<engine::Vec3>(index, "a position");
    return value ? *value : engine::Vec3{};
}

engine::Component* Message::GetSender(std::size_t index) const
{
    const auto* value = Element<engine::WeakRef<engine::Component>>(index, "a sender");
    // A failed read has been logged by now; a sender destroyed since gives null without a log
    // line.
    return value ? value->Get() : nullptr;
}

}  // namespace game

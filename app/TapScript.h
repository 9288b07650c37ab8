#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

// The --tap list: taps each named object in turn once an active object of that name exists and nothing covers
// it, at most one tap
// a frame, so a tap that opens a panel lets the panel appear before the next one looks for its button.
class TapScript {
public:
    explicit TapScript(std::vector<std::string> names = {});

    // Call before a frame: queues the next tap when its object is there.
    void Update(engine::Engine& engine);
    bool Done() const { return m_next >= m_names.size(); }
    // The names not tapped yet, in order.
    std::vector<std::string> Remaining() const;

private:
    std::vector<std::string> m_names;
    std::size_t m_next = 0;
};

}  // namespace app

#pragma once

#include <optional>
#include <string>

namespace tests {

// Sets (or, with nullopt, unsets) one environment variable and restores its old value when it goes, so a test
// that steers the environment leaves none of it behind.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::optional<std::string>& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_previous;
};

}  // namespace tests

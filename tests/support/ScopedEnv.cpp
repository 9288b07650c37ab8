/*
 * The constructor saves the old value and then applies the new one; the destructor applies the
 * saved one.
 */
#include "support/ScopedEnv.h"

#include <cstdlib>

namespace tests {
namespace {

void Apply(const std::string& name, const std::optional<std::string>& value)
{
    if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
    } else {
        ::unsetenv(name.c_str());
    }
}

}  // namespace

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value) : m_name(std::move(name))
{
    if (const char* previous = std::getenv(m_name.c_str())) {
        // Copied now, because the setenv that follows may invalidate getenv's pointer.
        m_previous = previous;
    }
    Apply(m_name, value);
}

ScopedEnv::~ScopedEnv()
{
    Apply(m_name, m_previous);
}

}  // namespace tests

// Must not compile: g++ 12 destroys a temporary built inside a co_await
// expression twice, so a WaitUntil is awaited by name only. Checked by ctest
// (see tests/CMakeLists.txt), not built into the test program.
#include "platform/engine/Sequence.h"

engine::Sequence WaitsForAFlag(const bool* flag)
{
    co_await engine::WaitUntil{[flag] { return *flag; }};
}

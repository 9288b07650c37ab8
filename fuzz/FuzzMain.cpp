// The libFuzzer entry of one target; the build names it with GAME_FUZZ_TARGET.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "fuzz/FuzzTargets.h"
#include "platform/engine/Log.h"

namespace {

const fuzz::Target* g_target = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    // Every bad input logs; millions of lines would cost more than the reading itself.
    engine::Log::SetStandardErrorEnabled(false);
    g_target = fuzz::FindTarget(GAME_FUZZ_TARGET);
    if (!g_target) {
        std::cerr << "No fuzz target named " << GAME_FUZZ_TARGET << std::endl;
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    g_target->run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}

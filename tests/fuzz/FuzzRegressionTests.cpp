// Replays the inputs kept for each fuzz target: the crashes it once found and the seeds that are not
// built-in files (a real save, a real settings file). A broken property aborts the replay.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/FuzzTargets.h"

namespace {

std::vector<std::filesystem::path> KeptInputs(std::string_view target)
{
    std::vector<std::filesystem::path> inputs;
    for (const char* kind : {"regressions", "seeds"}) {
        const std::filesystem::path folder = std::filesystem::path(GAME_FUZZ_INPUTS_DIR) / kind / target;
        if (!std::filesystem::is_directory(folder)) {
            continue;
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                inputs.push_back(entry.path());
            }
        }
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

class FuzzRegressionTest : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(FuzzRegressionTest, KeptInputsReadWithoutFault)
{
    for (const std::filesystem::path& input : KeptInputs(GetParam().name)) {
        SCOPED_TRACE(input.filename().string());
        std::ifstream file(input, std::ios::binary);
        ASSERT_TRUE(file) << "cannot open " << input.filename();
        const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        GetParam().run(bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressionTest,
                         ::testing::ValuesIn(fuzz::Targets().begin(), fuzz::Targets().end()),
                         [](const ::testing::TestParamInfo<fuzz::Target>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

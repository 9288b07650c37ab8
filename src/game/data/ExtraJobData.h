#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/JsonFields.h"

namespace game {

// A level that offers an extra job once its three stages are done.
struct ExtraJob {
    int chapter = 0;
    int id = 0;
    int reward = 0;

    void ReadJson(const json::Json& object);
    void WriteJson(json::Json& object) const;
};

// The extra-job list (remote key "extrajob_data").
struct ExtraJobData {
    // The extra-job level of a chapter that has none: beyond any restaurant's levels.
    static constexpr int kNoExtraJobId = 100;

    std::vector<ExtraJob> ExtraJobs;

    static std::optional<ExtraJobData> FromJson(std::string_view text, std::string_view source = "extrajob_data");
    void ReadJson(const json::Json& object);
    void WriteJson(json::Json& object) const;

    bool IsExtraJob(int chapter, int id) const;
    int GetExtraJobId(int chapter) const;
    const ExtraJob* GetExtraJob(int chapter, int id) const;
    int GetRewardExtraJob(int chapter, int id) const;
};

}  // namespace game

/*
 * Holds the list of extra jobs, converts it from and to JSON, and answers lookups by chapter and
 * level id. The lookups walk the list from the front, so the first of several matching entries
 * wins.
 */
#include "game/data/ExtraJobData.h"

#include <algorithm>

#include "game/data/ConfigLookup.h"

namespace game {

void ExtraJob::ReadJson(const json::Json& object)
{
    json::Read(object, "chapter", chapter);
    json::Read(object, "id", id);
    json::Read(object, "reward", reward);
}

void ExtraJob::WriteJson(json::Json& object) const
{
    json::Write(object, "chapter", chapter);
    json::Write(object, "id", id);
    json::Write(object, "reward", reward);
}

std::optional<ExtraJobData> ExtraJobData::FromJson(std::string_view text, std::string_view source)
{
    return config::ReadRecord<ExtraJobData>(text, source);
}

void ExtraJobData::ReadJson(const json::Json& object)
{
    json::Read(object, "ExtraJobs", ExtraJobs);
}

void ExtraJobData::WriteJson(json::Json& object) const
{
    json::Write(object, "ExtraJobs", ExtraJobs);
}

bool ExtraJobData::IsExtraJob(int chapter, int id) const
{
    return GetExtraJob(chapter, id) != nullptr;
}

// Looks at the chapter only. With the jobs (2, 5) and (2, 9) the result for chapter 2 is 5; a
// chapter without a job gives kNoExtraJobId, which is 100.
int ExtraJobData::GetExtraJobId(int chapter) const
{
    auto it = std::find_if(ExtraJobs.begin(), ExtraJobs.end(),
                           [chapter](const ExtraJob& job) { return job.chapter == chapter; });
    return it == ExtraJobs.end() ? kNoExtraJobId : it->id;
}

// The pointer leads into the ExtraJobs vector. It becomes invalid when the list is changed or
// replaced, so use it at once and do not keep it.
const ExtraJob* ExtraJobData::GetExtraJob(int chapter, int id) const
{
    auto it = std::find_if(ExtraJobs.begin(), ExtraJobs.end(),
                           [chapter, id](const ExtraJob& job) { return job.chapter == chapter && job.id == id; });
    return it == ExtraJobs.end() ? nullptr : &*it;
}

// The result is 0 both for a level without an extra job and for a job whose reward is 0;
// IsExtraJob tells the two apart.
int ExtraJobData::GetRewardExtraJob(int chapter, int id) const
{
    const ExtraJob* job = GetExtraJob(chapter, id);
    return job ? job->reward : 0;
}

}  // namespace game

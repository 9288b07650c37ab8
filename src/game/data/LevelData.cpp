/*
 * Turns the text of one level into a checked LevelData record and answers per-stage questions
 * about it. FromJson first runs a strict one-pass reader over the text; when that gives up, the
 * general JSON reader starts again from the beginning and fills a record through ReadJson.
 * Problems() lists the rules a record has to meet, using the small check helpers at the top. The
 * lookups at the end clamp the stored stage count to an array index and hand config::At a fallback
 * for a missing entry. Field names are spelled out in ReadField, ReadJson and WriteJson, so these
 * have to change together.
 */
#include "game/data/LevelData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include "game/data/ConfigLookup.h"

namespace game {

namespace {

constexpr int kMaxDishesPerCustomer = 3;
// A tier other than these two leaves the customers' patience as configured.
constexpr int kTierHard = 1;
constexpr int kTierEasy = -1;
// Problems() demands a patience above this shift, so the shortest accepted one, 6, still leaves 1
// on the hard tier.
constexpr int kTierWaitShift = 5;

// Adds at most one problem and leaves the entries themselves to CheckEach. The message spells out
// the 3, so it has to follow any change of kStages.
template <typename T>
void CheckStages(const std::vector<T>& values, const char* field, std::vector<std::string>& problems)
{
    if (values.size() != static_cast<std::size_t>(LevelData::kStages)) {
        problems.push_back(std::string(field) + " needs 3 entries, has " + std::to_string(values.size()));
    }
}

// Adds one problem per failing entry, numbered from 0: limit {10, 0, 10} gives "limit entry 1 must
// be positive". An empty list passes here, because its size is judged by CheckStages.
template <typename T, typename Pred>
void CheckEach(const std::vector<T>& values, const char* field, const char* rule, Pred ok,
               std::vector<std::string>& problems)
{
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!ok(values[i])) {
            problems.push_back(std::string(field) + " entry " + std::to_string(i) + " " + rule);
        }
    }
}

// Calls piece(text) for each piece between `separator`s, as config::Split gives them, without a list;
// stops at the first piece for which it answers false. False when it stopped.
template <typename Piece>
bool EachPiece(std::string_view text, char separator, Piece piece)
{
    while (true) {
        const std::size_t at = text.find(separator);
        // Without a further separator, at is npos and substr yields the whole rest, so the last
        // piece needs no special case.
        if (!piece(text.substr(0, at))) {
            return false;
        }
        // Tested after the piece was handed over, so a trailing separator still gives an empty
        // last piece: "12_" arrives as "12" and then "".
        if (at == std::string_view::npos) {
            return true;
        }
        text.remove_prefix(at + 1);
    }
}

// Customers joined by "_", each one to three dish types 1..4.
bool IsReadableWave(std::string_view wave)
{
    if (wave.empty()) {
        return false;
    }
    // "12_3" passes as two customers. "1__2" fails on the empty customer in the middle, "1234" on
    // its four dishes and "15" on dish type 5.
    return EachPiece(wave, '_', [](std::string_view customer) {
        return !customer.empty() && customer.size() <= static_cast<std::size_t>(kMaxDishesPerCustomer) &&
               std::all_of(customer.begin(), customer.end(), [](char c) { return c >= '1' && c <= '4'; });
    });
}

// "foodId_percent" pieces joined by "-"; pieces without "_" are ignored by the order generator.
std::optional<std::string> SpawnPercentProblem(std::string_view text)
{
    // Holds the first problem only, since the walk stops as soon as it is set.
    std::optional<std::string> problem;
    std::set<int> seen;
    EachPiece(text, '-', [&](std::string_view piece) {
        // This also lets an empty text pass, which arrives as one empty piece.
        if (piece.find('_') == std::string_view::npos) {
            return true;
        }
        // The minus sign is the piece separator, so "1_-5" arrives here as "1_" and "5", not as a
        // negative percentage.
        const std::optional<std::pair<int, int>> pair = config::ParsePair(piece);
        if (!pair) {
            problem = "piece \"" + std::string(piece) + "\" is not foodId_percent";
        } else if (pair->second < 0 || pair->second > 100) {
            // Each percentage is judged by itself and no sum is taken: "1_80-2_80" passes, while
            // "1_120" is refused.
            problem = "percentage of " + std::to_string(pair->first) + " must be 0 to 100";
        } else if (!seen.insert(pair->first).second) {
            // The insert fails for an id that is already in the set, which is how a repeat such as
            // "4_20-4_30" is noticed.
            problem = "food " + std::to_string(pair->first) + " is listed twice";
        }
        return !problem;
    });
    return problem;
}

// The level texts are one flat object of the known fields: small integers, numbers, plain texts and
// arrays of them. This reads just that shape straight into the record, without the general reader's
// tree. Anything else (escapes, non-ASCII, null, nesting, unknown or repeated keys, a number where an
// integer belongs, a number outside the plain forms, text after the object) makes it give up, and the
// general reader reads the text instead, so both read every text alike.
class PlainLevelReader {
public:
    // Keeps pointers into the caller's text, which therefore has to outlive the reader.
    explicit PlainLevelReader(std::string_view text) : m_at(text.data()), m_end(text.data() + text.size()) {}

    // True once one whole object was read with nothing but space behind it. Keys that are absent
    // leave their defaults in place. After false the record may be half overwritten and must be
    // dropped.
    bool Read(LevelData& level)
    {
        SkipSpace();
        if (!Take('{')) {
            return false;
        }
        SkipSpace();
        // "{}" counts as read, with all defaults kept; Problems() then objects to them, for
        // instance to the empty waves.
        if (Take('}')) {
            return AtEnd();
        }
        // One bit per field number. The numbers 0 to 13 fit; a field numbered 32 or higher would
        // need a wider type.
        std::uint32_t seen = 0;
        while (true) {
            std::string_view key;
            if (!ReadKey(key)) {
                return false;
            }
            SkipSpace();
            if (!Take(':')) {
                return false;
            }
            SkipSpace();
            const int field = ReadField(key, level);
            // The sign is tested first because shifting by a negative count is undefined. A
            // repeated key has already overwritten its field at this point, which does no harm as
            // the whole record is given up.
            if (field < 0 || (seen & (1u << field)) != 0) {
                return false;
            }
            seen |= 1u << field;
            SkipSpace();
            if (Take('}')) {
                return AtEnd();
            }
            if (!Take(',')) {
                return false;
            }
            // The loop now insists on another key, so a comma before the closing brace is refused.
            SkipSpace();
        }
    }

private:
    // The field's number when its value was read; -1 for an unknown key or a value of another shape.
    int ReadField(std::string_view key, LevelData& level)
    {
        const auto ints = [this](std::vector<int>& out) { return ReadArray(out, &PlainLevelReader::ReadInt); };
        // The number serves only as the bit in Read(), so a new field needs one of its own;
        // sharing one would make the second field look like a repeat.
        int field = 0;
        bool read = false;
        // Numbered in LevelData's order; each key is matched once.
        if (key == "chapter") {
            field = 0, read = ReadInt(level.chapter);
        } else if (key == "id") {
            field = 1, read = ReadInt(level.id);
        } else if (key == "key") {
            field = 2, read = ReadInt(level.key);
        } else if (key == "objectiveType") {
            field = 3, read = ints(level.objectiveType);
        } else if (key == "objective") {
            field = 4, read = ints(level.objective);
        } else if (key == "limitType") {
            field = 5, read = ints(level.limitType);
        } else if (key == "limit") {
            field = 6, read = ints(level.limit);
        } else if (key == "conditionType") {
            field = 7, read = ints(level.conditionType);
        } else if (key == "experiences") {
            field = 8, read = ints(level.experiences);
        } else if (key == "waves") {
            field = 9, read = ReadArray(level.waves, &PlainLevelReader::ReadText);
        } else if (key == "foodSpawnPercents") {
            field = 10, read = ReadArray(level.foodSpawnPercents, &PlainLevelReader::ReadText);
        } else if (key == "customerSpeed") {
            field = 11, read = ReadArray(level.customerSpeed, &PlainLevelReader::ReadNumber);
        } else if (key == "customerIntervals") {
            field = 12, read = ints(level.customerIntervals);
        } else if (key == "customerWaitTime") {
            field = 13, read = ints(level.customerWaitTime);
        }
        // For an unknown key read is still false. Returning field alone would report it as 0, the
        // number of chapter.
        return read ? field : -1;
    }

    // These four characters are the whitespace JSON allows; isspace would let through others, such
    // as a vertical tab.
    void SkipSpace()
    {
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t')) {
            ++m_at;
        }
    }
    // Moves on only when the character matches, so callers can try one alternative after another
    // at the same place.
    bool Take(char c)
    {
        if (m_at != m_end && *m_at == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    // Steps over trailing space first, so a final line break is accepted while any other leftover
    // makes Read() fail.
    bool AtEnd()
    {
        SkipSpace();
        return m_at == m_end;
    }
    bool IsDigit() const { return m_at != m_end && *m_at >= '0' && *m_at <= '9'; }
    // May skip nothing at all; callers that need a digit check for it themselves.
    void SkipDigits()
    {
        while (IsDigit()) {
            ++m_at;
        }
    }

    // Printable ASCII without escapes.
    bool ReadKey(std::string_view& out)
    {
        if (!Take('"')) {
            return false;
        }
        const char* start = m_at;
        while (m_at != m_end && *m_at != '"') {
            // Bytes above 0x7f are negative where char is signed and fall under the first test;
            // where char is unsigned the second test catches them.
            if (*m_at < 0x20 || *m_at > 0x7e || *m_at == '\\') {
                return false;
            }
            ++m_at;
        }
        // The text ended before the closing quote.
        if (m_at == m_end) {
            return false;
        }
        // A view into the source text without a copy, which is enough for comparing keys.
        out = std::string_view(start, static_cast<std::size_t>(m_at - start));
        ++m_at;
        return true;
    }
    bool ReadText(std::string& out)
    {
        std::string_view text;
        if (!ReadKey(text)) {
            return false;
        }
        // Copied, because the record outlives the text it was read from.
        out.assign(text);
        return true;
    }

    // An integer of up to nine digits, so it fits an int as the general reader saturates it.
    bool ReadInt(int& out)
    {
        const bool negative = Take('-');
        const char* start = m_at;
        SkipDigits();
        const std::ptrdiff_t digits = m_at - start;
        // Nine digits reach at most 999999999, below the int limit of 2147483647, so the sum below
        // cannot overflow. A leading zero as in "07" is not valid JSON.
        if (digits == 0 || digits > 9 || (digits > 1 && *start == '0')) {
            return false;
        }
        // Forms such as "3.0" or "3e2" are left to the general reader, which truncates them to an
        // integer.
        if (m_at != m_end && (*m_at == '.' || *m_at == 'e' || *m_at == 'E')) {
            return false;
        }
        int value = 0;
        for (const char* c = start; c != m_at; ++c) {
            // For "-42" value becomes 4, then 42, and the sign is applied after the loop.
            value = value * 10 + (*c - '0');
        }
        out = negative ? -value : value;
        return true;
    }

    // A JSON number, read as a double and narrowed as the general reader does.
    bool ReadNumber(float& out)
    {
        // Marks the start including the sign, as from_chars later converts the whole span from
        // here to m_at.
        const char* start = m_at;
        Take('-');
        if (!IsDigit()) {
            return false;
        }
        // After a leading 0 no further digits are taken. In "05" the number ends at 0, and
        // ReadArray then fails on the 5, where it expects a comma or bracket.
        if (!Take('0')) {
            SkipDigits();
        }
        bool integer = true;
        if (Take('.')) {
            integer = false;
            // JSON wants a digit after the point, so "1." is refused although from_chars would
            // accept it.
            if (!IsDigit()) {
                return false;
            }
            SkipDigits();
        }
        if (Take('e') || Take('E')) {
            integer = false;
            if (!Take('+')) {
                Take('-');
            }
            if (!IsDigit()) {
                return false;
            }
            SkipDigits();
        }
        double value = 0.0;
        const auto [end, error] = std::from_chars(start, m_at, value);
        // A number too large for a double, such as 1e999, reports an error here and goes to the
        // general reader.
        if (error != std::errc() || end != m_at) {
            return false;
        }
        if (integer && value == 0.0) {
            value = 0.0;  // "-0" is the integer 0 to the general reader, not a negative zero
        }
        constexpr double lo = static_cast<double>(std::numeric_limits<float>::lowest());
        constexpr double hi = static_cast<double>(std::numeric_limits<float>::max());
        // 1e39 fits a double but not a float, so it becomes the largest float instead of infinity.
        out = static_cast<float>(std::clamp(value, lo, hi));
        return true;
    }

    // Fills out with whatever readOne reads, so one loop serves integers, numbers and texts. On
    // false, out keeps the entries read so far plus the one that failed.
    template <typename T>
    bool ReadArray(std::vector<T>& out, bool (PlainLevelReader::*readOne)(T&))
    {
        if (!Take('[')) {
            return false;
        }
        // Drops the defaults, such as {10, 10, 10}; otherwise the entries read would be appended
        // behind them.
        out.clear();
        // Stage arrays hold three entries, waves up to six: room for them at once instead of growing (the
        // number arrays start with room for three).
        if (out.capacity() < static_cast<std::size_t>(LevelData::kStages)) {
            out.reserve(LevelData::kWaveVariants);
        }
        SkipSpace();
        // An empty array is accepted as a shape; its size is judged later in Problems().
        if (Take(']')) {
            return true;
        }
        while (true) {
            // The entry is created first and then read in place, which spares a move. For "[1,]"
            // the reader meets the bracket here and fails.
            if (!(this->*readOne)(out.emplace_back())) {
                return false;
            }
            SkipSpace();
            if (Take(']')) {
                return true;
            }
            if (!Take(',')) {
                return false;
            }
            SkipSpace();
        }
    }

    // Next unread character. It never passes m_end, and each read through it is preceded by a
    // comparison with m_end.
    const char* m_at;
    const char* m_end;
};

}  // namespace

std::string LevelData::TextKey(int chapter, int levelId)
{
    return "level_" + std::to_string(chapter) + "_" + std::to_string(levelId);
}

// Counts 0, 1 and 2 map to themselves, 7 maps to 2 and -1 to 0, so the index fits any array that
// passed CheckStages.
int LevelData::StageIndex(int stageCount)
{
    return std::clamp(stageCount, 0, kStages - 1);
}

// Both paths take source along for their log lines.
std::optional<LevelData> LevelData::FromJson(std::string_view text, std::string_view source)
{
    LevelData level;
    // On failure the half-filled level is left aside and ReadRecord works from the text alone.
    if (PlainLevelReader(text).Read(level)) {
        return config::CheckRecord(std::move(level), source);
    }
    return config::ReadRecord<LevelData>(text, source);
}

// A missing key or a value of the wrong type leaves the field as it was, so this expects a fresh
// record. A bad array element becomes zero or empty instead: objective [10, "x", 10] reads as {10,
// 0, 10}, which Problems() refuses.
void LevelData::ReadJson(const json::Json& object)
{
    json::Read(object, "chapter", chapter);
    json::Read(object, "id", id);
    json::Read(object, "key", key);
    json::Read(object, "objectiveType", objectiveType);
    json::Read(object, "objective", objective);
    json::Read(object, "limitType", limitType);
    json::Read(object, "limit", limit);
    json::Read(object, "conditionType", conditionType);
    json::Read(object, "experiences", experiences);
    json::Read(object, "waves", waves);
    json::Read(object, "foodSpawnPercents", foodSpawnPercents);
    json::Read(object, "customerSpeed", customerSpeed);
    json::Read(object, "customerIntervals", customerIntervals);
    json::Read(object, "customerWaitTime", customerWaitTime);
}

// Keys come out in the order of these calls, and their names have to match those in ReadJson.
void LevelData::WriteJson(json::Json& object) const
{
    json::Write(object, "chapter", chapter);
    json::Write(object, "id", id);
    json::Write(object, "key", key);
    json::Write(object, "objectiveType", objectiveType);
    json::Write(object, "objective", objective);
    json::Write(object, "limitType", limitType);
    json::Write(object, "limit", limit);
    json::Write(object, "conditionType", conditionType);
    json::Write(object, "experiences", experiences);
    json::Write(object, "waves", waves);
    json::Write(object, "foodSpawnPercents", foodSpawnPercents);
    json::Write(object, "customerSpeed", customerSpeed);
    json::Write(object, "customerIntervals", customerIntervals);
    json::Write(object, "customerWaitTime", customerWaitTime);
}

// Gathers faults from all fields instead of stopping at the first, so one pass shows what a text
// needs. Sizes are checked apart from entries, so a short array with a bad value yields two
// problems.
std::vector<std::string> LevelData::Problems() const
{
    std::vector<std::string> problems;
    if (chapter <= 0) {
        problems.push_back("chapter must be positive");
    }
    if (id <= 0) {
        problems.push_back("id must be positive");
    }
    // The lower bound keeps a count of 0 from granting the key.
    if (key < 1 || key > kStages) {
        problems.push_back("key must be 1 to 3");
    }
    CheckStages(objectiveType, "objectiveType", problems);
    CheckStages(objective, "objective", problems);
    CheckStages(limitType, "limitType", problems);
    CheckStages(limit, "limit", problems);
    CheckStages(conditionType, "conditionType", problems);
    CheckStages(experiences, "experiences", problems);
    CheckStages(foodSpawnPercents, "foodSpawnPercents", problems);
    CheckStages(customerSpeed, "customerSpeed", problems);
    CheckStages(customerIntervals, "customerIntervals", problems);
    CheckStages(customerWaitTime, "customerWaitTime", problems);
    if (waves.size() != static_cast<std::size_t>(kStages) && waves.size() != static_cast<std::size_t>(kWaveVariants)) {
        problems.push_back("waves needs 3 or 6 entries, has " + std::to_string(waves.size()));
    }

    // The heads-up display indexes its icons by these types.
    CheckEach(
        objectiveType, "objectiveType", "must be 1 to 3", [](int t) { return t >= 1 && t <= 3; }, problems);
    CheckEach(
        limitType, "limitType", "must be 1 or 2", [](int t) { return t == 1 || t == 2; }, problems);
    CheckEach(
        conditionType, "conditionType", "must be 0 to 3", [](int t) { return t >= 0 && t <= 3; }, problems);
    CheckEach(
        objective, "objective", "must be positive", [](int v) { return v > 0; }, problems);
    CheckEach(
        limit, "limit", "must be positive", [](int v) { return v > 0; }, problems);
    CheckEach(
        experiences, "experiences", "must not be negative", [](int v) { return v >= 0; }, problems);
    // The spawner divides distances by the speed.
    CheckEach(
        customerSpeed, "customerSpeed", "must be positive", [](float v) { return std::isfinite(v) && v > 0.0f; },
        problems);
    CheckEach(
        customerIntervals, "customerIntervals", "must be positive", [](int v) { return v > 0; }, problems);
    // The hard tier takes 5 s off; patience must stay above zero.
    CheckEach(
        customerWaitTime, "customerWaitTime", "must be above 5", [](int v) { return v > kTierWaitShift; }, problems);
    CheckEach(waves, "waves", "is not customers of dish types 1 to 4 joined by _", IsReadableWave, problems);
    // Written out instead of using CheckEach, because the message differs from entry to entry.
    for (std::size_t i = 0; i < foodSpawnPercents.size(); ++i) {
        if (std::optional<std::string> problem = SpawnPercentProblem(foodSpawnPercents[i])) {
            problems.push_back("foodSpawnPercents entry " + std::to_string(i) + ": " + *problem);
        }
    }
    return problems;
}

int LevelData::ObjectiveType(int stageCount) const
{
    return config::At(objectiveType, StageIndex(stageCount), 1, "objectiveType", id);
}

int LevelData::Objective(int stageCount) const
{
    return config::At(objective, StageIndex(stageCount), 10, "objective", id);
}

int LevelData::LimitType(int stageCount) const
{
    return config::At(limitType, StageIndex(stageCount), 1, "limitType", id);
}

int LevelData::Limit(int stageCount) const
{
    return config::At(limit, StageIndex(stageCount), 10, "limit", id);
}

// The fallback 0 means no condition, so a missing entry does not impose a rule on the player.
int LevelData::ConditionType(int stageCount) const
{
    return config::At(conditionType, StageIndex(stageCount), 0, "conditionType", id);
}

int LevelData::GetRewardExperience(int stageCount) const
{
    return config::At(experiences, StageIndex(stageCount), 0, "experiences", id);
}

// Reaches only the first three waves; the second set of variants is available through GetWave.
std::string LevelData::GetCurrentWave(int stageCount) const
{
    return config::At(waves, StageIndex(stageCount), std::string(), "waves", id);
}

std::string LevelData::GetFoodSpawnPercent(int stageCount) const
{
    return config::At(foodSpawnPercents, StageIndex(stageCount), std::string(), "foodSpawnPercents", id);
}

float LevelData::GetCustomerSpeed(int stageCount) const
{
    return config::At(customerSpeed, StageIndex(stageCount), 0.0f, "customerSpeed", id);
}

int LevelData::GetCustomerAppearInterval(int stageCount) const
{
    return config::At(customerIntervals, StageIndex(stageCount), 5, "customerIntervals", id);
}

int LevelData::GetCustomerWaitTime(int stageCount, int playerTier) const
{
    // Wide enough for a remote table's largest patience plus the shift.
    long long wait = config::At(customerWaitTime, StageIndex(stageCount), 30, "customerWaitTime", id);
    // A patience of 30 becomes 25 on the hard tier and 35 on the easy one.
    if (playerTier == kTierHard) {
        wait -= kTierWaitShift;
    } else if (playerTier == kTierEasy) {
        wait += kTierWaitShift;
    }
    // The patience bar divides by it.
    return static_cast<int>(std::clamp<long long>(wait, 1, std::numeric_limits<int>::max()));
}

// Stays true once reached: with key 2, counts 2 and 3 answer true and 1 answers false.
bool LevelData::IsKeyGranted(int stageCount) const
{
    return stageCount >= key;
}

// True at the exact count only, which tells reaching the key from already having it.
bool LevelData::IsJustGrantKey(int stageCount) const
{
    return stageCount == key;
}

// Takes the index as given, without the clamping of the stage lookups, so 3 to 5 select the second
// set.
std::string LevelData::GetWave(int index) const
{
    return config::At(waves, index, std::string(), "waves", id);
}

}  // namespace game

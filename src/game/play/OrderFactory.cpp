/*
 * Turns a wave text and dish percentages into a fixed list of dishes for each customer. The
 * constructor first counts the dishes wanted per type, then builds a deck in which each type is
 * split by percentage, and last deals the customers' dishes from it through GetFoodIdByType. The
 * deck and its used marks are parallel lists, and each draw uses up one entry. Customers keep
 * their position throughout, so an unreadable one leaves an empty order and does not shift the
 * others.
 */
#include "game/play/OrderFactory.h"

#include <array>
#include <charconv>
#include <map>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace game {

namespace {

// Yields at least one part and keeps empty ones: "12__3" gives "12", "" and "3", and an empty text
// gives one empty part. An empty wave therefore counts as one unreadable customer. The parts are
// views into the text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = text.find(separator, begin);
        parts.push_back(text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
        if (end == std::string_view::npos) {
            return parts;
        }
        begin = end + 1;
    }
}

bool ParseInt(std::string_view text, int& value)
{
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // The whole text has to be a number, so "40x" and "+40" are refused.
    return !text.empty() && error == std::errc() && end == last;
}

// A customer's text: one to three dish types 1..4.
bool IsReadableCustomer(std::string_view text)
{
    if (text.empty() || text.size() > OrderFactory::kMaxDishesPerCustomer) {
        return false;
    }
    for (char digit : text) {
        if (digit < '1' || digit > '0' + OrderFactory::kMaxType) {
            return false;
        }
    }
    return true;
}

// Food id -> whole percentage; unreadable or repeated pieces are left out with a log line.
std::map<int, int> ReadPercents(std::string_view spawnPercent)
{
    std::map<int, int> percents;
    if (spawnPercent.empty()) {
        return percents;
    }
    for (std::string_view piece : Split(spawnPercent, '-')) {
        const std::size_t mark = piece.find('_');
        // A piece without a mark, such as the empty one after a trailing '-', is passed over
        // quietly.
        if (mark == std::string_view::npos) {
            continue;
        }
        int foodId = 0;
        int percent = 0;
        if (!ParseInt(piece.substr(0, mark), foodId) || !ParseInt(piece.substr(mark + 1), percent)) {
            LOG_WARNING << "Dish percentage \"" << piece << "\" cannot be read; that dish shares the rest";
            continue;
        }
        // emplace leaves an existing key alone, which is how the first percentage wins.
        if (!percents.emplace(foodId, percent).second) {
            LOG_WARNING << "Dish " << foodId << " has a second percentage \"" << piece << "\"; the first one holds";
        }
    }
    return percents;
}

}  // namespace

OrderFactory::OrderFactory(std::string_view wave, std::string_view spawnPercent, ProductsByType productsByType,
                           engine::Random& random)
    : m_productsByType(std::move(productsByType)), m_random(random)
{
    const std::vector<std::string_view> customers = Split(wave, '_');
    std::vector<bool> readable(customers.size(), false);
    // Indexed directly by type, so slot 0 stays unused.
    std::array<int, kMaxType + 1> count{};
    for (std::size_t i = 0; i < customers.size(); ++i) {
        readable[i] = IsReadableCustomer(customers[i]);
        if (!readable[i]) {
            LOG_WARNING << "Customer " << i << " of wave \"" << wave << "\" reads \"" << customers[i]
                        << "\", not one to three dish types 1.." << kMaxType << "; nobody comes for it";
            continue;
        }
        for (char digit : customers[i]) {
            ++count[digit - '0'];
        }
    }

    const std::map<int, int> percents = ReadPercents(spawnPercent);
    for (int type = 1; type <= kMaxType; ++type) {
        const std::vector<int> ids = m_productsByType(type);
        std::vector<float> shares(ids.size(), 0.0f);
        std::vector<bool> listed(ids.size(), false);
        int remainder = 100;
        int unlisted = 0;
        for (std::size_t k = 0; k < ids.size(); ++k) {
            if (const auto it = percents.find(ids[k]); it != percents.end()) {
                shares[k] = static_cast<float>(it->second) / 100.0f;
                remainder -= it->second;
                listed[k] = true;
            } else {
                ++unlisted;
            }
        }
        if (unlisted > 0) {
            // Dishes without a percentage split what is left evenly; the factor 100 also turns the
            // percentage into a fraction. With 40 and 25 listed, 35 remain: one unlisted dish gets
            // 0.35, two get 35 / 200 = 0.175 each.
            const float unlistedShare = static_cast<float>(remainder) / static_cast<float>(unlisted * 100);
            for (std::size_t k = 0; k < ids.size(); ++k) {
                if (!listed[k]) {
                    shares[k] = unlistedShare;
                }
            }
        }
        // Truncation loses entries; the last dish of the pool order takes all of them.
        const int n = count[type];
        int assigned = 0;
        for (std::size_t k = 0; k < ids.size(); ++k) {
            // For ten dishes with shares 0.40, 0.25 and 0.35, the first gets 4, the second 2 (2.5
            // cut down) and the last 10 - 6 = 4. A type with a single dish gives it all the
            // entries, whatever its percentage.
            const int entries =
                k + 1 == ids.size() ? n - assigned : static_cast<int>(shares[k] * static_cast<float>(n));
            // Filters out shares that come to less than one entry, and negative results when the
            // percentages add up to more than 100.
            if (entries >= 1) {
                dishs.insert(dishs.end(), static_cast<std::size_t>(entries), ids[k]);
                assigned += entries;
            }
        }
    }
    // Must match the deck's size before the first draw, since the marks are read by deck position.
    dishsState.assign(dishs.size(), false);

    orders.resize(customers.size());
    for (std::size_t i = 0; i < customers.size(); ++i) {
        if (!readable[i]) {
            continue;
        }
        for (char digit : customers[i]) {
            // Every readable digit was counted above, so a type with at least one dish has enough
            // entries, provided the callback returns the same ids again. A type without dishes
            // gives -1.
            const int foodId = GetFoodIdByType(digit - '0');
            if (foodId < 0) {
                LOG_WARNING << "Customer " << i << " of wave \"" << wave << "\" orders a dish of type " << digit
                            << " that nobody can order here; nobody comes for it";
                // One dish that cannot be had cancels the whole order. Entries already drawn for
                // this customer stay marked as used.
                orders[i].clear();
                break;
            }
            orders[i].push_back(foodId);
        }
    }
}

int OrderFactory::GetFoodIdByType(int type)
{
    // Uniform among the ids with a free entry: what redrawing until one is free gives, without
    // drawing for ever when none is.
    std::vector<int> candidates;
    for (int id : m_productsByType(type)) {
        if (IsThisIdAvailable(id)) {
            candidates.push_back(id);
        }
    }
    if (candidates.empty()) {
        return -1;
    }
    // Each id has the same chance however many entries it has left: with 4 entries of one dish and
    // 1 of another, either comes up half the time. The percentages act through the deck's limits,
    // not through the odds of a single draw.
    const int foodId = candidates[static_cast<std::size_t>(m_random.Range(0, static_cast<int>(candidates.size())))];
    for (std::size_t k = 0; k < dishs.size(); ++k) {
        if (dishs[k] == foodId && !dishsState[k]) {
            dishsState[k] = true;
            // One draw uses one entry; without the break, every free copy of the dish would be
            // marked.
            break;
        }
    }
    return foodId;
}

bool OrderFactory::IsThisIdAvailable(int foodId) const
{
    for (std::size_t k = 0; k < dishs.size(); ++k) {
        if (dishs[k] == foodId && !dishsState[k]) {
            return true;
        }
    }
    return false;
}

}  // namespace game

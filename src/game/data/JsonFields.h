#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

// Reading plain records from JSON by field name: a record starts from its
// defaults and each present key overwrites its field. A value of the wrong
// type keeps the default and logs one line; unknown keys are ignored. Records
// that nest implement `void ReadJson(const nlohmann::json&)` and
// `void WriteJson(nlohmann::json&) const`.
namespace game::json {

using Json = nlohmann::ordered_json;

// Parses outside or built-in text; nullopt (and a log line naming `what`) when it is not JSON.
inline std::optional<Json> Parse(std::string_view text, std::string_view what)
{
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) {
        LOG_WARNING << "Could not parse " << what << " as JSON";
        return std::nullopt;
    }
    return parsed;
}

template <typename T>
concept JsonRecord = requires(T record, const Json& j) { record.ReadJson(j); };

namespace detail {

inline void WrongType(std::string_view key, const char* expected)
{
    LOG_WARNING << "JSON field \"" << key << "\" is not " << expected << "; its default is kept";
}

// Truncates toward zero and saturates to T's range, so an out-of-range number never wraps
// and never reaches an undefined float-to-int cast. NaN has no integer: nullopt.
template <typename T>
std::optional<T> SaturatingTrunc(double raw)
{
    if (std::isnan(raw)) {
        return std::nullopt;
    }
    // Both bounds are powers of two (or zero), so they are exact in a double.
    constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double hiExclusive = (static_cast<double>(std::numeric_limits<T>::max() / 2) + 1.0) * 2.0;
    const double t = std::trunc(raw);
    if (t <= lo) {
        return std::numeric_limits<T>::min();
    }
    if (t >= hiExclusive) {
        return std::numeric_limits<T>::max();
    }
    return static_cast<T>(t);
}

template <typename T>
bool ReadValue(const Json& value, std::string_view key, T& out)
{
    if constexpr (std::is_same_v<T, bool>) {
        if (value.is_boolean()) {
            out = value.get<bool>();
            return true;
        }
        if (value.is_number_unsigned()) {
            out = value.get<unsigned long long>() != 0;
            return true;
        }
        if (value.is_number_integer()) {
            out = value.get<long long>() != 0;
            return true;
        }
        WrongType(key, "a boolean");
        return false;
    } else if constexpr (std::is_integral_v<T>) {
        // Unsigned first: a value above the signed range would wrap when read as long long.
        if (value.is_number_unsigned()) {
            const unsigned long long raw = value.get<unsigned long long>();
            constexpr auto hi = static_cast<unsigned long long>(std::numeric_limits<T>::max());
            out = raw > hi ? std::numeric_limits<T>::max() : static_cast<T>(raw);
            return true;
        }
        if (value.is_number_integer()) {
            const long long raw = value.get<long long>();
            constexpr long long lo = static_cast<long long>(std::numeric_limits<T>::min());
            constexpr long long hi = static_cast<long long>(std::numeric_limits<T>::max());
            out = static_cast<T>(raw < lo ? lo : (raw > hi ? hi : raw));
            return true;
        }
        if (value.is_number_float()) {
            if (const std::optional<T> saturated = SaturatingTrunc<T>(value.get<double>())) {
                out = *saturated;
                return true;
            }
        }
        WrongType(key, "an integer");
        return false;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (value.is_number()) {
            const double raw = value.get<double>();
            if (std::isnan(raw)) {
                WrongType(key, "a number");
                return false;
            }
            // A double beyond a float's range saturates rather than becoming infinite.
            constexpr double lo = static_cast<double>(std::numeric_limits<T>::lowest());
            constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
            out = static_cast<T>(std::clamp(raw, lo, hi));
            return true;
        }
        WrongType(key, "a number");
        return false;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (value.is_string()) {
            out = value.get<std::string>();
            return true;
        }
        WrongType(key, "a text");
        return false;
    } else if constexpr (JsonRecord<T>) {
        if (value.is_object()) {
            out.ReadJson(value);
            return true;
        }
        WrongType(key, "an object");
        return false;
    } else {
        static_assert(sizeof(T) == 0, "no JSON reader for this type");
    }
}

template <typename T>
bool ReadValue(const Json& value, std::string_view key, std::vector<T>& out)
{
    if (!value.is_array()) {
        WrongType(key, "an array");
        return false;
    }
    std::vector<T> result;
    result.reserve(value.size());
    for (const Json& element : value) {
        T item{};
        ReadValue(element, key, item);  // a bad element keeps its default
        result.push_back(std::move(item));
    }
    out = std::move(result);
    return true;
}

template <typename T>
void WriteValue(Json& target, const T& value)
{
    if constexpr (requires { value.WriteJson(target); }) {
        target = Json::object();
        value.WriteJson(target);
    } else {
        target = value;
    }
}

template <typename T>
void WriteValue(Json& target, const std::vector<T>& values)
{
    target = Json::array();
    for (const T& value : values) {
        Json element;
        WriteValue(element, value);
        target.push_back(std::move(element));
    }
}

}  // namespace detail

// Overwrites `out` with object[key] when present. True when the key was present and readable.
template <typename T>
bool Read(const Json& object, std::string_view key, T& out)
{
    if (!object.is_object()) {
        return false;
    }
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return false;
    }
    return detail::ReadValue(*it, key, out);
}

// Writes `value` under `key`, keeping the order in which keys are written.
template <typename T>
void Write(Json& object, std::string_view key, const T& value)
{
    detail::WriteValue(object[std::string(key)], value);
}

}  // namespace game::json

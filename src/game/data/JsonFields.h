#pragma once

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

template <typename T>
bool ReadValue(const Json& value, std::string_view key, T& out)
{
    if constexpr (std::is_same_v<T, bool>) {
        if (value.is_boolean()) {
            out = value.get<bool>();
            return true;
        }
        if (value.is_number_integer()) {
            out = value.get<long long>() != 0;
            return true;
        }
        WrongType(key, "a boolean");
        return false;
    } else if constexpr (std::is_integral_v<T>) {
        constexpr long long lo = static_cast<long long>(std::numeric_limits<T>::min());
        constexpr long long hi = static_cast<long long>(std::numeric_limits<T>::max());
        if (value.is_number_integer()) {
            const long long raw = value.get<long long>();
            out = static_cast<T>(raw < lo ? lo : (raw > hi ? hi : raw));
            return true;
        }
        if (value.is_number_float()) {
            const double raw = std::trunc(value.get<double>());
            if (std::isfinite(raw)) {
                // Casting a number outside the type is undefined: saturate as above. `past` is the first
                // whole number beyond the type (2^31, 2^63), which a double holds exactly.
                constexpr double past = static_cast<double>(hi) + 1.0;
                out = raw < static_cast<double>(lo) ? static_cast<T>(lo)
                      : raw >= past                 ? static_cast<T>(hi)
                                                    : static_cast<T>(raw);
                return true;
            }
        }
        WrongType(key, "an integer");
        return false;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (value.is_number()) {
            out = value.get<T>();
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

/*
 * Loads one language's texts into a map and answers lookups from it. SetLanguage tries the
 * requested code and then the fallback, and Load replaces the language, the texts and the list of
 * missing keys together. Get returns a text or the key itself, and Format builds on Get to fill in
 * placeholders.
 */
#include "platform/services/Localization.h"

#include "platform/engine/Log.h"
#include "platform/services/Files.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace services {
namespace {

constexpr std::string_view kFolder = "localization/";
constexpr std::size_t kMaxCodeLength = 16;

// A language code picks a file name, so only plain codes such as "en" or "pt-BR" are accepted.
bool IsPlainLanguageCode(std::string_view code)
{
    return !code.empty() && code.size() <= kMaxCodeLength && std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

}  // namespace

Localization::Localization(const Files& files, std::string_view language) : m_files(files)
{
    SetLanguage(language);
}

bool Localization::SetLanguage(std::string_view code)
{
    if (Load(code)) {
        return true;
    }
    if (code != kFallbackLanguage) {
        LOG_WARNING << "Language '" << code << "' is not available; using " << kFallbackLanguage;
        if (Load(kFallbackLanguage)) {
            return false;
        }
    }
    LOG_ERROR << "The fallback language " << kFallbackLanguage << " is missing or damaged; texts show their keys";
    m_language = std::string(kFallbackLanguage);
    m_texts.clear();
    m_reportedMissing.clear();
    return false;
}

// The early returns come before any member changes, so a failed attempt leaves the current
// language in place while SetLanguage goes on to the fallback.
bool Localization::Load(std::string_view code)
{
    if (!IsPlainLanguageCode(code)) {
        return false;
    }
    const std::optional<std::string> text = m_files.LoadResourceText(std::string(kFolder) + std::string(code));
    if (!text) {
        return false;
    }
    const nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        LOG_WARNING << "Localization file for '" << code << "' is not a JSON object";
        return false;
    }
    std::map<std::string, std::string, std::less<>> texts;
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) {
            texts.emplace(key, value.get<std::string>());
        } else {
            LOG_WARNING << "Localization key '" << key << "' in '" << code << "' is not a text; it is skipped";
        }
    }
    m_language = std::string(code);
    m_texts = std::move(texts);
    m_reportedMissing.clear();
    return true;
}

bool Localization::HasKey(std::string_view key) const
{
    return m_texts.find(key) != m_texts.end();
}

std::string Localization::Get(std::string_view key) const
{
    auto it = m_texts.find(key);
    if (it != m_texts.end()) {
        return it->second;
    }
    if (m_reportedMissing.insert(std::string(key)).second) {
        LOG_DEBUG << "No text for key '" << key << "' in " << m_language << "; showing the key";
    }
    return std::string(key);
}

// Walks the pattern once: with the arguments "3" and "5", "{0} of {1}" becomes "3 of 5". Inserted
// text is not scanned again, so an argument that itself contains "{1}" appears unchanged.
std::string Localization::Format(std::string_view key, const std::vector<std::string>& args) const
{
    const std::string pattern = Get(key);
    std::string result;
    result.reserve(pattern.size());
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == '{') {
            std::size_t end = i + 1;
            std::size_t index = 0;
            // The limit on end - i allows four digits, which keeps index from overflowing. In
            // "{12345}" the scan stops at the 5, finds no closing brace there, and the text is
            // copied as written.
            while (end < pattern.size() && pattern[end] >= '0' && pattern[end] <= '9' && end - i <= 4) {
                index = index * 10 + static_cast<std::size_t>(pattern[end] - '0');
                ++end;
            }
            // At least one digit is required, so "{}" is kept. When the test fails only the brace
            // is copied, and scanning resumes right after it.
            if (end > i + 1 && end < pattern.size() && pattern[end] == '}' && index < args.size()) {
                result += args[index];
                i = end + 1;
                continue;
            }
        }
        result += pattern[i];
        ++i;
    }
    return result;
}

}  // namespace services

#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace services {

class Files;

// The game's texts in one language, read from the resource localization/<language>.json: one flat object of
// key -> text. A key without a text shows as the key itself, so a missing translation is visible, never blank.
class Localization {
public:
    static constexpr std::string_view kFallbackLanguage = "en";

    explicit Localization(const Files& files, std::string_view language = kFallbackLanguage);

    // Loads `code`; an unknown or damaged language falls back to English with a log line (returns false then).
    bool SetLanguage(std::string_view code);
    const std::string& CurrentLanguage() const { return m_language; }

    bool HasKey(std::string_view key) const;
    // The keys asked for (Get, Format) that had no text in the current language, so far.
    const std::set<std::string, std::less<>>& MissingKeys() const { return m_reportedMissing; }
    std::string Get(std::string_view key) const;
    // Get(key) with each {0}, {1}, ... replaced by that argument; a placeholder without an argument is kept.
    std::string Format(std::string_view key, const std::vector<std::string>& args) const;

private:
    bool Load(std::string_view code);

    const Files& m_files;
    std::string m_language;
    std::map<std::string, std::string, std::less<>> m_texts;
    // Missing keys already logged, so a label drawn every frame logs once.
    mutable std::set<std::string, std::less<>> m_reportedMissing;
};

}  // namespace services

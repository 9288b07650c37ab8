#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Object;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

class QuitPanelController;

// The main menu scene's controller. On start it empties the panel stack,
// starts the menu music, credits the level just won (its stars at once, its
// gold, rubies and experience a moment later) and lists the unlocked levels of
// the configured restaurants. A level button starts that level: energy,
// boosters, save, then the scene change. Every frame it hands a released back
// key to the panel stack with the menu's column.
//
// The list takes one press: from a level button's press until the scene
// changes, and while a won level is still being credited, further presses are
// ignored (a start then would hand over a new level and lose the credit).
class MainMenuController : public engine::Component {
public:
    static constexpr std::string_view kMenuMusic = "menu_music";
    // Real seconds before the credit, then before it is paid; real time, so a
    // clock a level left frozen cannot hold the player's rewards back.
    static constexpr double kCreditDelay = 0.1;
    static constexpr double kCreditPayDelay = 0.75;
    // Levels of chapters above this are event levels: no credit here.
    static constexpr int kLastRegularChapter = 50;
    static constexpr std::string_view kEarnRubySource = "ruby.state";
    // Prefix of a level button's object name: "LevelButton_<chapter>_<level>".
    static constexpr std::string_view kLevelButtonPrefix = "LevelButton_";

    struct LevelEntry {
        int chapter = 0;
        int levelId = 0;
        int stageCount = 0;
    };

    // --- Scene data ---
    std::string menuMusic{kMenuMusic};
    engine::WeakRef<engine::Text> goldText;
    engine::WeakRef<engine::Text> rubyText;
    engine::WeakRef<engine::Text> energyText;
    engine::WeakRef<QuitPanelController> quitPanel;
    // The level list: rows are built from the template under the content, one below the other.
    engine::WeakRef<engine::ScrollRect> levelList;
    engine::WeakRef<engine::RectTransform> levelListContent;
    std::string levelButtonTemplate;
    float levelRowHeight = 0.0f;
    float levelListPadding = 0.0f;

    // The level start of a level button.
    void OnClickLevel(int chapter, int levelId);
    void OnBackKey();

    // The levels the list shows: per unlocked restaurant, in configuration order,
    // every level passed and the one after.
    std::vector<LevelEntry> UnlockedLevels() const;
    bool IsListLocked() const { return m_lockUI || m_crediting; }
    bool IsCrediting() const { return m_crediting; }
    void RefreshHud();

protected:
    void Start() override;
    void Update() override;

private:
    // Raises the stars now; the sequence pays the rest.
    void BeginCredit();
    engine::Sequence IECreditLevel(int chapter, int levelId, int stageCount, int gold, int experience);
    void BuildLevelList();
    void ShowMessage(const std::string& message);
    std::string Localized(std::string_view key, const std::vector<std::string>& args = {}) const;

    bool m_lockUI = false;
    bool m_crediting = false;
};

}  // namespace game

#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
class Object;
class Scene;
}  // namespace engine

namespace game {

class Quest;

// The daily quest definitions, the quest panel with its rows, the float-up note, the hand that points at the
// quest button, and the button itself on the menu. Also a preview scene: the panel open over a set in progress.
class QuestTemplates {
public:
    static constexpr std::string_view kQuestPanel = "QuestPanel";
    static constexpr std::string_view kQuestTutorialHand = "QuestTutorialHand";

    // --- Names the player taps ---
    static constexpr std::string_view kQuestButton = "QuestButton";
    static constexpr std::string_view kQuestClose = "QuestCloseButton";
    static constexpr std::string_view kFinalGiftButton = "QuestGiftClaimButton";
    // Row i's buttons are these followed by i.
    static constexpr std::string_view kRowClaim = "QuestClaimButton_";
    static constexpr std::string_view kRowVideoRefresh = "QuestVideoRefreshButton_";
    static constexpr std::string_view kRowRubyRefresh = "QuestRubyRefreshButton_";
    static constexpr std::string_view kRow = "QuestRow_";
    static constexpr std::string_view kNewDot = "QuestNewDot";
    static constexpr std::string_view kClaimDot = "QuestClaimDot";
    static constexpr std::string_view kLock = "QuestLock";

    static constexpr std::string_view kPreviewScene = "QuestPreview";

    // Every definition in its fixed order; their asset names name their files.
    static std::vector<std::unique_ptr<Quest>> Definitions();

    static void Register(engine::Engine& engine);
    // The quest button at the lower right of the menu, clear of the row of goals' buttons, with the float-up note;
    // the panel opens on `overlay`.
    static void PlaceMenuButton(engine::Object& canvas, engine::Object& overlay);
    static void BuildPreview(engine::Scene& scene);
};

}  // namespace game

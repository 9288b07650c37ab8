#pragma once

#include <string>
#include <string_view>

namespace engine {
class Engine;
class Object;
class Scene;
}  // namespace engine

namespace game {

class EventButtonsController;

// The weekly event restaurants in the menu: their two buttons with the time left, a level list panel for
// each, the rows, boxes and introductions they build from.
class EventSelectorTemplates {
public:
    static constexpr std::string_view kPanelPrefix = "EventLevelPanel_";
    static constexpr std::string_view kPlayButton = "EventPlayButton";
    static constexpr std::string_view kCloseButton = "EventCloseButton";
    static constexpr std::string_view kIntroPlay = "EventIntroPlay";
    static constexpr std::string_view kIntroClose = "EventIntroClose";
    static constexpr std::string_view kCountdownPrefix = "EventCountdown_";
    static constexpr std::string_view kPreviewScene = "EventLevelsPreview";

    // Template names of one event restaurant's row, box and introduction.
    static std::string RowName(int chapter);
    static std::string BoxName(int chapter);
    static std::string IntroName(int chapter);

    static void Register(engine::Engine& engine);
    // Builds both event buttons on `canvas`, both level lists hidden under it, and their controller;
    // their popups open under `overlay`.
    static EventButtonsController* Place(engine::Object& canvas, engine::Object& overlay);
    // The menu with event restaurant 51's level list open on a progress that has won its first four
    // levels. Meant for a throwaway data folder.
    static void BuildPreview(engine::Scene& scene);
};

}  // namespace game

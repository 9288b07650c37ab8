/*
 * Draws a row of five consecutive event levels from the event store. DrawLevelGroup finds the
 * row's first level with FirstOfGroup, then gives each slot its number and one of three looks:
 * passed, next or locked. Every widget is reached through a weak reference and skipped when
 * absent, so a partly filled layout still draws.
 */
#include "game/play/panels/EventLevelGroup.h"

#include <cstddef>
#include <string>

#include "game/data/EventDataController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

constexpr float kNextLevelScale = 0.75f;
constexpr std::size_t kPassedSprite = 0;
constexpr std::size_t kNextSprite = 1;
constexpr std::size_t kLockedSprite = 2;

}  // namespace

int EventLevelGroup::FirstOfGroup(int levelId)
{
    if (levelId < 1) {
        levelId = 1;
    }
    // Counts from zero to find the offset inside the group, then steps back by it: 7 gives 7 - (6
    // % 5) = 6, 10 gives 10 - (9 % 5) = 6, and 5 gives 1.
    return levelId - ((levelId - 1) % kGroupSize);
}

void EventLevelGroup::DrawLevelGroup(engine::Engine& engine, int chapter, int levelId)
{
    EventDataController* events = EventDataController::Instance(engine);
    if (!events) {
        LOG_WARNING << "No event store; the event level group stays as built";
        return;
    }
    const int first = FirstOfGroup(levelId);
    const int next = events->GetNextLevel(chapter);
    for (std::size_t i = 0; i < static_cast<std::size_t>(kGroupSize); ++i) {
        const int level = first + static_cast<int>(i);
        if (engine::Text* label = levelsText[i].Get()) {
            label->text = std::to_string(level);
        }
        // Hidden first and shown again only in the passed branch, so a tick left from the layout
        // or an earlier draw does not stay on an unpassed level.
        if (engine::Image* tick = ticks[i].Get()) {
            tick->GetObject().SetActive(false);
        }
        engine::Image* marker = levelsIcon[i].Get();
        // Passed is tested before next, so a level that is both gets the tick and no frame.
        if (events->GetLevelState(chapter, level) > 0) {
            if (marker) {
                marker->sprite = levelIconSprites[kPassedSprite];
            }
            if (engine::Image* tick = ticks[i].Get()) {
                tick->GetObject().SetActive(true);
            }
        } else if (level == next) {
            if (marker) {
                if (engine::Object* holder = marker->GetObject().Parent()) {
                    holder->SetLocalScale({kNextLevelScale, kNextLevelScale, kNextLevelScale});
                }
                marker->sprite = levelIconSprites[kNextSprite];
            }
            if (engine::Image* frame = focusFrames[i].Get()) {
                frame->GetObject().SetActive(true);
            }
        } else if (marker) {
            marker->sprite = levelIconSprites[kLockedSprite];
        }
    }
}

}  // namespace game

/*
 * Plays the float-up note for one quest. Init fills the texts, sets the bar to the count last
 * shown (tmpCount) and starts DoQuestAnimation, which grows the bar to the current count, shows
 * the tick if the threshold is met and plays the leaving animation. The note object itself stays
 * active until HideFloatNotification is called. originProgressWidth is the full bar width and is
 * only read here, so it has to be set beforehand.
 */
#include "game/retention/QuestFloatUpNotification.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/retention/Quest.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Tween.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

// The share of the threshold, held to the bar; a threshold of 0 reads as full.
float Share(int value, int threshold)
{
    // 3 of 4 gives 0.75, and 5 of 4 is held to 1. The threshold is tested first, so there is no
    // division by 0.
    return threshold <= 0 ? 1.0f : std::clamp(static_cast<float>(value) / static_cast<float>(threshold), 0.0f, 1.0f);
}

std::string Fraction(int value, int threshold)
{
    return std::to_string(value) + "/" + std::to_string(threshold);
}

}  // namespace

void QuestFloatUpNotification::Init(const Quest& quest)
{
    engine::Engine& engine = GetEngine();
    if (engine::Text* label = tittle.Get()) {
        label->text = quest.Name(engine);
    }
    if (engine::Text* label = description.Get()) {
        label->text = quest.Description(engine);
    }
    if (engine::Text* label = progressText.Get()) {
        label->text = Fraction(quest.tmpCount, quest.rewardThreshold);
    }
    if (engine::RectTransform* bar = progressBar.Get()) {
        bar->sizeDelta.x = originProgressWidth * Share(quest.tmpCount, quest.rewardThreshold);
    }
    if (engine::Object* tick = tickImage.Get()) {
        tick->SetActive(false);
    }
    if (engine::Object* shown = note.Get()) {
        shown->SetActive(true);
    }
    // A note still playing is cut first, or its later steps would write the previous quest's count
    // over this one.
    StopAllSequences();
    // The numbers are passed by value, so the sequence keeps no reference to a quest that may be
    // replaced during its waits.
    StartSequence(DoQuestAnimation(quest.count, quest.rewardThreshold));
}

engine::Sequence QuestFloatUpNotification::DoQuestAnimation(int count, int threshold)
{
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(engine::PanelAnimations::kAppear);
    }
    co_await engine::WaitSeconds(kAppearWait);
    if (engine::RectTransform* bar = progressBar.Get()) {
        const float from = bar->sizeDelta.x;
        const float to = originProgressWidth * Share(count, threshold);
        const float full = originProgressWidth;
        GetEngine()
            .Tweens()
            .Float(*this, from, to, kGrowTime,
                   [this, full, threshold](float width) {
                       if (engine::RectTransform* grown = progressBar.Get()) {
                           grown->sizeDelta.x = width;
                       }
                       // The count is worked back from the width, so text and bar move together:
                       // with a full width of 200 and a threshold of 10, a width of 130 gives 6.5
                       // and shows 6. A full width of 0 would divide by zero, so the text is then
                       // left alone.
                       if (engine::Text* label = progressText.Get(); label && full > 0.0f) {
                           label->text = Fraction(static_cast<int>(std::floor(width * threshold / full)), threshold);
                       }
                   })
            .SetEase(engine::Ease::OutQuint)
            .SetKey(std::string(kTweenKey) + std::to_string(GetEngine().Time().Time()));
    }
    // The tween runs beside this sequence, which waits out the same length before the tick.
    co_await engine::WaitSeconds(kGrowTime);
    if (engine::Object* tick = tickImage.Get()) {
        tick->SetActive(count >= threshold);
    }
    if (engine::Text* label = progressText.Get()) {
        // Writes the exact count, as the rounded-down one may end one short. A count past the
        // threshold shows here too: 12 of 10 ends as 12/10, though the bar stopped at full.
        label->text = Fraction(count, threshold);
    }
    co_await engine::WaitSeconds(kTickWait);
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(engine::PanelAnimations::kDisappear);
    }
}

void QuestFloatUpNotification::HideFloatNotification()
{
    StopAllSequences();
    if (engine::Object* shown = note.Get()) {
        shown->SetActive(false);
    }
}

}  // namespace game

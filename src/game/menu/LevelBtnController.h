#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {
class Image;
class Object;
class Text;
}  // namespace engine

namespace game {

class LevelSelectorController;

// Scales an object to 1.2, 0.95 and back to 1 in three 0.1 s steps: the nudge of a
// button the player is led to. The tween's key is the prefix and the time.
void PulseButton(engine::Object& target, std::string_view keyPrefix = "PlayBtn");

// A row of a level list (the levels tab's or an event's): its levels in its first slots, the slots left
// over hidden.
void HideRowSlot(engine::Component& slot);
template <class Button, std::size_t N>
void FillRowSlots(const std::array<engine::WeakRef<Button>, N>& slots, int chapter, const std::vector<int>& levels)
{
    for (std::size_t slot = 0; slot < N; ++slot) {
        Button* button = slots[slot].Get();
        if (!button) {
            continue;
        }
        if (slot < levels.size()) {
            button->DelayInit(chapter, levels[slot]);
        } else {
            HideRowSlot(*button);
        }
    }
}
// The box after a row's levels, built from `templateName` in the row's first free slot `freeSlot`
// (may be null); null, with a log line naming the `what`, when the template is unknown.
engine::Object* SpawnRowBox(engine::Component& row, const std::string& templateName, std::string_view name,
                            engine::Component* freeSlot, std::string_view what);

// One level of the levels tab: its number, stars (or the extra-job mark), the key still to win and
// the look of a level played, current or locked. A locked level takes no taps.
class LevelBtnController : public engine::Component {
public:
    static constexpr double kFocusDelay = 0.1;
    // A built button is named "LevelButton_<chapter>_<level>".
    static constexpr std::string_view kNamePrefix = "LevelButton_";
    // The current level breathes between these scales, once per period (seconds).
    static constexpr float kPulseAmplitude = 0.06f;
    static constexpr float kPulsePeriod = 1.2f;

    int chapter = 0;
    int index = 0;
    engine::WeakRef<LevelSelectorController> levelSelector;
    // 0 played, 1 current, 2 locked.
    std::array<engine::Sprite, 3> cakeSprites;
    std::vector<engine::Sprite> starBackgrounds;
    engine::WeakRef<engine::Image> cakeBackground;
    engine::WeakRef<engine::Object> focusFrame;
    engine::WeakRef<engine::Object> key;
    engine::WeakRef<engine::Text> levelIndex;
    std::array<engine::WeakRef<engine::Object>, 3> stars;
    std::array<engine::WeakRef<engine::Image>, 3> starsBackground;
    engine::WeakRef<engine::Object> extraJobslevel;
    bool canInteract = false;

    void DelayInit(int chapterId, int levelIndexValue);
    void OnSelectLevel();
    void OnLostFocus();
    bool IsCurrent() const { return m_current; }
    bool IsKeyShown() const;

protected:
    void Update() override;

private:
    engine::Sequence IEDelayInit();

    bool m_current = false;
    float m_pulseTime = 0.0f;
};

// One row of three level slots; the last row of a segment also holds the key box.
class LevelBtnContainer : public engine::Component {
public:
    std::array<engine::WeakRef<LevelBtnController>, 3> levelBtns;
    std::string keyBoxTemplate;

    // Creates a row from `templateName` under `parent`; null (log line) when the template is unknown.
    static LevelBtnContainer* Spawn(engine::Engine& engine, const std::string& templateName, engine::Object& parent);
    void Init(int chapter, const std::vector<int>& levelsIndex, bool isLastContainer);
    engine::Object* KeyBox() const { return m_keyBox.Get(); }

private:
    engine::WeakRef<engine::Object> m_keyBox;
};

// One stage mark of the level detail: won or not, and the key on the stage that grants it.
class SubLevelBtnController : public engine::Component {
public:
    // 0 not won, 1 won.
    std::array<engine::Sprite, 2> levelBtnSprites;
    std::array<engine::Sprite, 2> starBackgroundSprites;
    engine::WeakRef<engine::Image> levelImage;
    engine::WeakRef<engine::Image> starBackground;
    engine::WeakRef<engine::Object> star;
    engine::WeakRef<engine::Object> key;

    void Init(bool isPassed, bool isKey);
    bool IsPassed() const { return m_passed; }

private:
    bool m_passed = false;
};

}  // namespace game

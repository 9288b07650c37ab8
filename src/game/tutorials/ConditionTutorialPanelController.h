#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Engine;
class Object;
class Text;
}  // namespace engine

namespace game {

class Machine;

// The tip popups the game events open. Each is a copy of a template made with the scenes; while it is
// open the game clock stands still (time scale 0) and its tap restarts it and closes the copy.
class TipPanel : public engine::Component {
public:
    std::string popUpClip;

    // The game clock frozen (0) or running (1).
    static void SetTimeScale(engine::Engine& engine, float scale);
    static bool CanBack(engine::Engine& engine);
    static void SetCanBack(engine::Engine& engine, bool canBack);
    // The hole of a popup over a world position: (x, y) taken, z kept.
    static void MoveOver(engine::Object& target, engine::Vec3 world);

protected:
    void PlayClip();
    // Destroys the popup; later taps on it do nothing.
    void Close(float delay = 0.0f);
    bool m_closed = false;
};

// The reference member: a text box that explains a level's condition or limit.
class ConditionTutorialPanelController : public TipPanel {
public:
    static constexpr double kButtonDelay = 0.5;
    engine::WeakRef<engine::Text> tutorialMessage;

    static ConditionTutorialPanelController* Spawn(engine::Engine& engine, std::string_view templateName,
                                                   const std::string& message);
    void Init(const std::string& message);
    void OnClick();

private:
    engine::Sequence DelayEnableButton();
};

// Points at where the condition was broken; opens only while the back key is on.
class ConditionViolatePanelController : public TipPanel {
public:
    static constexpr std::string_view kMainCanvas = "Canvas";
    engine::WeakRef<engine::Object> mask;
    engine::WeakRef<engine::Text> tutorialMessage;
    engine::WeakRef<engine::Object> mainCanvas;

    static ConditionViolatePanelController* Spawn(engine::Engine& engine, std::string_view templateName,
                                                  engine::Vec3 position, const std::string& message);
    void OnClick();

private:
    engine::Sequence DelayStop();
};

// Two taps: the first moves the hole onto the heart and hides the text, the second closes.
class HeartTutorialPanel : public TipPanel {
public:
    engine::Vec3 maskPos;
    engine::WeakRef<engine::Object> mask;
    engine::WeakRef<engine::Object> messagePanel;
    engine::WeakRef<engine::Text> tutorialMessage;
    int clickCount = 0;

    static HeartTutorialPanel* Spawn(engine::Engine& engine, std::string_view templateName, engine::Vec3 heartPosition);
    void OnClick();
};

// Points at a burned station; only a double tap throws the food away.
class FoodTossTutorialPanel : public TipPanel {
public:
    static constexpr double kDoubleTap = 0.5;
    engine::WeakRef<engine::Object> mask;
    engine::WeakRef<engine::Object> focusBtn;
    double timeStamp = 0.0;
    engine::WeakRef<Machine> burnMachine;

    static FoodTossTutorialPanel* Spawn(engine::Engine& engine, std::string_view templateName, Machine& station);
    void OnClick();
};

// Points at a newly ordered dish; the template's own kind decides the look and the tap.
class FoodTutorialPanel : public TipPanel {
public:
    static constexpr double kCloseDelay = 0.1;
    engine::WeakRef<engine::Object> mask;

    // A copy of the template, opened over the order icon.
    static FoodTutorialPanel* SpawnFrom(engine::Engine& engine, std::string_view templateName, engine::Vec3 position);
    virtual void Spawn(engine::Vec3 position) = 0;
    virtual void OnClick() = 0;
};

class CommonFoodTutorialPanel : public FoodTutorialPanel {
public:
    void Spawn(engine::Vec3 position) override;
    void OnClick() override;

private:
    // Put back as it was found: forcing it on would let the pause panel open during a scripted lesson.
    bool m_couldBack = true;
};

// The drink order: the tap serves from the drink station group.
class WaterFoodTutorialPanel : public FoodTutorialPanel {
public:
    void Spawn(engine::Vec3 position) override;
    void OnClick() override;

private:
    engine::Sequence DelayCall();
};

// In the level selector: a pointer at the play button, shown after a start delay.
class PlayBtnTutorialPanel : public TipPanel {
public:
    static constexpr double kStartDelay = 2.0;
    std::vector<engine::WeakRef<engine::Object>> children;

    static PlayBtnTutorialPanel* Spawn(engine::Engine& engine, std::string_view templateName);
    void OnClick();
    // Closed by the screen under it (another tab, the panel's close): the back key comes back with it.
    void Dismiss();

protected:
    void Start() override;

private:
    engine::Sequence StartStep();
};

}  // namespace game

/*
 * Runs the key box and the popup that shows its count. On start the box takes its segment's end
 * and granted keys from the levels tab, holds back one key if the level just passed has earned it,
 * and then plays that key flying in. The catalogue's lastestPassedLevel triggers the flight and is
 * cleared when the sequence ends, so the same key does not fly twice; taps are ignored until then.
 * Afterwards a tap either opens a full box, which destroys itself before handing over to the
 * levels tab, or spawns the popup, whose Continue selects the level the store names as still
 * needing attention.
 */
#include "game/menu/KeyBoxBtnController.h"

#include <algorithm>
#include <vector>

#include "game/core/AudioController.h"
#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/LevelDataController.h"
#include "game/menu/LevelBtnController.h"
#include "game/menu/LevelSelectorController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/anim/SkeletonAnimation.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/SettingsStore.h"

namespace game {
namespace {

void Play(const engine::WeakRef<engine::SkeletonAnimation>& skeleton, std::string_view animation, bool loop)
{
    if (engine::SkeletonAnimation* target = skeleton.Get()) {
        target->SetAnimation(0, animation, loop);
    }
}

void PlaySound(engine::Engine& engine, const std::string& clip)
{
    // An empty clip name means no sound, so the audio fields may be left unset.
    if (AudioController* audio = AudioController::Instance(engine); audio && !clip.empty()) {
        audio->PlaySfx(clip);
    }
}

void PlaceEffect(engine::Engine& engine, const std::string& templateName, engine::Vec3 at, float life)
{
    if (templateName.empty()) {
        return;
    }
    // The delayed Destroy is the effect's only cleanup here, so callers need not keep the object.
    if (engine::Object* effect = engine.Instantiate(templateName, at)) {
        engine.Destroy(*effect, life);
    }
}

}  // namespace

// --- Key box ---

void KeyBoxBtnController::Start()
{
    engine::Engine& engine = GetEngine();
    LevelSelectorController* selector = engine.FindObjectOfType<LevelSelectorController>(true);
    levelSelector = selector;
    DataController* store = DataController::Instance(engine);
    if (!selector || !store) {
        LOG_WARNING << "A key box has no levels tab or progress store; it stays empty";
        return;
    }
    chapter = store->currentChapter;
    // The indexing below relies on SegmentEnds returning at least one entry and on SegmentPosition
    // being a valid index into it.
    const std::vector<int> ends = selector->SegmentEnds(chapter);
    const std::size_t segment = selector->SegmentPosition(chapter);
    totalLevels = std::max(0, ends[segment]);
    totalKeys = selector->KeysGranted(chapter, totalLevels);
    // With ends {10, 20} in segment 0, 10 keys of 10 turn the label into 10/20 once the tab no
    // longer keeps the full segment. In the last segment the min holds the index on the final end,
    // so the total does not change.
    if (totalKeys == totalLevels && !selector->KeepsFullSegment(chapter, totalLevels)) {
        // This segment's box was opened: the box waits for the next one's keys.
        totalLevels = std::max(0, ends[std::min(segment + 1, ends.size() - 1)]);
    }
    // The key still to fly in is not counted yet.
    const LevelDataController* catalogue = LevelDataController::Instance(engine);
    const std::optional<LevelData> passed = catalogue ? catalogue->lastestPassedLevel : std::nullopt;
    // Only a level of the chapter on show can have a key on its way; the stored state decides
    // whether that pass has just granted it.
    const bool pending = passed && passed->chapter == chapter &&
                         passed->IsJustGrantKey(store->GetLevelState(passed->chapter, passed->id));
    // With 6 keys granted of 10 and one pending, the label starts at 5/10 and CollectKey raises it
    // to 6/10 when the key has landed.
    ShowCount(pending ? totalKeys - 1 : totalKeys);
    StartSequence(CollectKey());
}

std::string KeyBoxBtnController::CountText() const
{
    const engine::Text* label = keyCountText.Get();
    return label ? label->text : std::string();
}

void KeyBoxBtnController::ShowCount(int keys)
{
    if (engine::Text* label = keyCountText.Get()) {
        label->text = std::to_string(keys) + "/" + std::to_string(totalLevels);
    }
}

// Takes the object's centre on the canvas relative to the row's centre and divides by the row's
// scale: a point at x 300 with the row's centre at 100 and a scale of 2 gives 100. A scale of 0 is
// replaced by 1 to avoid dividing by zero.
engine::Vec2 KeyBoxBtnController::RowPoint(const engine::Object& object) const
{
    const engine::Object* row = GetObject().Parent();
    if (!row) {
        return {};
    }
    const engine::RectTransform::Frame frame = engine::RectTransform::FrameOf(*row);
    const engine::Vec2 point = engine::RectTransform::CanvasRectOf(object).Center();
    const engine::Vec2 centre = frame.ToCanvas().Center();
    const float sx = frame.scale.x != 0.0f ? frame.scale.x : 1.0f;
    const float sy = frame.scale.y != 0.0f ? frame.scale.y : 1.0f;
    return {(point.x - centre.x) / sx, (point.y - centre.y) / sy};
}

engine::Sequence KeyBoxBtnController::CollectKey()
{
    engine::Engine& engine = GetEngine();
    // Blocks OnClickBox for the whole sequence, including the start delay when no key turns out to
    // be pending.
    isCollectingKey = true;
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    // This is a copy, so the waits below work with the same passed level even if the catalogue's
    // entry changes meanwhile.
    const std::optional<LevelData> passed = catalogue ? catalogue->lastestPassedLevel : std::nullopt;
    co_await engine::WaitSeconds(kStartDelay);
    DataController* store = DataController::Instance(engine);
    LevelSelectorController* selector = levelSelector.Get();
    const bool justGranted = passed && store && selector && passed->chapter == chapter &&
                             passed->IsJustGrantKey(store->GetLevelState(passed->chapter, passed->id));
    if (justGranted) {
        ShowCount(totalKeys - 1);
        LevelBtnController* button = selector->GetLevelBtn(passed->chapter, passed->id);
        engine::Object* row = GetObject().Parent();
        // The row is the parent because RowPoint yields positions in the row's space, which is
        // what the anchored position needs.
        engine::Object* flying = row && !keyPropTemplate.empty() ? engine.Instantiate(keyPropTemplate, row) : nullptr;
        // The key can be destroyed during any of the waits, so after each one it is reached
        // through this reference again and not through the raw pointers.
        engine::WeakRef<engine::Object> key(flying);
        auto* rect = flying ? flying->GetComponent<engine::RectTransform>() : nullptr;
        auto* skeleton = flying ? flying->GetComponent<engine::SkeletonAnimation>() : nullptr;
        if (flying) {
            flying->SetName(std::string(kFlyingKeyName));
        }
        if (button) {
            PlaceEffect(engine, finishLevelEffectTemplate, button->GetObject().Position(), kEffectLife);
            if (rect) {
                // The flight starts at the button's key icon, or at the button's own centre if it
                // has none. Without a button the key starts where its template puts it.
                const engine::Object* icon = button->key.Get();
                rect->SetAnchoredPosition(RowPoint(icon ? *icon : button->GetObject()));
            }
        }
        if (skeleton) {
            skeleton->SetAnimation(0, kKeyAnimation, false);
        }
        co_await engine::WaitSeconds(kKeyShowSeconds);
        if (auto* flyingLook = key.Get() ? key->GetComponent<engine::SkeletonAnimation>() : nullptr) {
            flyingLook->SetAnimation(0, kIdleAnimation, true);
        }
        if (LevelSelectorController* tab = levelSelector.Get()) {
            tab->FocusBoxKey();
        }
        const engine::Object* icon = keySkeleton.Get() ? &keySkeleton->GetObject() : &GetObject();
        // Measured against the row, so the target stays right if the row and the box shift
        // together on the canvas.
        const engine::Vec2 target = RowPoint(*icon);
        rect = key.Get() ? key->GetComponent<engine::RectTransform>() : nullptr;
        // A missing key or rect skips the loop below, and the count still goes up after the sound
        // and animation.
        const engine::Vec2 start = rect ? rect->AnchoredPosition() : target;
        const double startTime = engine.Time().Time();
        // The position follows elapsed time, not the number of frames: after 0.1 s the factor is
        // 0.4, so a key going from x 0 to x 200 stands at 80. The loop ends within 0.1 of the
        // target or when the key is gone.
        while (rect && key.Get() && (target - rect->AnchoredPosition()).Length() > kArrivalDistance) {
            // The factor stops at 1, so the key always lands.
            const float t = std::min(1.0f, static_cast<float>(engine.Time().Time() - startTime) * kFlySpeed);
            rect->SetAnchoredPosition(start + (target - start) * t);
            co_await engine::NextFrame{};
            // Fetched anew after every frame, because the pointer from before the wait dangles if
            // the key was destroyed.
            rect = key.Get() ? key->GetComponent<engine::RectTransform>() : nullptr;
        }
        if (engine::Object* landed = key.Get()) {
            if (rect) {
                // Closes the gap of up to kArrivalDistance that the loop may leave.
                rect->SetAnchoredPosition(target);
            }
            engine.Destroy(*landed);
        }
        PlaySound(engine, keyReceivedAudio);
        Play(keySkeleton, kKeyAnimation, false);
        co_await engine::WaitSeconds(kKeyShowSeconds);
        ShowCount(totalKeys);
        Play(keySkeleton, kIdleAnimation, false);
        co_await engine::WaitSeconds(kSettleSeconds);
        if (totalKeys == totalLevels) {
            // Bound by reference, so the pushes below go into the store's list and done() sees
            // them at once.
            std::vector<int>& tutorials = store->GetTutorialData();
            auto done = [&tutorials] {
                return std::find(tutorials.begin(), tutorials.end(), kGuideTutorial) != tutorials.end();
            };
            auto* settings = engine.Service<services::SettingsStore>();
            // A legacy mark adds the guide's id to the list first, which makes the next done()
            // true and keeps the guide closed.
            if (settings && settings->GetInt(kLegacyGuideKey, 0) == 1 && !done()) {
                tutorials.push_back(kGuideTutorial);
            }
            if (!done()) {
                // Recorded before the guide opens and even if the tab has no handler for it, so it
                // is offered once.
                tutorials.push_back(kGuideTutorial);
                if (LevelSelectorController* tab = levelSelector.Get(); tab && tab->openKeyBoxGuide) {
                    tab->openKeyBoxGuide(GetObject().Position());
                }
            }
        } else if (LevelSelectorController* tab = levelSelector.Get()) {
            tab->FocusCurrentLevel();
        }
    }
    ShowCount(totalKeys);
    isCollectingKey = false;
    if (catalogue) {
        // Cleared on every path, key or no key; otherwise the next key box to start would take
        // this pass as pending again.
        catalogue->lastestPassedLevel.reset();
        catalogue->collectedGold = 0;
    }
}

void KeyBoxBtnController::OnClickBox()
{
    if (isCollectingKey) {
        return;
    }
    engine::Engine& engine = GetEngine();
    if (totalKeys >= totalLevels) {
        // The flag turns away further taps during the 0.8 s before the box is destroyed, so the
        // opening runs once.
        if (hasClickOpenBox) {
            return;
        }
        hasClickOpenBox = true;
        StartSequence(DelayOpenBox());
        return;
    }
    LevelSelectorController* selector = levelSelector.Get();
    KeyPanelController::Spawn(engine, keyPanelTemplate, selector, selector ? selector->popupParent.Get() : nullptr,
                              totalKeys, totalLevels);
}

engine::Sequence KeyBoxBtnController::DelayOpenBox()
{
    engine::Engine& engine = GetEngine();
    Play(boxSkeleton, kOpenAnimation, false);
    PlaceEffect(engine, openBoxEffectTemplate, GetObject().Position(), kEffectLife);
    co_await engine::WaitSeconds(kOpenDelay);
    // Copied out of the box first, so the step after Destroy does not read a member of the
    // destroyed component.
    engine::WeakRef<LevelSelectorController> selector = levelSelector;
    engine.Destroy(GetObject());
    if (LevelSelectorController* tab = selector.Get()) {
        tab->OnClickOpenLevelBox();
    }
}

// --- Key popup ---

KeyPanelController* KeyPanelController::Spawn(engine::Engine& engine, std::string_view templateName,
                                              LevelSelectorController* levelSelector, engine::Object* parent,
                                              int totalKeys, int totalLevels)
{
    engine::Object* object = engine.Instantiate(templateName, parent);
    auto* panel = object ? object->GetComponent<KeyPanelController>() : nullptr;
    if (!panel) {
        LOG_WARNING << "No key popup to open from \"" << templateName << "\"";
        // A template without a KeyPanelController still produced an object, which is removed here
        // so that no popup nobody controls stays on screen.
        if (object) {
            engine.Destroy(*object);
        }
        return nullptr;
    }
    panel->Init(levelSelector, totalKeys, totalLevels);
    if (UIController* registry = UIController::Instance(engine)) {
        registry->SetUIUnlockKey(panel);
    }
    return panel;
}

void KeyPanelController::Init(LevelSelectorController* selector, int totalKeys, int totalLevels)
{
    levelSelector = selector;
    PlaySound(GetEngine(), popUpClip);
    if (engine::Text* label = keyCount.Get()) {
        label->text = std::to_string(totalKeys) + "/" + std::to_string(totalLevels);
    }
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(engine::PanelAnimations::kAppear);
    }
}

void KeyPanelController::OnClickContinue()
{
    Close(true);
}

void KeyPanelController::OnHide()
{
    Close(false);
}

void KeyPanelController::Close(bool selectFocusLevel)
{
    // Continue and OnHide both end here; when BeginClose returns false, no level is selected and
    // no second IEClose starts.
    if (!BeginClose(m_closing, anim.Get())) {
        return;
    }
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    LevelSelectorController* selector = levelSelector.Get();
    if (selectFocusLevel && store && selector) {
        const int chapter = store->currentChapter;
        // The chapter is the store's current one, read at closing time. If no button exists for
        // the level, Continue just closes the popup.
        if (LevelBtnController* button = selector->GetLevelBtn(chapter, store->GetFocusKeyLevel(chapter))) {
            button->OnSelectLevel();
        }
    }
    StartSequence(IEClose());
}

engine::Sequence KeyPanelController::IEClose()
{
    // The popup stays for another 0.2 s after closing begins, which leaves its animation time to
    // play.
    co_await engine::WaitSeconds(kCloseDelay);
    GetEngine().Destroy(GetObject());
}

}  // namespace game

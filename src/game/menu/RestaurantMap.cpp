/*
 * Connects the buttons and scenery of one map zone to the menu. InitiateResBtns paints the
 * restaurants from the player's progress and starts a zone's introduction once; taps on
 * restaurants and on the zone switch are passed to the MainMenuController found in the scene.
 * Introductions and switch guides are remembered as ids in the store's tutorial list, which is
 * what keeps them from coming back. The clouds and the plane run on their own from the frame
 * clock, the plane only while the map is scrolled far enough.
 */
#include "game/menu/RestaurantMap.h"

#include <algorithm>

#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/menu/MainMenuController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/anim/SkeletonAnimation.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/services/SettingsStore.h"

namespace game {
namespace {

bool Completed(const std::vector<int>& tutorials, int id)
{
    return std::find(tutorials.begin(), tutorials.end(), id) != tutorials.end();
}

int ZoneShown(engine::Engine& engine)
{
    const auto* settings = engine.Service<services::SettingsStore>();
    // -1 stands for no stored zone. It matches none of the zones, so neither an introduction nor a
    // guide record is chosen for it.
    return settings ? settings->GetInt(MainMenuController::ZONE_INDEX, -1) : -1;
}

}  // namespace

// --- RestaurantButton ---

void RestaurantButton::OnClick()
{
    if (MainMenuController* menu = GetEngine().FindObjectOfType<MainMenuController>()) {
        menu->OnSelectRestaurant(resIndex);
    }
}

void RestaurantButton::SetUpMaterial(engine::Color material)
{
    for (const engine::WeakRef<engine::Image>& element : resElements) {
        if (engine::Image* image = element.Get()) {
            image->color = material;
        }
    }
}

// --- RestaurantCollection ---

void RestaurantCollection::InitiateResBtns()
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    // A collection with too few colours falls back to white, which avoids reading past the end of
    // the list.
    const auto material = [this](int entry) {
        return entry < static_cast<int>(resUIMats.size()) ? resUIMats[static_cast<std::size_t>(entry)]
                                                         : engine::Color::White();
    };
    for (const engine::WeakRef<RestaurantButton>& reference : restaurantButtons) {
        RestaurantButton* button = reference.Get();
        if (!button) {
            continue;
        }
        // Being unlocked is not enough: the key box chapter must have reached the restaurant too.
        // With the key box chapter at 3, restaurant 4 stays in the locked colour even when it is
        // unlocked. Without a store every button is painted locked.
        const bool open = store && store->IsRestaurantUnlocked(button->resIndex) &&
                          store->KeyBoxChapter() >= button->resIndex;
        button->SetUpMaterial(material(open ? kOpenMaterial : kLockedMaterial));
        if (engine::SkeletonAnimation* skeleton = button->skeleton.Get(); skeleton && open) {
            skeleton->SetAnimation(0, RestaurantButton::kIdle, true);
        }
    }
    if (!store) {
        return;
    }
    std::vector<int>& tutorials = store->GetTutorialData();
    const int zone = ZoneShown(engine);
    const int introduction = zone == 1 ? kZoneOneIntroduction : zone == 2 ? kZoneTwoIntroduction : 0;
    if (introduction != 0 && !Completed(tutorials, introduction)) {
        // The list is a reference into the store, so this records the introduction directly. It is
        // recorded before it plays, so leaving the menu halfway does not bring it back.
        tutorials.push_back(introduction);
        StartSequence(PlayZoneIntroduction());
    }
}

engine::Sequence RestaurantCollection::PlayZoneIntroduction()
{
    engine::Engine& engine = GetEngine();
    engine::Object* intro = engine.Instantiate(zoneIntroTemplate, guideParent.Get());
    if (!intro) {
        co_return;
    }
    // The introduction may be destroyed during either wait, so it is held weakly and looked up
    // again after each one, its animator included.
    const engine::WeakRef<engine::Object> shown = intro;
    engine::Animator* animator = intro->GetComponentInChildren<engine::Animator>();
    if (animator) {
        animator->Play(engine::PanelAnimations::kAppear);
    }
    co_await engine::WaitSeconds(kIntroductionSeconds);
    if (engine::Object* object = shown.Get()) {
        if (auto* closing = object->GetComponentInChildren<engine::Animator>()) {
            closing->Play(engine::PanelAnimations::kDisappear);
        }
    }
    // Leaves time for the closing animation before the object is removed.
    co_await engine::WaitSeconds(kIntroductionCloseSeconds);
    if (engine::Object* object = shown.Get()) {
        engine.Destroy(*object);
    }
}

// Gives the button's object, or null when no living button has this index.
engine::Object* RestaurantCollection::GetRestaurantById(int resIndex) const
{
    for (const engine::WeakRef<RestaurantButton>& reference : restaurantButtons) {
        if (RestaurantButton* button = reference.Get(); button && button->resIndex == resIndex) {
            return &button->GetObject();
        }
    }
    return nullptr;
}

void RestaurantCollection::OnClickSwitchZone()
{
    if (MainMenuController* menu = GetEngine().FindObjectOfType<MainMenuController>()) {
        menu->OnClickSwitchZone();
    }
}

void RestaurantCollection::ShowSwitchZoneTutorial()
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    const int zone = ZoneShown(engine);
    // Zones 0 and 1 each have a record and show their guide once. In any other case the record is
    // 0, and the guide is shown at each call without being noted.
    const int record = zone == 0 ? kZoneZeroSwitchGuide : zone == 1 ? kZoneOneSwitchGuide : 0;
    if (store && record != 0) {
        std::vector<int>& tutorials = store->GetTutorialData();
        if (Completed(tutorials, record)) {
            return;
        }
        tutorials.push_back(record);
    }
    engine::Object* guide = engine.Instantiate(switchZoneGuideTemplate, guideParent.Get());
    if (!guide) {
        return;
    }
    UIController* registry = UIController::Instance(engine);
    if (registry) {
        // The back key is held off while the guide waits for its button, and the click below gives
        // it back.
        registry->SetCanBack(false);
    }
    if (auto* button = guide->GetComponentInChildren<engine::Button>()) {
        const engine::WeakRef<engine::Object> shown = guide;
        button->onClick.AddListener(*this, [this, shown] {
            engine::Engine& owner = GetEngine();
            FirebaseServiceController::LogEvent(owner, kSwitchZoneEvent);
            OnClickSwitchZone();
            if (UIController* stack = UIController::Instance(owner)) {
                stack->SetCanBack(true);
            }
            // Looked up again because the zone switch called above may already have removed the
            // guide.
            if (engine::Object* object = shown.Get()) {
                owner.Destroy(*object);
            }
        });
    }
}

// --- Scenery ---

void CloudMovementController::Update()
{
    engine::Object& cloud = GetObject();
    if (auto* rect = cloud.GetComponent<engine::RectTransform>()) {
        // Drifts left by speed times frame time and starts again at the right edge. With a left
        // edge of -100, a speed of 50 and a frame of 0.1 s, a cloud at -98 moves to -103 and jumps
        // to the right edge in the next frame.
        engine::Vec2 position = rect->AnchoredPosition();
        if (position.x > leftEdge) {
            position.x -= speed * GetEngine().Time().DeltaTime();
        } else {
            position.x = rightEdge;
        }
        rect->SetAnchoredPosition(position);
        return;
    }
    // The same drift in local coordinates for a cloud outside the canvas; y and z are kept.
    engine::Vec3 position = cloud.LocalPosition();
    if (position.x > leftEdge) {
        position.x -= speed * GetEngine().Time().DeltaTime();
    } else {
        position.x = rightEdge;
    }
    cloud.SetLocalPosition(position);
}

void AirPlaneAnimationController::OnScrollValueChange(engine::Vec2 value)
{
    if (value.x > kVisibleFrom) {
        isVisible = true;
        // Each scroll event beyond the threshold renews the stamp, so the plane's cycle counts
        // from the latest movement and begins with idle again.
        timeStamp = GetEngine().Time().Time();
    } else {
        isVisible = false;
    }
}

void AirPlaneAnimationController::Pause()
{
    if (engine::SkeletonAnimation* skeleton = skeletonAnimation.Get()) {
        // Only the skeleton stops; the cycle in Update is still timed from the stamp.
        skeleton->timeScale = 0.0f;
    }
}

void AirPlaneAnimationController::Resume()
{
    if (engine::SkeletonAnimation* skeleton = skeletonAnimation.Get()) {
        skeleton->timeScale = originTimeScale;
    }
}

void AirPlaneAnimationController::PlayAnimation(std::string_view name, bool loop)
{
    // Remembered even without a skeleton, so Update does not ask for the same state again in every
    // frame.
    currentAnim = std::string(name);
    if (engine::SkeletonAnimation* skeleton = skeletonAnimation.Get()) {
        skeleton->SetAnimation(0, name, loop);
    }
}

void AirPlaneAnimationController::Update()
{
    if (!isVisible) {
        return;
    }
    const double elapsed = GetEngine().Time().Time() - timeStamp;
    // Each state starts once, timed from the stamp: idle, on, off, then idle again.
    const double cycle = kIdleSeconds + kOnSeconds + kOffSeconds;
    // The remainder of the elapsed time after whole cycles: if a cycle took 10 s, 23 s would give
    // a phase of 3 s.
    const double phase = elapsed - cycle * static_cast<double>(static_cast<long long>(elapsed / cycle));
    const char* wanted = phase < kIdleSeconds ? "idle" : phase < kIdleSeconds + kOnSeconds ? "on" : "off";
    // Starts an animation only when the state changes; setting it in every frame would hold it at
    // its beginning.
    if (currentAnim != wanted) {
        PlayAnimation(wanted, false);
    }
}

}  // namespace game

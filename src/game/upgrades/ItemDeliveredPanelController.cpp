/*
 * Runs the hand-over of a delivered item as one timed sequence. Init arms it: it shows the panel
 * with a closed box, stores the picture, the flight's end point and the callback, and turns the
 * back key off. A tap reaches OnClickOpen, which starts Open; that swaps the box picture, flies a
 * new item to the target, hides the panel and runs the callback. The stored callback and isClick
 * are shared between these steps, so Init has to come before the tap.
 */
#include "game/upgrades/ItemDeliveredPanelController.h"

#include <algorithm>

#include "game/core/AudioController.h"
#include "game/core/UIController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace game {
namespace {

void PlayClip(engine::Engine& engine, const std::string& clip)
{
    if (AudioController* audio = AudioController::Instance(engine)) {
        audio->PlaySfx(clip);
    }
}

}  // namespace

void ItemDeliveredPanelController::SetCanBack(bool canBack)
{
    if (UIController* ui = UIController::Instance(GetEngine())) {
        ui->SetCanBack(canBack);
    }
}

void ItemDeliveredPanelController::Init(std::string itemDeliveredSprite, engine::Vec3 itemTargetTransform,
                                        std::function<void()> callback)
{
    SetCanBack(false);
    if (engine::Object* root = panel.Get()) {
        root->SetActive(true);
    }
    if (engine::Image* box = mysteryBox.Get()) {
        box->sprite = engine::Sprite::Emoji(std::string(kClosedBox));
        box->GetObject().SetActive(true);
    }
    itemSprite = std::move(itemDeliveredSprite);
    targetTransform = itemTargetTransform;
    actionCallBack = std::move(callback);
}

bool ItemDeliveredPanelController::IsOpen() const
{
    const engine::Object* root = panel.Get();
    return root && root->ActiveSelf();
}

void ItemDeliveredPanelController::OnClickOpen()
{
    // isClick stays set from the first tap until Open has hidden the panel, so further taps cannot
    // start a second sequence.
    if (isClick || !IsOpen()) {
        return;
    }
    isClick = true;
    StartSequence(Open());
}

engine::Sequence ItemDeliveredPanelController::Open()
{
    engine::Engine& engine = GetEngine();
    if (engine::Image* box = mysteryBox.Get()) {
        box->sprite = engine::Sprite::Emoji(std::string(kOpenedBox));
    }
    PlayClip(engine, rewardClip);
    co_await engine::WaitSeconds(kOpenWait);

    engine::Object* root = panel.Get();
    engine::Object* item = root ? root->CreateChild("DeliveredItem") : nullptr;
    if (item) {
        item->AddComponent<engine::RectTransform>()->sizeDelta = {160.0f, 160.0f};
        auto* image = item->AddComponent<engine::Image>();
        image->sprite = engine::Sprite::Emoji(itemSprite);
        image->raycastTarget = false;
        item->SetPosition({0.0f, 0.0f, -0.1f});
    }
    if (engine::Image* box = mysteryBox.Get()) {
        box->GetObject().SetActive(false);
    }
    co_await engine::WaitSeconds(kHold);
    const engine::Vec3 start = item ? item->Position() : engine::Vec3{};
    for (double flown = 0.0; flown < kFlight;) {
        co_await engine::NextFrame();
        flown += engine.Time().DeltaTime();
        // Capped at 1 so a long last frame cannot carry the item past the target. Halfway through
        // the flight, at 0.225 s of 0.45 s, t is 0.5 and the item has covered a quarter of the
        // way.
        const float t = static_cast<float>(std::min(1.0, flown / kFlight));
        if (item) {
            // Quadratic ease-in: slow off the box, fast into the picture.
            item->SetPosition(engine::Lerp(start, targetTransform, t * t));
        }
    }

    PlayClip(engine, upgradeClip);
    if (item) {
        engine.Destroy(*item);
    }
    if (engine::Object* shown = panel.Get()) {
        shown->SetActive(false);
    }
    isClick = false;
    // Moved out and cleared before the call, so a callback that calls Init again keeps the new
    // callback it stores.
    std::function<void()> callback = std::move(actionCallBack);
    actionCallBack = nullptr;
    if (callback) {
        callback();
    }
    // Only once the level has risen, so a back key cannot close the menu under the claim.
    SetCanBack(true);
}

}  // namespace game

/*
 * Plays advertisements as a full-screen overlay with a countdown and reports the end through
 * callbacks. ShowVideoAds and ShowInterstitial check readiness, then either build the overlay in
 * Show or hand the reason to Fail. Both paths create an AdOverlay component, and its Finish method
 * is where the callbacks run, whether the time ran out, the close button was pressed or
 * FinishShowing was called. The provider holds only a weak reference to the overlay on screen, and
 * IsShowing reads its state from there.
 */
#include "platform/services/OverlayAdProvider.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace services {

// The "video" on screen: counts down in real time (the game clock is usually stopped behind it) and ends
// the show when the time is up or the close button is pressed. It ends a show exactly once.
class AdOverlay : public engine::Component {
public:
    float remaining = 0.0f;
    std::function<void()> onEarned;
    std::function<void()> onClosed;
    // Weak because the label is a separate object; Update skips the text when it is gone.
    engine::WeakRef<engine::Text> countdown;
    // A show that could not play: it ends on its first frame, without the reward.
    std::string failure;

    // Ends the show and runs the callbacks, the reward before the closing one. Only watched = true
    // pays the reward, while onClosed runs either way. Empty callbacks are skipped, which is how
    // an interstitial goes without a reward.
    void Finish(bool watched)
    {
        if (m_finished) {
            return;
        }
        // Set before the callbacks run, so a second call returns at once and IsShowing is already
        // false when a callback asks for the next show.
        m_finished = true;
        // Taken out first: a callback may start the next show, which must not find this one's callbacks.
        auto earned = std::move(onEarned);
        auto closed = std::move(onClosed);
        // From here on only the local copies are used, so the callbacks do not depend on this
        // component still being alive.
        GetObject().Destroy();
        if (watched && earned) {
            earned();
        }
        if (closed) {
            closed();
        }
    }
    bool IsFinished() const { return m_finished; }

protected:
    void Update() override
    {
        if (m_finished) {
            return;
        }
        // Waiting for Update means that a failed show calls onClosed on a later frame, not from
        // inside ShowVideoAds or ShowInterstitial, just as a show that played does.
        if (!failure.empty()) {
            LOG_WARNING << failure;
            Finish(false);
            return;
        }
        remaining -= GetEngine().Time().UnscaledDeltaTime();
        if (engine::Text* text = countdown.Get()) {
            // Rounding up keeps a started second on screen: 4.2 shows 5 and 0.3 shows 1. The max
            // stops an overshoot such as -1.5 from showing as -1 on the last frame.
            text->text = std::to_string(static_cast<int>(std::ceil(std::max(0.0f, remaining))));
        }
        if (remaining <= 0.0f) {
            Finish(true);
        }
    }

private:
    bool m_finished = false;
};

namespace {

engine::Object* MakeRect(engine::Object& parent, std::string name, engine::Vec2 position, engine::Vec2 size)
{
    engine::Object* object = parent.CreateChild(std::move(name));
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return object;
}

engine::Text* MakeText(engine::Object& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                       std::string text, int fontSize)
{
    auto* label = MakeRect(parent, std::move(name), position, size)->AddComponent<engine::Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = engine::Color::White();
    label->bold = true;
    return label;
}

}  // namespace

OverlayAdProvider::OverlayAdProvider(engine::Engine& engine) : m_engine(engine) {}

OverlayAdProvider::~OverlayAdProvider() = default;

bool OverlayAdProvider::IsVideoRewardAdsReady() const
{
    // A running show makes both kinds unavailable, so two overlays are not on screen together.
    return m_videoReady && !IsShowing();
}

bool OverlayAdProvider::IsInterstitialAdsReady() const
{
    return m_interstitialReady && !IsShowing();
}

bool OverlayAdProvider::IsShowing() const
{
    const AdOverlay* overlay = Current();
    return overlay && !overlay->IsFinished();
}

void OverlayAdProvider::ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed)
{
    // On either failure path the reward callback is dropped and only onAdClosed is passed on. The
    // counter below therefore counts shows that really started, including those closed early.
    if (!IsVideoRewardAdsReady()) {
        Fail(" Reward video show fail : no video is ready", std::move(onAdClosed));
        return;
    }
    if (m_showsFail) {
        Fail(" Reward video show fail : the video could not play", std::move(onAdClosed));
        return;
    }
    Show("Rewarded video", m_videoSeconds, std::move(onUserEarnedReward), std::move(onAdClosed));
    ++m_videosShown;
}

void OverlayAdProvider::ShowInterstitial(std::function<void()> onIntersAdsClosed)
{
    if (!IsInterstitialAdsReady()) {
        Fail("Interstitial show fail : none is ready", std::move(onIntersAdsClosed));
        return;
    }
    if (m_showsFail) {
        Fail("Interstitial show fail : the advertisement could not play", std::move(onIntersAdsClosed));
        return;
    }
    // The empty reward callback makes watching to the end and closing early the same for an
    // interstitial: both run only onIntersAdsClosed.
    Show("Advertisement", m_interstitialSeconds, {}, std::move(onIntersAdsClosed));
    ++m_interstitialsShown;
}

// Builds an object with nothing to see, whose AdOverlay ends on its first Update. It is not stored
// in m_overlay, so a request refused during a running show leaves that show's state untouched, and
// FinishShowing cannot reach the failure.
void OverlayAdProvider::Fail(std::string reason, std::function<void()> onClosed)
{
    engine::Object* object = m_engine.CreateObject("AdShowFailure");
    // The caller is still owed its onClosed when a scene change comes before the next frame.
    object->DontDestroyOnLoad();
    auto* overlay = object->AddComponent<AdOverlay>();
    overlay->failure = std::move(reason);
    overlay->onClosed = std::move(onClosed);
}

// Ends the current show from code in the same way as its timer or close button, with the callbacks
// run before it returns. False means there was nothing to end.
bool OverlayAdProvider::FinishShowing(bool watched)
{
    AdOverlay* overlay = Current();
    if (!overlay || overlay->IsFinished()) {
        return false;
    }
    overlay->Finish(watched);
    return true;
}

// Null when nothing has been shown or the overlay is gone. A finished overlay may still be found
// here, which is why callers check IsFinished as well.
AdOverlay* OverlayAdProvider::Current() const
{
    engine::Object* object = m_overlay.Get();
    return object ? object->GetComponent<AdOverlay>() : nullptr;
}

void OverlayAdProvider::Show(std::string_view title, float seconds, std::function<void()> onEarned,
                             std::function<void()> onClosed)
{
    engine::Object* root = m_engine.CreateObject(std::string(kOverlayName));
    // A show always runs to its end, even when the scene behind it changes.
    root->DontDestroyOnLoad();
    root->AddComponent<engine::Canvas>()->sortOrder = kSortOrder;
    root->AddComponent<engine::RectTransform>()->Stretch();

    engine::Object* screen = MakeRect(*root, "AdOverlayScreen", {}, {});
    screen->GetComponent<engine::RectTransform>()->Stretch();
    // The dark screen takes every tap, so nothing behind the video can be pressed.
    screen->AddComponent<engine::Image>()->color = engine::Color::Hex(0x101018, 0.96f);

    auto* badge = MakeRect(*screen, "AdOverlayPicture", {0.0f, 60.0f}, {220.0f, 220.0f})->AddComponent<engine::Image>();
    badge->sprite = engine::Sprite::Emoji("\xF0\x9F\x8E\xAC");  // clapper board
    badge->raycastTarget = false;
    MakeText(*screen, "AdOverlayTitle", {0.0f, 230.0f}, {900.0f, 80.0f}, std::string(title), 48);
    engine::Text* countdown =
        MakeText(*screen, std::string(kCountdownName), {0.0f, -130.0f}, {300.0f, 90.0f}, {}, 64);

    engine::Object* close = MakeRect(*screen, std::string(kCloseButtonName), {540.0f, 290.0f}, {90.0f, 90.0f});
    auto* closeImage = close->AddComponent<engine::Image>();
    closeImage->sprite = engine::Sprite::Circle(engine::Color::Hex(0xE76F51));
    auto* closeButton = close->AddComponent<engine::Button>();
    MakeText(*close, "Label", {}, {90.0f, 90.0f}, "X", 44);

    auto* overlay = root->AddComponent<AdOverlay>();
    overlay->remaining = seconds;
    overlay->onEarned = std::move(onEarned);
    overlay->onClosed = std::move(onClosed);
    overlay->countdown = countdown;
    // Fills the label right away, so the number is there before the first Update; 2.5 seconds
    // starts at 3.
    countdown->text = std::to_string(static_cast<int>(std::ceil(seconds)));
    // The listener holds a weak reference, so a press that arrives after the overlay is gone does
    // nothing. Closing by hand passes false and forgoes the reward.
    engine::WeakRef<AdOverlay> weak(overlay);
    closeButton->onClick.AddListener(*overlay, [weak] {
        if (AdOverlay* shown = weak.Get()) {
            shown->Finish(false);
        }
    });
    // Both callers have checked that no show is running, so this does not replace the reference to
    // an unfinished one.
    m_overlay = root;
    LOG_INFO << "Ad overlay shows \"" << title << "\" for " << seconds << " s";
}

}  // namespace services

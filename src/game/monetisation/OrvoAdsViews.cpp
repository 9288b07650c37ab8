/*
 * Puts a cross-promotion creative on screen and carries its taps back to the provider. Each view's
 * Start finds the creative's file through the provider, then starts a sequence; the two
 * full-screen views use theirs to hold back the close button, the icon to delay its appearance.
 * The creative in `element` and the callbacks must be set before they are needed, as Start reads
 * the first and the close handlers use up the second. A tap is reported only when the game
 * resumes, and of the three views only the icon reports its own impression here.
 */
#include "game/monetisation/OrvoAdsViews.h"

#include <atomic>
#include <utility>

#include "game/data/DataController.h"
#include "game/monetisation/OrvoAdsController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Device.h"
#include "platform/services/ImageCodec.h"
#include "platform/services/VideoDecoder.h"

namespace game {
namespace {

// Versions of run-time pixels are unique in the run, so a texture never outlives the image it was made for.
std::uint64_t NextPixelVersion()
{
    // The increment comes before the return, so the first version handed out is 1 and 0 never
    // means a run-time image. Atomic, so two threads cannot draw the same number.
    static std::atomic<std::uint64_t> version{0};
    return ++version;
}

// The weak reference gives null once its object is gone or was never wired up, and the call then
// does nothing.
void SetActive(const engine::WeakRef<engine::Object>& object, bool active)
{
    if (engine::Object* target = object.Get()) {
        target->SetActive(active);
    }
}

}  // namespace

// --- OrvoAdsView ---

bool OrvoAdsView::ShowImageFile(const std::filesystem::path& path)
{
    engine::Image* image = adsImage.Get();
    if (!image) {
        return false;
    }
    std::optional<engine::PixelImage> decoded;
    std::error_code error;
    // The error-code overload reports a file that cannot be examined as not regular instead of
    // throwing, so it ends as a failed decode below.
    if (!path.empty() && std::filesystem::is_regular_file(path, error)) {
        decoded = services::ImageCodec::DecodeFile(path);
    }
    if (!decoded) {
        image->GetObject().SetActive(false);
        return false;
    }
    decoded->version = NextPixelVersion();
    image->sprite = engine::Sprite::Pixels(std::make_shared<const engine::PixelImage>(std::move(*decoded)));
    image->color = engine::Color::White();
    image->GetObject().SetActive(true);
    return true;
}

void OrvoAdsView::OnClickAds()
{
    OrvoAdsController* provider = OrvoAdsController::Instance(GetEngine());
    if (!provider) {
        return;
    }
    // Set before the link opens, so that a resume arriving while OpenLink still runs finds the tap
    // pending. A refused link takes it back and no click is counted.
    m_clickPending = true;
    if (!provider->OpenLink(element.targetUrl)) {
        m_clickPending = false;
    }
}

void OrvoAdsView::OnApplicationPause(bool paused)
{
    if (paused || !m_clickPending) {
        return;
    }
    // Cleared before the report, so one trip out of the game counts as one click, however many
    // taps came before it.
    m_clickPending = false;
    if (OrvoAdsController* provider = OrvoAdsController::Instance(GetEngine())) {
        provider->UpdateAdsCampaign(element.id, orvo::kActClicked, element.type);
    }
}

// --- OrvoInterstitialAds ---

void OrvoInterstitialAds::Start()
{
    // With the time scale at zero, the close delay has to count real seconds; a wait on game time
    // would not end.
    GetEngine().Time().SetTimeScale(0.0f);
    const OrvoAdsController* provider = OrvoAdsController::Instance(GetEngine());
    ShowImageFile(provider ? provider->CreativePath(element.name) : std::filesystem::path{});
    SetActive(closeButton, false);
    StartSequence(IECloseDelay());
}

engine::Sequence OrvoInterstitialAds::IECloseDelay()
{
    m_elapsed = 0;
    // Three waits of one second take m_elapsed from 0 to 3; only then does the button that Start
    // hid come back.
    while (m_elapsed < kWaitTime) {
        co_await engine::WaitRealSeconds(1.0);
        ++m_elapsed;
    }
    SetActive(closeButton, true);
}

void OrvoInterstitialAds::OnClickClose()
{
    if (m_closing) {
        return;
    }
    m_closing = true;
    GetObject().Destroy();
    // The pause panel gives no callback and unfreezes the game itself.
    if (auto closed = std::move(onClosed)) {
        // The callback was moved to a local and the member emptied first, so it can run only once.
        // The time scale returns to 1 after the callback, overriding whatever scale the callback
        // set.
        onClosed = nullptr;
        closed();
        GetEngine().Time().SetTimeScale(1.0f);
    }
}

// --- OrvoVideoAds ---

void OrvoVideoAds::Start()
{
    SetActive(closeBtn, false);
    SetActive(installBtn, false);
    if (!OpenVideo()) {
        ShowImageFile(still);
    }
    StartSequence(IECountDown());
}

// True only once a first frame has been decoded. Every failure leaves m_stream null, which makes
// Update idle and lets Start fall back to the still; the countdown runs either way.
bool OrvoVideoAds::OpenVideo()
{
    const OrvoAdsController* provider = OrvoAdsController::Instance(GetEngine());
    const std::filesystem::path path = provider ? provider->CreativePath(element.name) : std::filesystem::path{};
    std::error_code exists;
    if (path.empty() || !std::filesystem::is_regular_file(path, exists)) {
        return false;
    }
    auto* decoder = GetEngine().Service<services::VideoDecoder>();
    if (!decoder) {
        LOG_INFO << "No video decoder in this run; the video's still is shown";
        return false;
    }
    std::string error;
    m_stream = decoder->Open(path, error);
    if (!m_stream) {
        LOG_WARNING << "Video " << element.name << " does not play (" << error << "); its still is shown";
        return false;
    }
    // One buffer serves the whole video: the sprite shares it and later frames are decoded into it
    // in place, so a new version number is what marks its pixels as changed.
    m_frame = std::make_shared<engine::PixelImage>();
    double seconds = 0.0;
    if (!m_stream->NextFrame(*m_frame, seconds)) {
        LOG_WARNING << "Video " << element.name << " has no frame; its still is shown";
        m_stream.reset();
        m_frame.reset();
        return false;
    }
    m_frame->version = NextPixelVersion();
    m_nextFrameTime = seconds;
    if (engine::Image* image = adsImage.Get()) {
        image->sprite = engine::Sprite::Pixels(m_frame);
        image->color = engine::Color::White();
        image->GetObject().SetActive(true);
    }
    return true;
}

void OrvoVideoAds::Update()
{
    if (!m_stream) {
        return;
    }
    // Unscaled time keeps the video running at its own speed even when the game is frozen.
    m_playTime += GetEngine().Time().UnscaledDeltaTime();
    ShowNextFrame();
}

void OrvoVideoAds::ShowNextFrame()
{
    // Frames due by now; the last one stays on screen once the file ends.
    bool changed = false;
    // Reads on until the reported time lies past the play time. At play time 0.10 with frames
    // reporting 0.04, 0.08 and 0.12, it stops at 0.12; a slow game frame thus drops the video
    // frames in between.
    while (m_stream && m_nextFrameTime <= m_playTime) {
        double seconds = 0.0;
        if (!m_stream->NextFrame(*m_frame, seconds)) {
            m_stream.reset();
            break;
        }
        m_nextFrameTime = seconds;
        changed = true;
    }
    // One new version per update, however many frames were read, and none when the picture did not
    // change.
    if (changed) {
        m_frame->version = NextPixelVersion();
    }
}

engine::Sequence OrvoVideoAds::IECountDown()
{
    m_elapsed = 0;
    // After 3 seconds the text reads 7 and the circle is filled to 0.7. The references are fetched
    // again on each round because their objects may go during the wait.
    while (m_elapsed < kWaitTime) {
        if (engine::Text* text = countDownText.Get()) {
            text->text = std::to_string(kWaitTime - m_elapsed);
        }
        if (engine::Image* circle = countDownCircle.Get()) {
            circle->fillAmount = 1.0f - static_cast<float>(m_elapsed) / static_cast<float>(kWaitTime);
        }
        co_await engine::WaitRealSeconds(1.0);
        ++m_elapsed;
    }
    if (engine::Image* circle = countDownCircle.Get()) {
        circle->GetObject().SetActive(false);
    }
    SetActive(closeBtn, true);
    SetActive(installBtn, true);
}

void OrvoVideoAds::OnClickClose()
{
    if (m_closing) {
        return;
    }
    m_closing = true;
    GetObject().Destroy();
    // True only at the full count of 10, the point at which the countdown shows the close button.
    // Exactly one callback is chosen: an earned close calls onEarned and not onClosed, an early
    // one the reverse.
    const bool earned = m_elapsed > kWaitTime - 1;
    auto callback = earned ? std::move(onEarned) : std::move(onClosed);
    onEarned = nullptr;
    onClosed = nullptr;
    if (callback) {
        callback();
    }
}

// Lets go of the decoder's stream even when the view is removed without a click on close.
void OrvoVideoAds::OnDestroy()
{
    m_stream.reset();
}

// --- OrvoAdsIcon ---

void OrvoAdsIcon::Start()
{
    const auto* device = GetEngine().Service<services::Device>();
    DataController* store = DataController::Instance(GetEngine());
    const bool online = device && device->IsInternetReachable();
    // A missing device service or data store counts the same as being offline or not having won
    // the level: the icon hides and no sequence starts.
    if (!online || !store || store->GetLevelState(1, 7) <= 0) {
        GetObject().SetActive(false);
        return;
    }
    StartSequence(IEShow());
}

engine::Sequence OrvoAdsIcon::IEShow()
{
    if (engine::Image* own = ownImage.Get()) {
        own->SetEnabled(false);
    }
    if (engine::Image* image = adsImage.Get()) {
        image->GetObject().SetActive(false);
    }
    co_await engine::WaitSeconds(delay);
    if (engine::Image* image = adsImage.Get()) {
        image->GetObject().SetActive(true);
    }
    if (engine::Image* own = ownImage.Get()) {
        own->SetEnabled(true);
    }
    OrvoAdsController* provider = OrvoAdsController::Instance(GetEngine());
    const std::vector<AdsElement> icons =
        provider ? provider->GetAdsElementWithType(orvo::kIcon) : std::vector<AdsElement>{};
    if (icons.empty()) {
        GetObject().SetActive(false);
        co_return;
    }
    // Stored in the member before the image is shown, so that a tap and the impression report
    // refer to the same creative.
    element = icons[static_cast<std::size_t>(GetEngine().Rand().Range(0, static_cast<int>(icons.size())))];
    // The file may have gone since the list was made, or may not decode: either way no icon.
    if (!ShowImageFile(provider->CreativePath(element.name))) {
        GetObject().SetActive(false);
        co_return;
    }
    // Reached only after the image decoded, so a creative that never appeared is not counted as
    // shown.
    provider->UpdateAdsCampaign(element.id, orvo::kActShown, element.type);
}

}  // namespace game

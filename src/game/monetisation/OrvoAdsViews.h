#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "game/monetisation/OrvoAdsCampaign.h"
#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/services/VideoDecoder.h"

namespace engine {
class Image;
class Object;
class Text;
}  // namespace engine


namespace game {

// What the three views share: the creative they show, its tap (opens the link, reported as a click when
// the game comes back) and the image that shows the creative.
class OrvoAdsView : public engine::Component {
public:
    engine::WeakRef<engine::Image> adsImage;
    AdsElement element;

    // Tap on the creative or the install button.
    void OnClickAds();
    bool ClickPending() const { return m_clickPending; }
    void OnApplicationPause(bool paused) override;

protected:
    // Decodes the image file into adsImage; false (the image then hidden) when it is missing or does not decode.
    bool ShowImageFile(const std::filesystem::path& path);

private:
    bool m_clickPending = false;
};

// The full-screen image. It freezes the game while it shows; its close button comes after 3 s of real time.
class OrvoInterstitialAds : public OrvoAdsView {
public:
    static constexpr int kWaitTime = 3;

    engine::WeakRef<engine::Object> closeButton;
    std::function<void()> onClosed;

    void OnClickClose();
    int elapsed() const { return m_elapsed; }

protected:
    void Start() override;

private:
    engine::Sequence IECloseDelay();
    int m_elapsed = 0;
    bool m_closing = false;
};

// The rewarded video with a 10-second countdown; a file that does not play shows its campaign's still.
class OrvoVideoAds : public OrvoAdsView {
public:
    static constexpr int kWaitTime = 10;

    engine::WeakRef<engine::Text> countDownText;
    engine::WeakRef<engine::Image> countDownCircle;
    engine::WeakRef<engine::Object> closeBtn;
    engine::WeakRef<engine::Object> installBtn;
    std::filesystem::path still;  // shown when the video does not decode
    std::function<void()> onEarned;
    std::function<void()> onClosed;

    void OnClickClose();
    int elapsed() const { return m_elapsed; }
    // The video decodes and its frames are shown.
    bool IsPlaying() const { return m_stream != nullptr; }
    const engine::PixelImage* CurrentFrame() const { return m_frame.get(); }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Sequence IECountDown();
    bool OpenVideo();
    void ShowNextFrame();

    int m_elapsed = 0;
    bool m_closing = false;
    std::unique_ptr<services::VideoStream> m_stream;
    std::shared_ptr<engine::PixelImage> m_frame;
    double m_playTime = 0.0;
    double m_nextFrameTime = 0.0;
};

// The small icon on the main menu: once the player has won level 1-7 and is online, a random cached icon
// creative after `delay` seconds.
class OrvoAdsIcon : public OrvoAdsView {
public:
    float delay = 10.0f;
    engine::WeakRef<engine::Image> ownImage;  // the icon object's own image, off while it waits

protected:
    void Start() override;

private:
    engine::Sequence IEShow();
};

}  // namespace game

#pragma once

#include <string_view>

namespace engine {
class Engine;
class Object;
class Scene;
}  // namespace engine

namespace game {

// The hamburger menu, the settings popup and the popups reached from it or opened by the menu for the account:
// language picker, rate us, feedback, no internet, the two login popups, the two account notices and the
// newsletter popup.
class SettingsTemplates {
public:
    // --- Names the player taps ---
    static constexpr std::string_view kSandwichButton = "SandwichButton";
    static constexpr std::string_view kAchivementEntry = "SandwichAchivementButton";
    static constexpr std::string_view kDailyEntry = "SandwichDailyButton";
    static constexpr std::string_view kSettingEntry = "SandwichSettingButton";
    static constexpr std::string_view kDotName = "Dot";
    static constexpr std::string_view kSettingPanel = "SettingPanel";
    static constexpr std::string_view kMusicSlider = "MusicSlider";
    static constexpr std::string_view kSfxSlider = "SfxSlider";
    static constexpr std::string_view kLanguageButton = "SettingLanguageButton";
    static constexpr std::string_view kLoginButton = "SettingLoginButton";
    static constexpr std::string_view kLogoutButton = "SettingLogoutButton";
    static constexpr std::string_view kProfilePicture = "SettingProfilePicture";
    static constexpr std::string_view kRateButton = "SettingRateButton";
    static constexpr std::string_view kContactButton = "SettingContactButton";
    static constexpr std::string_view kGiftCodeButton = "SettingGiftCodeButton";
    static constexpr std::string_view kNewsletterButton = "SettingNewsletterButton";
    static constexpr std::string_view kNewVersionButton = "SettingNewVersionButton";
    static constexpr std::string_view kVersionLabel = "SettingVersionText";
    static constexpr std::string_view kSettingClose = "SettingCloseButton";
    static constexpr std::string_view kCheatBox = "SettingCheatBox";
    static constexpr std::string_view kLanguageClose = "LanguageCloseButton";
    static constexpr std::string_view kStarPrefix = "RateStar";
    static constexpr std::string_view kRateContinue = "RateContinueButton";
    static constexpr std::string_view kRateLater = "RateLaterButton";
    static constexpr std::string_view kRateClose = "RateCloseButton";
    static constexpr std::string_view kFeedbackSend = "FeedbackSendButton";
    static constexpr std::string_view kFeedbackClose = "FeedbackCloseButton";
    static constexpr std::string_view kNoInternetClose = "NoInternetCloseButton";
    static constexpr std::string_view kLoginSignIn = "LoginPopupSignInButton";
    static constexpr std::string_view kLoginClaim = "LoginPopupClaimButton";
    static constexpr std::string_view kLoginClose = "LoginPopupCloseButton";
    static constexpr std::string_view kNoticeClose = "AccountNoticeCloseButton";
    static constexpr std::string_view kNewsletterConsent = "NewsletterConsentToggle";
    static constexpr std::string_view kNewsletterSend = "NewsletterSendButton";
    static constexpr std::string_view kNewsletterPrivacy = "NewsletterPrivacyButton";
    static constexpr std::string_view kNewsletterClose = "NewsletterCloseButton";

    // The menu with the settings popup open, for the README's picture.
    static constexpr std::string_view kPreviewScene = "SettingsPreview";

    static void Register(engine::Engine& engine);
    // The hamburger button under the menu's top bar with its entries, and the settings popup, hidden, on the popup
    // layer. After the retention buttons, whose calendar layer the daily entry opens on.
    static void Place(engine::Object& canvas, engine::Object& overlay);
    static void BuildPreview(engine::Scene& scene);
};

}  // namespace game

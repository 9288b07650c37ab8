#pragma once

#include <string_view>

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace game {

// The account screens built in code: the login overlay, the login dialog, the cloud choice and the
// gift-code popup. Registered once at start; the controllers instantiate them by name.
class AccountPopupTemplates {
public:
    static constexpr std::string_view kLoginField = "LoginAccountField";
    static constexpr std::string_view kLoginButton = "LoginDialogButton";
    static constexpr std::string_view kLoginCancel = "LoginCancelButton";
    static constexpr std::string_view kKeepLocal = "KeepLocalToggle";
    static constexpr std::string_view kTakeCloud = "TakeCloudToggle";
    static constexpr std::string_view kContinue = "AccountContinueButton";
    static constexpr std::string_view kAlertClose = "AccountCloseButton";
    static constexpr std::string_view kGiftField = "GiftCodeField";
    static constexpr std::string_view kGiftSend = "GiftCodeSendButton";
    static constexpr std::string_view kGiftRetry = "GiftCodeRetryButton";
    static constexpr std::string_view kGiftClose = "GiftCodeCloseButton";
    static constexpr std::string_view kGiftFailure = "GiftCodeFailureText";

    // Previews for the README's pictures: the login dialog with a name typed, and the cloud choice.
    static constexpr std::string_view kLoginPreview = "LoginDialogPreview";
    static constexpr std::string_view kChoicePreview = "CloudChoicePreview";

    static void Register(engine::Engine& engine);
    static void BuildLoginPreview(engine::Scene& scene);
    static void BuildChoicePreview(engine::Scene& scene);
};

}  // namespace game

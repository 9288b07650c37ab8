#pragma once

#include <string>
#include <string_view>

#include "game/core/UIType.h"
#include "game/core/UIView.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Animator;
class Button;
class Engine;
class Object;
}  // namespace engine

namespace game {

// The support mail and the links the settings screens open.
class SupportMail {
public:
    static constexpr std::string_view EMAIL_ADDRESS = "support@pellbright.com";
    static constexpr std::string_view SUBJECT = "Panlark%20Feedback_id_";
    static constexpr std::string_view BODY = "Here%20is%20some%20thoughts";
    static constexpr std::string_view kStorePage =
        "https://play.google.com/store/apps/details?id=com.pellbright.panlark";

    // Every byte outside A-Z a-z 0-9 - . _ ~ as %XX, so a value can neither end the subject nor start a field.
    static std::string PercentEncode(std::string_view value);
    // "mailto:" address "?subject=" SUBJECT, the values encoded and joined by "_", "&body=" BODY.
    static std::string Link(std::initializer_list<std::string_view> values);
    // Hands the link to the device; false (with a log line) when there is none or it refused.
    static bool Open(engine::Engine& engine, const std::string& url);
};

// A popup of the settings screens that closes once: pops its kind, plays its closing state and goes after a delay.
class NoticePanel : public UIView {
public:
    engine::WeakRef<engine::Animator> anim;

    void OnHide() override { OnClickClose(); }
    using UIView::OnShow;
    virtual void OnClickClose();
    bool IsClosed() const { return m_closed; }

protected:
    // Pops the panel stack, plays `state` and destroys the popup after `delay`; false when it closed already.
    bool Close(std::string_view state, double delay);
    void Play(std::string_view state);

private:
    bool m_closed = false;
};

// The rate-us popup: stars, then Continue stores them and opens the store page (five) or the feedback popup.
class RateUsController : public NoticePanel {
public:
    static constexpr std::string_view kTemplate = "RateUsPanel";
    static constexpr std::string_view kRatingKey = "rating";
    static constexpr int kTopRating = 5;
    static constexpr double kCloseDelay = 0.3;
    static constexpr std::string_view kAppearOne = "Appear1";
    static constexpr std::string_view kDisappearOne = "Disappear1";

    std::string feedBackPanelTemplate;
    std::string popUpClip{"popup_open"};
    engine::WeakRef<engine::Object> continueBtn;
    std::string rateconfig;
    std::string storeUrl{SupportMail::kStorePage};
    int currentStar = 0;

    // Opens a copy under `parent` when the stored rating is below five or `force`; registers it.
    static RateUsController* Spawn(engine::Engine& engine, std::string_view templateName, engine::Object* parent,
                                   bool force);

    void OnClickStar(int stars);
    void OnClickContinue();
    void ShowFeedback();
    void OnClickOpenStore();
    void OnClickLater();
    void OnClickClose() override;

protected:
    void Start() override;

private:
    void CloseNow();
};

// The feedback popup: Send opens the support mail with the user id.
class FeedbackController : public NoticePanel {
public:
    static constexpr std::string_view kTemplate = "FeedbackPanel";
    static constexpr double kCloseDelay = 0.2;
    std::string popUpClip{"popup_open"};

    static FeedbackController* Spawn(engine::Engine& engine, std::string_view templateName, engine::Object* parent);
    void OnClickSendEmail();
    void OnClickClose() override;

protected:
    void Start() override;
};

// Says the device has no connection; its creator registers it.
class NoInternetPanel : public NoticePanel {
public:
    static constexpr std::string_view kTemplate = "NoInternetPanel";
    static constexpr double kCloseDelay = 0.2;

    // Creates the notice under `parent` and registers it.
    static NoInternetPanel* Spawn(engine::Engine& engine, std::string_view templateName, engine::Object* parent);
    void OnClickClose() override;

protected:
    void Start() override;
};

// The login offer popup and the login-reward popup.
class LoginPanelController : public NoticePanel {
public:
    static constexpr std::string_view kOfferTemplate = "LoginOfferPanel";
    static constexpr std::string_view kRewardTemplate = "LoginRewardPanel";
    static constexpr double kCloseDelay = 0.2;
    static constexpr int kLoginTypeHidden = 3;
    static constexpr int kRewardRubies = 50;
    static constexpr int kRewardMinutes = 30;
    static constexpr float kSignInX = 0.0f;
    static constexpr float kSignInY = -225.0f;

    engine::WeakRef<engine::Object> signinFacebookBtn;
    engine::WeakRef<engine::Object> signinAppleIdBtn;
    std::string noInternetPanel{NoInternetPanel::kTemplate};
    bool isAndroidOS = false;
    bool isClaimed = false;

    void OnClickSignInWithFacebook();
    void OnClickLogOut();
    void OnClickSignInWithAppleId();
    void OnClickClaim();
    void OnClickClose() override;

protected:
    void Start() override;
};

// The notices after an account change: the login alert and the logout alert.
class LogOutController : public NoticePanel {
public:
    static constexpr std::string_view kLoginAlert = "LoginAlert";
    static constexpr std::string_view kLogoutAlert = "LogoutAlert";
    static constexpr double kCloseDelay = 0.2;
    void OnClickClose() override;

protected:
    void Start() override;
};

// Where the platform's tracking-authorisation answer arrives.
class AppTrackingTransparencyPanelController : public engine::Component {
public:
    void OnAuthorizationRequestDone(int status);
};

}  // namespace game

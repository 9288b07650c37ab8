#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/account/DatabaseClient.h"
#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace services {
struct HttpResponse;
}

namespace game {

// The cloud save with the social login. An explicit login asks for an account name (the login dialog),
// gets a token from the service's sign-in page, signs in to the back end with it, reads the account's
// cloud record and takes it, keeps the local save or lets the player choose (the cloud choice popup).
// Afterwards every save that asks for it pushes the whole record. The token lives in the secure store
// ("facebook_token"), never in the settings or the log.
//
// Every answer arrives on the main thread (the HTTP client's delivery). Each login has its own attempt:
// answers of an earlier attempt are dropped, and an attempt that has not decided within kLoginTimeout of
// wall-clock time after the name was sent takes the no-record path, so the overlay always goes.
class DatabaseController : public engine::Component {
public:
    static constexpr std::string_view LOGIN_TYPE = "LOGIN_TYPE";
    static constexpr int kLoginTypeSocial = 1;
    static constexpr int kLoginTypeGuest = 2;
    static constexpr std::string_view kAccountStatusKey = "account_status_changed";
    static constexpr std::string_view kTokenName = "facebook_token";
    static constexpr double kLoginTimeout = 30.0;
    static constexpr std::string_view kSignInPath = "/signin";
    static constexpr std::string_view kBackEndSignInPath = "/api/auth/signin";
    static constexpr std::string_view kBackEndSignOutPath = "/api/auth/signout";
    static constexpr std::string_view kOverlayTemplate = "LoginLoadingPanel";
    static constexpr int kCanvasSortOrder = 900;

    static DatabaseController* Instance(engine::Engine& engine);

    DatabaseClient data;
    int logintype = kLoginTypeGuest;
    std::string fbToken;

    // Whether an address is configured; without one the login buttons say the game is offline.
    bool IsOnline();
    void LoginWithFaceBook();
    void LogOutFacebook();
    void PassiveLoginInFacebook(const std::string& token);
    void PostData();
    void ProgressAfterLogin(bool writeOver);

    // --- Profile picture ---
    static constexpr std::string_view kPictureFile = "profile_pic.png";
    static constexpr std::string_view kPicturePath = "/me/picture?redirect=false&width=100&height=100";
    static constexpr std::size_t kMaxPictureBytes = 1024u * 1024u;
    enum class PictureState { None, Loading, Ready, Failed };

    // Asks the service for the signed-in player's picture and keeps it as kPictureFile in the data folder;
    // a picture that is not http(s), too large or does not decode is not kept.
    void GetFacebookProfilePicture();
    PictureState Picture() const { return m_picture; }
    // The kept picture's path; empty without a data folder.
    std::filesystem::path PicturePath();

    // The back end's user id of this run's sign-in; empty when none.
    const std::string& SignedInUserId() const { return m_uid; }
    // From the login press until the decision.
    bool IsLoggingIn() const { return m_attempt != nullptr; }
    engine::Object* AccountCanvas();

    // Hidden: the game clock stops; shown again: it runs at the scale it had when hidden.
    void OnApplicationPause(bool paused) override;

protected:
    void Start() override;
    void Update() override;

private:
    struct Attempt {
        std::uint64_t id = 0;
        std::optional<double> deadline;  // wall-clock seconds; set once the name is sent
    };

    void OnAccountName(const std::string& name);
    void OnSocialToken(const services::HttpResponse& response);
    void OnBackEndSignIn(const services::HttpResponse& response);
    void OnRecordRead(const services::HttpResponse& response);
    void SocialLoginFailed(std::string_view why);
    void NoServerData();
    void DecideWithoutRecord();
    void DecideWithRecord();
    void EndAttempt();
    void ReloadLocalSave();
    void SetAccountStatusChanged();
    void SetLoginType(int value);
    void ShowOverlay();
    void PictureFailed(std::string_view why);
    void OnPictureAddress(const services::HttpResponse& response, int request);
    void OnPictureImage(const services::HttpResponse& response, int request);
    void RemoveOverlay();

    std::string m_uid;
    std::string m_token;  // the back end's credential of m_uid
    std::shared_ptr<Attempt> m_attempt;
    std::uint64_t m_attempts = 0;
    engine::WeakRef<engine::Object> m_canvas;
    engine::WeakRef<engine::Object> m_overlay;
    engine::WeakRef<engine::Object> m_dialog;
    std::shared_ptr<char> m_alive = std::make_shared<char>(0);
    std::optional<float> m_scaleBeforeHidden;
    PictureState m_picture = PictureState::None;
    // Counts picture requests; a reply to an older one (from before a logout) is dropped.
    int m_pictureRequest = 0;
};

}  // namespace game

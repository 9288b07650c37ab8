/*
 * Runs the login as a chain of HTTP answers, each handler sending the next request or ending the
 * chain in one of the decision methods. Those end the attempt and reload the local save before
 * they settle whose progress counts, then take the overlay away. The user id and token kept from
 * the back end's sign-in serve later pushes, the sign-out and the picture download. The stored
 * login type is the switch for pushes: PostData sends nothing unless it is the social one. Login
 * requests are tied to the attempt, while pushes, the passive sign-in and pictures are tied to the
 * component.
 */
#include "game/account/DatabaseController.h"

#include <nlohmann/json.hpp>

#include "game/account/AccountPopups.h"
#include "game/account/OnlineAddress.h"
#include "game/account/ProfilePicController.h"
#include "game/core/LongLivedInstance.h"
#include "game/data/DataController.h"
#include "game/data/LevelDataController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/services/Files.h"
#include "platform/services/IHttpClient.h"
#include "platform/services/ImageCodec.h"
#include "platform/services/SecureStore.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/Url.h"
#include "platform/services/WallClock.h"

namespace game {
namespace {

// A text field of a JSON object reply, else nullopt.
std::optional<std::string> ReplyField(const std::string& body, const char* key)
{
    // Parsing with exceptions off turns broken text into a discarded value, which is not an object
    // and so ends in nullopt too.
    const nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
    if (!reply.is_object()) {
        return std::nullopt;
    }
    const auto it = reply.find(key);
    // An empty string counts as missing, so callers never go on with an empty token or user id.
    if (it == reply.end() || !it->is_string() || it->get<std::string>().empty()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

// Seconds of the wall clock: the login's time-out waits on the network, not on frames.
double WallNow(engine::Engine& engine)
{
    const auto* clock = engine.Service<services::WallClock>();
    return clock ? clock->UtcNow() : engine.Time().RealTime();
}

std::string TokenBody(const std::string& token)
{
    return nlohmann::json{{"token", token}}.dump();
}

}  // namespace

DatabaseController* DatabaseController::Instance(engine::Engine& engine)
{
    return engine.Instance<DatabaseController>();
}

void DatabaseController::Start()
{
    if (ClaimLongLivedInstance(*this, "cloud save")) {
        data = DatabaseClient{};
    }
}

bool DatabaseController::IsOnline()
{
    // Both addresses are needed: the service signs the player in, the database holds the record.
    return OnlineAddress::Service(GetEngine()) && OnlineAddress::Database(GetEngine()) &&
           GetEngine().Service<services::IHttpClient>();
}

engine::Object* DatabaseController::AccountCanvas()
{
    if (engine::Object* canvas = m_canvas.Get()) {
        return canvas;
    }
    // Over every scene's popups, and kept across loads: a login reloads the menu under it.
    engine::Object* canvas = GetEngine().CreateObject("AccountCanvas");
    canvas->AddComponent<engine::Canvas>()->sortOrder = kCanvasSortOrder;
    canvas->AddComponent<engine::RectTransform>()->Stretch();
    canvas->DontDestroyOnLoad();
    m_canvas = engine::WeakRef<engine::Object>(canvas);
    return canvas;
}

void DatabaseController::SetLoginType(int value)
{
    if (auto* settings = GetEngine().Service<services::SettingsStore>()) {
        settings->SetInt(LOGIN_TYPE, value);
    }
}

void DatabaseController::SetAccountStatusChanged()
{
    auto* settings = GetEngine().Service<services::SettingsStore>();
    // Only an existing key is raised to 1. LogOutFacebook creates it and DecideWithoutRecord
    // deletes it, so without an earlier logout this may write nothing.
    if (settings && settings->HasKey(kAccountStatusKey)) {
        settings->SetInt(kAccountStatusKey, 1);
    }
}

void DatabaseController::ShowOverlay()
{
    RemoveOverlay();
    m_overlay = engine::WeakRef<engine::Object>(GetEngine().Instantiate(kOverlayTemplate, AccountCanvas()));
}

void DatabaseController::RemoveOverlay()
{
    if (engine::Object* overlay = m_overlay.Get()) {
        overlay->Destroy();
    }
    m_overlay = {};
}

// --- Explicit login ---

void DatabaseController::LoginWithFaceBook()
{
    if (!IsOnline()) {
        LOG_INFO << "No online service is configured; the login is not available";
        return;
    }
    // A fresh attempt: nothing of an earlier login (answers, record, sign-in) is used again.
    m_attempt = std::make_shared<Attempt>();
    m_attempt->id = ++m_attempts;
    data = DatabaseClient{};
    // Stays guest until the back end accepts the token; OnSocialToken stores this value while the
    // login is still open.
    logintype = kLoginTypeGuest;
    fbToken.clear();
    ShowOverlay();
    if (engine::Object* old = m_dialog.Get()) {
        old->Destroy();
    }
    engine::Object* dialogObject = GetEngine().Instantiate(LoginDialog::kTemplate, AccountCanvas());
    LoginDialog* dialog = dialogObject ? dialogObject->GetComponent<LoginDialog>() : nullptr;
    if (!dialog) {
        SocialLoginFailed("the login dialog could not be shown");
        return;
    }
    m_dialog = engine::WeakRef<engine::Object>(dialogObject);
    // Held weakly, so the dialog's callbacks do not keep a finished attempt alive. Once it is gone
    // lock() gives null, which would equal an empty m_attempt; the second test in each callback
    // rules that case out.
    std::weak_ptr<Attempt> attempt = m_attempt;
    dialog->onSubmit = [this, attempt](const std::string& name) {
        if (attempt.lock() == m_attempt && m_attempt) {
            OnAccountName(name);
        }
    };
    dialog->onCancel = [this, attempt] {
        if (attempt.lock() == m_attempt && m_attempt) {
            SocialLoginFailed("cancelled");
        }
    };
}

void DatabaseController::OnAccountName(const std::string& name)
{
    auto* http = GetEngine().Service<services::IHttpClient>();
    const std::optional<std::string> service = OnlineAddress::Service(GetEngine());
    if (!http || !service) {
        SocialLoginFailed("the service went offline");
        return;
    }
    // The time limit starts here and not at the button press, so the player can take as long as
    // needed to type. A name sent at 1000.0 runs out at 1030.0.
    m_attempt->deadline = WallNow(GetEngine()) + kLoginTimeout;
    http->PostJson(*service + std::string(kSignInPath), nlohmann::json{{"account", name}}.dump(), {},
                   std::weak_ptr<void>(m_attempt),
                   [this](const services::HttpResponse& response) { OnSocialToken(response); });
}

// Ends a login that got no token or was cancelled. Unlike DecideWithoutRecord it leaves the stored
// login type and the account status key as they are.
void DatabaseController::SocialLoginFailed(std::string_view why)
{
    LOG_INFO << "The social login did not complete (" << why << "); the local progress stays";
    // Comes first, so that answers still under way lose their attempt and Update has no deadline
    // left to act on.
    EndAttempt();
    ReloadLocalSave();
    if (DataController* store = DataController::Instance(GetEngine())) {
        store->PrepareGameData();
    }
    RemoveOverlay();
}

void DatabaseController::OnSocialToken(const services::HttpResponse& response)
{
    const std::optional<std::string> token = response.ok ? ReplyField(response.body, "token") : std::nullopt;
    if (!token) {
        SocialLoginFailed(response.ok ? "the sign-in page's answer had no token" : response.error);
        return;
    }
    fbToken = *token;
    auto* http = GetEngine().Service<services::IHttpClient>();
    const std::optional<std::string> service = OnlineAddress::Service(GetEngine());
    if (!http || !service) {
        SocialLoginFailed("the service went offline");
        return;
    }
    http->PostJson(*service + std::string(kBackEndSignInPath), TokenBody(fbToken), {}, std::weak_ptr<void>(m_attempt),
                   [this](const services::HttpResponse& reply) { OnBackEndSignIn(reply); });
    SetAccountStatusChanged();
    // Still the guest type at this point, so a save made while the login is undecided is not
    // pushed by PostData. The social type is stored only once NoServerData or DecideWithRecord is
    // reached.
    SetLoginType(logintype);
}

void DatabaseController::OnBackEndSignIn(const services::HttpResponse& response)
{
    const std::optional<std::string> uid = response.ok ? ReplyField(response.body, "uid") : std::nullopt;
    if (!uid) {
        LOG_WARNING << "SignInWithCredentialAsync encountered an error: "
                    << (response.ok ? std::string("no user id in the answer") : response.error);
        DecideWithoutRecord();
        return;
    }
    // Changed in memory only; the decision methods write it to the settings. The user id and token
    // below are set together because PostData needs the pair.
    logintype = kLoginTypeSocial;
    m_uid = *uid;
    m_token = fbToken;
    if (auto* secure = GetEngine().Service<services::SecureStore>()) {
        secure->Set(kTokenName, fbToken);
    }
    auto* http = GetEngine().Service<services::IHttpClient>();
    const std::optional<std::string> database = OnlineAddress::Database(GetEngine());
    if (!http || !database) {
        DecideWithoutRecord();
        return;
    }
    // The same path that PostData writes, so this reads back the account's last pushed record.
    http->Get(*database + "/users/" + m_uid + ".json?auth=" + m_token, {}, std::weak_ptr<void>(m_attempt),
              [this](const services::HttpResponse& reply) { OnRecordRead(reply); });
}

void DatabaseController::OnRecordRead(const services::HttpResponse& response)
{
    if (!response.ok) {
        LOG_WARNING << "Cant download player data, use local one";
        DecideWithoutRecord();
        return;
    }
    const nlohmann::json raw = nlohmann::json::parse(response.body, nullptr, false);
    // A JSON null means the account has no record yet, which is a valid answer and keeps the
    // login. Text that does not parse is discarded rather than null, so it goes on to FromJsonText
    // and is refused there.
    if (raw.is_null()) {
        NoServerData();
        return;
    }
    std::optional<DatabaseClient> record;
    // An exception leaves the record empty, so it takes the same way out as a nullopt, and data is
    // replaced only by a record that was read completely.
    try {
        record = DatabaseClient::FromJsonText(response.body);
    } catch (const std::exception& error) {
        LOG_WARNING << "The cloud record could not be read (" << error.what() << ")";
    }
    if (!record) {
        LOG_WARNING << "The cloud record is not a save record; the local progress stays";
        DecideWithoutRecord();
        return;
    }
    data = std::move(*record);
    DecideWithRecord();
}

// Brings the save file's state into memory before a decision, so that the comparison and
// PrepareGameData work on freshly loaded data. Does nothing without a DataController.
void DatabaseController::ReloadLocalSave()
{
    DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        return;
    }
    // What is in memory (tutorials, ad removal, the new user id) would be lost by the reload.
    if (store->gameData.IsLoadedOrMade()) {
        store->SaveData(false);
    }
    store->LoadLocalData();
}

void DatabaseController::EndAttempt()
{
    // Drops the attempt's lasting owner, which expires the weak pointers given to the requests and
    // the dialog. IsLoggingIn turns false at once, and a dialog callback that still fires finds no
    // attempt.
    m_attempt.reset();
    if (engine::Object* dialog = m_dialog.Get()) {
        dialog->Destroy();
    }
    m_dialog = {};
}

void DatabaseController::NoServerData()
{
    EndAttempt();
    SetAccountStatusChanged();
    // The back end has accepted the player by now, so this stores the social type and opens the
    // way for pushes.
    SetLoginType(logintype);
    ReloadLocalSave();
    DataController* store = DataController::Instance(GetEngine());
    if (store) {
        store->PrepareGameData();
    }
    RemoveOverlay();
    // Kept under the account; the next save with a push brings it to the cloud.
    if (store) {
        store->gameData.userID = m_uid;
    }
}

// Falls back to the local save when the sign-in is refused, the record can't be read, it belongs
// to another account or the time runs out. The order matters: the attempt ends first, and the
// guest type is stored before PrepareGameData.
void DatabaseController::DecideWithoutRecord()
{
    EndAttempt();
    ReloadLocalSave();
    if (auto* settings = GetEngine().Service<services::SettingsStore>()) {
        settings->DeleteKey(kAccountStatusKey);
    }
    // Without the cloud's side a push could overwrite progress made elsewhere.
    SetLoginType(kLoginTypeGuest);
    if (DataController* store = DataController::Instance(GetEngine())) {
        store->PrepareGameData();
    }
    RemoveOverlay();
}

void DatabaseController::DecideWithRecord()
{
    // Checked before anything else is touched. A record without a ClientID keeps the default
    // kNoClient, so it normally fails here as well.
    if (data.ClientID != m_uid) {
        LOG_WARNING << "The cloud record belongs to another account; it is not used";
        DecideWithoutRecord();
        return;
    }
    EndAttempt();
    ReloadLocalSave();
    DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        RemoveOverlay();
        return;
    }
    SetAccountStatusChanged();
    SetLoginType(logintype);
    // A reference into the store, taken after the reload, so the comparison sees the save as
    // loaded from the file.
    const GameData& local = store->gameData;
    const int cmp = data.CompareData(local);
    const bool same = data.ClientID == local.userID;
    if (cmp == 1) {
        ProgressAfterLogin(true);
    } else if (cmp == -1 && same) {
        // Totals can drop when something is spent, so on the same account the later save wins
        // although the local one is not behind. With a DateTime of 500, a local SaveTime of 500
        // takes the cloud's save and 501 keeps the local one.
        if (local.SaveTime <= data.DateTime) {
            ProgressAfterLogin(true);
        } else {
            store->PrepareGameData();
        }
    } else if (cmp == -1) {
        // The local save is at least equal but carries another user id, so it stays and moves to
        // the account that just signed in.
        store->gameData.userID = m_uid;
        store->PrepareGameData();
    } else {
        // Each side leads somewhere, for example more gold here and more stars in the cloud, so
        // the player has to choose. PrepareGameData is not called on this branch.
        AccountAlert::Spawn(GetEngine(), AccountCanvas(), local, data.gameData);
    }
    RemoveOverlay();
}

// Puts the store under the record's account. With writeOver the cloud's save also replaces the
// local one; without it the local progress stays and only the user id changes.
void DatabaseController::ProgressAfterLogin(bool writeOver)
{
    DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        return;
    }
    store->gameData.userID = data.ClientID;
    if (writeOver) {
        // Outside input: written as the save file and read back through the same path, which normalises it.
        store->SaveData(data.gameData);
        // Must follow the save above, since it reads back the file just written.
        store->LoadLocalData();
    }
    store->PrepareGameData();
}

// --- Pushes, passive sign-in, logout ---

void DatabaseController::PostData()
{
    const auto* settings = GetEngine().Service<services::SettingsStore>();
    // A missing setting reads as 0, which is neither login type. The id and token live in memory
    // only, so after a restart nothing is pushed until a sign-in has been answered.
    if (!settings || settings->GetInt(LOGIN_TYPE, 0) != kLoginTypeSocial || m_uid.empty() || m_token.empty()) {
        return;
    }
    DataController* store = DataController::Instance(GetEngine());
    auto* http = GetEngine().Service<services::IHttpClient>();
    const std::optional<std::string> database = OnlineAddress::Database(GetEngine());
    if (!store || !http || !database) {
        return;
    }
    DatabaseClient record;
    // DecideWithRecord refuses a record whose ClientID is not the signed-in id, and compares
    // DateTime with the local SaveTime, so both have to be filled from these sources.
    record.ClientID = m_uid;
    record.DateTime = store->gameData.SaveTime;
    record.gameData = store->gameData;
    // The REST form's method override: a POST that writes the record whole, as a PUT does.
    http->PostJson(*database + "/users/" + m_uid + ".json?auth=" + m_token, record.ToJsonText(),
                   {{"X-HTTP-Method-Override", "PUT"}}, std::weak_ptr<void>(m_alive),
                   [](const services::HttpResponse& response) {
                       // A failed push is only logged. Each push carries the whole save, so a
                       // later one makes up for it.
                       if (!response.ok) {
                           LOG_INFO << "The cloud push did not arrive: " << response.error;
                       }
                   });
}

void DatabaseController::PassiveLoginInFacebook(const std::string& token)
{
    auto* http = GetEngine().Service<services::IHttpClient>();
    const std::optional<std::string> service = OnlineAddress::Service(GetEngine());
    if (!http || !service || token.empty()) {
        LOG_INFO << "PassiveAuthen was canceled.";
        return;
    }
    // Opens no attempt, so Update's time limit does not apply, and no cloud record is read.
    // Success only fills in the id and token; pushes still depend on the stored login type.
    http->PostJson(*service + std::string(kBackEndSignInPath), TokenBody(token), {}, std::weak_ptr<void>(m_alive),
                   [this, token](const services::HttpResponse& response) {
                       const std::optional<std::string> uid =
                           response.ok ? ReplyField(response.body, "uid") : std::nullopt;
                       if (!uid) {
                           LOG_INFO << "PassiveAuthen was Failded.";
                           SetLoginType(kLoginTypeGuest);
                           return;
                       }
                       // An explicit login started meanwhile owns the sign-in.
                       if (m_attempt) {
                           return;
                       }
                       m_uid = *uid;
                       m_token = token;
                       LOG_INFO << "PassiveAuthen was Success.";
                   });
}

void DatabaseController::LogOutFacebook()
{
    engine::Engine& engine = GetEngine();
    if (LevelDataController* levels = LevelDataController::Instance(engine)) {
        levels->lastestPassedLevel.reset();
    }
    SetLoginType(kLoginTypeGuest);
    if (auto* settings = engine.Service<services::SettingsStore>()) {
        // Written even when the key is missing, unlike in SetAccountStatusChanged, so that the
        // next login finds it.
        settings->SetInt(kAccountStatusKey, 1);
    }
    auto* http = engine.Service<services::IHttpClient>();
    const std::optional<std::string> service = OnlineAddress::Service(engine);
    // Has to run before the token is cleared below. No handler is passed, so the logout does not
    // wait for the answer or depend on it.
    if (http && service && !m_token.empty()) {
        http->PostJson(*service + std::string(kBackEndSignOutPath), TokenBody(m_token), {}, nullptr);
    }
    if (auto* secure = engine.Service<services::SecureStore>()) {
        secure->Erase(kTokenName);
    }
    m_uid.clear();
    m_token.clear();
    fbToken.clear();
    data = DatabaseClient{};
    // The next login downloads the picture again.
    if (const auto* files = engine.Service<services::Files>()) {
        if (const std::filesystem::path picture = PicturePath(); !picture.empty() && files->Exists(picture)) {
            files->Remove(picture);
        }
    }
    m_picture = PictureState::None;
    // Makes a picture request still under way out of date: if number 3 is loading, the counter
    // becomes 4 and the reply to 3 is ignored.
    ++m_pictureRequest;
}

// --- Profile picture ---

std::filesystem::path DatabaseController::PicturePath()
{
    const auto* files = GetEngine().Service<services::Files>();
    return files ? files->DataPath(kPictureFile) : std::filesystem::path();
}

void DatabaseController::PictureFailed(std::string_view why)
{
    LOG_WARNING << "The profile picture is not shown: " << why;
    m_picture = PictureState::Failed;
}

void DatabaseController::GetFacebookProfilePicture()
{
    // Only a running request blocks a new one; after a failure or a finished picture this can be
    // called again.
    if (m_picture == PictureState::Loading) {
        return;
    }
    engine::Engine& engine = GetEngine();
    auto* http = engine.Service<services::IHttpClient>();
    const std::optional<std::string> service = OnlineAddress::Service(engine);
    if (!http || !service || m_token.empty()) {
        PictureFailed("no signed-in service to ask");
        return;
    }
    m_picture = PictureState::Loading;
    const int request = ++m_pictureRequest;
    http->Get(*service + std::string(kPicturePath), {{"Authorization", "Bearer " + m_token}},
              std::weak_ptr<void>(m_alive), [this, request](const services::HttpResponse& response) {
                  OnPictureAddress(response, request);
              });
}

void DatabaseController::OnPictureAddress(const services::HttpResponse& response, int request)
{
    // Returns without touching m_picture, because the state now belongs to a newer request or to
    // the logout.
    if (request != m_pictureRequest) {
        return;
    }
    if (!response.ok) {
        PictureFailed("the picture request failed (" + response.error + ")");
        return;
    }
    std::string address;
    try {
        // Parsed with exceptions on, so broken text, a missing key and a url that is not a string
        // all end in the one catch below.
        const nlohmann::json reply = nlohmann::json::parse(response.body);
        address = reply.at("data").at("url").get<std::string>();
    } catch (const std::exception&) {
        PictureFailed("the picture reply could not be read");
        return;
    }
    // Outside input: only a web address is fetched, never a file or another scheme.
    if (!services::Url::Parse(address)) {
        PictureFailed("the picture address is not http or https");
        return;
    }
    auto* http = GetEngine().Service<services::IHttpClient>();
    if (!http) {
        PictureFailed("no HTTP client");
        return;
    }
    // Sent without the Authorization header, so the token does not go to the address named in the
    // reply.
    http->Get(address, {}, std::weak_ptr<void>(m_alive),
              [this, request](const services::HttpResponse& image) { OnPictureImage(image, request); });
}

void DatabaseController::OnPictureImage(const services::HttpResponse& response, int request)
{
    if (request != m_pictureRequest) {
        return;
    }
    if (!response.ok) {
        PictureFailed("the picture download failed (" + response.error + ")");
        return;
    }
    // Exactly 1048576 bytes still pass; one more is refused before anything is written.
    if (response.body.size() > kMaxPictureBytes) {
        PictureFailed("the picture is larger than " + std::to_string(kMaxPictureBytes) + " bytes");
        return;
    }
    const auto* files = GetEngine().Service<services::Files>();
    const std::filesystem::path path = PicturePath();
    // Written to a temporary file and renamed, so a half-written picture is never read.
    if (!files || path.empty() || !files->WriteFileAtomic(path, response.body)) {
        PictureFailed("the picture could not be written");
        return;
    }
    // The decoder reads from the path, so the check follows the write. A file that fails is
    // removed, and any earlier picture has already been replaced by then.
    if (!services::ImageCodec::DecodeFile(path)) {
        files->Remove(path);
        PictureFailed("the picture does not decode");
        return;
    }
    // Set before the view is told, so that Picture() already answers Ready while it loads.
    m_picture = PictureState::Ready;
    if (ProfilePicController* view = GetEngine().FindObjectOfType<ProfilePicController>()) {
        view->LoadProfilePicture();
    }
}

void DatabaseController::OnApplicationPause(bool paused)
{
    // Only the first instance: a later copy would stop the clock a second time.
    if (Instance(GetEngine()) != this) {
        return;
    }
    engine::Clock& clock = GetEngine().Time();
    if (paused) {
        // The scale is kept only on the first of several pauses. Hidden twice at scale 1.5, the
        // second call would otherwise store 0 and the game would stay stopped when shown again.
        if (!m_scaleBeforeHidden) {
            m_scaleBeforeHidden = clock.TimeScale();
        }
        clock.SetTimeScale(0.0f);
    } else if (m_scaleBeforeHidden) {
        clock.SetTimeScale(*m_scaleBeforeHidden);
        m_scaleBeforeHidden.reset();
    }
}

void DatabaseController::Update()
{
    // An attempt whose dialog is still open has no deadline and is left alone. DecideWithoutRecord
    // ends the attempt, so the time-out fires once.
    if (m_attempt && m_attempt->deadline && WallNow(GetEngine()) >= *m_attempt->deadline) {
        LOG_WARNING << "The login got no answer in time; the local progress stays";
        DecideWithoutRecord();
    }
}

}  // namespace game

/*
 * Drives the small account and settings popups, from creation through their buttons to a shared
 * close, and builds the support mail link. A popup is instantiated from a template, plays its
 * appearing state in Start, and ends through NoticePanel::Close, which lets only the first call
 * through. Handlers that do more than close check IsClosed first, because the object can outlive
 * its closing by a short delay. Results leave through the settings store, the progress store,
 * DatabaseController, analytics events or a link handed to the device.
 */
#include "game/account/AccountNotices.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

#include "game/account/DatabaseController.h"
#include "game/core/AudioController.h"
#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/menu/MainMenuController.h"
#include "game/upgrades/EnergyController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/services/Device.h"
#include "platform/services/SettingsStore.h"

namespace game {
namespace {

void PlayClip(engine::Engine& engine, const std::string& clip)
{
    if (AudioController* audio = AudioController::Instance(engine)) {
        audio->PlaySfx(clip);
    }
}

// A missing device service counts as offline.
bool Reachable(engine::Engine& engine)
{
    const auto* device = engine.Service<services::Device>();
    return device && device->IsInternetReachable();
}

// Creates the template under `parent` and returns its T, or null with a warning. `what` only names
// the popup in that warning. An object without the component is destroyed so that no unusable
// panel stays on screen.
template <typename T>
T* SpawnAs(engine::Engine& engine, std::string_view templateName, engine::Object* parent, const char* what)
{
    engine::Object* object = engine.Instantiate(templateName, parent);
    T* popup = object ? object->GetComponent<T>() : nullptr;
    if (!popup) {
        LOG_WARNING << "No " << what << " to open from \"" << templateName << "\"";
        if (object) {
            object->Destroy();
        }
    }
    return popup;
}

}  // namespace

// --- Links ---

std::string SupportMail::PercentEncode(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        // Plain char may be signed. Without this conversion a byte such as 0xC3 would widen to a
        // negative int and print as FFFFFFC3 instead of C3.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                           byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (plain) {
            out.push_back(c);
        } else {
            // Four chars hold the percent sign, two hex digits and the terminator that snprintf
            // writes; only the first three are appended. A space becomes %20, and a two-byte UTF-8
            // letter C3 A9 becomes %C3%A9.
            std::array<char, 4> hex{};
            std::snprintf(hex.data(), hex.size(), "%%%02X", byte);
            out.append(hex.data(), 3);
        }
    }
    return out;
}

std::string SupportMail::Link(std::initializer_list<std::string_view> values)
{
    // SUBJECT and BODY are written already encoded, so they go in unchanged; encoding them again
    // would turn %20 into %2520. Only the values need PercentEncode: "a b" and "7" add a%20b_7 to
    // the subject.
    std::string link = "mailto:" + std::string(EMAIL_ADDRESS) + "?subject=" + std::string(SUBJECT);
    bool first = true;
    for (const std::string_view value : values) {
        if (!first) {
            link += "_";
        }
        first = false;
        link += PercentEncode(value);
    }
    return link + "&body=" + std::string(BODY);
}

// Takes any link, not just mail: the rate-us popup passes its store page through here too.
bool SupportMail::Open(engine::Engine& engine, const std::string& url)
{
    auto* device = engine.Service<services::Device>();
    if (!device) {
        LOG_WARNING << "No device to open " << services::Device::LoggableUrl(url);
        return false;
    }
    return device->OpenUrl(url);
}

// --- Shared closing ---

void NoticePanel::Play(std::string_view state)
{
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(state);
    }
}

bool NoticePanel::Close(std::string_view state, double delay)
{
    // A second close does nothing, which keeps the panel stack from being popped twice for one
    // popup.
    if (m_closed) {
        return false;
    }
    // Set before the stack is popped. OnHide leads back to Close through OnClickClose, so a hide
    // triggered by the pop finds the flag set and stops here.
    m_closed = true;
    if (UIController* registry = UIController::Instance(GetEngine())) {
        registry->PopUiOutStack();
    }
    Play(state);
    // The delay leaves the object alive while the closing state plays, so clicks can still arrive;
    // that is why the handlers test IsClosed.
    GetObject().Destroy(static_cast<float>(delay));
    return true;
}

void NoticePanel::OnClickClose()
{
    Close(engine::PanelAnimations::kDisappear, 0.0);
}

// --- Rate us ---

RateUsController* RateUsController::Spawn(engine::Engine& engine, std::string_view templateName,
                                          engine::Object* parent, bool force)
{
    const auto* settings = engine.Service<services::SettingsStore>();
    // With no stored rating, or no settings service, the value is 0 and the popup opens. A stored
    // 4 opens it again, while a stored 5 needs `force`.
    const int rating = settings ? settings->GetInt(kRatingKey, 0) : 0;
    if (rating >= kTopRating && !force) {
        return nullptr;
    }
    auto* popup = SpawnAs<RateUsController>(engine, templateName, parent, "rate-us popup");
    if (popup) {
        if (UIController* registry = UIController::Instance(engine)) {
            registry->SetUIRateGame(popup);
        }
    }
    return popup;
}

void RateUsController::Start()
{
    engine::Engine& engine = GetEngine();
    // Fetched once and kept, because CloseNow and OnClickClose use the same value to pick the
    // closing state that matches this opening one.
    rateconfig = FirebaseServiceController::GetRateConfig(engine);
    Play(rateconfig == "0" ? engine::PanelAnimations::kAppear : kAppearOne);
    PlayClip(engine, popUpClip);
    currentStar = 0;
    if (engine::Object* button = continueBtn.Get()) {
        // Continue stays hidden until OnClickStar runs, so a rating is not stored before a star
        // has been tapped.
        button->SetActive(false);
    }
}

void RateUsController::OnClickStar(int stars)
{
    // Limits the count to the range that is stored: 7 becomes 5 and -1 becomes 0.
    currentStar = std::clamp(stars, 0, kTopRating);
    if (engine::Object* button = continueBtn.Get()) {
        button->SetActive(true);
    }
}

void RateUsController::CloseNow()
{
    Close(rateconfig == "0" ? engine::PanelAnimations::kDisappear : kDisappearOne, 0.0);
}

void RateUsController::OnClickContinue()
{
    if (IsClosed()) {
        return;
    }
    engine::Engine& engine = GetEngine();
    if (auto* settings = engine.Service<services::SettingsStore>()) {
        // The rating is stored before either branch runs. Five stars keep Spawn from opening the
        // popup again unless forced; with fewer it may return.
        settings->SetInt(kRatingKey, currentStar);
    }
    if (currentStar > 4) {
        SupportMail::Open(engine, storeUrl);
    } else {
        // The feedback popup is created under this popup's parent, not under the popup itself,
        // which CloseNow is about to destroy.
        FeedbackController::Spawn(engine, feedBackPanelTemplate, GetObject().Parent());
    }
    CloseNow();
}

// Leads to the feedback popup without storing a rating, so later Spawn calls still see the old
// value.
void RateUsController::ShowFeedback()
{
    if (IsClosed()) {
        return;
    }
    FeedbackController::Spawn(GetEngine(), feedBackPanelTemplate, GetObject().Parent());
    CloseNow();
}

// Opens the store page without writing kRatingKey, unlike Continue with five stars.
void RateUsController::OnClickOpenStore()
{
    if (IsClosed()) {
        return;
    }
    SupportMail::Open(GetEngine(), storeUrl);
    CloseNow();
}

void RateUsController::OnClickLater()
{
    Close(engine::PanelAnimations::kDisappear, kCloseDelay);
}

void RateUsController::OnClickClose()
{
    Close(rateconfig == "0" ? engine::PanelAnimations::kDisappear : kDisappearOne, kCloseDelay);
}

// --- Feedback ---

FeedbackController* FeedbackController::Spawn(engine::Engine& engine, std::string_view templateName,
                                              engine::Object* parent)
{
    return SpawnAs<FeedbackController>(engine, templateName, parent, "feedback popup");
}

void FeedbackController::Start()
{
    engine::Engine& engine = GetEngine();
    PlayClip(engine, popUpClip);
    Play(engine::PanelAnimations::kAppear);
    if (UIController* registry = UIController::Instance(engine)) {
        // This popup registers itself here, whereas the rate-us and no-internet popups are
        // registered by their Spawn methods.
        registry->SetUIFeedback(this);
    }
}

void FeedbackController::OnClickSendEmail()
{
    if (IsClosed()) {
        return;
    }
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    // A missing store gives an empty id and the mail still opens; a user id of 42 ends the subject
    // in _id_42. The view into userID is used only during this call, as Link returns a string of
    // its own.
    SupportMail::Open(engine, SupportMail::Link({store ? std::string_view(store->gameData.userID) : ""}));
    Close(engine::PanelAnimations::kDisappear, 0.0);
}

void FeedbackController::OnClickClose()
{
    Close(engine::PanelAnimations::kDisappear, kCloseDelay);
}

// --- No internet ---

NoInternetPanel* NoInternetPanel::Spawn(engine::Engine& engine, std::string_view templateName, engine::Object* parent)
{
    auto* notice = SpawnAs<NoInternetPanel>(engine, templateName, parent, "no-internet notice");
    if (notice) {
        if (UIController* registry = UIController::Instance(engine)) {
            registry->SetUINoInternet(notice);
        }
    }
    return notice;
}

void NoInternetPanel::Start()
{
    Play(engine::PanelAnimations::kAppear);
}

void NoInternetPanel::OnClickClose()
{
    Close(engine::PanelAnimations::kDisappear, kCloseDelay);
}

// --- Login popups ---

void LoginPanelController::Start()
{
    Play(engine::PanelAnimations::kAppear);
    isAndroidOS = true;
    const auto* settings = GetEngine().Service<services::SettingsStore>();
    // Without a settings service the type is read as 0.
    const int loginType = settings ? settings->GetInt(DatabaseController::LOGIN_TYPE, 0) : 0;
    if (engine::Object* button = signinFacebookBtn.Get()) {
        if (auto* rect = button->GetComponent<engine::RectTransform>()) {
            rect->SetAnchoredPosition({kSignInX, kSignInY});
        }
        // Hidden for login type 3 (kLoginTypeHidden) and for a player who already has the social
        // login type.
        button->SetActive(loginType != kLoginTypeHidden && loginType != DatabaseController::kLoginTypeSocial);
    }
    if (engine::Object* button = signinAppleIdBtn.Get()) {
        button->SetActive(loginType != kLoginTypeHidden && !isAndroidOS);
    }
}

void LoginPanelController::OnClickSignInWithFacebook()
{
    if (IsClosed()) {
        return;
    }
    engine::Engine& engine = GetEngine();
    if (!Reachable(engine)) {
        // The notice opens beside this popup, and the return leaves the popup open, so the player
        // can try again once connected.
        NoInternetPanel::Spawn(engine, noInternetPanel, GetObject().Parent());
        return;
    }
    if (DatabaseController* database = DatabaseController::Instance(engine)) {
        database->LoginWithFaceBook();
    } else {
        LOG_WARNING << "No cloud-save controller runs; the login is not started";
    }
    // The popup closes whether or not a login could be started; it does not wait for the login's
    // result.
    OnClickClose();
}

void LoginPanelController::OnClickLogOut()
{
    if (IsClosed()) {
        return;
    }
    if (DatabaseController* database = DatabaseController::Instance(GetEngine())) {
        database->LogOutFacebook();
    }
    OnClickClose();
}

void LoginPanelController::OnClickSignInWithAppleId()
{
    OnClickClose();
}

void LoginPanelController::OnClickClaim()
{
    // Once per popup: a second tap before it is gone pays nothing.
    if (isClaimed || IsClosed()) {
        return;
    }
    // Set before the store is looked up, so even a claim that fails for lack of a store cannot be
    // repeated on this popup.
    isClaimed = true;
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    if (!store) {
        LOG_ERROR << "The progress store is gone; the login reward is not paid";
        OnClickClose();
        return;
    }
    // The fly-in counts up from the rubies before the reward.
    if (MainMenuController* menu = engine.FindObjectOfType<MainMenuController>()) {
        menu->IncreaseGem(0.0f, 0.0f, -1.0f, kRewardRubies);
    }
    // The claim flag, the rubies and the energy are all changed before SaveData, so that save
    // covers the reward together with the mark that it was taken. A player with 120 rubies ends
    // with 170 and gains 30 minutes of unlimited energy.
    store->gameData.hasClaimLoginReward = 1;
    store->SetRuby(store->Ruby() + kRewardRubies);
    store->AddUnlimitedEnergy(kRewardMinutes);
    store->SaveData(true);
    EnergyController::PlayUnlimitedEnergyEffectIn(engine);
    OnClickClose();
    FirebaseServiceController::LogEvent(engine, "earn_ruby",
                                        {{"source", std::string("reward")},
                                         {"amount", static_cast<std::int64_t>(kRewardRubies)}});
}

void LoginPanelController::OnClickClose()
{
    Close(engine::PanelAnimations::kDisappear, kCloseDelay);
}

// --- Account alerts ---

void LogOutController::Start()
{
    Play(engine::PanelAnimations::kAppear);
}

void LogOutController::OnClickClose()
{
    Close(engine::PanelAnimations::kDisappear, kCloseDelay);
}

// --- Tracking consent ---

void AppTrackingTransparencyPanelController::OnAuthorizationRequestDone(int status)
{
    // The position in the array is the platform's status number, so the order must not change: 2
    // is DENIED and is sent as att_DENIED.
    static constexpr std::array<std::string_view, 4> kStatusNames = {"NOT_DETERMINED", "RESTRICTED", "DENIED",
                                                                     "AUTHORIZED"};
    engine::Engine& engine = GetEngine();
    // A status outside 0..3 would read past the array; it sends no event and writes no status
    // line.
    if (status >= 0 && status < static_cast<int>(kStatusNames.size())) {
        const std::string_view name = kStatusNames[static_cast<std::size_t>(status)];
        FirebaseServiceController::LogEvent(engine, "att_" + std::string(name),
                                            {{"selected", static_cast<std::int64_t>(1)}});
        LOG_INFO << "AuthorizationStatus: " << name;
    }
#ifdef GAME_DEVELOPER
    // This desktop has no advertising identifier; the installation's identifier stands in for it.
    const auto* device = engine.Service<services::Device>();
    LOG_INFO << "IDFA: " << (device ? device->UniqueIdentifier() : std::string());
#endif
}

}  // namespace game

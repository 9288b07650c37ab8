/*
 * Turns a press on the login screen into one account set-up followed by a progress load. Both
 * buttons share isClicked, which nothing here resets, so the first accepted press shuts out the
 * other button too. Play loads through DataController, at once or after IEPlayWhenLoaded has
 * waited out a running scene change, while the social button leaves the load to the login. Apart
 * from this, Start puts up a notice when the file service reports files kept aside.
 */
#include "game/core/LoginController.h"

#include <string>

#include "game/account/DatabaseController.h"
#include "game/core/SceneController.h"
#include "game/data/DataController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Device.h"
#include "platform/services/Files.h"
#include "platform/services/Localization.h"
#include "platform/services/SettingsStore.h"

namespace game {

namespace {

// Under the Play button, inside the 16:9 canvas.
constexpr engine::Vec2 kNoticePosition{0.0f, -305.0f};
constexpr engine::Vec2 kNoticeSize{1100.0f, 60.0f};
constexpr int kNoticeFontSize = 26;
constexpr engine::Color kNoticeColor = engine::Color::Hex(0x9A2A1F);

}  // namespace

void LoginController::Start()
{
    ShowKeptAsideNotice();
}

void LoginController::ShowKeptAsideNotice()
{
    const auto* files = GetEngine().Service<services::Files>();
    // Taken, so the player is told once however often the screen opens.
    if (!files || files->TakeKeptAside().empty()) {
        return;
    }
    const auto* localization = GetEngine().Service<services::Localization>();
    engine::Object* object = GetObject().CreateChild(std::string(kNoticeName));
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->sizeDelta = kNoticeSize;
    rect->SetAnchoredPosition(kNoticePosition);
    auto* label = object->AddComponent<engine::Text>();
    // Without a localization service the label shows the raw key, so the notice still appears.
    label->text = localization ? localization->Get(kNoticeKey) : std::string(kNoticeKey);
    label->fontSize = kNoticeFontSize;
    label->color = kNoticeColor;
}

void LoginController::OnBtnPlayClick()
{
    if (isClicked) {
        return;
    }
    // Set before the wait below, so further presses during a scene change do not start a second
    // sequence and load twice.
    isClicked = true;
    // The loading screen leaves a frame before its change ends: a press then must not lose its request.
    if (const SceneController* loader = SceneController::Instance(GetEngine()); loader && loader->IsLoading()) {
        StartSequence(IEPlayWhenLoaded());
        return;
    }
    Play();
}

engine::Sequence LoginController::IEPlayWhenLoaded()
{
    // The loader is looked up again at each check rather than held across frames. One that no
    // longer exists counts as finished, so the wait cannot hang on it.
    engine::WaitUntil loaded{[this] {
        const SceneController* loader = SceneController::Instance(GetEngine());
        return !loader || !loader->IsLoading();
    }};
    co_await loaded;
    Play();
}

void LoginController::OnBtnSocialLoginClick()
{
    DatabaseController* database = DatabaseController::Instance(GetEngine());
    if (isClicked || !database || !database->IsOnline()) {
        return;
    }
    // Unlike Play, a press during a scene change is dropped, not kept for later. isClicked is
    // still false at this point, as it is after an offline press, so the player can try again or
    // use Play.
    const SceneController* loader = SceneController::Instance(GetEngine());
    if (loader && loader->IsLoading()) {
        return;
    }
    isClicked = true;
    if (SetUpAccount()) {
        // The login loads the progress itself, also when it is cancelled.
        database->LoginWithFaceBook();
    }
}

void LoginController::Play()
{
    if (SetUpAccount()) {
        if (DataController* store = DataController::Instance(GetEngine())) {
            store->LoadData();
        }
    }
}

bool LoginController::SetUpAccount()
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    if (!store) {
        LOG_ERROR << "No progress store runs; Play cannot load the player";
        return false;
    }
    if (auto* settings = engine.Service<services::SettingsStore>()) {
        // A missing key marks the first run, on which the type is stored as guest and the device
        // id is saved. That also holds for the social button, whose player is recorded as guest
        // before the login starts. On later runs the stored type is left as it is: guest needs
        // nothing more, social sets the store's flag.
        if (!settings->HasKey(DataController::kLoginTypeKey)) {
            settings->SetInt(DataController::kLoginTypeKey, DataController::kLoginTypeGuest);
            // The store keeps this id for a guest whose loaded record has none.
            if (const auto* device = engine.Service<services::Device>()) {
                store->SaveUserID(device->UniqueIdentifier());
            } else {
                LOG_WARNING << "No device service; the guest starts without a user id";
            }
        } else if (settings->GetInt(DataController::kLoginTypeKey, 0) == DataController::kLoginTypeSocial) {
            store->SetCanAuthenFirbase(true);
        }
    } else {
        LOG_WARNING << "No settings store; the login type is not read or stored";
    }
    // Missing settings or device services are only logged. The progress store alone decides the
    // result, because the load cannot go on without it.
    return true;
}

}  // namespace game

/*
 * Shows the player's social profile picture once an image file can be decoded. Start hides the
 * image, stops there for players without a social login, and tries the file already on disk. If
 * that gives no picture, it asks DatabaseController for a download and starts IEPoll, which checks
 * the download state at intervals and calls LoadProfilePicture again when the file is ready.
 */
#include "game/account/ProfilePicController.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "game/account/DatabaseController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Image.h"
#include "platform/services/ImageCodec.h"
#include "platform/services/SettingsStore.h"

namespace game {
namespace {

// Pixel versions must be unique in the run; this range is the profile picture's alone.
std::uint64_t NextPictureVersion()
{
    // Counting starts at 2^62, so the first version handed out is 2^62 + 1. The counter is a plain
    // static without a lock, so calls must come from one thread.
    static std::uint64_t version = std::uint64_t{1} << 62;
    return ++version;
}

}  // namespace

void ProfilePicController::Start()
{
    engine::Engine& engine = GetEngine();
    const auto* settings = engine.Service<services::SettingsStore>();
    DatabaseController* database = DatabaseController::Instance(engine);
    // Hidden before the early returns below, so a player without a picture sees no placeholder.
    if (engine::Image* image = profilePic.Get()) {
        image->GetObject().SetActive(false);
    }
    if (!settings || settings->GetInt(DatabaseController::LOGIN_TYPE, 0) != DatabaseController::kLoginTypeSocial ||
        !database) {
        return;
    }
    if (LoadProfilePicture()) {
        return;
    }
    database->GetFacebookProfilePicture();
    StartSequence(IEPoll());
}

engine::Sequence ProfilePicController::IEPoll()
{
    // Ends with the picture, or once the download has failed (a time-out is a failure too).
    while (true) {
        co_await engine::WaitSeconds(kPollInterval);
        // Looked up again after each wait, since the controller may have gone while the sequence
        // slept.
        DatabaseController* database = DatabaseController::Instance(GetEngine());
        if (!database || database->Picture() == DatabaseController::PictureState::Failed) {
            co_return;
        }
        if (database->Picture() == DatabaseController::PictureState::Ready && LoadProfilePicture()) {
            co_return;
        }
    }
}

bool ProfilePicController::LoadProfilePicture()
{
    engine::Image* image = profilePic.Get();
    DatabaseController* database = DatabaseController::Instance(GetEngine());
    if (!image || !database) {
        return false;
    }
    const std::filesystem::path path = database->PicturePath();
    std::error_code error;
    // The overload with an error code reports a file system failure as false instead of throwing.
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    std::optional<engine::PixelImage> decoded = services::ImageCodec::DecodeFile(path);
    if (!decoded) {
        return false;
    }
    // The version has to be set here: the next line moves the pixels into a shared const image,
    // which cannot be changed afterwards.
    decoded->version = NextPictureVersion();
    image->sprite = engine::Sprite::Pixels(std::make_shared<const engine::PixelImage>(std::move(*decoded)));
    image->GetObject().SetActive(true);
    return true;
}

}  // namespace game

#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Image;
}

namespace game {

// The logged-in player's picture on a menu screen: loaded from the kept file, or downloaded first.
class ProfilePicController : public engine::Component {
public:
    static constexpr double kPollInterval = 0.1;

    engine::WeakRef<engine::Image> profilePic;

    // Shows the kept file; false (the image stays hidden) when it is missing or does not decode.
    bool LoadProfilePicture();

protected:
    void Start() override;

private:
    engine::Sequence IEPoll();
};

}  // namespace game

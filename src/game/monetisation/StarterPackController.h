#pragma once

#include <string_view>

#include "game/monetisation/OfferPopup.h"

namespace engine {
class Engine;
}

namespace game {

// The starter offer popup of a scene. It may be shown once level 1-6 has been won, for a window that starts
// at its first showing, until it is bought.
class StarterPackController : public OfferPopup {
public:
    static constexpr std::string_view kFirstShowKey = "starter_pack_time_stamp";
    static constexpr std::string_view kBoughtKey = "starter_pack_bought";
    // The offer window from its first showing.
    static constexpr double kOfferSeconds = 3.0 * 24.0 * 3600.0;
    static constexpr int kUnlockChapter = 1;
    static constexpr int kUnlockLevel = 6;

    static StarterPackController* Find(engine::Engine& engine);

    bool CanDisplayPack() const;
    // Sends "starter_pack" (open = 1), stamps the first showing and opens the popup.
    void OpenPackPanel();

protected:
    void OnClosedByButton() override;
    void OnPurchased() override;
};

}  // namespace game

#pragma once

#include <string>
#include <string_view>

#include "data/StoreFixture.h"
#include "game/monetisation/PanlarkIAPButton.h"
#include "platform/services/FakeAttribution.h"
#include "support/FakeStore.h"

namespace tests {

// A started progress store, attribution and a steerable store answered once per frame, with the purchase
// overlay's template. A purchase button in the scene grants its rubies through a bound handler, as the
// shop's ruby packs do.
class PurchaseFixture : public StoreFixture {
protected:
    static constexpr std::string_view kRuby1 = "com.pellbright.morvabell.ruby1";
    static constexpr std::string_view kRuby2 = "com.pellbright.morvabell.ruby2";
    static constexpr std::string_view kRemoveAd = "com.pellbright.morvabell.removead";

    PurchaseFixture();

    // A purchase button named `name` for `productId` whose grant adds `rubies` and saves (with push).
    game::PanlarkIAPButton& AddRubyButton(std::string name, std::string_view productId, int rubies);
    // Replaces the store by the machine's own over the test's data folder, with the fake's catalogue.
    void UseLocalStore();
    // The fake store sells what the game ships in its catalogue.
    void UseShippedCatalogue();

    game::DataController& Store() { return *m_store; }
    FakeStore& Fake() { return *m_fake; }
    services::FakeAttribution& Attribution() { return *m_attribution; }
    // Text of the overlay's title and detail, "" when hidden.
    std::string OverlayTitle() const;
    std::string OverlayDetail() const;
    int grants = 0;

private:
    game::DataController* m_store = nullptr;
    FakeStore* m_fake = nullptr;
    services::FakeAttribution* m_attribution = nullptr;
    int m_buttons = 0;
};

}  // namespace tests

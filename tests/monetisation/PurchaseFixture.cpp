/*
 * Builds the scene the purchase tests share: attribution, a steerable store, the overlay's
 * template and a loaded progress store. The engine owns the services, while the fixture keeps
 * plain pointers for steering and reading them. Tests may swap the store later, and the frame hook
 * then drives the new one.
 */
#include "monetisation/PurchaseFixture.h"

#include <memory>

#include "game/monetisation/IAPTransactionStatus.h"
#include "game/scenes/StoreTemplates.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/LocalStore.h"
#include "support/UiBuilders.h"

namespace tests {

PurchaseFixture::PurchaseFixture()
{
    auto attribution = std::make_unique<services::FakeAttribution>();
    m_attribution = attribution.get();
    engine.Services().Add<services::Attribution>(std::move(attribution));
    auto fake = std::make_unique<FakeStore>();
    m_fake = fake.get();
    engine.Services().Add<services::Store>(std::move(fake));
    // Looks the store up in each frame instead of capturing the fake, so a store swapped in later
    // is updated too.
    engine.AddFrameHook(engine::FramePhase::BeforeUpdate, [this] {
        if (auto* store = engine.Service<services::Store>()) {
            store->Update();
        }
    });
    game::StoreTemplates::Register(engine);
    AddNeighbours();
    m_store = &StartStore();
    m_store->LoadLocalData();
}

void PurchaseFixture::UseLocalStore()
{
    // The fake is being replaced, so Fake() must not be used after this call.
    m_fake = nullptr;
    engine.Services().Add<services::Store>(
        std::make_unique<services::LocalStore>(engine, FilesService(), FakeStore::DefaultCatalogue()));
    StepFrames(1);
}

void PurchaseFixture::UseShippedCatalogue()
{
    const services::Files shipped(dataDir.Path(), services::Files::DefaultResourcesRoot());
    auto fake = std::make_unique<FakeStore>(services::StoreCatalogue::Load(shipped));
    // Taken before the move empties the pointer. Answers set on the earlier fake do not carry over
    // to this one.
    m_fake = fake.get();
    engine.Services().Add<services::Store>(std::move(fake));
}

game::PanlarkIAPButton& PurchaseFixture::AddRubyButton(std::string name, std::string_view productId, int rubies)
{
    engine::Object* canvas = MakeCanvas(engine, name + "Canvas");
    // Side by side, so a tap finds each.
    const float x = -500.0f + 220.0f * static_cast<float>(m_buttons++ % 5);
    engine::Button* button = MakeButton(*canvas, name, {x, 0.0f}, {200.0f, 80.0f});
    auto* purchase = button->GetObject().AddComponent<game::PanlarkIAPButton>();
    purchase->productId = std::string(productId);
    purchase->onPurchaseComplete.AddListener(*purchase, [this, rubies](const services::StoreProduct&) {
        ++grants;
        Store().SetRuby(Store().Ruby() + rubies);
        Store().SaveData(true);
    });
    // Gives the new component a frame before a test taps it.
    StepFrames(1);
    return *purchase;
}

std::string PurchaseFixture::OverlayTitle() const
{
    auto* status = game::IAPTransactionStatus::Instance(const_cast<engine::Engine&>(engine));
    if (!status || !status->IsShown()) {
        return {};
    }
    return status->transactionStatus.Get()->text;
}

std::string PurchaseFixture::OverlayDetail() const
{
    auto* status = game::IAPTransactionStatus::Instance(const_cast<engine::Engine&>(engine));
    if (!status || !status->IsShown()) {
        return {};
    }
    return status->buyStatus.Get()->text;
}

}  // namespace tests

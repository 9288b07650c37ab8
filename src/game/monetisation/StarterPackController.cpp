/*
 * Runs the time-limited starter offer: which of its two popups opens, what the countdowns show and
 * what a purchase credits. Both sale windows count from one stored start stamp, the 90 % window
 * following the 80 % one, so the later pack's lifetime is the sum of the two. The controller works
 * out the menu button from that stamp and the settings in Start, and again when a popup is closed
 * by its button. A purchase made in a popup goes to the controller, which marks the offer as
 * bought and grants the contents before the popup closes.
 */
#include "game/monetisation/StarterPackController.h"

#include <cstdint>

#include "game/core/AudioController.h"
#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/menu/MainMenuController.h"
#include "game/monetisation/OfferTime.h"
#include "game/play/continue/BuyOrWatchAdsItemPanel.h"
#include "game/scenes/UiKit.h"
#include "game/upgrades/EnergyController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/SettingsStore.h"

namespace game {
namespace {

constexpr double kTick = 1.0;

std::string StarterCountdown(engine::Engine& engine, double remaining)
{
    std::string label = UiKit::Localize(engine, "sale_description");
    // An empty string and the key itself both count as no translation and give the English label.
    if (label.empty() || label == "sale_description") {
        label = "Sale time left:";
    }
    return label + OfferTime::HoursMinutesSeconds(remaining);
}

}  // namespace

// --- The popup ---

void StarterPackPanel::Show()
{
    engine::Engine& engine = GetEngine();
    packLifeTime = OfferTime::PackLifeTime(engine, packId);
    // The 90 % window is measured from the same start as the 80 % one, so its end lies both
    // lifetimes later: with lifetimes of 100 and 50 the countdown runs to start + 150.
    if (packId == StarterPackController::kStarter90Id) {
        packLifeTime += OfferTime::PackLifeTime(engine, StarterPackController::kStarterId);
    }
    // The old price is that of another product, oldPackId. If no price can be read, the text keeps
    // what it had.
    if (engine::Text* old = OldPriceText.Get(); old && !oldPackId.empty()) {
        if (const std::optional<std::string> price = OfferTime::LocalizedPrice(engine, oldPackId)) {
            old->text = *price;
        }
    }
    Open(UIType::StarterPackPanel);
    m_readPending = true;
    // Hidden until the next Update has read the start stamp, so a time left from an earlier
    // showing is not seen.
    if (engine::Text* text = countDownText.Get()) {
        text->GetObject().SetActive(false);
    }
}

void StarterPackPanel::Update()
{
    if (!IsOpen()) {
        return;
    }
    if (m_readPending) {
        m_readPending = false;
        packTimeStamp = OfferTime::ReadStamp(GetEngine(), StarterPackController::STARTER_PACK_HASH);
        if (engine::Text* text = countDownText.Get()) {
            // Settled once per opening: RefreshCountdown can hide the text later but does not
            // bring it back.
            text->GetObject().SetActive(packTimeStamp + packLifeTime - OfferTime::Now(GetEngine()) > 0.0);
        }
        RefreshCountdown();
        return;
    }
    if (GetEngine().Time().RealTime() >= m_nextTick) {
        RefreshCountdown();
    }
}

void StarterPackPanel::RefreshCountdown()
{
    // Set before the early returns, so a hidden text is also checked just once per second.
    m_nextTick = GetEngine().Time().RealTime() + kTick;
    engine::Text* text = countDownText.Get();
    if (!text || !text->GetObject().ActiveSelf()) {
        return;
    }
    const double remaining = packTimeStamp + packLifeTime - OfferTime::Now(GetEngine());
    if (remaining <= 0.0) {
        text->GetObject().SetActive(false);
        return;
    }
    text->text = StarterCountdown(GetEngine(), remaining);
}

// Recomputes the menu button, as a window may have ended while the popup was open, then hands on
// to the continue offer if the scene has one.
void StarterPackPanel::OnClosedByButton()
{
    if (StarterPackController* starter = StarterPackController::Find(GetEngine())) {
        starter->CalculateTimeAndDisplay();
    }
    if (BuyOrWatchAdsItemPanel* offer = BuyOrWatchAdsItemPanel::Find(GetEngine())) {
        offer->ShowPackEndGame(2);
        offer->UpdateDisplay();
    }
}

void StarterPackPanel::OnClickBuy()
{
    if (StarterPackController* starter = StarterPackController::Find(GetEngine())) {
        starter->OnClickBuyPack();
    }
    ClosePanel();
}

// --- The controller ---

StarterPackController* StarterPackController::Find(engine::Engine& engine)
{
    return engine.FindObjectOfType<StarterPackController>(true);
}

double StarterPackController::Lifetime80() const
{
    return OfferTime::PackLifeTime(GetEngine(), kStarterId);
}

double StarterPackController::Lifetime90() const
{
    return OfferTime::PackLifeTime(GetEngine(), kStarter90Id);
}

// True from the start until both windows are over, whatever the player has spent; the spending
// rule is applied by ShouldOffer90PercentSale.
bool StarterPackController::CanDisplayPack() const
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    const auto* settings = engine.Service<services::SettingsStore>();
    if (!store || !settings || store->GetLevelState(kUnlockChapter, kUnlockLevel) <= 0 ||
        settings->GetInt(kBoughtKey, 0) != 0) {
        return false;
    }
    // Not started reads as a start in 2000: long over.
    const double started = OfferTime::ReadStamp(engine, STARTER_PACK_HASH);
    return OfferTime::Now(engine) - started < Lifetime80() + Lifetime90();
}

// A stamp of 0 means the offer has not started; without that test its huge elapsed time would pass
// for an 80 % window that has ended. The end of the 90 % window is not checked here but in
// CanDisplayPack.
bool StarterPackController::ShouldOffer90PercentSale() const
{
    engine::Engine& engine = GetEngine();
    const auto* settings = engine.Service<services::SettingsStore>();
    const double started = OfferTime::ReadStamp(engine, STARTER_PACK_HASH);
    return settings && started != 0.0 && OfferTime::Now(engine) - started > Lifetime80() &&
           settings->GetFloat(kSpentKey, 0.0f) < 0.1f;
}

void StarterPackController::OpenPackPanel()
{
    engine::Engine& engine = GetEngine();
    FirebaseServiceController::LogEvent(engine, "starter_pack", {{"open", std::int64_t{1}}});
    if (starterPackPanels.size() < 2) {
        LOG_WARNING << "The starter offer has " << starterPackPanels.size() << " of its 2 popups";
    }
    const std::size_t index = ShouldOffer90PercentSale() ? 1 : 0;
    // The index follows the order of starterPackPanels. A short list or an empty reference gives
    // null, and then no opening stamp is written.
    StarterPackPanel* popup = index < starterPackPanels.size() ? starterPackPanels[index].Get() : nullptr;
    if (!popup) {
        return;
    }
    popup->Show();
    OfferTime::WriteStamp(engine, STARTER_PACK_OPEN_TIMESTAMP, OfferTime::Now(engine));
}

void StarterPackController::OnClickOpenPanel()
{
    const double now = GetEngine().Time().Time();
    if (now - m_clickTimeStamp < kTapGap) {
        return;
    }
    m_clickTimeStamp = now;
    OpenPackPanel();
}

bool StarterPackController::IsOpen() const
{
    for (const auto& popup : starterPackPanels) {
        if (popup.Get() && popup.Get()->IsOpen()) {
            return true;
        }
    }
    return false;
}

void StarterPackController::Start()
{
    // Decided once per scene. Outside the menu the button code stays idle and a purchase is
    // credited without the ruby fly-in.
    m_inMenu = GetEngine().FindObjectOfType<MainMenuController>(true) != nullptr;
    CalculateTimeAndDisplay();
}

void StarterPackController::CalculateTimeAndDisplay()
{
    packTimeStamp = OfferTime::ReadStamp(GetEngine(), STARTER_PACK_HASH);
    if (!m_inMenu) {
        return;
    }
    engine::Object* button = starterPackBtn.Get();
    if (!CanDisplayPack()) {
        if (button) {
            button->SetActive(false);
        }
        return;
    }
    packLifeTime = Lifetime80();
    std::string tag = "80%\noff";
    if (ShouldOffer90PercentSale()) {
        packLifeTime += Lifetime90();
        tag = "90%\noff";
    }
    if (engine::Text* text = saleTag.Get()) {
        text->text = tag;
    }
    if (button) {
        // A player who has spent 0.1 or more keeps the 80 % lifetime. With lifetimes of 100 and
        // 50, at 120 after the start CanDisplayPack still holds, but 100 - 120 is below zero and
        // the button is hidden; a player below that limit has 150 - 120 = 30 left.
        button->SetActive(packTimeStamp + packLifeTime - OfferTime::Now(GetEngine()) > 0.0);
    }
}

void StarterPackController::Update()
{
    engine::Object* button = starterPackBtn.Get();
    if (!m_inMenu || !button || !button->ActiveSelf() || GetEngine().Time().Time() < 1.0) {
        return;
    }
    if (engine::Text* text = starterPackCountdown.Get()) {
        text->text = OfferTime::HoursMinutesSeconds(packTimeStamp + packLifeTime - OfferTime::Now(GetEngine()));
    }
}

void StarterPackController::OnClickBuyPack()
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    auto* settings = engine.Service<services::SettingsStore>();
    // Tested before the bought flag is written, so the offer is not used up when nothing can be
    // credited.
    if (!store || !settings) {
        LOG_ERROR << "No progress store: the starter offer cannot be credited";
        return;
    }
    // CanDisplayPack refuses the offer from here on, so a later recalculation keeps the menu
    // button hidden.
    settings->SetInt(kBoughtKey, 1);
    store->AddUnlimitedEnergy(kEnergyMinutes);
    EnergyController::PlayUnlimitedEnergyEffectIn(engine);
    MainMenuController* menu = m_inMenu ? engine.FindObjectOfType<MainMenuController>() : nullptr;
    if (menu) {
        // The fly-in counts up from the balance before the credit.
        menu->IncreaseGem(0.0f, 0.0f, 0.0f, rubyAmount);
    }
    store->SetRuby(store->Ruby() + rubyAmount);
    for (int itemId : store->GetAllItemIds()) {
        store->AddItem(itemId, kBoosterUnits);
    }
    // Saved once, after energy, rubies and boosters have all been added.
    store->SaveData(true);
    if (menu) {
        if (engine::Object* button = starterPackBtn.Get()) {
            button->SetActive(false);
        }
    }
    FirebaseServiceController::LogEvent(engine, "earn_ruby",
                                        {{"source", std::string("buy_IAP")}, {"amount", std::int64_t{rubyAmount}}});
    FirebaseServiceController::LogEvent(engine, "starter_pack", {{"buy_sucess", std::int64_t{1}}});
}

}  // namespace game

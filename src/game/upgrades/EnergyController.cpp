/*
 * Shows the player's energy in the menu and pays out energy for the time that has passed. At start
 * the display credits the steps missed while away, then a looping sequence runs one pass per
 * second that counts unlimited time down, pays finished steps and writes the labels. The store
 * holds the lasting values; saveTimeStamp is the loop's working copy of the step start, and
 * currentEnergy is the amount last taken into account for display. Each place that starts the loop
 * stops all sequences first, so two loops never run together. Purchases come back through the
 * token effects, which refresh the display.
 */
#include "game/upgrades/EnergyController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "game/data/DataController.h"
#include "game/menu/MainMenuController.h"
#include "game/play/RewardProp.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Tween.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Localization.h"

namespace game {
namespace {

// "{0:D2}:{1:D2}" of minutes and seconds; minutes grow past two digits (two hours read 120:00).
std::string MinutesSeconds(int seconds)
{
    // A negative input reads 00:00, and 125 seconds read 02:05.
    seconds = std::max(0, seconds);
    char text[24];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

}  // namespace

EnergyController* EnergyController::Find(engine::Engine& engine)
{
    return engine.FindObjectOfType<EnergyController>(true);
}

void EnergyController::Start()
{
    CatchUp();
}

// 4000 seconds make 2.2 steps and give 2; 20000 seconds make 11 and are held to 5. The clamp is
// done on the double, before the cast, so a very long absence cannot overflow the int.
int EnergyController::CalculateGainEnergy() const
{
    const DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        return 0;
    }
    const double steps = std::trunc((store->Now() - store->EnergyTimeStamp()) / ENERGY_REPLENISH_TIME);
    return static_cast<int>(std::clamp(steps, 0.0, static_cast<double>(MAX_ENERGY)));
}

int EnergyController::CalculateTimePassUnlimitedEnergy() const
{
    const DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        return 0;
    }
    return static_cast<int>(std::max(0.0, std::trunc(store->Now() - store->UnlimitedEnergyTimeStamp())));
}

// The order matters: the stamp is corrected first, the gain is computed from it, and only then
// does the loop start and read the stamp the store now holds.
void EnergyController::CatchUp()
{
    DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        LOG_WARNING << "The energy display found no progress store; it shows nothing";
        return;
    }
    // A stamp in the future would hold back new energy until the clock caught up with it.
    if (store->Now() < store->EnergyTimeStamp()) {
        store->SetEnergyTimeStamp(store->Now());
    }
    // A rise restarts the step at now: the part of a step already gone is dropped.
    store->SetEnergy(store->Energy() + CalculateGainEnergy());
    currentEnergy = store->Energy();
    if (engine::Text* label = energyCount.Get()) {
        label->text = std::to_string(currentEnergy);
    }
    ShowBuyButtonByRule();
    RestartLoop();
}

void EnergyController::RestartLoop()
{
    StopAllSequences();
    m_loop = StartSequence(ReplenishEnergy());
}

// The step start is read from the store once per loop start, so a stamp changed elsewhere is
// picked up only by a restart. The first pass comes before the first wait, so the labels need not
// wait a second.
engine::Sequence EnergyController::ReplenishEnergy()
{
    if (const DataController* store = DataController::Instance(GetEngine())) {
        saveTimeStamp = store->EnergyTimeStamp();
    }
    while (true) {
        Pass();
        co_await engine::WaitRealSeconds(kPassSeconds);
    }
}

// Unlimited time is settled first because its remainder decides which labels the rest may write.
// Energy steps are still paid while unlimited time runs.
void EnergyController::Pass()
{
    DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        return;
    }
    const double now = store->Now();

    if (store->UnlimitedEnergyDuration() > 0) {
        const int passed = CalculateTimePassUnlimitedEnergy();
        store->SetUnlimitedEnergyDuration(store->UnlimitedEnergyDuration() - passed);
        const double stamp = store->UnlimitedEnergyTimeStamp();
        // The stamp moves by the whole seconds counted, not to now. With 90 left, a stamp of 100
        // and a clock of 103.7, 3 seconds are taken, 87 remain and the stamp becomes 103; the 0.7
        // counts in the next pass. With the clock before the stamp, nothing is taken and the stamp
        // moves back to now.
        store->SetUnlimitedEnergyTimeStamp(now < stamp ? now : stamp + passed);
    } else {
        store->SetUnlimitedEnergyDuration(0);
    }
    const int unlimited = store->UnlimitedEnergyDuration();
    ShowCount(unlimited <= 0);
    ShowIcon(unlimited > 0 ? 1 : 0);
    if (unlimited > 0) {
        SetCountDown(unlimited);
    }

    // Seconds spent in the current step.
    double c = now - saveTimeStamp;
    if (c < 0.0) {
        // The clock was set back: the step starts again at now, nothing given or taken.
        saveTimeStamp = now;
        store->SetEnergyTimeStamp(now);
        c = 0.0;
    }
    // Strictly greater: at exactly 1800 seconds the step is not yet paid, and the countdown reads
    // 00:00 until a later pass.
    if (c > ENERGY_REPLENISH_TIME) {
        // Whole steps: a long stall in the menu pays every step it held up, and the next step starts
        // where the last one ended.
        const int steps = static_cast<int>(std::trunc(c / ENERGY_REPLENISH_TIME));
        // 4000 seconds pay 2 steps and move the start by 3600, which leaves 400 seconds for the
        // next step. The energy added is limited to 5, but the stamp moves by all the steps.
        saveTimeStamp += static_cast<double>(steps) * ENERGY_REPLENISH_TIME;
        store->SetEnergy(store->Energy() + std::min(steps, MAX_ENERGY));
        // Must follow SetEnergy: a rise puts the store's stamp at now, and this write restores the
        // exact end of the last paid step. In the other order the remainder would be lost.
        store->SetEnergyTimeStamp(saveTimeStamp);
        store->SaveData(false);
        currentEnergy = store->Energy();
        // During unlimited time the count is hidden and the buy button stays off, so neither is
        // refreshed.
        if (unlimited <= 0) {
            ShowBuyButtonByRule();
            if (engine::Text* label = energyCount.Get()) {
                label->text = std::to_string(currentEnergy);
            }
        }
    }
    // The countdown label already shows the unlimited time and must not be overwritten with the
    // step's time.
    if (unlimited > 0) {
        return;
    }
    if (store->Energy() < MAX_ENERGY) {
        // 600.4 seconds into a step leave 1199.6, cut to 1199 and shown as 19:59.
        SetCountDown(static_cast<int>(std::max(0.0, std::trunc(ENERGY_REPLENISH_TIME - c))));
    } else {
        ShowIcon(0);
        if (engine::Text* label = timeCountDown.Get()) {
            const auto* localization = GetEngine().Service<services::Localization>();
            // Without a localization service the key itself is shown.
            label->text = localization ? localization->Get(kFullKey) : std::string(kFullKey);
        }
    }
}

// The button appears only at zero energy with no unlimited time left; a missing button or store
// leaves things as they are.
void EnergyController::ShowBuyButtonByRule()
{
    const DataController* store = DataController::Instance(GetEngine());
    if (engine::Object* button = buyEnergyBtn.Get(); button && store) {
        button->SetActive(store->Energy() == 0 && store->UnlimitedEnergyDuration() <= 0);
    }
}

void EnergyController::ShowCount(bool shown)
{
    if (engine::Text* label = energyCount.Get()) {
        label->GetObject().SetActive(shown);
    }
}

// The entry is used as an array index without a check, so callers must pass 0 or 1.
void EnergyController::ShowIcon(int entry)
{
    if (engine::Image* icon = energyIcon.Get()) {
        icon->sprite = imageEneryIcons[static_cast<std::size_t>(entry)];
    }
}

void EnergyController::SetCountDown(int seconds)
{
    if (engine::Text* label = timeCountDown.Get()) {
        label->text = MinutesSeconds(seconds);
    }
}

EnergyPanelController* EnergyController::OpenBuyEnergyPanel()
{
    engine::Object* parent = cameraCanvas.Get();
    if (!parent) {
        LOG_WARNING << "The energy display has no canvas for its refill popup";
        return nullptr;
    }
    // The callback holds a weak reference because the popup may outlast this display; a refill
    // reported after that does nothing here.
    engine::WeakRef<EnergyController> self(this);
    return EnergyPanelController::Spawn(
        GetEngine(), *parent,
        [self] {
            if (EnergyController* display = self.Get()) {
                display->PlayIncreaseEnergyEffect();
            }
        },
        buyEnergyPanelTemplate);
}

void EnergyController::PlayIncreaseEnergyEffect()
{
    const DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        return;
    }
    if (engine::Text* label = energyCount.Get()) {
        label->text = std::to_string(store->Energy());
    }
    // Taken before currentEnergy is overwritten. A display at 1 and a store at 4 fly 3 tokens,
    // while an equal or lower store value flies none. Energy already paid by a pass is in
    // currentEnergy and is not flown again.
    const int added = store->Energy() - currentEnergy;
    currentEnergy = store->Energy();
    ShowBuyButtonByRule();
    for (int index = 0; index < added; ++index) {
        // Each token takes 0.06 s longer on both legs than the one before, so they arrive one
        // after another: token 2 gets 0.62 and 0.37.
        const float stagger = 0.06f * static_cast<float>(index);
        Fly(energyPropTemplate, index, 0.1f, 0.5f + stagger, 0.25f + stagger);
    }
}

void EnergyController::PlayUnlimitedEnergyEffectIn(engine::Engine& engine)
{
    if (EnergyController* display = Find(engine)) {
        display->PlayUnlimitedEnergyEffect();
    }
}

// Only the button changes at once; the icon and the count switch when the token lands, in
// OnUnlimitedTokenArrived.
void EnergyController::PlayUnlimitedEnergyEffect()
{
    if (engine::Object* button = buyEnergyBtn.Get()) {
        button->SetActive(false);
    }
    Fly(unlimitedEnergyPropTemplate, -1, 1.0f, 0.5f, 0.5f);
}

// Builds one token, starts it at the canvas point pulled forward by depth, and sends it to the
// icon. A negative index marks the unlimited token, the only one whose arrival changes the
// display.
void EnergyController::Fly(const std::string& templateName, int index, float depth, float outTime, float homeTime)
{
    engine::Engine& engine = GetEngine();
    engine::Object* canvas = cameraCanvas.Get();
    engine::Object* object = canvas && !templateName.empty() ? engine.Instantiate(templateName, canvas) : nullptr;
    if (!object) {
        LOG_WARNING << "The energy display has no token \"" << templateName << "\" to fly";
        // A bare object stands in for a missing template, so the flight still runs and its arrival
        // callback can still switch the look.
        object = engine.CreateObject("EnergyToken");
    }
    auto* token = object->GetComponent<MenuTokenProp>();
    if (!token) {
        token = object->AddComponent<MenuTokenProp>();
    }
    const bool unlimitedToken = index < 0;
    const engine::Vec3 origin = canvas ? RewardProp::WorldPointOf(*canvas) : engine::Vec3{};
    const engine::Image* icon = energyIcon.Get();
    // Left empty when there is no icon, and handed on that way.
    std::optional<engine::Vec3> home;
    if (icon) {
        home = RewardProp::WorldPointOf(icon->GetObject());
    }
    // Tokens launched in the same frame share the time, so the index keeps their keys apart.
    const std::string key = "energy" + (unlimitedToken ? std::string() : std::to_string(index)) +
                            std::to_string(engine.Time().Time());
    engine::WeakRef<EnergyController> self(this);
    FlyTokenHome(*token, {origin.x, origin.y, origin.z - depth}, home, kScatter, outTime, homeTime, key,
                 [self, unlimitedToken] {
                     EnergyController* display = self.Get();
                     if (display && unlimitedToken) {
                         display->OnUnlimitedTokenArrived();
                     }
                 });
}

void EnergyController::OnUnlimitedTokenArrived()
{
    StopAllSequences();
    const DataController* store = DataController::Instance(GetEngine());
    const int unlimited = store ? store->UnlimitedEnergyDuration() : 0;
    if (unlimited > 0) {
        ShowIcon(1);
        // A fresh loop reloads saveTimeStamp and begins with a pass, which writes the unlimited
        // countdown without waiting out the old loop's second.
        m_loop = StartSequence(ReplenishEnergy());
    } else {
        ShowIcon(0);
    }
    ShowCount(unlimited == 0);
}

}  // namespace game

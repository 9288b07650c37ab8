/*
 * Keeps the combo count of a level and everything that hangs on it. Combo(int) is the one place
 * where the count changes: it wraps the value, pays and announces a bonus, restamps the time and
 * redraws the pips. Update drains the gauge and calls Combo(0) once the window has passed.
 * SpawnComboEffect is only the visual side and pays nothing.
 */
#include "game/play/ComboBarController.h"

#include <string>

#include "game/core/AudioController.h"
#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/data/PlayerClassifyController.h"
#include "game/play/ComboTextController.h"
#include "game/play/GameController.h"
#include "game/retention/AchivementController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace game {

namespace {

// Indexed by combo - 3, like combosBonus and comboSoundSfx, so the order of all three must match.
constexpr PanlarkMessageType kComboMessages[] = {PanlarkMessageType::OnCombo3, PanlarkMessageType::OnCombo4,
                                                 PanlarkMessageType::OnCombo5};

}  // namespace

ComboBarController* ComboBarController::Find(engine::Engine& engine)
{
    return engine.FindObjectOfType<ComboBarController>();
}

void ComboBarController::Start()
{
    // Also stamps the current time, so the first window is counted from here and not from a stamp
    // of 0.
    Combo(0);
    const PlayerClassifyController* classify = PlayerClassifyController::Instance(GetEngine());
    isPro = classify && classify->GetPlayerTier() == 1;
}

void ComboBarController::Update()
{
    if (isTut) {
        return;
    }
    // Subtracted as doubles and narrowed afterwards, so a long-running clock does not cost the
    // short difference its precision.
    const float elapsed = static_cast<float>(GetEngine().Time().Time() - comboTimeStamp);
    const float window = Window();
    if (elapsed > window) {
        // Restamps the time, so at combo 0 the reset simply repeats every window.
        Combo(0);
    } else if (combo > 0) {
        if (engine::Image* gauge = comboCountDown.Get()) {
            // With a 2 s window, 0.5 s after the last dish the gauge stands at 0.75.
            gauge->fillAmount = 1.0f - elapsed / window;
        }
    }
}

void ComboBarController::Combo(int value)
{
    engine::Engine& engine = GetEngine();
    // Wraps once only: 6 becomes 1, but 11 would become 6 and earn no bonus. Callers are expected
    // to raise the count by one at a time.
    if (value > kMaxCombo) {
        value -= kMaxCombo;
    }
    combo = value;
    // The upper bound also guards the arrays below, which hold three entries: combos 3, 4 and 5
    // use steps 0, 1 and 2.
    if (combo >= 3 && combo <= kMaxCombo) {
        const std::size_t step = static_cast<std::size_t>(combo - 3);
        if (AudioController* audio = AudioController::Instance(engine); audio && !comboSoundSfx[step].empty()) {
            audio->PlaySfx(comboSoundSfx[step]);
        }
        if (GameController* flow = GameController::Find(engine)) {
            flow->IncreaseGold(combosBonus[step], true);
        } else {
            LOG_WARNING << "Combo " << combo << " found no level flow; its bonus of " << combosBonus[step]
                        << " gold is not paid";
        }
        if (MessageManager* bus = MessageManager::Instance(engine)) {
            bus->SendMessage(Message(kComboMessages[step]));
        }
        if (AchivementController* achievements = AchivementController::Instance(engine)) {
            achievements->OnDoCombo(combo);
        }
        isTut = false;
    }
    comboTimeStamp = engine.Time().Time();
    ShowPips();
    if (combo == 0) {
        if (engine::Image* gauge = comboCountDown.Get()) {
            gauge->fillAmount = 0.0f;
        }
    }
}

void ComboBarController::ShowPips()
{
    // Counts down with an unsigned index: the test comes before the decrement, so the loop ends
    // after pip 0 and an empty list is left alone.
    for (std::size_t i = comboLevels.size(); i-- > 0;) {
        if (engine::Image* pip = comboLevels[i].Get()) {
            pip->GetObject().SetActive(static_cast<int>(i) < combo);
        }
    }
    if (engine::Text* count = comboCountText.Get()) {
        count->text = combo > 0 ? "x" + std::to_string(combo) : std::string();
    }
}

void ComboBarController::SpawnComboEffect(engine::Vec3 spawnPos, int reached)
{
    engine::Engine& engine = GetEngine();
    const std::string* effectTemplate = nullptr;
    int bonus = 0;
    // The argument is the combo about to be reached, before any wrap. After a combo of 5 it is 6,
    // which lands in the default case, matching the wrap to 1 that pays nothing.
    switch (reached) {
    case 5:
        effectTemplate = &combo5Effect;
        bonus = combosBonus[2];
        break;
    case 4:
        effectTemplate = &combo4Effect;
        bonus = combosBonus[1];
        break;
    case 3:
        effectTemplate = &combo3Effect;
        bonus = combosBonus[0];
        break;
    default:
        return;
    }
    engine::Object* parent = engine.FindObject(kEffectParentName);
    if (!parent) {
        LOG_WARNING << "No \"" << kEffectParentName << "\" object; the combo effect goes to the scene root";
    }
    engine::Object* effect = engine.Instantiate(*effectTemplate, spawnPos, parent);
    if (!effect) {
        return;
    }
    effect->SetLocalRotation(0.0f);
    // One unit nearer the viewer, so the label reads in front of its effect.
    ComboTextController::Spawn(engine, goldBonusEffect, effect->Position() - engine::Vec3{0.0f, 0.0f, 1.0f}, effect,
                               "+ " + std::to_string(bonus));
    // The label is a child of the effect and has a slightly longer life of its own (2.66 s against
    // 2.6 s), so the effect's removal ends both.
    effect->Destroy(kEffectLifetime);
}

}  // namespace game

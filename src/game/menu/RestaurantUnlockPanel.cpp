/*
 * Runs two popups, one for a locked restaurant and one for a zone, from their opening animation to
 * their removal. Spawn creates the restaurant popup, lets Init fill it from the progress store and
 * the translations, and then registers it with the UI controller. Both popups close through the
 * same helpers, which share each panel's m_closing flag so that repeated taps or a hide during the
 * closing animation take effect once. The zone popup passes its zone from Init to OnClickGo
 * through the settings store.
 */
#include "game/menu/RestaurantUnlockPanel.h"

#include <string>

#include "game/core/AudioController.h"
#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/RestaurantData.h"
#include "game/menu/MainMenuController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Localization.h"
#include "platform/services/SettingsStore.h"

namespace game {
namespace {

// A missing localization service, an unknown key and an empty translation all end at the fallback,
// so a label gets an empty text only when the fallback is empty too.
std::string Translated(engine::Engine& engine, const std::string& key, const std::string& fallback,
                       const std::vector<std::string>& args = {})
{
    const auto* localization = engine.Service<services::Localization>();
    std::string text = localization && localization->HasKey(key) ? localization->Format(key, args) : std::string();
    if (!text.empty()) {
        return text;
    }
    // The fallback's {0}, {1} are filled as the translation's would be.
    text = fallback;
    // With the fallback "You have {0}/{1} keys." and the arguments 12 and 20, index 0 replaces {0}
    // and index 1 replaces {1}, giving "You have 12/20 keys."
    for (std::size_t index = 0; index < args.size(); ++index) {
        const std::string mark = "{" + std::to_string(index) + "}";
        if (const std::size_t at = text.find(mark); at != std::string::npos) {
            text.replace(at, mark.size(), args[index]);
        }
    }
    return text;
}

void Play(const engine::WeakRef<engine::Animator>& anim, std::string_view state)
{
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(state);
    }
}

// Both popups leave the panel stack once, however they close.
void CloseOnce(engine::Component& panel, bool& closing, const engine::WeakRef<engine::Animator>& anim,
               double seconds)
{
    // The panel object lives on for `seconds` after the first call, so its buttons can still call
    // in here. Without this check a second call would pop another panel's entry off the stack.
    if (closing) {
        return;
    }
    // Set before the pop, so that a call that comes back to this panel while the stack changes
    // finds it closing and returns.
    closing = true;
    if (UIController* registry = UIController::Instance(panel.GetEngine())) {
        registry->PopUiOutStack();
    }
    Play(anim, engine::PanelAnimations::kDisappear);
    // The delayed destruction leaves the disappear animation time to play.
    panel.GetEngine().Destroy(panel.GetObject(), static_cast<float>(seconds));
}

// Off the stack before the restaurant's panel goes on it.
void CloseAndFindNewest(engine::Component& panel, bool& closing, const engine::WeakRef<engine::Animator>& anim,
                        double seconds)
{
    // CloseOnce doesn't report whether it did anything, so the flag is tested here as well;
    // otherwise a second tap would open the restaurant again.
    if (closing) {
        return;
    }
    CloseOnce(panel, closing, anim, seconds);
    if (MainMenuController* menu = panel.GetEngine().FindObjectOfType<MainMenuController>()) {
        menu->OpenLastestRestaurant();
    }
}

}  // namespace

// --- RestaurantUnlockPanel ---

RestaurantUnlockPanel* RestaurantUnlockPanel::Spawn(engine::Engine& engine, std::string_view templateName,
                                                    int chapter, engine::Object* parent)
{
    engine::Object* object = engine.Instantiate(templateName, parent);
    // A template that can't be created and one without the panel component end the same way, with
    // a warning and null, so callers must check the result.
    auto* panel = object ? object->GetComponent<RestaurantUnlockPanel>() : nullptr;
    if (!panel) {
        LOG_WARNING << "No restaurant unlock popup to open from \"" << templateName << "\"";
        return nullptr;
    }
    // Filled before it is registered, so the registry receives a popup that already has its
    // chapter and texts.
    panel->Init(chapter);
    if (UIController* registry = UIController::Instance(engine)) {
        registry->SetUIIUnlockRestaurant(panel);
    }
    return panel;
}

// Each label and the picture are optional and are skipped when the scene has none. Without a
// progress store the popup still opens, with the translated name or an empty one, and "0/0" as its
// key counts.
void RestaurantUnlockPanel::Init(int restaurant)
{
    engine::Engine& engine = GetEngine();
    chapter = restaurant;
    Play(anim, engine::PanelAnimations::kAppear);
    if (AudioController* audio = AudioController::Instance(engine)) {
        audio->PlaySfx(popUpClip);
    }
    engine::Text* name = resName.Get();
    engine::Text* condition = unlockCondition.Get();
    // Numbers below 1 stand for a restaurant that isn't configured. The return comes before the
    // data lookup and leaves the picture as the template set it.
    if (chapter < 1) {
        if (name) {
            name->text = Translated(engine, "res_comming_soon", "Coming soon");
        }
        if (condition) {
            condition->text.clear();
        }
        return;
    }
    DataController* store = DataController::Instance(engine);
    const RestaurantData* data = store ? store->GetRestaurantById(chapter) : nullptr;
    if (name) {
        name->text = Translated(engine, "res_name_" + std::to_string(chapter), data ? data->restaurantName : "");
    }
    if (condition) {
        const int keys = store ? store->GetTotalKeyGranted() : 0;
        condition->text = Translated(engine, "res_unlock_message", "You have {0}/{1} keys.",
                                     {std::to_string(keys), std::to_string(data ? data->keyRequired : 0)});
    }
    if (engine::Image* image = resImage.Get()) {
        // A restaurant added by remote configuration may have no picture yet.
        const int entry = chapter - kFirstSprite;
        // The first sprite belongs to restaurant 2, so with four sprites restaurant 2 takes entry
        // 0 and restaurant 5 entry 3. Restaurants 1 and 6 give -1 and 4, both out of range, and
        // their picture is hidden.
        const bool known = entry >= 0 && entry < static_cast<int>(resSprites.size());
        image->sprite = known ? resSprites[static_cast<std::size_t>(entry)] : engine::Sprite{};
        image->GetObject().SetActive(known);
    }
}

void RestaurantUnlockPanel::Close()
{
    CloseOnce(*this, m_closing, anim, kCloseSeconds);
}

void RestaurantUnlockPanel::OnClickClose()
{
    Close();
}

void RestaurantUnlockPanel::OnClickFind()
{
    CloseAndFindNewest(*this, m_closing, anim, kCloseSeconds);
}

// --- ZoneUnlockPanelController ---

void ZoneUnlockPanelController::Init(int zoneindex)
{
    Play(anim, engine::PanelAnimations::kAppear);
    // The zone is kept in the settings store, not in a field, and OnClickGo reads it back under
    // the same key.
    if (auto* settings = GetEngine().Service<services::SettingsStore>()) {
        settings->SetInt(SWITCH_ZONE_INDEX, zoneindex);
    }
}

void ZoneUnlockPanelController::OnClickGo()
{
    // Once the popup is closing, a late tap must not switch the zone any more.
    if (m_closing) {
        return;
    }
    const auto* settings = GetEngine().Service<services::SettingsStore>();
    // Zone 0 is chosen when there is no settings store or nothing was stored yet.
    const int zone = settings ? settings->GetInt(SWITCH_ZONE_INDEX, 0) : 0;
    if (MainMenuController* menu = GetEngine().FindObjectOfType<MainMenuController>()) {
        menu->OnChooseZone(zone);
    }
}

void ZoneUnlockPanelController::Close()
{
    CloseOnce(*this, m_closing, anim, kCloseSeconds);
}

void ZoneUnlockPanelController::OnClickFind()
{
    CloseAndFindNewest(*this, m_closing, anim, kCloseSeconds);
}

void ZoneUnlockPanelController::OnClickClose()
{
    Close();
}

}  // namespace game

/*
 * Keeps one booster toggle in step with the progress store and the level catalogue. Enabling it
 * reads unlock state and quantity, paints the lock look, tick, count and badge, and runs a guide
 * that is still due; for an unlocked booster a coroutine then keeps the count and the recommended
 * mark fresh. Taps add the booster to the catalogue's choice or remove it. The guides share the
 * store's list of finished ids, where itemId stands for the equip guide and itemId + 1 for the buy
 * guide. Callbacks handed to the shop and the guide panel hold weak references, so they do nothing
 * once the toggle is gone.
 */
#include "game/menu/ItemBtnController.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/ItemMessagePanel.h"
#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/data/LevelDataController.h"
#include "game/monetisation/ShopController.h"
#include "game/tutorials/MysteryBoxTutorialPanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/SettingsStore.h"

namespace game {
namespace {

constexpr engine::Vec2 kGuideRowInstantCook{-100.0f, -7.0f};
constexpr engine::Vec2 kGuideRowAutoServe{-265.0f, -7.0f};
constexpr engine::Vec2 kEquipRowAutoServe{-167.0f, -7.0f};

void SetShown(const engine::WeakRef<engine::Object>& object, bool shown)
{
    if (engine::Object* target = object.Get()) {
        target->SetActive(shown);
    }
}

// An unset or dead reference counts as hidden, so an unlocked toggle without a tick object still
// gets its badge in OnEnable.
bool Shown(const engine::WeakRef<engine::Object>& object)
{
    const engine::Object* target = object.Get();
    return target && target->ActiveSelf();
}

}  // namespace

void ItemBtnController::OnEnable()
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    const LevelDataController* catalogue = LevelDataController::Instance(engine);
    if (!store) {
        LOG_WARNING << "Booster toggle " << itemId << " found no progress store";
        return;
    }
    isActive = false;
    ShowTick(catalogue && catalogue->CheckItemActive(itemId));
    quatity = store->GetItemQuantity(itemId);
    const bool unlocked = store->IsItemUnlocked(itemId);
    if (engine::Image* image = boosterImage.Get()) {
        image->sprite = boostSprites[unlocked ? 1 : 0];
    }
    if (!unlocked) {
        SetShown(plusIcon, false);
        SetShown(recommendTag, false);
    } else {
        auto* settings = engine.Service<services::SettingsStore>();
        // The settings key is the prefix followed by the item id, such as "item_buy_tut120000".
        // Only the value 1 counts as seen; a missing key or settings service reads as not seen.
        auto legacyMark = [&](std::string_view key) {
            return settings && settings->GetInt(std::string(key) + std::to_string(itemId), 0) == 1;
        };
        if (quatity <= 0) {
            SetShown(plusIcon, true);
            // A legacy mark is copied into the store's list before the check below, so a guide
            // already seen in the settings does not run again.
            if (legacyMark(kBuyGuideKey)) {
                RecordGuide(itemId + 1);
            }
            // For booster 120000 the buy guide is recorded as 120001, while 120000 itself is its
            // equip guide.
            if (!IsGuideDone(itemId + 1)) {
                LogGuide("buy");
                if (OpenGuide(itemBuyTutorial)) {
                    MoveRowForGuide();
                }
                // Recorded whether or not a guide opened, so a toggle with an empty template logs
                // its event once and not on each enable.
                RecordGuide(itemId + 1);
            }
        } else {
            if (engine::Text* count = itemCount.Get()) {
                count->text = std::to_string(quatity);
            }
            SetShown(plusIcon, false);
            if (legacyMark(kEquipGuideKey)) {
                RecordGuide(itemId);
            }
            if (!IsGuideDone(itemId)) {
                LogGuide("equip");
                if (OpenGuide(itemEquipTutorial)) {
                    MoveRowForGuide();
                }
                RecordGuide(itemId);
            }
        }
        SetShown(recommendTag, IsRecommended());
        // The id is kept because UpdateDisplay loops without end and OnDisable needs it to stop
        // the loop. A locked toggle starts no loop.
        m_display = StartSequence(UpdateDisplay());
    }
    // Badge and tick exclude each other: a chosen booster shows the tick, an unlocked one not
    // chosen shows the badge, and a locked one shows no badge.
    ShowBadge(unlocked && !Shown(tick));
}

void ItemBtnController::OnDisable()
{
    StopSequence(m_display);
    m_display = 0;
}

void ItemBtnController::Update()
{
    if (GetEngine().GetInput().PointerPressedThisFrame()) {
        SetShown(helperHand, false);
    }
}

engine::Sequence ItemBtnController::UpdateDisplay()
{
    // Polling picks up a quantity changed elsewhere, for example by a purchase, within about 0.1
    // s: 0 reads "+", 3 reads "3". The store is looked up on each pass, so a missing one only
    // skips that refresh.
    while (true) {
        if (const DataController* store = DataController::Instance(GetEngine())) {
            quatity = store->GetItemQuantity(itemId);
            if (engine::Text* count = itemCount.Get()) {
                count->text = quatity <= 0 ? std::string("+") : std::to_string(quatity);
            }
            SetShown(plusIcon, quatity <= 0);
            SetShown(recommendTag, IsRecommended());
        }
        co_await engine::WaitRealSeconds(kUpdateInterval);
    }
}

bool ItemBtnController::IsRecommended()
{
    LevelDataController* catalogue = LevelDataController::Instance(GetEngine());
    // With no current level there is nothing to recommend for, so the mark stays off.
    return catalogue && catalogue->currentLevel && catalogue->GetRecommendItemId() == itemId;
}

void ItemBtnController::OnClick()
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    if (!store || !catalogue) {
        return;
    }
    quatity = store->GetItemQuantity(itemId);
    // This is the state the tap asks for: with 3 owned and not yet chosen it becomes true, while
    // an already chosen booster or a quantity of 0 gives false and leads to the removal at the
    // end.
    isActive = quatity > 0 && !catalogue->CheckItemActive(itemId);
    if (!store->IsItemUnlocked(itemId)) {
        if (ItemMessagePanel* toast = engine.FindObjectOfType<ItemMessagePanel>()) {
            toast->Show(store->GetItemUnlockMessage(itemId));
        } else {
            LOG_WARNING << "No message toast in the scene for booster " << itemId << "'s unlock message";
        }
        return;
    }
    if (isActive) {
        catalogue->AddItem(itemId);
        ShowBadge(false);
        ShowTick(true);
        return;
    }
    if (quatity <= 0) {
        // The event goes out before the search for the shop, so a shop opened by one of its
        // listeners can be found and given the close callback.
        onClickBuy.Invoke();
        if (!IsGuideDone(itemId)) {
            if (ShopController* shop = ShopController::Find(engine)) {
                engine::WeakRef<ItemBtnController> self(this);
                shop->onShopClose = [self] {
                    if (ItemBtnController* toggle = self.Get()) {
                        toggle->ShowEquipTutorial();
                    }
                };
            }
        }
    }
    // Reached when a chosen booster is tapped again and also when none is owned, so the removal
    // can run for a booster that was not chosen.
    catalogue->RemoveItem(itemId);
    ShowBadge(true);
    ShowTick(false);
}

void ItemBtnController::OnSelectLevelChange()
{
    if (!isActive) {
        return;
    }
    isActive = false;
    if (LevelDataController* catalogue = LevelDataController::Instance(GetEngine())) {
        catalogue->RemoveItem(itemId);
    }
    ShowBadge(true);
    ShowTick(false);
}

void ItemBtnController::ShowEquipTutorial()
{
    LogGuide("equip");
    // Only kAutoServe moves the row here, to x -167 and not the -265 that OnEnable's guides use.
    // If no guide opens, the row stays put.
    if (OpenGuide(itemEquipTutorial) && itemId == kAutoServe) {
        MoveRow(kEquipRowAutoServe);
    }
    RecordGuide(itemId);
}

void ItemBtnController::ShowHelperHandTutorial()
{
    if (helperHand.Get()) {
        SetShown(helperHand, Shown(recommendTag));
    }
}

bool ItemBtnController::IsGuideDone(int id) const
{
    DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        // Without a store a guide counts as done, so none is started that could not be recorded.
        return true;
    }
    const std::vector<int>& done = store->GetTutorialData();
    return std::find(done.begin(), done.end(), id) != done.end();
}

void ItemBtnController::RecordGuide(int id)
{
    if (IsGuideDone(id)) {
        return;
    }
    if (DataController* store = DataController::Instance(GetEngine())) {
        // GetTutorialData hands out the store's own list, so the push changes it directly; the
        // check above keeps each id from being added twice here.
        store->GetTutorialData().push_back(id);
    }
}

void ItemBtnController::LogGuide(std::string_view kind)
{
    // The guide kind is the parameter's name and the item id its value, for example buy = 120000.
    FirebaseServiceController::LogEvent(GetEngine(), kGuideEvent, {{std::string(kind), std::int64_t{itemId}}});
}

bool ItemBtnController::OpenGuide(const std::string& templateName)
{
    if (templateName.empty()) {
        return false;
    }
    // The pointer's tap is this toggle's own tap: it equips, or opens the shop when none is owned.
    engine::WeakRef<ItemBtnController> self(this);
    return ItemSelectTutorialPanel::Spawn(GetEngine(), templateName, GetObject().Name(), [self] {
        if (ItemBtnController* toggle = self.Get()) {
            toggle->OnClick();
        }
    }) != nullptr;
}

void ItemBtnController::MoveRowForGuide()
{
    // The row moves so the booster sits under the guide's pointer.
    if (itemId == kInstantCook) {
        MoveRow(kGuideRowInstantCook);
    } else if (itemId == kAutoServe) {
        MoveRow(kGuideRowAutoServe);
    }
}

void ItemBtnController::MoveRow(engine::Vec2 position)
{
    // The row is the toggle's parent, so moving it shifts the neighbouring toggles as well.
    engine::Object* row = GetObject().Parent();
    if (auto* rect = row ? row->GetComponent<engine::RectTransform>() : nullptr) {
        rect->SetAnchoredPosition(position);
    }
}

void ItemBtnController::ShowBadge(bool shown)
{
    if (engine::Text* count = itemCount.Get()) {
        if (engine::Object* badge = count->GetObject().Parent()) {
            badge->SetActive(shown);
        }
    }
}

void ItemBtnController::ShowTick(bool shown)
{
    SetShown(tick, shown);
}

}  // namespace game

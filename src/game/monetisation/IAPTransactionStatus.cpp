/*
 * Runs the overlay that covers a purchase, from "Processing" to its result. Obtain returns the
 * live overlay or creates one that survives scene loads, and Awake removes surplus copies.
 * ShowStatus hides the panel on success; on failure it shows the reason and sets autoClose, which
 * hands the closing over to Update. While autoClose is set, further results are ignored.
 */
#include "game/monetisation/IAPTransactionStatus.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Text.h"

namespace game {

IAPTransactionStatus* IAPTransactionStatus::Instance(engine::Engine& engine)
{
    for (IAPTransactionStatus* status : engine.FindObjectsOfType<IAPTransactionStatus>(true)) {
        // A destroyed overlay can still be found until its destruction completes, so it is passed
        // over here and in Awake.
        if (!status->IsDestroying()) {
            return status;
        }
    }
    return nullptr;
}

IAPTransactionStatus* IAPTransactionStatus::Obtain(engine::Engine& engine)
{
    if (IAPTransactionStatus* status = Instance(engine)) {
        return status;
    }
    if (!engine.Templates().Has(kTemplateName)) {
        LOG_ERROR << "No purchase overlay template \"" << kTemplateName << "\"; purchases run without it";
        return nullptr;
    }
    engine::Object* root = engine.Instantiate(kTemplateName);
    if (!root) {
        return nullptr;
    }
    // Applied to the root, so the whole overlay stays alive when a purchase spans a scene change.
    root->DontDestroyOnLoad();
    return root->GetComponentInChildren<IAPTransactionStatus>(true);
}

void IAPTransactionStatus::Awake()
{
    for (IAPTransactionStatus* other : GetEngine().FindObjectsOfType<IAPTransactionStatus>(true)) {
        // The newcomer gives way: an overlay already in use keeps its state and the references
        // held to it.
        if (other != this && !other->IsDestroying()) {
            GetObject().Destroy();
            return;
        }
    }
}

float IAPTransactionStatus::GameClock() const
{
    return static_cast<float>(GetEngine().Time().Time());
}

bool IAPTransactionStatus::IsShown() const
{
    const engine::Object* shown = panel.Get();
    return shown && shown->ActiveSelf();
}

void IAPTransactionStatus::Hide()
{
    if (engine::Object* shown = panel.Get()) {
        shown->SetActive(false);
    }
}

void IAPTransactionStatus::OpenTransactionOverlay()
{
    if (engine::Text* title = transactionStatus.Get()) {
        title->text = "Processing";
    }
    if (engine::Text* detail = buyStatus.Get()) {
        detail->text.clear();
    }
    if (engine::Object* shown = panel.Get()) {
        shown->SetActive(true);
    }
}

void IAPTransactionStatus::ShowStatus(bool isSuccess, const services::StoreProduct* product,
                                      services::PurchaseFailureReason reason)
{
    // A later result neither replaces the failure text nor restarts its timer, and even a success
    // leaves the notice up until Update closes it.
    if (autoClose) {
        return;
    }
    if (isSuccess) {
        Hide();
    } else {
        if (engine::Text* title = transactionStatus.Get()) {
            title->text = "Failed";
        }
        // Without a product the detail line keeps its text, which is empty after
        // OpenTransactionOverlay.
        if (product) {
            if (engine::Text* detail = buyStatus.Get()) {
                detail->text = product->definitionId + "\n" + std::string(services::PurchaseFailureReasonName(reason)) +
                               std::string(kDoubleTapHint);
            }
        }
        if (engine::Object* shown = panel.Get()) {
            shown->SetActive(true);
        }
        autoClose = true;
    }
    timeStamp = GameClock();
}

void IAPTransactionStatus::Update()
{
    if (!autoClose) {
        return;
    }
    const float now = GameClock();
    // Strictly greater: a failure stamped at 10 seconds closes on the first frame whose clock is
    // past 10 plus kAutoCloseSeconds.
    if (now - timeStamp > kAutoCloseSeconds) {
        Hide();
        autoClose = false;
    }
    if (GetEngine().GetInput().PointerPressedThisFrame()) {
        if (now - clickTimeStamp < kDoubleTapSeconds) {
            Hide();
            // Cleared together with hiding, because ShowStatus drops results for as long as the
            // flag is set.
            autoClose = false;
        }
        // Stored after the comparison, so each press is measured against the one before it.
        // Presses made while no failure is showing never get here and don't count as a first tap.
        clickTimeStamp = now;
    }
}

}  // namespace game

/*
 * Sets the gift button's visibility once, in Start, and opens the gift panel on a click.
 */
#include "game/retention/FreeGiftController.h"

#include "game/monetisation/AdsController.h"
#include "game/retention/FreeGiftPanelController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/services/Device.h"

namespace game {

void FreeGiftController::Start()
{
    engine::Engine& engine = GetEngine();
    const AdsController* ads = AdsController::Instance(engine);
    const auto* device = engine.Service<services::Device>();
    // A missing ads controller or device service counts as not available and hides the button.
    const bool shown = ads && ads->IsRewardVideoAdsReady() && device && device->IsInternetReachable();
    if (engine::Object* button = giftBtn.Get()) {
        button->SetActive(shown);
    }
}

void FreeGiftController::OnClickFreeGiftBtn()
{
    engine::Engine& engine = GetEngine();
    // One panel at a time: a second would write the same gift file from older rows.
    if (auto* open = GetObject().GetComponentInChildren<FreeGiftPanelController>(); open) {
        return;
    }
    // The panel must be created under this object, because the check above finds an open panel
    // only among its children.
    if (!engine.Instantiate(freeGiftPanel, &GetObject())) {
        LOG_WARNING << "The free-gift panel template '" << freeGiftPanel << "' could not be made";
    }
}

}  // namespace game

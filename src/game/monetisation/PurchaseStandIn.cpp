#include "game/monetisation/PurchaseStandIn.h"

#include "game/core/ItemMessagePanel.h"
#include "game/scenes/UiKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace game {

bool PurchaseStandIn::Purchase(engine::Engine& engine, std::string_view productId)
{
    LOG_INFO << "Purchase of \"" << productId << "\" is not available on this device; nothing is granted";
    if (ItemMessagePanel* toast = engine.FindObjectOfType<ItemMessagePanel>()) {
        // Over the popup that asked, which may have opened after the toast was built.
        toast->GetObject().SetAsLastSibling();
        toast->Show(UiKit::Localize(engine, kNotAvailableKey));
    }
    return false;
}

}  // namespace game

/*
 * Builds the overlay that tells the player how a store purchase is going, and registers it as a
 * template. Everything visible hangs under one full-screen shade: a card with a title line and a
 * detail line. The status component sits on the root beside the canvas and is handed both texts
 * and the shade, so it can change the words and show or hide the whole picture.
 */
#include "game/scenes/StoreTemplates.h"

#include <string>

#include "game/monetisation/IAPTransactionStatus.h"
#include "game/scenes/UiKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

// Over every popup of the game, under the store's own sheet.
constexpr int kOverlaySortOrder = 1050;
constexpr engine::Vec2 kCardSize{640.0f, 300.0f};

void BuildTransactionOverlay(engine::Object& root)
{
    root.AddComponent<engine::Canvas>()->sortOrder = kOverlaySortOrder;
    root.AddComponent<engine::RectTransform>()->Stretch();
    auto* status = root.AddComponent<IAPTransactionStatus>();
    // The shade takes every tap, so nothing is bought twice while the store answers.
    engine::Image* shade = UiKit::MakeFill(root, "IAPTransactionPanel", UiKit::kBackdrop);
    engine::Image* card = UiKit::MakeImage(shade->GetObject(), "IAPTransactionCard", {}, kCardSize, engine::Color::White());
    card->sprite = engine::Sprite::Rounded(UiKit::kPanelFill, UiKit::kCornerRadius * 0.4f);
    card->raycastTarget = false;
    status->transactionStatus = UiKit::MakeLabel(card->GetObject(), "IAPTransactionTitle", {0.0f, 90.0f},
                                                 {600.0f, 70.0f}, "Processing", UiKit::kHeadingFontSize);
    status->transactionStatus->bold = true;
    status->buyStatus = UiKit::MakeLabel(card->GetObject(), "IAPTransactionDetail", {0.0f, -40.0f}, {600.0f, 180.0f},
                                         "", UiKit::kSmallFontSize);
    status->panel = &shade->GetObject();
    // Only the shade starts switched off. The root stays active, so the status component on it is
    // not disabled along with the picture.
    shade->GetObject().SetActive(false);
}

}  // namespace

void StoreTemplates::Register(engine::Engine& engine)
{
    engine::TemplateRegistry& templates = engine.Templates();
    // Several scenes may call this; a later call finds the name taken and leaves the first
    // registration in place.
    if (!templates.Has(IAPTransactionStatus::kTemplateName)) {
        templates.Register(std::string(IAPTransactionStatus::kTemplateName), BuildTransactionOverlay);
    }
}

}  // namespace game

#pragma once

#include <string>

namespace engine {
class Engine;
class Object;
}

namespace game {

// The timed store offers a scene holds, hidden until opened: the starter offer (80 % and 90 % popups) and the
// challenge / unlock-restaurant pack popup, each with its controller. The menu and every level scene hold them
// (the end-of-level offer chain asks them); `menuButtons` is the menu's row for their buttons, null in a level.
namespace OfferPopupTemplates {

void Build(engine::Object& canvas, engine::Object* menuButtons);
// Puts the shop's ruby-video tile in `tile`: its watch button (named `buttonName`), its status and its badge.
void BuildShopVideoTile(engine::Object& tile, const std::string& buttonName);
// The templates of the popups made on demand: the no-ads popup and the free-gold popup.
void Register(engine::Engine& engine);

}  // namespace OfferPopupTemplates

}  // namespace game

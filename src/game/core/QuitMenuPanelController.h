#pragma once

#include "game/core/QuitPanelController.h"

namespace game {

// The quit dialog's twin, reached only through scene bindings; it behaves exactly the same.
class QuitMenuPanelController : public QuitPanelController {};

}  // namespace game

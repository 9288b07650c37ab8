#pragma once

#include "platform/engine/Component.h"

namespace game {

// Placeholder some scenes carry; no data and no behaviour, and not a station.
class OrangeJuiceMachine : public engine::Component {};

}  // namespace game

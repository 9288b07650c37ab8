#include "game/core/Rotate.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace game {

void Rotate::Update()
{
    // About -z: a positive turn is clockwise on screen. Kept within one turn so a long wait never costs precision.
    engine::Object& object = GetObject();
    const float angle = object.LocalRotation() - GetEngine().Time().DeltaTime() * kDegreesPerSecond;
    object.SetLocalRotation(std::fmod(angle, 360.0f));
}

}  // namespace game

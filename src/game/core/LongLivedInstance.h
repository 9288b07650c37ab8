#pragma once

#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace game {

// The start step of a long-lived service: the first copy to start becomes the
// instance and survives scene loads; a later copy (a scene loaded again)
// removes its own object. True when `component` is the instance.
template <typename T>
bool ClaimLongLivedInstance(T& component, std::string_view role)
{
    if (!component.GetEngine().ClaimInstance(component)) {
        LOG_INFO << "A " << role << " already runs; the copy on " << component.DebugName() << " removes its object";
        component.GetObject().Destroy();
        return false;
    }
    component.GetObject().DontDestroyOnLoad();
    return true;
}

}  // namespace game

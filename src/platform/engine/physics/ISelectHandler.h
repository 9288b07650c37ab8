#pragma once

namespace engine {

// Implemented by a game component to hear a finger on its object: OnSelect
// when a finger goes down on the object's collider (and no UI is in the way),
// OnSelectUp when that finger lifts, wherever it is by then. Only active and
// enabled components are called.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() {}
    virtual void OnSelectUp() {}
};

}  // namespace engine

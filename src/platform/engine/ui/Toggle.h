#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UiEvent.h"

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off switch flipped by a tap. In a group, turning one on turns the
// others off.
class Toggle : public Selectable {
public:
    UiEvent<bool> onValueChanged;
    // Shown (enabled) while on, hidden while off; optional.
    WeakRef<Graphic> checkmark;

    bool IsOn() const { return m_isOn; }
    // Sets the state; onValueChanged fires only on a change, and only with `notify`.
    void SetIsOn(bool on, bool notify = true);
    // Joins `group` (null: leaves its group). An on toggle joining turns the others off.
    void SetGroup(ToggleGroup* group);
    ToggleGroup* Group() const { return m_group.Get(); }

    // A tap: flips it; in a group that does not allow all off, an on toggle stays on.
    bool Press() override;

protected:
    void OnEnable() override;

private:
    void ShowCheckmark();

    bool m_isOn = false;
    WeakRef<ToggleGroup> m_group;
};

// Keeps at most one of its toggles on.
class ToggleGroup : public Component {
public:
    // Whether a tap may turn the last on toggle off.
    bool allowSwitchOff = false;

    // The first toggle that is on, or null.
    Toggle* ActiveToggle() const;
    std::vector<Toggle*> Toggles() const;
    void SetAllTogglesOff(bool notify = true);

private:
    friend class Toggle;
    void Add(Toggle& toggle);
    void Remove(Toggle& toggle);
    void TurnOthersOff(Toggle& keep, bool notify);

    std::vector<WeakRef<Toggle>> m_toggles;
};

}  // namespace engine

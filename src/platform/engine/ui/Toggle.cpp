/*
 * Keeps a toggle's state, its checkmark and its group in step. State changes pass through SetIsOn,
 * which has the group switch the others off; those calls pass false and so never come back to the
 * group. The group holds weak references and skips toggles that are gone.
 */
#include "platform/engine/ui/Toggle.h"

#include <algorithm>

#include "platform/engine/ui/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool on, bool notify)
{
    if (m_isOn == on) {
        return;
    }
    // Stored before the group and the listeners are called, so a handler that sets the same value
    // again returns at once instead of looping.
    m_isOn = on;
    ShowCheckmark();
    if (on) {
        if (ToggleGroup* group = m_group.Get()) {
            // The others report off before this toggle reports on.
            group->TurnOthersOff(*this, notify);
        }
    }
    if (notify) {
        onValueChanged.Invoke(on);
    }
}

void Toggle::SetGroup(ToggleGroup* group)
{
    // Leaving comes first, so a toggle is not listed in two groups; joining the same group again
    // moves it to the end of the list.
    if (ToggleGroup* old = m_group.Get()) {
        old->Remove(*this);
    }
    m_group = group;
    if (group) {
        group->Add(*this);
        if (m_isOn) {
            group->TurnOthersOff(*this, true);
        }
    }
}

bool Toggle::Press()
{
    if (!IsInteractable()) {
        return false;
    }
    const ToggleGroup* group = m_group.Get();
    if (m_isOn && group && !group->allowSwitchOff) {
        return true;  // the group keeps one on; the tap still counts
    }
    SetIsOn(!m_isOn);
    return true;
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    ShowCheckmark();
}

void Toggle::ShowCheckmark()
{
    if (Graphic* mark = checkmark.Get()) {
        mark->SetEnabled(m_isOn);
    }
}

Toggle* ToggleGroup::ActiveToggle() const
{
    for (const auto& ref : m_toggles) {
        if (Toggle* toggle = ref.Get(); toggle && toggle->IsOn()) {
            return toggle;
        }
    }
    return nullptr;
}

std::vector<Toggle*> ToggleGroup::Toggles() const
{
    std::vector<Toggle*> toggles;
    for (const auto& ref : m_toggles) {
        if (Toggle* toggle = ref.Get()) {
            toggles.push_back(toggle);
        }
    }
    return toggles;
}

void ToggleGroup::SetAllTogglesOff(bool notify)
{
    // allowSwitchOff is tested only in Toggle::Press, so code can clear the whole group whatever
    // its setting.
    for (Toggle* toggle : Toggles()) {
        toggle->SetIsOn(false, notify);
    }
}

void ToggleGroup::Add(Toggle& toggle)
{
    // Joining also prunes references to destroyed toggles.
    std::erase_if(m_toggles, [](const WeakRef<Toggle>& ref) { return !ref; });
    if (std::find(m_toggles.begin(), m_toggles.end(), &toggle) == m_toggles.end()) {
        m_toggles.emplace_back(&toggle);
    }
}

void ToggleGroup::Remove(Toggle& toggle)
{
    std::erase_if(m_toggles, [&](const WeakRef<Toggle>& ref) { return !ref || ref == &toggle; });
}

void ToggleGroup::TurnOthersOff(Toggle& keep, bool notify)
{
    // Toggles() returns a copy, so a listener that changes the membership does not disturb this
    // loop.
    for (Toggle* toggle : Toggles()) {
        if (toggle != &keep) {
            toggle->SetIsOn(false, notify);
        }
    }
}

}  // namespace engine

/*
 * Shows the sausages when a batch starts and hides them at set-up and on emptying, through one
 * helper that switches the first child. The hooks only change looks; the traits passed to
 * CookMachine choose how it behaves.
 */
#include "game/kitchen/SausageMachine.h"

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace game {

namespace {

CookMachine::Traits MakeTraits()
{
    CookMachine::Traits t;
    t.touch = CookMachine::TouchSwitching::ReadyCollect;
    t.violateWithSender = true;
    t.mergesIntoPlate = true;
    return t;
}

}  // namespace

SausageMachine::SausageMachine() : CookMachine(MakeTraits()) {}

void SausageMachine::SetUpLooks(StoreQueries* /*store*/)
{
    ShowFirstChild(false);
}

void SausageMachine::OnStartAnimation()
{
    ShowFirstChild(true);
    PlayFood("lv1");
}

void SausageMachine::OnEmptiedAnimation()
{
    ShowFirstChild(false);
}

void SausageMachine::ShowFirstChild(bool shown)
{
    engine::Object& object = GetObject();
    // Without a child only the picture is lost: OnStartAnimation still goes on to play the food.
    if (object.ChildCount() == 0) {
        LOG_WARNING << object.Path() << ": no first child to show the sausages on; nothing shown";
        return;
    }
    if (engine::Object* child = object.Child(0)) {
        child->SetActive(shown);
    }
}

}  // namespace game

#pragma once

#include "game/core/IBaseView.h"
#include "platform/engine/Component.h"

namespace engine {
class Animator;
}  // namespace engine

namespace game {

// Base of every panel. A panel's OnHide closes it and takes its kind off the
// panel stack (the back key relies on that); OnShow opens it. By default all
// three do nothing.
class UIView : public engine::Component, public IBaseView {
public:
    void OnHide() override;
    void OnShow() override;
    void OnShow(engine::Object& parent) override;

protected:
    // The start of a panel's closing, once: false when `closing` is set already (the back key during the
    // closing pops nothing more); else sets it, takes the panel off the panel stack and plays `animator`'s
    // disappear state when there is one.
    bool BeginClose(bool& closing, engine::Animator* animator);
};

}  // namespace game

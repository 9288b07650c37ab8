#pragma once

#include "game/core/IBaseView.h"
#include "platform/engine/Component.h"

namespace game {

// Base of every panel. A panel's OnHide closes it and takes its kind off the
// panel stack (the back key relies on that); OnShow opens it. By default all
// three do nothing.
class UIView : public engine::Component, public IBaseView {
public:
    void OnHide() override;
    void OnShow() override;
    void OnShow(engine::Object& parent) override;
};

}  // namespace game

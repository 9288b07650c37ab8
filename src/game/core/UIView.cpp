#include "game/core/UIView.h"

namespace game {

void UIView::OnHide() {}

void UIView::OnShow() {}

void UIView::OnShow(engine::Object& /*parent*/) {}

}  // namespace game

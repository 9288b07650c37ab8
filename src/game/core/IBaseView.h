#pragma once

namespace engine {
class Object;
}

namespace game {

// What the panel stack asks of a panel: close it, or open it (under a parent).
class IBaseView {
public:
    virtual ~IBaseView() = default;

    virtual void OnHide() = 0;
    virtual void OnShow() = 0;
    virtual void OnShow(engine::Object& parent) = 0;
};

}  // namespace game

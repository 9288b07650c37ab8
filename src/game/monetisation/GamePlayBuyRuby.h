#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/core/UIView.h"
#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Engine;
class Object;
class Text;
}  // namespace engine

namespace game {

// The in-level ruby pack popup. Its creator registers it as UIBuyRuby (41). When it starts it shows the
// first-pack and second-pack variants of the player's spending class; each holds a store purchase button whose
// completion is bound to a BuyRubyBtnController.
class GamePlayBuyRuby : public UIView {
public:
    static constexpr std::string_view kTemplateName = "GamePlayBuyRuby";
    static constexpr int kClassCount = 6;

    // The variant objects of each pack, by spending class 0..5.
    std::array<engine::WeakRef<engine::Object>, kClassCount> firstPacks;
    std::array<engine::WeakRef<engine::Object>, kClassCount> secondPacks;

    // Creates the popup from its template under `parent` and registers it as UIBuyRuby; null when unknown.
    static GamePlayBuyRuby* Spawn(engine::Engine& engine, std::string_view templateName, engine::Object& parent);

    // The back key: pops the panel stack and destroys the popup.
    void OnHide() override;
    void OnClickClose() { OnHide(); }

    int shownClass() const { return m_shownClass; }

protected:
    void Start() override;

private:
    int m_shownClass = -1;
    bool m_closing = false;
};

// A pack of the in-level ruby popup: credits its rubies, saves and closes the popup as its back key does.
class BuyRubyBtnController : public engine::Component {
public:
    int rubyAmount = 0;
    engine::WeakRef<engine::Object> rootPanel;

    void OnClick();
};

}  // namespace game

/*
 * Shows a short bonus text that removes itself. Spawn creates the object from a template and
 * passes the text to Init, which fills whichever of the two outputs the template has, a UI text or
 * a label sprite. Only the sprite version floats upward; both are destroyed after kLifetime.
 */
#include "game/play/ComboTextController.h"

#include <string>
#include <utility>

#include "platform/engine/KeyText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/graphics/SpriteRenderer.h"
#include "platform/engine/ui/Text.h"

namespace game {

namespace {

// World labels rise a little over their life so they read as floating.
constexpr float kRise = 0.6f;

}  // namespace

ComboTextController* ComboTextController::Spawn(engine::Engine& engine, std::string_view templateName,
                                                 engine::Vec3 spawnPos, engine::Object* parent,
                                                 const std::string& comboValue)
{
    engine::Object* object = engine.Instantiate(templateName, spawnPos, parent);
    if (!object) {
        return nullptr;
    }
    object->SetLocalRotation(0.0f);
    auto* label = object->GetComponent<ComboTextController>();
    // Checked before Init because a wrong template would otherwise leave a copy that nothing ever
    // removes.
    if (!label) {
        LOG_WARNING << "Template \"" << templateName << "\" makes no bonus label; the copy is removed";
        object->Destroy();
        return nullptr;
    }
    label->Init(comboValue);
    return label;
}

void ComboTextController::Init(const std::string& comboValue)
{
    if (engine::Text* text = comboText.Get()) {
        text->text = comboValue;
    }
    if (engine::SpriteRenderer* sprite = comboSprite.Get()) {
        sprite->sprite.content = comboValue;
        engine::Engine& engine = GetEngine();
        engine::Object& object = GetObject();
        // The rise runs in local space, so the label keeps moving along with its parent while it
        // floats.
        const engine::Vec3 from = object.LocalPosition();
        engine::KeyText key;
        // The random part tells apart labels created at the same clock time, though two can still
        // draw the same number.
        key << "ComboText" << engine.Rand().Range(0, 1000) << engine.Time().Time();
        engine.Tweens().Vector3(*this, from, from + engine::Vec3{0.0f, kRise, 0.0f}, kLifetime,
                                     [&object](engine::Vec3 position) { object.SetLocalPosition(position); })
            .SetEase(engine::Ease::OutQuad)
            .SetKey(key);
    }
    // Outside the sprite branch, so a UI label expires too. The rise lasts just as long, so the
    // label is still moving when it goes.
    GetObject().Destroy(kLifetime);
}

}  // namespace game

/*
 * Puts the customer side of a level into the scene: the customer templates, a spawner object, the
 * dressed seats and two doors. Seats are looked up by name, so the kitchen layout has to have
 * created them before this runs. The spawner then receives seats and doors as objects, but the
 * customer looks as pairs of id and template name.
 */
#include "game/scenes/level/CustomerSceneParts.h"

#include <memory>
#include <string>

#include "game/kitchen/KitchenLayout.h"
#include "game/kitchen/KitchenSprites.h"
#include "game/play/CustomerFactory.h"
#include "game/scenes/level/CustomerTemplates.h"
#include "game/scenes/level/LevelSceneContext.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

namespace game {
namespace {

constexpr std::string_view kSpawnerName = "CustomerFactory";
// Doors stand just off screen at both ends of the seats row, so customers walk in from the side.
constexpr float kDoorOutside = 1.2f;
constexpr float kDefaultSeatRowY = 3.3f;

}  // namespace

void BuildCustomerParts(LevelSceneContext& context)
{
    engine::Scene& scene = context.scene;
    CustomerTemplates::Register(scene.GetEngine());

    engine::Object* spawnerObject = scene.CreateObject(std::string(kSpawnerName));
    auto* spawner = spawnerObject->AddComponent<CustomerFactory>();
    spawner->isEvent = context.isEvent;

    // One table of pictures for the recipes of every bubble.
    auto sprites = std::make_shared<const KitchenSprites>(KitchenSprites::Load(scene.GetEngine()));
    float rowY = kDefaultSeatRowY;
    for (int number = 1;; ++number) {
        // Seats are searched as Seat1, Seat2 and so on until a name is missing, so the numbering
        // must have no gap: with Seat1, Seat2 and Seat4 only the first two are dressed.
        engine::Object* seat = scene.FindDeep("Seat" + std::to_string(number));
        if (!seat) {
            break;
        }
        if (number == 1) {
            rowY = seat->Position().y;
        }
        CustomerTemplates::DressSeat(*seat, sprites);
        spawner->seats.emplace_back(seat);
    }
    if (spawner->seats.empty()) {
        LOG_WARNING << "The kitchen layout made no seats; no customer can sit down";
    }

    // Both doors mirror each other around x = 0 at the height of Seat1, or at 3.3 without seats.
    const float doorX = KitchenLayout::kHalfWidth + kDoorOutside;
    engine::Object* left = spawnerObject->CreateChild("DoorLeft");
    left->SetPosition({-doorX, rowY, 0.0f});
    engine::Object* right = spawnerObject->CreateChild("DoorRight");
    right->SetPosition({doorX, rowY, 0.0f});
    spawner->spawnPos = {engine::WeakRef<engine::Object>(left), engine::WeakRef<engine::Object>(right)};

    for (int customerId : CustomerTemplates::CustomerIds()) {
        spawner->customerTemplates.push_back({customerId, CustomerTemplates::TemplateName(customerId)});
    }
}

}  // namespace game

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Scene.h"

namespace engine {
class Engine;
}  // namespace engine

namespace game {

struct LevelSceneContext;

// The level scenes of the restaurants ("Restaurant1", the event restaurants "Restaurant51" and
// "Restaurant52", ...): the kitchen, the heads-up display with the level flow, then the customers,
// heads-up effects, boosters, result panels and continue offers, and last the wiring of the flow to
// the panels those parts made. The tutorial variants of a scene open the scene itself until their
// tutorials exist.
class LevelScene {
public:
    static constexpr std::string_view kFlowObject = "GameController";

    // Registers the scene of every configured restaurant whose kitchen layout exists, with its
    // tutorial variants.
    static void Register(engine::Engine& engine);
    // The level scene of restaurant `restaurantId`; opened without a start-up it plays `standAloneLevel`.
    static void Build(engine::Scene& scene, int restaurantId, int standAloneLevel = 1);
    // Scene names of the tutorial variants of a base scene ("Restaurant1_1", ...).
    static std::vector<std::string> TutorialVariants(std::string_view baseScene);
    // Sets the flow's scene references from the components the parts built; missing ones are
    // logged and left empty.
    static void WireGameController(LevelSceneContext& context);
    // The first component T on a root object of `scene` or under one (inactive ones too), or null.
    template <typename T>
    static T* FindInScene(engine::Scene& scene);
};

template <typename T>
T* LevelScene::FindInScene(engine::Scene& scene)
{
    for (const auto& root : scene.RootObjects()) {
        if (T* found = root->GetComponent<T>()) {
            return found;
        }
        if (T* found = root->GetComponentInChildren<T>(true)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace game

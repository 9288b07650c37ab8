#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What a skeleton offers, without bones: its animations with their lengths and
// the names of its skins. Content data fills it.
struct SkeletonData {
    struct Animation {
        std::string name;
        float duration = 0.0f;  // seconds
    };

    std::vector<Animation> animations;
    std::vector<std::string> skins;

    const Animation* FindAnimation(std::string_view name) const
    {
        for (const Animation& animation : animations) {
            if (animation.name == name) {
                return &animation;
            }
        }
        return nullptr;
    }
    bool HasSkin(std::string_view name) const
    {
        for (const std::string& skin : skins) {
            if (skin == name) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace engine

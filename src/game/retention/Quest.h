#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/IMessageHandle.h"
#include "game/core/PanlarkMessageType.h"
#include "game/data/JsonFields.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Component;
class Engine;
}  // namespace engine

namespace services {
class Files;
}

namespace game {

class MessageManager;

// A daily quest definition: what it counts on the bus, when it is complete and what it pays, with its saved
// state (count, claim, activation) in a JSON file of its own under the quest folder, named after `assetName`.
// Only the saved state is read back from the file; the definition's own fields always win.
class Quest : public IMessageHandle {
public:
    static constexpr std::string_view kFileSuffix = ".quest";

    // How reading the quest file went. An unreadable file is kept aside and counts as missing.
    enum class LoadResult { Loaded, Missing, Unreadable };

    ~Quest() override = default;

    // --- Editor data ---
    std::string assetName;
    std::int32_t id = 0;
    std::int32_t tier = 1;
    std::int32_t coinReward = 0;
    std::int32_t rewardThreshold = 0;
    // --- Saved state ---
    std::int32_t count = 0;
    std::int32_t tmpCount = 0;
    bool isClaimed = false;
    bool isActivated = false;
    // --- Editor data ---
    std::string nameKey;
    std::string defaultName;
    std::string descriptionKey;
    std::string description;
    PanlarkMessageType messageType = PanlarkMessageType::OnGameStart;

    // Order by id; a missing quest sorts first.
    int CompareTo(const Quest* other) const;
    virtual bool MeetUnlockRequirement(engine::Engine& engine) = 0;
    void Handle(const Message& message) override = 0;
    const engine::Trackable* HandleOwner() const override;

    std::string Name(engine::Engine& engine) const;
    std::string Description(engine::Engine& engine) const;
    std::string Progress(engine::Engine& engine) const;
    bool IsCompleted() const { return count >= rewardThreshold; }
    int RewardThreshold() const { return rewardThreshold; }
    // The share of the threshold reached, 0..1; a threshold of 0 or less reads as full.
    float ProgressFraction() const;

    // Subscribes to `messageType` for as long as `owner` lives.
    void Register(MessageManager& bus, engine::Component& owner);
    void UnRegister(MessageManager* bus);
    bool IsRegistered() const { return m_registered; }

    void Active(const services::Files& files);
    void Deactive(MessageManager* bus, const services::Files& files);
    void Reset();
    bool SaveToJson(const services::Files& files) const;
    LoadResult LoadFromJson(const services::Files& files);

    // The quest file of an asset, relative to the data folder: blanks become "_".
    static std::string FileName(std::string_view assetName);
    void WriteJson(json::Json& j) const;

protected:
    // The kind's own field, after the common ones.
    virtual void WriteOwnField(json::Json& /*j*/) const {}

private:
    engine::WeakRef<engine::Component> m_owner;
    bool m_registered = false;
};

}  // namespace game

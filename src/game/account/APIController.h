#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {
class Engine;
}

namespace game {

// A gift of a redeemed code, already checked: amounts in 0..kMaxAmount, items paired by index (the shorter
// list wins) and only known item ids.
struct GiftPack {
    static constexpr int kMaxAmount = 1'000'000;

    int RubyAmount = 0;
    int GoldAmount = 0;
    int UnlimitedEnergyTime = 0;
    std::vector<int> ItemId;
    std::vector<int> ItemAmount;
};

// The web service client: the event log (fire and forget) and gift codes. Requests go through the
// engine's HTTP client; answers reach callers on the main thread. Bodies are never logged (they carry the
// device's fields).
class APIController : public engine::Component {
public:
    static constexpr std::string_view kEventPath = "/api/user/event";
    static constexpr std::string_view kGiftCodePath = "/api/giftcodev2/check";
    static constexpr int kSubscriptionGift = 2;
    // What a failure shows when the reply cannot be read.
    static constexpr std::string_view kBadReplyText = "Something went wrong. Please try again later.";

    using SuccessCallback = std::function<void(const GiftPack&)>;
    using FailCallback = std::function<void(const std::string&)>;

    static APIController* Instance(engine::Engine& engine);

    // Starts a POST of `request` (UTF-8, "Content-Type" "application/json") to `url` and returns at once;
    // logs "Form upload complete!" or "Error : " + the error when it ends.
    void PostData(const std::string& request, const std::string& url);

    // Redeems `code` at the service. Exactly one callback runs unless the reply is empty (neither runs). A
    // reply of gift type 2 marks the player subscribed, whatever its code. `finished` runs last, after any reply.
    void CheckGiftCode(const std::string& code, SuccessCallback success, FailCallback fail,
                       std::function<void()> finished = nullptr);

    // Reads a gift-code reply: nullopt when it is not one (a bad reply).
    struct GiftReply {
        int code = -1;
        int giftType = 0;
        GiftPack gift;
        std::string message;
    };
    static std::optional<GiftReply> ParseGiftReply(engine::Engine& engine, std::string_view text);

protected:
    void Start() override;

private:
    // Lets answers that arrive after this controller is gone be dropped.
    std::shared_ptr<char> m_alive = std::make_shared<char>(0);
};

}  // namespace game

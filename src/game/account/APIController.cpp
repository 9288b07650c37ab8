/*
 * Talks to the web service by POSTing JSON through the engine's HTTP client and handling the
 * answer in a callback. Redeeming a gift code builds a request from the device and the stored
 * settings, sends it, turns the reply text into a checked GiftReply, and then reports through the
 * caller's success, fail and finished callbacks. Parsing is kept apart from sending, so the
 * callback deals only with cleaned amounts and known items. Each request also carries a weak
 * handle to m_alive, which ties its answer to the life of this controller.
 */
#include "game/account/APIController.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "game/account/OnlineAddress.h"
#include "game/account/SubscribeController.h"
#include "game/core/LongLivedInstance.h"
#include "game/data/DataController.h"
#include "game/play/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/services/Device.h"
#include "platform/services/IHttpClient.h"
#include "platform/services/SettingsStore.h"

namespace game {
namespace {

// Reads a number leniently: a missing key or a value of another type gives 0, and anything else is
// forced into 0..kMaxAmount. So -5 becomes 0, 12.9 becomes 12 and 2500000 becomes 1000000.
int IntField(const nlohmann::json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) {
        return 0;
    }
    const double value = it->get<double>();
    // The clamp runs on the double, before the cast, because converting a double that does not fit
    // an int is undefined behaviour.
    return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(GiftPack::kMaxAmount)));
}

// Reads an array of numbers and gives an empty list when the key is missing or is not an array.
// Values are limited only to the int range here; the caller applies the gift limits.
std::vector<int> IntList(const nlohmann::json& object, const char* key)
{
    std::vector<int> values;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array()) {
        return values;
    }
    for (const nlohmann::json& entry : *it) {
        // An entry that is not a number becomes 0 instead of being skipped, since ids and amounts
        // are paired by index. [101, "x", 103] gives 101, 0, 103, so the third amount still
        // belongs to 103.
        values.push_back(entry.is_number()
                             ? static_cast<int>(std::clamp(entry.get<double>(), static_cast<double>(INT32_MIN),
                                                           static_cast<double>(INT32_MAX)))
                             : 0);
    }
    return values;
}

}  // namespace

APIController* APIController::Instance(engine::Engine& engine)
{
    return engine.Instance<APIController>();
}

void APIController::Start()
{
    ClaimLongLivedInstance(*this, "web-request controller");
}

void APIController::PostData(const std::string& request, const std::string& url)
{
    // Without a client the request is dropped with a warning; it is not queued or tried again.
    services::IHttpClient* http = GetEngine().Service<services::IHttpClient>();
    if (!http) {
        LOG_WARNING << "Error : no HTTP client";
        return;
    }
    // The request carries the device's fields: only the outcome is logged, never the body.
    http->PostJson(url, request, {}, std::weak_ptr<void>(m_alive), [](const services::HttpResponse& response) {
        if (response.ok) {
            LOG_INFO << "Form upload complete!";
        } else {
            LOG_WARNING << "Error : " << response.error;
        }
    });
}

std::optional<APIController::GiftReply> APIController::ParseGiftReply(engine::Engine& engine, std::string_view text)
{
    // The last argument turns parse exceptions off. Malformed text then yields a discarded value,
    // which is not an object and fails the next check.
    const nlohmann::json reply = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    // The order of the tests matters: reading a missing key with [] on a const json object is
    // undefined, so contains() has to come first.
    if (!reply.is_object() || !reply.contains("code") || !reply["code"].is_number_integer()) {
        return std::nullopt;
    }
    GiftReply parsed;
    parsed.code = reply["code"].get<int>();
    const auto result = reply.find("result");
    if (result == reply.end() || !result->is_object()) {
        // Code 0 means success and needs a result, so without one the reply counts as bad. Another
        // code is kept as a refusal with an empty message, and CheckGiftCode then falls back to
        // kBadReplyText.
        return parsed.code == 0 ? std::nullopt : std::optional<GiftReply>(parsed);
    }
    if (const auto type = result->find("giftType"); type != result->end() && type->is_number_integer()) {
        parsed.giftType = type->get<int>();
    }
    if (const auto message = result->find("message"); message != result->end() && message->is_string()) {
        parsed.message = message->get<std::string>();
    }
    const auto gift = result->find("gift");
    if (gift != result->end() && gift->is_object()) {
        parsed.gift.RubyAmount = IntField(*gift, "RubyAmount");
        parsed.gift.GoldAmount = IntField(*gift, "GoldAmount");
        parsed.gift.UnlimitedEnergyTime = IntField(*gift, "UnlimitedEnergyTime");
        const std::vector<int> ids = IntList(*gift, "ItemId");
        const std::vector<int> amounts = IntList(*gift, "ItemAmount");
        const DataController* store = DataController::Instance(engine);
        // Stops at the shorter list: three ids with two amounts give two items.
        for (std::size_t i = 0; i < std::min(ids.size(), amounts.size()); ++i) {
            // Without a data store no id can be verified, so all items are left out, while the
            // ruby, gold and energy amounts read above stay in the gift.
            if (!store || !store->itemsData.GetItemDataById(ids[i])) {
                LOG_WARNING << "A gift names the unknown item " << ids[i] << "; it is left out";
                continue;
            }
            parsed.gift.ItemId.push_back(ids[i]);
            parsed.gift.ItemAmount.push_back(std::clamp(amounts[i], 0, GiftPack::kMaxAmount));
        }
    }
    return parsed;
}

void APIController::CheckGiftCode(const std::string& code, SuccessCallback success, FailCallback fail,
                                  std::function<void()> finished)
{
    engine::Engine& engine = GetEngine();
    services::IHttpClient* http = engine.Service<services::IHttpClient>();
    const std::optional<std::string> service = OnlineAddress::Service(engine);
    // On this path the callbacks run before CheckGiftCode returns, so a caller must be ready for
    // an answer during the call itself.
    if (!http || !service) {
        if (fail) {
            fail("The gift-code service is not available offline.");
        }
        if (finished) {
            finished();
        }
        return;
    }
    const services::Device* device = engine.Service<services::Device>();
    std::string platform = device ? device->Platform() : std::string();
    // Lower-cases the name so that the comparison below ignores case. The lambda takes unsigned
    // char because tolower is undefined for negative values other than EOF.
    std::transform(platform.begin(), platform.end(), platform.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto* settings = engine.Service<services::SettingsStore>();
    // ordered_json keeps insertion order, so the body lists appId, deviceId, os and code in that
    // sequence.
    nlohmann::ordered_json request = nlohmann::ordered_json::object();
    request["appId"] = settings ? settings->GetString(GameController::kEventLogAppIdKey) : std::string();
    request["deviceId"] = device ? device->UniqueIdentifier() : std::string();
    // Every platform other than "android" is sent as "2", and so is a missing device service.
    request["os"] = platform == "android" ? "1" : "2";
    request["code"] = code;

    http->PostJson(
        *service + std::string(kGiftCodePath), request.dump(), {}, std::weak_ptr<void>(m_alive),
        [&engine, success = std::move(success), fail = std::move(fail),
         finished = std::move(finished)](const services::HttpResponse& response) {
            // Runs `finished` from a destructor, so each return below is covered without repeating
            // the call. It is declared ahead of the first return and holds a reference to the
            // lambda's own copy, which lives as long as the lambda.
            struct Finally {
                const std::function<void()>& run;
                ~Finally()
                {
                    if (run) {
                        run();
                    }
                }
            } finally{finished};
            if (!response.ok) {
                LOG_WARNING << "Error : " << response.error;
                if (fail) {
                    fail(response.error);
                }
                return;
            }
            if (!response.body.empty()) {
                const std::optional<GiftReply> reply = ParseGiftReply(engine, response.body);
                if (!reply) {
                    LOG_WARNING << "The gift-code reply could not be read";
                    if (fail) {
                        fail(std::string(kBadReplyText));
                    }
                    return;
                }
                // This stands before the code check on purpose: a refused code with gift type 2
                // still sets the subscription and then goes on to the fail callback.
                if (reply->giftType == kSubscriptionGift) {
                    if (DataController* store = DataController::Instance(engine)) {
                        store->SetSubcribed(1);
                        if (SubscribeController* button = SubscribeController::Find(engine)) {
                            button->SetSubscribeBtnActive(store->Subcribed() != 1);
                        }
                    }
                }
                if (reply->code != 0) {
                    if (fail) {
                        fail(reply->message.empty() ? std::string(kBadReplyText) : reply->message);
                    }
                } else if (success) {
                    success(reply->gift);
                }
            }
            // Also reached after an empty body or a refused code, so this line records a completed
            // exchange, not a granted gift.
            LOG_INFO << "Form upload complete!";
        });
}

}  // namespace game

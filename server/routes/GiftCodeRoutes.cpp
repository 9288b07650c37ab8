// Gift codes: "/api/giftcodev2/check" redeems a code once per device while it has uses left, and the
// "add-giftcode" command adds one.
#include <charconv>
#include <httplib.h>
#include <iostream>

#include "server/Database.h"
#include "server/GiftCodes.h"
#include "server/Http.h"
#include "server/Registry.h"

namespace server {
namespace {

nlohmann::json Reply(int code, int giftType, nlohmann::json gift, const std::string& message)
{
    // The outer code says how the check went, and everything else sits under result. An unknown
    // code gives code 1 with giftType 0, an empty gift and the message to show.
    return {{"code", code}, {"result", {{"giftType", giftType}, {"gift", std::move(gift)}, {"message", message}}}};
}

void Check(Database& database, const httplib::Request& request, httplib::Response& response)
{
    const auto body = Http::ParseObject(request.body);
    const std::optional<std::string> code = body ? Http::TextField(*body, "code") : std::nullopt;
    const std::optional<std::string> device = body ? Http::TextField(*body, "deviceId") : std::nullopt;
    if (!code || !device) {
        Http::ReplyError(response, 400, "a gift-code check needs a code and a deviceId");
        return;
    }
    // Held until the reply is built, so reading the uses, recording the device and lowering the
    // count act as one step. Otherwise two devices could both see the last use and both be paid.
    auto lock = database.Lock();
    const auto rows = database.Query("SELECT gift_type, gift, uses_left FROM gift_codes WHERE code = ?", {*code});
    if (rows.empty()) {
        // Refusals of a well-formed request are sent with status 200; the client tells them apart
        // by the code in the body. Status 400 is only for a missing code or deviceId.
        Http::ReplyJson(response, 200, Reply(GiftCodes::kUnknown, 0, GiftCodes::EmptyGift(), GiftCodes::kUnknownText));
        return;
    }
    const int giftType = std::stoi(rows[0][0].value_or("0"));
    // A NULL count reads as "0" and so as used up, not as unlimited.
    const long long usesLeft = std::stoll(rows[0][2].value_or("0"));
    const bool usedHere =
        !database.Query("SELECT 1 FROM gift_code_uses WHERE code = ? AND device_id = ?", {*code, *device}).empty();
    // Tested before the used-up case, so the device that took the last use is told it has already
    // redeemed the code, not that the code ran out.
    if (usedHere) {
        Http::ReplyJson(response, 200, Reply(GiftCodes::kUsedHere, giftType, GiftCodes::EmptyGift(), GiftCodes::kUsedHereText));
        return;
    }
    // Only zero means used up. An unlimited code holds -1, passes this test and also skips the
    // decrement below, so it stays at -1. A code with 1 left pays once and drops to 0.
    if (usesLeft == 0) {
        Http::ReplyJson(response, 200, Reply(GiftCodes::kUsedUp, giftType, GiftCodes::EmptyGift(), GiftCodes::kUsedUpText));
        return;
    }
    database.Query("INSERT INTO gift_code_uses (code, device_id, used_at) VALUES (?, ?, ?)",
                   {*code, *device, Database::UnixNow()});
    if (usesLeft > 0) {
        database.Query("UPDATE gift_codes SET uses_left = uses_left - 1 WHERE code = ?", {*code});
    }
    // Stored text that does not parse gives a discarded value, which is replaced by the empty gift
    // so that the reply keeps its shape.
    nlohmann::json gift = nlohmann::json::parse(rows[0][1].value_or("{}"), nullptr, false);
    Http::ReplyJson(response, 200, Reply(GiftCodes::kRedeemed, giftType, gift.is_discarded() ? GiftCodes::EmptyGift() : gift, ""));
}

void Install(RouteContext& context)
{
    Database& database = context.database;
    context.http.Post("/api/giftcodev2/check", [&database](const httplib::Request& request, httplib::Response& response) {
        Check(database, request, response);
    });
}

std::optional<int> Number(const std::string& text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number: "12x", an empty text and values too large for an int all
    // give nullopt. A leading minus is accepted, which "--uses -1" depends on.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

int AddGiftCode(CommandContext& context)
{
    const std::vector<std::string>& args = context.arguments;
    if (args.empty() || args[0].empty() || args[0][0] == '-') {
        std::cerr << "add-giftcode: the code comes first\n";
        return 2;
    }
    GiftCodes::Definition definition;
    definition.code = args[0];
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (i + 1 >= args.size()) {
            std::cerr << "add-giftcode: " << flag << " needs a value\n";
            return 2;
        }
        const std::string& value = args[++i];
        // Handled before the common number check, because a value such as "3:10" is not a whole
        // number and would be refused there.
        if (flag == "--item") {
            const auto colon = value.find(':');
            const auto id = colon == std::string::npos ? std::nullopt : Number(value.substr(0, colon));
            const auto amount = colon == std::string::npos ? std::nullopt : Number(value.substr(colon + 1));
            if (!id || !amount) {
                std::cerr << "add-giftcode: --item takes ID:AMOUNT\n";
                return 2;
            }
            // The two lists run in parallel and must grow together: "--item 3:10 --item 7:1" gives
            // ids 3, 7 and amounts 10, 1. Other options overwrite, so their last value wins.
            definition.itemIds.push_back(*id);
            definition.itemAmounts.push_back(*amount);
            continue;
        }
        // Runs before the option name is looked at, so an unknown option with a text value is
        // reported as needing a whole number.
        const std::optional<int> number = Number(value);
        if (!number) {
            std::cerr << "add-giftcode: " << flag << " takes a whole number\n";
            return 2;
        }
        if (flag == "--gold") {
            definition.gold = *number;
        } else if (flag == "--ruby") {
            definition.ruby = *number;
        } else if (flag == "--energy-minutes") {
            definition.unlimitedEnergyMinutes = *number;
        } else if (flag == "--type") {
            definition.giftType = *number;
        } else if (flag == "--uses") {
            definition.uses = *number;
        } else {
            std::cerr << "add-giftcode: unknown option " << flag << "\n";
            return 2;
        }
    }
    // Reached only when every argument was accepted, so a mistake in the last option leaves the
    // stored codes unchanged.
    GiftCodes::Add(context.database, definition);
    std::cout << "Added gift code " << definition.code << "\n";
    return 0;
}

const RouteFile kRoutes("giftcodes", Install);
const CommandFile kCommand("add-giftcode",
                           "add-giftcode CODE [--gold N] [--ruby N] [--energy-minutes N] [--item ID:AMOUNT]... "
                           "[--type N] [--uses N]   (--uses -1: unlimited; default 1000)",
                           AddGiftCode);

}  // namespace
}  // namespace server

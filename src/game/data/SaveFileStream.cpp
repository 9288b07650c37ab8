/*
 * Wraps a text in a fixed binary envelope and takes it out again. Encode writes the header, the
 * length in 7-bit groups, the text and an end byte. Decode walks the same layout front to back and
 * stops at the first mismatch with an error text, each check making the reads after it stay in
 * bounds. The two must change together, since Decode accepts only the header values that Header
 * writes.
 */
#include "game/data/SaveFileStream.h"

#include <array>
#include <cstdint>

namespace game {

namespace {

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kNoHeaderBlock = -1;
constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;

// Lowest byte first whatever the machine's byte order: 1 becomes 01 00 00 00 and -1 becomes FF FF
// FF FF. The unsigned copy keeps the shifts free of sign bits.
void PutInt32(std::string& out, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((bits >> shift) & 0xFFu));
    }
}

// Does no bounds check: the caller must ensure that offset + 4 bytes exist. The inner cast to
// unsigned char stops bytes from 0x80 up being sign-extended into the higher bits.
std::int32_t GetInt32(std::string_view bytes, std::size_t offset)
{
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(i)]))
                << (8 * i);
    }
    return static_cast<std::int32_t>(bits);
}

// Writes 1 + 4 * 4 + 1 + 4 = 22 bytes, which has to equal kLengthOffset, where Decode starts
// reading the length.
std::string Header()
{
    std::string out;
    out.push_back(static_cast<char>(SaveFileStream::kHeaderRecord));
    PutInt32(out, kRootId);
    PutInt32(out, kNoHeaderBlock);
    PutInt32(out, kMajorVersion);
    PutInt32(out, kMinorVersion);
    out.push_back(static_cast<char>(SaveFileStream::kStringRecord));
    PutInt32(out, kRootId);
    return out;
}

}  // namespace

std::string SaveFileStream::Encode(std::string_view text)
{
    std::string out = Header();
    out.reserve(out.size() + kMaxLengthBytes + text.size() + 1);
    auto length = static_cast<std::uint32_t>(text.size());
    // Low seven bits go first, with the top bit set while more groups follow. A length of 300
    // gives AC 02: 300 & 0x7F is 2C, plus 80, and 300 >> 7 is 2.
    while (length >= 0x80u) {
        out.push_back(static_cast<char>((length & 0x7Fu) | 0x80u));
        length >>= 7;
    }
    out.push_back(static_cast<char>(length));
    out.append(text);
    out.push_back(static_cast<char>(kEndRecord));
    return out;
}

std::optional<std::string> SaveFileStream::Decode(std::string_view bytes, std::string& error)
{
    // With 22 bytes present, the fixed-offset reads below are in range; the last one covers bytes
    // 18 to 21.
    if (bytes.size() < kLengthOffset) {
        error = bytes.empty() ? "the file is empty" : "the file is shorter than the stream header";
        return std::nullopt;
    }
    if (static_cast<unsigned char>(bytes[0]) != kHeaderRecord || GetInt32(bytes, 1) != kRootId ||
        GetInt32(bytes, 5) != kNoHeaderBlock || GetInt32(bytes, 9) != kMajorVersion ||
        GetInt32(bytes, 13) != kMinorVersion) {
        error = "the file does not start with the stream header";
        return std::nullopt;
    }
    if (static_cast<unsigned char>(bytes[17]) != kStringRecord || GetInt32(bytes, 18) != kRootId) {
        error = "the root object is not a text";
        return std::nullopt;
    }

    // The length: at most five 7-bit groups, never read past the end of the file.
    std::uint64_t length = 0;
    std::size_t pos = kLengthOffset;
    bool complete = false;
    for (int i = 0; i < kMaxLengthBytes && pos < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[pos++]);
        // Five groups can carry 35 bits, so the sum is kept in 64 bits and the range test below
        // sees the true value.
        length |= static_cast<std::uint64_t>(byte & 0x7Fu) << (7 * i);
        if ((byte & 0x80u) == 0) {
            complete = true;
            break;
        }
    }
    if (!complete) {
        error = "the text length is cut off or longer than five bytes";
        return std::nullopt;
    }
    if (length > 0x7FFFFFFFu) {
        error = "the text length is out of range";
        return std::nullopt;
    }
    const std::size_t remaining = bytes.size() - pos;
    // Equality fails as well, because one byte must remain for the end record: with 5 bytes
    // remaining, the longest text is 4.
    if (length >= remaining) {
        error = "the text or the end record is cut off";
        return std::nullopt;
    }
    const auto n = static_cast<std::size_t>(length);
    if (static_cast<unsigned char>(bytes[pos + n]) != kEndRecord) {
        error = "the end record is missing after the text";
        return std::nullopt;
    }
    return std::string(bytes.substr(pos, n));
}

}  // namespace game

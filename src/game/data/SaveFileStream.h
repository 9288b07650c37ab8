#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// The byte layout of the save files: a binary object stream holding one text (the
// record's JSON). Little-endian integers:
//   00 | root id 1 | header -1 | major 1 | minor 0     stream header, 17 bytes
//   06 | object id 1 | length (7-bit groups, 1..5 bytes) | text   string object record
//   0B                                                   end of stream
// Bytes after the end record are ignored, so a shorter save written over a longer old
// file still reads back.
class SaveFileStream {
public:
    static constexpr unsigned char kHeaderRecord = 0x00;
    static constexpr unsigned char kStringRecord = 0x06;
    static constexpr unsigned char kEndRecord = 0x0B;
    static constexpr int kMaxLengthBytes = 5;
    // Header record, string record tag and object id: the text's length starts here.
    static constexpr std::size_t kLengthOffset = 22;

    static std::string Encode(std::string_view text);
    // The text, or nullopt with `error` saying what is wrong with the bytes.
    static std::optional<std::string> Decode(std::string_view bytes, std::string& error);
};

}  // namespace game

/*
 * Builds random message bodies whose bytes follow protobuf's wire format while their values are
 * extreme. Body walks a class's field table, and WriteField encodes each value, turning back to
 * Body for nested messages. Every choice draws on one generator, so the same seed with the same
 * order of calls repeats a run, and one draw more or less changes all that follow.
 */
#pragma once

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "protocol/wire/GeneratedMessage.h"
#include "protocol/wire/WireFormat.h"

namespace game {

/// Well-formed bodies of a message class with values that a careless server might send: negative counts, extremes of
/// every width, empty and long texts, unknown enum values and lists of any length.
class HostileMessages {
 public:
  explicit HostileMessages(uint32_t seed) : random_(seed) {}

  /// The seed in that environment variable, else the given one.
  static uint32_t Seed(const char* variable, uint32_t fallback) {
    const char* text = std::getenv(variable);
    // A variable that is set but holds no number gives seed 0, not the fallback.
    return text ? static_cast<uint32_t>(std::strtoul(text, nullptr, 10)) : fallback;
  }

  std::string Body(const proto::MessageType& type, int depth = 0) {
    std::string out;
    for (const proto::FieldCodec& field : type.fields) {
      if (Chance(4)) continue;  // absent
      // A repeated field gets 0 to 5 entries, each written with its own tag.
      const int count = field.repeated ? static_cast<int>(Below(6)) : 1;
      for (int i = 0; i < count; ++i) WriteField(out, field, depth);
    }
    return out;
  }

  // From 0 to limit - 1. The limit must be at least 1, as 0 would wrap round to the largest 32-bit
  // number.
  uint32_t Below(uint32_t limit) { return std::uniform_int_distribution<uint32_t>(0, limit - 1)(random_); }
  bool Chance(uint32_t oneIn) { return Below(oneIn) == 0; }

 private:
  int64_t Number() {
    static constexpr int64_t kEdges[] = {0,
                                         1,
                                         -1,
                                         2,
                                         -2,
                                         100,
                                         -100000,
                                         std::numeric_limits<int32_t>::max(),
                                         std::numeric_limits<int32_t>::min(),
                                         std::numeric_limits<int64_t>::max(),
                                         std::numeric_limits<int64_t>::min(),
                                         4'102'444'800'000,  // a time in milliseconds far ahead
                                         -1'767'268'800'000};
    // One number in three is ordinary, from -10 to 989; the others are drawn evenly from the
    // edges.
    if (Chance(3)) return static_cast<int64_t>(Below(1000)) - 10;
    return kEdges[Below(std::size(kEdges))];
  }

  std::string Text() {
    static constexpr const char* kTexts[] = {"",
                                             " ",
                                             "0",
                                             "-1",
                                             "1,2:3|4",
                                             "a:b,c",
                                             "{0} {1} {99}",
                                             "<color=red>",
                                             "名字",
                                             "💥",
                                             "\xe2\x80\xae",
                                             "null",
                                             "1.2.3.4",
                                             "../../x"};
    // One text in twenty is long, from 10,000 to 19,999 characters.
    if (Chance(20)) return std::string(10000 + Below(10000), 'x');
    return kTexts[Below(std::size(kTexts))];
  }

  static void Varint(std::string& out, uint64_t value) {
    // Seven bits a byte, the lowest first, with the high bit set while more follow: 300 becomes
    // 0xAC 0x02. Zero still writes one byte.
    while (value >= 0x80) {
      out += static_cast<char>((value & 0x7f) | 0x80);
      value >>= 7;
    }
    out += static_cast<char>(value);
  }
  static void Tag(std::string& out, int number, proto::WireType type) { Varint(out, proto::MakeTag(number, type)); }
  static void Delimited(std::string& out, int number, std::string_view bytes) {
    Tag(out, number, proto::WireType::LengthDelimited);
    // The length counts bytes, not characters: the two Chinese characters among the texts count as
    // six.
    Varint(out, bytes.size());
    out += bytes;
  }

  void WriteField(std::string& out, const proto::FieldCodec& field, int depth) {
    using proto::FieldKind;
    switch (field.kind) {
      case FieldKind::Int32:
        Tag(out, field.number, proto::WireType::Varint);
        // Cut to 32 bits, then sign-extended to 64, as protobuf writes a negative int32: -1 takes
        // ten bytes. The largest int64 also arrives as -1, and the smallest as 0.
        Varint(out, static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(Number()))));
        break;
      case FieldKind::Int64:
        Tag(out, field.number, proto::WireType::Varint);
        Varint(out, static_cast<uint64_t>(Number()));
        break;
      case FieldKind::Enum: {
        int64_t value = Number();
        // Where the enum's values are listed, about half of the draws take one of them; the rest
        // keep the raw number, which is mostly unknown to the enum.
        if (field.enumeration && !field.enumeration->values.empty() && Chance(2))
          value = field.enumeration->values[Below(field.enumeration->values.size())].number;
        Tag(out, field.number, proto::WireType::Varint);
        Varint(out, static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(value))));
        break;
      }
      case FieldKind::Bool:
        Tag(out, field.number, proto::WireType::Varint);
        Varint(out, Below(2));
        break;
      case FieldKind::Float: {
        static constexpr float kFloats[] = {0.f,
                                            -1.f,
                                            0.5f,
                                            1e30f,
                                            -1e30f,
                                            std::numeric_limits<float>::infinity(),
                                            std::numeric_limits<float>::quiet_NaN(),
                                            3.f};
        const float value = kFloats[Below(std::size(kFloats))];
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Tag(out, field.number, proto::WireType::Fixed32);
        // Fixed32 goes lowest byte first whatever the machine's own order: 3.0, with bits
        // 0x40400000, is written as 00 00 40 40.
        for (int i = 0; i < 4; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xff);
        break;
      }
      case FieldKind::String:
      case FieldKind::Bytes: Delimited(out, field.number, Text()); break;
      case FieldKind::Message:
        // Bodies nest to depth 3, where a message field is still written but with length 0, itself
        // a valid empty message. Without the limit, a class that contains itself could recurse
        // very deeply.
        Delimited(out, field.number, field.message && depth < 3 ? Body(*field.message, depth + 1) : std::string());
        break;
    }
  }

  std::mt19937 random_;
};

}  // namespace game

#pragma once
// The fixed-length records of a cookbook's files. Every record is decoded and
// encoded field by field from little-endian bytes, never by copying structs,
// so the files are the same on every machine.
#include <array>
#include <cstdint>
#include <string>

#include "store/fixed_text.hpp"

namespace sap {

inline constexpr int kMaxIngredientLines = 48;
inline constexpr int kMaxDirectionChunks = 60;
inline constexpr int kMaxIndexRecords = 32767;
inline constexpr std::size_t kIngredientLineLength = 65;
inline constexpr std::size_t kDirectionChunkLength = 100;
inline constexpr int kSlotCount = 10000;
inline constexpr const char* kDeletedPictureMark = "**DELETED***";

struct IndexRecord {
    static constexpr std::size_t kLength = 98;
    static constexpr std::size_t kNameLength = 40;
    static constexpr std::size_t kCategoryLength = 25;
    FixedText<kNameLength> name = FixedText<kNameLength>(kNameLength, ' ');
    std::int16_t record_number = 0;
    FixedText<kCategoryLength> category = FixedText<kCategoryLength>(kCategoryLength, ' ');
    FixedText<kCategoryLength> subcategory = FixedText<kCategoryLength>(kCategoryLength, ' ');
    std::int16_t marked = 0;
    std::int16_t serves = 0;
    std::int16_t deleted = 0;

    void encode(std::uint8_t* out) const;
    static IndexRecord decode(const std::uint8_t* in);
    // The same, into a record already in place (a whole index is read at once).
    void decode_into(const std::uint8_t* in);
    bool operator==(const IndexRecord&) const = default;
};

struct PointerRecord {
    static constexpr std::size_t kLength = 444;
    // Where the fields lie in the record.
    static constexpr std::size_t kIngredientCountAt = 0, kIngredientRecordsAt = 4, kDirectionCountAt = 196,
                                 kDirectionRecordsAt = 200;
    std::int32_t ingredient_count = 0;
    std::array<std::int32_t, 48> ingredient_records{};
    std::int32_t direction_count = 0;
    std::array<std::int32_t, 61> direction_records{};

    void encode(std::uint8_t* out) const;
    static PointerRecord decode(const std::uint8_t* in);
    // The same into this record, without a copy of the whole.
    void decode_into(const std::uint8_t* in);
    bool operator==(const PointerRecord&) const = default;
};

struct PictureRecord {
    static constexpr std::size_t kLength = 38;
    std::string picture_file = std::string(12, ' ');
    float window_top = 0;
    float window_left = 0;
    float window_height = 0;
    float window_width = 0;
    std::int16_t picture_flags = 0;
    std::int16_t thumb_size = 0;
    std::int16_t thumb_position = 0;
    std::int16_t directions_picture_size = 0;
    std::int16_t print_size = 0;

    // The record a new slot gets; a record read past the end of the file is
    // the blank one above instead.
    static PictureRecord defaults();
    void encode(std::uint8_t* out) const;
    static PictureRecord decode(const std::uint8_t* in);
    bool operator==(const PictureRecord&) const = default;
};

struct MediaRecord {
    static constexpr std::size_t kLength = 30;
    std::string media_file = std::string(30, ' ');

    void encode(std::uint8_t* out) const;
    static MediaRecord decode(const std::uint8_t* in);
    bool operator==(const MediaRecord&) const = default;
};

// The packed size and position fields hold two numbers of 0..99 each.
struct PackedPair {
    int first = 0;
    int second = 0;
    bool operator==(const PackedPair&) const = default;
};
PackedPair unpack_pair(std::int16_t packed);
std::int16_t pack_pair(int first, int second);

// Field codecs, exposed for the few other fixed-record files of the program.
// Inline: the bulk copies run them for every number of every record.
inline std::int16_t get_i16(const std::uint8_t* p) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}
inline std::int32_t get_i32(const std::uint8_t* p) {
    std::uint32_t v = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                      (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    return static_cast<std::int32_t>(v);
}
inline void put_i16(std::uint8_t* p, std::int16_t v) {
    auto u = static_cast<std::uint16_t>(v);
    p[0] = static_cast<std::uint8_t>(u & 0xFF);
    p[1] = static_cast<std::uint8_t>(u >> 8);
}
inline void put_i32(std::uint8_t* p, std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>((u >> (8 * i)) & 0xFF);
}
float get_f32(const std::uint8_t* p);
void put_f32(std::uint8_t* p, float v);
std::string get_text(const std::uint8_t* p, std::size_t width);
void put_text(std::uint8_t* p, std::size_t width, const std::string& s);

} // namespace sap

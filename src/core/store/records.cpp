/*
 * Converts record structs to and from their fixed-length byte layouts. Numbers go through the
 * get/put helpers at fixed offsets, and text fields are written as fixed widths padded with
 * spaces. Each record type's encode writes every field at its offset, and decode reads them back
 * from the same offsets. decode_into does the same into an object that already exists. Two small
 * numbers can also be packed into one Int16 in base 100.
 */
#include "store/records.hpp"

#include <bit>
#include <cstring>

namespace sap {

// bit_cast reuses the Int32 field's bits as a float, so a float has the same byte order on disk as
// an Int32.
float get_f32(const std::uint8_t* p) { return std::bit_cast<float>(static_cast<std::uint32_t>(get_i32(p))); }

void put_f32(std::uint8_t* p, float v) { put_i32(p, static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(v))); }

// The whole width is returned, trailing spaces included; nothing is trimmed.
std::string get_text(const std::uint8_t* p, std::size_t width) {
    return std::string(reinterpret_cast<const char*>(p), width);
}

void put_text(std::uint8_t* p, std::size_t width, const std::string& s) {
    // Longer text is cut to the width. For example, width 12 and "abc" give 3 bytes of text and 9
    // spaces.
    std::size_t n = s.size() < width ? s.size() : width;
    std::memcpy(p, s.data(), n);
    std::memset(p + n, ' ', width - n);
}

namespace {

// A fixed-width text field: the text, padded with spaces to its width.
template <std::size_t N> void put_fixed(std::uint8_t* p, const FixedText<N>& s) {
    // The whole width in one fixed-size copy (the text keeps every byte
    // initialised), then the padding of a shorter text.
    std::memcpy(p, s.data(), N);
    if (s.size() < N) std::memset(p + s.size(), ' ', N - s.size());
}

} // namespace

// The offsets leave 40 bytes for the name and 25 for each category, followed by three Int16 fields
// at 92, 94 and 96, so the record ends at byte 98.
void IndexRecord::encode(std::uint8_t* out) const {
    put_fixed(out, name);
    put_i16(out + 40, record_number);
    put_fixed(out + 42, category);
    put_fixed(out + 67, subcategory);
    put_i16(out + 92, marked);
    put_i16(out + 94, serves);
    put_i16(out + 96, deleted);
}

void IndexRecord::decode_into(const std::uint8_t* in) {
    // Each text field takes its full width, padding included, just as encode wrote it.
    name.assign(reinterpret_cast<const char*>(in), kNameLength);
    record_number = get_i16(in + 40);
    category.assign(reinterpret_cast<const char*>(in + 42), kCategoryLength);
    subcategory.assign(reinterpret_cast<const char*>(in + 67), kCategoryLength);
    marked = get_i16(in + 92);
    serves = get_i16(in + 94);
    deleted = get_i16(in + 96);
}

IndexRecord IndexRecord::decode(const std::uint8_t* in) {
    IndexRecord r;
    r.decode_into(in);
    return r;
}

namespace {

// Runs of Int32 fields; on a little-endian machine their bytes are the file's.
template <std::size_t N> void put_i32s(std::uint8_t* p, const std::array<std::int32_t, N>& values) {
    if constexpr (std::endian::native == std::endian::little)
        std::memcpy(p, values.data(), 4 * N);
    else
        for (std::size_t i = 0; i < N; ++i) put_i32(p + 4 * i, values[i]);
}

template <std::size_t N> void get_i32s(const std::uint8_t* p, std::array<std::int32_t, N>& values) {
    if constexpr (std::endian::native == std::endian::little)
        std::memcpy(values.data(), p, 4 * N);
    else
        for (std::size_t i = 0; i < N; ++i) values[i] = get_i32(p + 4 * i);
}

} // namespace

// The whole arrays are written, whatever the counts say, so entries past a count reach the file as
// they stand.
void PointerRecord::encode(std::uint8_t* out) const {
    put_i32(out + kIngredientCountAt, ingredient_count);
    put_i32s(out + kIngredientRecordsAt, ingredient_records);
    put_i32(out + kDirectionCountAt, direction_count);
    put_i32s(out + kDirectionRecordsAt, direction_records);
}

PointerRecord PointerRecord::decode(const std::uint8_t* in) {
    PointerRecord r;
    r.decode_into(in);
    return r;
}

void PointerRecord::decode_into(const std::uint8_t* in) {
    ingredient_count = get_i32(in + kIngredientCountAt);
    get_i32s(in + kIngredientRecordsAt, ingredient_records);
    direction_count = get_i32(in + kDirectionCountAt);
    get_i32s(in + kDirectionRecordsAt, direction_records);
}

// Fields not set here keep whatever a default-constructed PictureRecord gives them.
PictureRecord PictureRecord::defaults() {
    PictureRecord r;
    r.window_height = 4000;
    r.window_width = 4000;
    r.thumb_size = 1212;
    r.thumb_position = 6704;
    r.directions_picture_size = 2525;
    r.print_size = 4040;
    return r;
}

// Layout: a 12-byte file name, four floats at 12 through 27, and five Int16 fields at 28 through
// 37, so the record is 38 bytes.
void PictureRecord::encode(std::uint8_t* out) const {
    put_text(out, 12, picture_file);
    put_f32(out + 12, window_top);
    put_f32(out + 16, window_left);
    put_f32(out + 20, window_height);
    put_f32(out + 24, window_width);
    put_i16(out + 28, picture_flags);
    put_i16(out + 30, thumb_size);
    put_i16(out + 32, thumb_position);
    put_i16(out + 34, directions_picture_size);
    put_i16(out + 36, print_size);
}

PictureRecord PictureRecord::decode(const std::uint8_t* in) {
    PictureRecord r;
    r.picture_file = get_text(in, 12);
    r.window_top = get_f32(in + 12);
    r.window_left = get_f32(in + 16);
    r.window_height = get_f32(in + 20);
    r.window_width = get_f32(in + 24);
    r.picture_flags = get_i16(in + 28);
    r.thumb_size = get_i16(in + 30);
    r.thumb_position = get_i16(in + 32);
    r.directions_picture_size = get_i16(in + 34);
    r.print_size = get_i16(in + 36);
    return r;
}

void MediaRecord::encode(std::uint8_t* out) const { put_text(out, 30, media_file); }

MediaRecord MediaRecord::decode(const std::uint8_t* in) {
    MediaRecord r;
    r.media_file = get_text(in, 30);
    return r;
}

// For example, 1205 gives {12, 5}. Division truncates toward zero, so -1205 gives {-12, -5}.
PackedPair unpack_pair(std::int16_t packed) { return {packed / 100, packed % 100}; }

// The reverse of unpack_pair: pack_pair(12, 5) gives 1205.
std::int16_t pack_pair(int first, int second) { return static_cast<std::int16_t>(first * 100 + second); }

} // namespace sap

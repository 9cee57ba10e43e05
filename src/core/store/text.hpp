#pragma once
// Small text helpers shared by the whole core. Text is held as Windows-1252
// bytes in std::string, exactly as it stands in the cookbook files.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace sap {

// Removes spaces only (the blanks the fixed-width fields are padded with).
std::string trim_spaces(std::string_view s);
std::string trim_trailing_spaces(std::string_view s);
std::string trim_leading_spaces(std::string_view s);
// The part of s that trim_trailing_spaces keeps, without a copy. Inline,
// as the next one: the import runs them on every field of every line.
inline std::string_view trailing_spaces_trimmed(std::string_view s) {
    // Fixed-width fields end in long runs of padding: eight bytes at a time.
    // The spaces of the last word with text are counted rather than looked
    // at one by one: lines end after no space or a few, in no order that a
    // processor could guess, and each wrong guess costs more than the count.
    constexpr std::uint64_t kSpaces = 0x2020202020202020ULL;
    std::size_t end = s.size();
    while (end >= 8) {
        std::uint64_t x;
        std::memcpy(&x, s.data() + end - 8, 8);
        if (x != kSpaces) {
            if constexpr (std::endian::native == std::endian::little)
                return s.substr(0, end - static_cast<std::size_t>(std::countl_zero(x ^ kSpaces)) / 8);
            break;
        }
        end -= 8;
    }
    while (end > 0 && s[end - 1] == ' ') --end;
    return s.substr(0, end);
}
// The part of s that trim_spaces keeps, without a copy. The leading spaces
// are counted in one word, as the trailing ones.
inline std::string_view spaces_trimmed(std::string_view s) {
    std::size_t b = 0;
    if constexpr (std::endian::native == std::endian::little) {
        if (s.size() >= 8) {
            std::uint64_t x;
            std::memcpy(&x, s.data(), 8);
            x ^= 0x2020202020202020ULL;
            if (x != 0) return trailing_spaces_trimmed(s.substr(static_cast<std::size_t>(std::countr_zero(x)) / 8));
            b = 8;
        }
    }
    while (b < s.size() && s[b] == ' ') ++b;
    return trailing_spaces_trimmed(s.substr(b));
}

// Cuts at width or pads with spaces to exactly width bytes.
std::string pad_to(std::string_view s, std::size_t width);

// Whether any byte of s, XORed with `flip`, is below `below` (at most 128):
// for "is there a control character" (0, 20 hex) or "one of three
// neighbouring bytes" (the first of them, 3), eight bytes at a time.
bool has_byte_below(std::string_view s, unsigned char below, unsigned char flip = 0);
// Whether the processor looks at thirty-two bytes at a time (x86-64 with
// AVX2): the byte looks here and in the import take the wider way then.
bool wide_looks();

// Replaces every occurrence of one byte by another.
std::string replace_char(std::string_view s, char from, char to);

// The number at the start of a text: leading spaces skipped, then digits with
// at most one decimal point, up to the first character that cannot continue
// it. Returns the digits read ("" when there is none); value() turns that into
// a double (0 when there is no number).
std::string leading_number_text(std::string_view s);
double leading_number(std::string_view s);

// Rounds to the nearest integer, halves to the even one.
double round_half_even(double v);

// The "integer" of a text: its leading number rounded half to even. Empty when
// the result does not fit a signed 16-bit integer.
std::optional<std::int16_t> leading_int16(std::string_view s);

// Windows-1252 <-> UTF-8. Bytes with no Windows-1252 character (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 control of the same number so that nothing
// is lost on a round trip.
std::string cp1252_to_utf8(std::string_view s);
void append_cp1252_as_utf8(std::string& out, std::string_view s);
// Characters with no Windows-1252 form become '?'.
std::string utf8_to_cp1252(std::string_view s);

// Lower-cases ASCII and the Windows-1252 letters with a case pair.
char fold_case_cp1252(char c);
// Upper-cases ASCII and the Windows-1252 letters with a case pair (not the
// sharp s or the micro sign, which have no capital in the code page).
namespace detail {
inline constexpr std::array<char, 256> kUpperCaseCp1252 = [] {
    std::array<char, 256> table{};
    for (int i = 0; i < 256; ++i) {
        int u = i;
        if ((i >= 'a' && i <= 'z') || (i >= 0xE0 && i <= 0xFE && i != 0xF7)) u = i - 32;
        else if (i == 0x9A || i == 0x9C || i == 0x9E) u = i - 0x10; // s caron, oe, z caron
        else if (i == 0xFF) u = 0x9F;                                // y diaeresis
        table[static_cast<std::size_t>(i)] = static_cast<char>(static_cast<unsigned char>(u));
    }
    return table;
}();
} // namespace detail
// A table look, inline: imports upper-case every name and category line.
inline char upper_case_cp1252(char c) { return detail::kUpperCaseCp1252[static_cast<unsigned char>(c)]; }
std::string upper_case_cp1252(std::string_view s);
// The same in place: plain ASCII eight characters at a time.
void upper_case_cp1252_in_place(std::string& s);
// Case-insensitive ordering of Windows-1252 text (<0, 0, >0).
int compare_ignoring_case(std::string_view a, std::string_view b);

} // namespace sap

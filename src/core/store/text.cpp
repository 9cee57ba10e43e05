#include "store/text.hpp"

#include <array>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define SAPORIA_WIDE_LOOKS 1
#endif

namespace sap {

#if defined(SAPORIA_WIDE_LOOKS)
namespace {

// has_byte_below thirty-two bytes a look, on processors that can: a
// recipe's records, looked through for every recipe of an export, run to
// hundreds of bytes. Texts shorter than a look take the usual way.
__attribute__((target("avx2"))) bool has_byte_below_wide(std::string_view s, unsigned char below, unsigned char flip) {
    const std::size_t n = s.size();
    const char* p = s.data();
    const __m256i turn = _mm256_set1_epi8(static_cast<char>(flip ^ 0x80));
    const __m256i limit = _mm256_set1_epi8(static_cast<char>(below ^ 0x80));
#define SAPORIA_BELOW_AT(at)                                                                                         \
    _mm256_cmpgt_epi8(limit, _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + (at))), turn))
    std::size_t i = 0;
    for (; i + 128 <= n; i += 128) {
        const __m256i found = _mm256_or_si256(_mm256_or_si256(SAPORIA_BELOW_AT(i), SAPORIA_BELOW_AT(i + 32)),
                                              _mm256_or_si256(SAPORIA_BELOW_AT(i + 64), SAPORIA_BELOW_AT(i + 96)));
        if (!_mm256_testz_si256(found, found)) return true;
    }
    for (; i + 32 <= n; i += 32) {
        const __m256i found = SAPORIA_BELOW_AT(i);
        if (!_mm256_testz_si256(found, found)) return true;
    }
    // The last bytes in one look that overlaps the ones before.
    const __m256i found = SAPORIA_BELOW_AT(n - 32);
#undef SAPORIA_BELOW_AT
    return !_mm256_testz_si256(found, found);
}

} // namespace
#endif

bool wide_looks() {
#if defined(SAPORIA_WIDE_LOOKS)
    // Asked once; the answer stands for the whole run.
    static const bool wide = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return wide;
#else
    return false;
#endif
}

bool has_byte_below(std::string_view s, unsigned char below, unsigned char flip) {
#if defined(SAPORIA_WIDE_LOOKS)
    if (s.size() >= 32 && wide_looks()) return has_byte_below_wide(s, below, flip);
#endif
    // A byte below `below` borrows through its high bit in the subtraction,
    // which only a byte that had that bit clear can show; a borrow from the
    // byte beneath only comes after a byte that was below already.
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    const std::uint64_t flips = kOnes * flip;
    auto hit = [&](std::uint64_t x) {
        x ^= flips;
        return ((x - kOnes * below) & ~x & kHighs) != 0;
    };
    const std::size_t n = s.size();
#if defined(__SSE2__)
    if (n >= 16) {
        // Sixteen bytes a look, compared as signed numbers once their high
        // bits are turned: x < below then holds as it does unsigned.
        const __m128i turn = _mm_set1_epi8(static_cast<char>(flip ^ 0x80));
        const __m128i limit = _mm_set1_epi8(static_cast<char>(below ^ 0x80));
        auto below_at = [&](std::size_t at) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + at));
            return _mm_cmplt_epi8(_mm_xor_si128(v, turn), limit);
        };
        auto any = [&](std::size_t at) { return _mm_movemask_epi8(below_at(at)) != 0; };
        std::size_t i = 0;
        // Long texts (a recipe's records) four looks at a time.
        for (; i + 64 <= n; i += 64) {
            const __m128i found = _mm_or_si128(_mm_or_si128(below_at(i), below_at(i + 16)),
                                               _mm_or_si128(below_at(i + 32), below_at(i + 48)));
            if (_mm_movemask_epi8(found) != 0) return true;
        }
        for (; i + 16 <= n; i += 16)
            if (any(i)) return true;
        // The last bytes in one look that overlaps the ones before.
        return any(n - 16);
    }
#endif
    std::uint64_t x;
    if (n < 8) {
        // Filled up with bytes that are not below (0xFF once flipped).
        x = ~flips;
        std::memcpy(&x, s.data(), n);
        return hit(x);
    }
    std::size_t i = 0;
    // Two words a look: lines run some dozens of bytes.
    for (; i + 16 <= n; i += 16) {
        std::uint64_t y;
        std::memcpy(&x, s.data() + i, 8);
        std::memcpy(&y, s.data() + i + 8, 8);
        if (hit(x) || hit(y)) return true;
    }
    if (i + 8 <= n) {
        std::memcpy(&x, s.data() + i, 8);
        if (hit(x)) return true;
    }
    // The last bytes in one word that overlaps the words before.
    std::memcpy(&x, s.data() + n - 8, 8);
    return hit(x);
}

std::string trim_trailing_spaces(std::string_view s) { return std::string(trailing_spaces_trimmed(s)); }

std::string trim_leading_spaces(std::string_view s) {
    std::size_t b = 0;
    while (b < s.size() && s[b] == ' ') ++b;
    return std::string(s.substr(b));
}

std::string trim_spaces(std::string_view s) { return std::string(spaces_trimmed(s)); }

std::string pad_to(std::string_view s, std::size_t width) {
    std::string out(s.substr(0, width));
    out.resize(width, ' ');
    return out;
}

std::string replace_char(std::string_view s, char from, char to) {
    std::string out(s);
    for (char& c : out)
        if (c == from) c = to;
    return out;
}

std::string leading_number_text(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    std::string out;
    bool point = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            out += c;
        } else if (c == '.' && !point) {
            point = true;
            out += c;
        } else {
            break;
        }
    }
    return out;
}

double leading_number(std::string_view s) {
    std::string t = leading_number_text(s);
    double whole = 0, frac = 0, scale = 1;
    bool after = false;
    for (char c : t) {
        if (c == '.') {
            after = true;
            continue;
        }
        if (after) {
            scale /= 10;
            frac += (c - '0') * scale;
        } else {
            whole = whole * 10 + (c - '0');
        }
    }
    return whole + frac;
}

double round_half_even(double v) { return std::nearbyint(v); }

std::optional<std::int16_t> leading_int16(std::string_view s) {
    double r = round_half_even(leading_number(s));
    if (r > 32767.0) return std::nullopt;
    return static_cast<std::int16_t>(r);
}

namespace {
// Unicode code points of 0x80..0x9F in Windows-1252; the five unassigned
// bytes keep their C1 control value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void put_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
} // namespace

void append_cp1252_as_utf8(std::string& out, std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        // Most text is plain ASCII: runs of it go across whole.
        std::size_t run = i;
        while (run < s.size() && static_cast<unsigned char>(s[run]) < 0x80) ++run;
        out.append(s.data() + i, run - i);
        if (run == s.size()) break;
        auto b = static_cast<unsigned char>(s[run]);
        put_utf8(out, b < 0xA0 ? kHigh[b - 0x80] : char32_t{b});
        i = run + 1;
    }
}

std::string cp1252_to_utf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    append_cp1252_as_utf8(out, s);
    return out;
}

std::string utf8_to_cp1252(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        char32_t cp;
        std::size_t len;
        if (b < 0x80) {
            cp = b;
            len = 1;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            len = 4;
        } else {
            out += '?';
            ++i;
            continue;
        }
        if (i + len > s.size()) {
            out += '?';
            break;
        }
        bool ok = true;
        for (std::size_t k = 1; k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out += '?';
            ++i;
            continue;
        }
        i += len;
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            continue;
        }
        char mapped = '?';
        for (std::size_t k = 0; k < kHigh.size(); ++k)
            if (kHigh[k] == cp) mapped = static_cast<char>(0x80 + k);
        out += mapped;
    }
    return out;
}

char fold_case_cp1252(char c) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 32);
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<char>(b + 32);
    switch (b) {
    case 0x8A: return static_cast<char>(0x9A); // S caron
    case 0x8C: return static_cast<char>(0x9C); // OE
    case 0x8E: return static_cast<char>(0x9E); // Z caron
    case 0x9F: return static_cast<char>(0xFF); // Y diaeresis
    default: return c;
    }
}

std::string upper_case_cp1252(std::string_view s) {
    std::string out(s);
    upper_case_cp1252_in_place(out);
    return out;
}

void upper_case_cp1252_in_place(std::string& s) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    char* p = s.data();
    const std::size_t n = s.size();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x;
        std::memcpy(&x, p + i, 8);
        if ((x & kHighs) != 0) {
            for (std::size_t k = i; k < i + 8; ++k) p[k] = upper_case_cp1252(p[k]);
            continue;
        }
        // Plain ASCII: a byte from "a" on carries into its high bit when
        // 1F is added, one past "z" when 5 is; no sum leaves its byte.
        const std::uint64_t lower = (x + kOnes * (0x80 - 'a')) & ~(x + kOnes * (0x80 - 'z' - 1)) & kHighs;
        x ^= lower >> 2;
        std::memcpy(p + i, &x, 8);
    }
    for (; i < n; ++i) p[i] = upper_case_cp1252(p[i]);
}

int compare_ignoring_case(std::string_view a, std::string_view b) {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto x = static_cast<unsigned char>(fold_case_cp1252(a[i]));
        auto y = static_cast<unsigned char>(fold_case_cp1252(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

} // namespace sap

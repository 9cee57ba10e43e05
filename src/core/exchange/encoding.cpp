#include "exchange/encoding.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "store/text.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace sap {

namespace {

// Code page 437, bytes 0x80..0xFF.
constexpr std::array<char16_t, 128> kCp437 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Windows-1252 bytes 0x80..0x9F that hold a character (the others are unassigned).
struct HighChar {
    char16_t cp;
    unsigned char byte;
};
constexpr HighChar kCp1252High[] = {
    {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86}, {0x2021, 0x87},
    {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91},
    {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98},
    {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F},
};

// Nearest plain forms, one byte per character from the first code point of
// each range; '@' marks a character with none here (see kPlainForms).
constexpr std::string_view kLatinExtended = // U+0100..U+024F
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi@@JjKkkLlLlLlL"
    "lLlNnNnNn@NnOoOoOo@@RrRrRrSsSsSs@@TtTtTtUuUuUuUuUuUuWwYy@ZzZz@@s"
    "bB@@@@@CcDD@@@@@@F@G@@@IKkl@@Nn@Oo@@Pp@@@@@tTtTUu@VYyZz@@@@@@@@@"
    "@@@@@@@@@@@@@AaIiOoUu\xDC\xFC\xDC\xFC\xDC\xFC\xDC\xFC@\xC4\xE4" "Aa\xC6\xE6GgGgKkOoOo@@j@@@Gg@@Nn\xC5\xE5\xC6\xE6\xD8\xF8"
    "AaAaEeEeIiIiOoOoRrRrUuUuSsTt@@Hh@d@@@@AaEe\xD6\xF6\xD5\xF5OoOoYylntj@@ACcLT@"
    "@@@BU@EeJj@@RrYy";
constexpr std::string_view kLatinAdditional = // U+1E00..U+1EFF
    "AaBbBbBb\xC7\xE7" "DdDdDdDdDdEeEeEeEeEeFfGgHhHhHhHhHhIi\xCF\xEFKkKkKkLlLlLlLlMm"
    "MmMmNnNnNnNn\xD5\xF5\xD5\xF5OoOoPpPpRrRrRrRrSsSsSs\x8A\x9ASsTtTtTtTtUuUuUuUuUuVvVv"
    "WwWwWwWwWwXxXxYyZzZzZzhtwy@s@@@@AaAa\xC2\xE2\xC2\xE2\xC2\xE2\xC2\xE2" "AaAaAaAaAaAaEeEeEe\xCA\xEA"
    "\xCA\xEA\xCA\xEA\xCA\xEA" "EeIiIiOoOo\xD4\xF4\xD4\xF4\xD4\xF4\xD4\xF4OoOoOoOoOoOoUuUuUuUuUuUuUuYyYyYyYy@@@@@@";
constexpr std::string_view kBoxDrawing = // U+2500..U+259F
    "--||--||++||++++++++++++++++++++++++++++++++++++++++++++++++++++"
    "++++++++++++==||=|++++++++++++++++++++++++++++++++++++++++++++++"
    "################################";

struct PlainForm {
    char32_t cp;
    const char* text;
};
// Sorted by code point.
constexpr PlainForm kPlainForms[] = {
    {0x0132, "IJ"}, {0x0133, "ij"}, {0x0149, "'n"}, {0x01C4, "DZ"}, {0x01C5, "Dz"}, {0x01C6, "dz"}, {0x01C7, "LJ"},
    {0x01C8, "Lj"}, {0x01C9, "lj"}, {0x01CA, "NJ"}, {0x01CB, "Nj"}, {0x01CC, "nj"}, {0x01F1, "DZ"}, {0x01F2, "Dz"},
    {0x01F3, "dz"}, {0x02B0, "h"}, {0x02B2, "j"}, {0x02B3, "r"}, {0x02B7, "w"}, {0x02B8, "y"}, {0x02B9, "'"},
    {0x02BA, "\""}, {0x02BB, "'"}, {0x02BC, "'"}, {0x02BD, "'"}, {0x02BE, "'"}, {0x02BF, "'"}, {0x02C8, "'"},
    {0x02CA, "'"}, {0x02CB, "`"}, {0x02CC, ","}, {0x02D0, ":"}, {0x02D7, "-"}, {0x02DA, "\xB0"}, {0x02DD, "\""},
    {0x02E1, "l"}, {0x02E2, "s"}, {0x02E3, "x"}, {0x02EE, "\""}, {0x0374, "'"}, {0x037E, ";"}, {0x0385, "\xA8"},
    {0x0386, "A"}, {0x0387, "\xB7"}, {0x0388, "E"}, {0x0389, "I"}, {0x038A, "I"}, {0x038C, "O"}, {0x038E, "Y"},
    {0x038F, "O"}, {0x0390, "i"}, {0x0391, "A"}, {0x0392, "B"}, {0x0393, "G"}, {0x0394, "D"}, {0x0395, "E"},
    {0x0396, "Z"}, {0x0397, "I"}, {0x0398, "Th"}, {0x0399, "I"}, {0x039A, "K"}, {0x039B, "L"}, {0x039C, "M"},
    {0x039D, "N"}, {0x039E, "X"}, {0x039F, "O"}, {0x03A0, "P"}, {0x03A1, "R"}, {0x03A3, "S"}, {0x03A4, "T"},
    {0x03A5, "Y"}, {0x03A6, "F"}, {0x03A7, "Ch"}, {0x03A8, "Ps"}, {0x03A9, "O"}, {0x03AA, "I"}, {0x03AB, "Y"},
    {0x03AC, "a"}, {0x03AD, "e"}, {0x03AE, "i"}, {0x03AF, "i"}, {0x03B0, "y"}, {0x03B1, "a"}, {0x03B2, "b"},
    {0x03B3, "g"}, {0x03B4, "d"}, {0x03B5, "e"}, {0x03B6, "z"}, {0x03B7, "i"}, {0x03B8, "th"}, {0x03B9, "i"},
    {0x03BA, "k"}, {0x03BB, "l"}, {0x03BC, "m"}, {0x03BD, "n"}, {0x03BE, "x"}, {0x03BF, "o"}, {0x03C0, "p"},
    {0x03C1, "r"}, {0x03C2, "s"}, {0x03C3, "s"}, {0x03C4, "t"}, {0x03C5, "y"}, {0x03C6, "f"}, {0x03C7, "ch"},
    {0x03C8, "ps"}, {0x03C9, "o"}, {0x03CA, "i"}, {0x03CB, "y"}, {0x03CC, "o"}, {0x03CD, "y"}, {0x03CE, "o"},
    {0x0400, "E"}, {0x0401, "E"}, {0x0403, "G"}, {0x0404, "Ye"}, {0x0406, "I"}, {0x0407, "Yi"}, {0x040C, "K"},
    {0x040D, "I"}, {0x040E, "U"}, {0x0410, "A"}, {0x0411, "B"}, {0x0412, "V"}, {0x0413, "G"}, {0x0414, "D"},
    {0x0415, "E"}, {0x0416, "Zh"}, {0x0417, "Z"}, {0x0418, "I"}, {0x0419, "Y"}, {0x041A, "K"}, {0x041B, "L"},
    {0x041C, "M"}, {0x041D, "N"}, {0x041E, "O"}, {0x041F, "P"}, {0x0420, "R"}, {0x0421, "S"}, {0x0422, "T"},
    {0x0423, "U"}, {0x0424, "F"}, {0x0425, "Kh"}, {0x0426, "Ts"}, {0x0427, "Ch"}, {0x0428, "Sh"}, {0x0429, "Shch"},
    {0x042A, "\""}, {0x042B, "Y"}, {0x042C, "'"}, {0x042D, "E"}, {0x042E, "Yu"}, {0x042F, "Ya"}, {0x0430, "a"},
    {0x0431, "b"}, {0x0432, "v"}, {0x0433, "g"}, {0x0434, "d"}, {0x0435, "e"}, {0x0436, "zh"}, {0x0437, "z"},
    {0x0438, "i"}, {0x0439, "y"}, {0x043A, "k"}, {0x043B, "l"}, {0x043C, "m"}, {0x043D, "n"}, {0x043E, "o"},
    {0x043F, "p"}, {0x0440, "r"}, {0x0441, "s"}, {0x0442, "t"}, {0x0443, "u"}, {0x0444, "f"}, {0x0445, "kh"},
    {0x0446, "ts"}, {0x0447, "ch"}, {0x0448, "sh"}, {0x0449, "shch"}, {0x044A, "\""}, {0x044B, "y"}, {0x044C, "'"},
    {0x044D, "e"}, {0x044E, "yu"}, {0x044F, "ya"}, {0x0450, "e"}, {0x0451, "e"}, {0x0453, "g"}, {0x0454, "ye"},
    {0x0456, "i"}, {0x0457, "yi"}, {0x045C, "k"}, {0x045D, "i"}, {0x045E, "u"}, {0x0490, "G"}, {0x0491, "g"},
    {0x04C1, "Zh"}, {0x04C2, "zh"}, {0x04D0, "A"}, {0x04D1, "a"}, {0x04D2, "A"}, {0x04D3, "a"}, {0x04D6, "E"},
    {0x04D7, "e"}, {0x04DC, "Zh"}, {0x04DD, "zh"}, {0x04DE, "Z"}, {0x04DF, "z"}, {0x04E2, "I"}, {0x04E3, "i"},
    {0x04E4, "I"}, {0x04E5, "i"}, {0x04E6, "O"}, {0x04E7, "o"}, {0x04EC, "E"}, {0x04ED, "e"}, {0x04EE, "U"},
    {0x04EF, "u"}, {0x04F0, "U"}, {0x04F1, "u"}, {0x04F2, "U"}, {0x04F3, "u"}, {0x04F4, "Ch"}, {0x04F5, "ch"},
    {0x04F8, "Y"}, {0x04F9, "y"}, {0x1E9E, "SS"}, {0x2000, " "}, {0x2001, " "}, {0x2002, " "}, {0x2003, " "},
    {0x2004, " "}, {0x2005, " "}, {0x2006, " "}, {0x2007, " "}, {0x2008, " "}, {0x2009, " "}, {0x200A, " "},
    {0x2010, "-"}, {0x2011, "-"}, {0x2012, "-"}, {0x2015, "-"}, {0x2016, "||"}, {0x2017, "_"}, {0x201B, "'"},
    {0x201F, "\""}, {0x2024, "."}, {0x2025, ".."}, {0x2027, "\xB7"}, {0x2028, " "}, {0x2029, " "}, {0x202F, " "},
    {0x2032, "'"}, {0x2033, "\""}, {0x2034, "'''"}, {0x2035, "`"}, {0x2036, "\""}, {0x2038, "^"}, {0x203C, "!!"},
    {0x2043, "-"}, {0x2044, "/"}, {0x2047, "??"}, {0x2048, "?!"}, {0x2049, "!?"}, {0x204E, "*"}, {0x2052, "%"},
    {0x2053, "~"}, {0x205F, " "}, {0x2070, "0"}, {0x2071, "i"}, {0x2074, "4"}, {0x2075, "5"}, {0x2076, "6"},
    {0x2077, "7"}, {0x2078, "8"}, {0x2079, "9"}, {0x207A, "+"}, {0x207C, "="}, {0x207D, "("}, {0x207E, ")"},
    {0x207F, "n"}, {0x2080, "0"}, {0x2081, "1"}, {0x2082, "2"}, {0x2083, "3"}, {0x2084, "4"}, {0x2085, "5"},
    {0x2086, "6"}, {0x2087, "7"}, {0x2088, "8"}, {0x2089, "9"}, {0x208A, "+"}, {0x208C, "="}, {0x208D, "("},
    {0x208E, ")"}, {0x2090, "a"}, {0x2091, "e"}, {0x2092, "o"}, {0x2093, "x"}, {0x2095, "h"}, {0x2096, "k"},
    {0x2097, "l"}, {0x2098, "m"}, {0x2099, "n"}, {0x209A, "p"}, {0x209B, "s"}, {0x209C, "t"}, {0x20A3, "F"},
    {0x20A4, "\xA3"}, {0x20A7, "Pts"}, {0x20A8, "Rs"}, {0x20A9, "W"}, {0x20AA, "NIS"}, {0x20AB, "d"},
    {0x20AD, "K"}, {0x20AE, "T"}, {0x20B1, "P"}, {0x20B4, "UAH"}, {0x20B9, "Rs"}, {0x20BA, "TL"}, {0x20BD, "RUB"},
    {0x2100, "a/c"}, {0x2101, "a/s"}, {0x2102, "C"}, {0x2103, "\xB0" "C"}, {0x2105, "c/o"}, {0x2106, "c/u"},
    {0x2109, "\xB0" "F"}, {0x210A, "g"}, {0x210B, "H"}, {0x210C, "H"}, {0x210D, "H"}, {0x210E, "h"}, {0x2110, "I"},
    {0x2111, "I"}, {0x2112, "L"}, {0x2113, "l"}, {0x2115, "N"}, {0x2116, "No"}, {0x2117, "(P)"}, {0x2119, "P"},
    {0x211A, "Q"}, {0x211B, "R"}, {0x211C, "R"}, {0x211D, "R"}, {0x211E, "Rx"}, {0x2120, "SM"}, {0x2121, "TEL"},
    {0x2124, "Z"}, {0x2126, "Ohm"}, {0x2128, "Z"}, {0x212A, "K"}, {0x212B, "A"}, {0x212C, "B"}, {0x212D, "C"},
    {0x212E, "e"}, {0x212F, "e"}, {0x2130, "E"}, {0x2131, "F"}, {0x2133, "M"}, {0x2134, "o"}, {0x2139, "i"},
    {0x213B, "FAX"}, {0x2145, "D"}, {0x2146, "d"}, {0x2147, "e"}, {0x2148, "i"}, {0x2149, "j"}, {0x2150, "1/7"},
    {0x2151, "1/9"}, {0x2152, "1/10"}, {0x2153, "1/3"}, {0x2154, "2/3"}, {0x2155, "1/5"}, {0x2156, "2/5"},
    {0x2157, "3/5"}, {0x2158, "4/5"}, {0x2159, "1/6"}, {0x215A, "5/6"}, {0x215B, "1/8"}, {0x215C, "3/8"},
    {0x215D, "5/8"}, {0x215E, "7/8"}, {0x215F, "1/"}, {0x2160, "I"}, {0x2161, "II"}, {0x2162, "III"},
    {0x2163, "IV"}, {0x2164, "V"}, {0x2165, "VI"}, {0x2166, "VII"}, {0x2167, "VIII"}, {0x2168, "IX"},
    {0x2169, "X"}, {0x216A, "XI"}, {0x216B, "XII"}, {0x216C, "L"}, {0x216D, "C"}, {0x216E, "D"}, {0x216F, "M"},
    {0x2170, "i"}, {0x2171, "ii"}, {0x2172, "iii"}, {0x2173, "iv"}, {0x2174, "v"}, {0x2175, "vi"}, {0x2176, "vii"},
    {0x2177, "viii"}, {0x2178, "ix"}, {0x2179, "x"}, {0x217A, "xi"}, {0x217B, "xii"}, {0x217C, "l"}, {0x217D, "c"},
    {0x217E, "d"}, {0x217F, "m"}, {0x2189, "0/3"}, {0x2190, "<-"}, {0x2191, "^"}, {0x2192, "->"}, {0x2193, "v"},
    {0x2194, "<->"}, {0x2195, "|"}, {0x219A, "<-"}, {0x219B, "->"}, {0x21AE, "<->"}, {0x21CD, "<="},
    {0x21CE, "<=>"}, {0x21CF, "=>"}, {0x21D0, "<="}, {0x21D2, "=>"}, {0x21D4, "<=>"}, {0x2212, "-"},
    {0x2213, "\xB1"}, {0x2215, "/"}, {0x2216, "\\"}, {0x2217, "*"}, {0x2218, "\xB0"}, {0x2219, "\xB7"},
    {0x221A, "v"}, {0x221E, "oo"}, {0x2223, "|"}, {0x2224, "|"}, {0x2227, "^"}, {0x2229, "n"}, {0x222A, "U"},
    {0x2236, ":"}, {0x223C, "~"}, {0x2241, "~"}, {0x2245, "~"}, {0x2247, "~"}, {0x2248, "~"}, {0x2249, "~"},
    {0x2260, "<>"}, {0x2261, "="}, {0x2262, "="}, {0x2264, "<="}, {0x2265, ">="}, {0x226A, "<<"}, {0x226B, ">>"},
    {0x226E, "<"}, {0x226F, ">"}, {0x2270, "<="}, {0x2271, ">="}, {0x22C5, "\xB7"}, {0x22EF, "..."}, {0x2300, "o"},
    {0x2302, ""}, {0x2310, "-"}, {0x2320, "|"}, {0x2321, "|"}, {0x25A1, "o"}, {0x25AB, "o"}, {0x25AC, "-"},
    {0x25B2, "^"}, {0x25B6, ">"}, {0x25BA, ">"}, {0x25BC, "v"}, {0x25C0, "<"}, {0x25C4, "<"}, {0x25CB, "o"},
    {0x25D9, "o"}, {0x25E6, "o"}, {0x2605, "*"}, {0x2606, "*"}, {0x263A, ":-)"}, {0x263B, ":-)"}, {0x263C, "*"},
    {0x2640, ""}, {0x2660, "*"}, {0x2663, "*"}, {0x2665, "*"}, {0x2666, "*"}, {0x266A, ""}, {0x266B, ""},
    {0x2713, "v"}, {0x2714, "v"}, {0x2717, "x"}, {0x2718, "x"}, {0x3000, " "}, {0xFB00, "ff"}, {0xFB01, "fi"},
    {0xFB02, "fl"}, {0xFB03, "ffi"}, {0xFB04, "ffl"}, {0xFB05, "st"}, {0xFB06, "st"},
};

// A combining mark after a plain letter that makes one Windows-1252 letter.
struct Composition {
    char base;
    char16_t mark;
    unsigned char byte;
};
constexpr Composition kCompositions[] = {
    {'A', 0x300, 0xC0}, {'E', 0x300, 0xC8}, {'I', 0x300, 0xCC}, {'O', 0x300, 0xD2}, {'U', 0x300, 0xD9},
    {'a', 0x300, 0xE0}, {'e', 0x300, 0xE8}, {'i', 0x300, 0xEC}, {'o', 0x300, 0xF2}, {'u', 0x300, 0xF9},
    {'A', 0x301, 0xC1}, {'E', 0x301, 0xC9}, {'I', 0x301, 0xCD}, {'O', 0x301, 0xD3}, {'U', 0x301, 0xDA},
    {'Y', 0x301, 0xDD}, {'a', 0x301, 0xE1}, {'e', 0x301, 0xE9}, {'i', 0x301, 0xED}, {'o', 0x301, 0xF3},
    {'u', 0x301, 0xFA}, {'y', 0x301, 0xFD}, {'A', 0x302, 0xC2}, {'E', 0x302, 0xCA}, {'I', 0x302, 0xCE},
    {'O', 0x302, 0xD4}, {'U', 0x302, 0xDB}, {'a', 0x302, 0xE2}, {'e', 0x302, 0xEA}, {'i', 0x302, 0xEE},
    {'o', 0x302, 0xF4}, {'u', 0x302, 0xFB}, {'A', 0x303, 0xC3}, {'N', 0x303, 0xD1}, {'O', 0x303, 0xD5},
    {'a', 0x303, 0xE3}, {'n', 0x303, 0xF1}, {'o', 0x303, 0xF5}, {'A', 0x308, 0xC4}, {'E', 0x308, 0xCB},
    {'I', 0x308, 0xCF}, {'O', 0x308, 0xD6}, {'U', 0x308, 0xDC}, {'Y', 0x308, 0x9F}, {'a', 0x308, 0xE4},
    {'e', 0x308, 0xEB}, {'i', 0x308, 0xEF}, {'o', 0x308, 0xF6}, {'u', 0x308, 0xFC}, {'y', 0x308, 0xFF},
    {'A', 0x30A, 0xC5}, {'a', 0x30A, 0xE5}, {'S', 0x30C, 0x8A}, {'Z', 0x30C, 0x8E}, {'s', 0x30C, 0x9A},
    {'z', 0x30C, 0x9E}, {'C', 0x327, 0xC7}, {'c', 0x327, 0xE7},
};

// What a byte 0x80..0xFF most likely is in recipe text, per code page:
// L letter, N a sign that follows a number (degree, fraction, square),
// Q an apostrophe, P other punctuation, R rare in recipes or unassigned.
constexpr std::string_view kClass1252 = "PRPPPPPPPPLPLRLR" "RQQPPPPPPPLPLRLL" "PPNPPPRPRPLPRPPR" "NNNNQLPPRNNPNNNP"
                                        "LLLLLLLLLLLLLLLL" "LLLLLLLNLLLLLLLL" "LLLLLLLLLLLLLLLL" "LLLLLLLPLLLLLLLL";
constexpr std::string_view kClass437 = "LLLLLLLLLLLLLLLL" "LLLLLLLLLLLNPPPP" "LLLLLLLNPRRNNPPP" "RRRRRRRRRRRRRRRR"
                                       "RRRRPRRRRRRRRPRR" "RRRRRRRRRRRRRRRR" "RLRRRRLRRRRRRRRR" "RNPPRRPPNPPRRNPP";

char class_of(std::string_view table, unsigned char b) { return table[static_cast<std::size_t>(b - 0x80)]; }

bool ascii_letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool ascii_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// How well one high byte fits a code page where it stands.
int fit(char cls, unsigned char prev, unsigned char next) {
    if (ascii_letter(prev) && ascii_letter(next)) {
        switch (cls) {
        case 'L': return 3;
        case 'Q': return 2;
        default: return -2;
        }
    }
    if (ascii_digit(prev)) {
        switch (cls) {
        case 'N': return 3;
        case 'L': return -1;
        case 'R': return -3;
        default: return 0;
        }
    }
    return cls == 'R' ? -3 : 1;
}

// Counts of well-formed multi-byte sequences and of bytes that fit none.
struct Utf8Census {
    std::size_t sequences = 0;
    std::size_t stray = 0;
};

// Length of the well-formed UTF-8 sequence at i (0 when there is none) and its code point.
std::size_t utf8_sequence(std::string_view s, std::size_t i, char32_t& cp) {
    auto b = static_cast<unsigned char>(s[i]);
    std::size_t len;
    char32_t min;
    if (b < 0x80) {
        cp = b;
        return 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
        len = 2, cp = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3, cp = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4, cp = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// The position of the first byte from `from` on with its high bit set, or
// the size: recipe files are nearly all ASCII, so eight bytes are looked at
// in one go.
std::size_t next_high_byte(std::string_view s, std::size_t from) {
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    // Plain text runs long: four words at a time, then the word that holds it.
    while (from + 32 <= s.size()) {
        std::uint64_t words[4];
        std::memcpy(words, s.data() + from, 32);
        if ((words[0] | words[1] | words[2] | words[3]) & kHigh) break;
        from += 32;
    }
    while (from + 8 <= s.size()) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + from, 8);
        if (word & kHigh) break;
        from += 8;
    }
    while (from < s.size() && static_cast<unsigned char>(s[from]) < 0x80) ++from;
    return from;
}

Utf8Census utf8_census(std::string_view s) {
    Utf8Census c;
    std::size_t i = 0;
    while (i < s.size()) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            i = next_high_byte(s, i);
            continue;
        }
        char32_t cp;
        std::size_t len = utf8_sequence(s, i, cp);
        if (len == 0) {
            ++c.stray;
            ++i;
        } else {
            ++c.sequences;
            i += len;
        }
    }
    return c;
}

// UTF-16 without a mark: most characters of recipe text are ASCII, so one
// half of every pair is zero.
bool looks_utf16(std::string_view s, bool little_endian) {
    if (s.size() < 4) return false;
    std::size_t pairs = s.size() / 2, zero_high = 0, zero_low = 0;
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        unsigned char lo = static_cast<unsigned char>(s[little_endian ? i : i + 1]);
        unsigned char hi = static_cast<unsigned char>(s[little_endian ? i + 1 : i]);
        if (hi == 0) ++zero_high;
        if (lo == 0) ++zero_low;
    }
    return zero_high * 10 >= pairs * 8 && zero_low * 10 < pairs;
}

void append_utf16(std::string& out, std::string_view s, bool little_endian) {
    auto unit = [&](std::size_t i) -> char32_t {
        auto a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(s[i + 1]);
        return little_endian ? static_cast<char32_t>(a | (b << 8)) : static_cast<char32_t>((a << 8) | b);
    };
    std::size_t i = 0;
    while (i + 1 < s.size()) {
        char32_t u = unit(i);
        i += 2;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size()) {
            char32_t v = unit(i);
            if (v >= 0xDC00 && v <= 0xDFFF) {
                i += 2;
                append_windows1252(out, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
                continue;
            }
        }
        append_windows1252(out, u);
    }
}

} // namespace

const char* text_encoding_name(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Windows1252: return "Windows-1252";
    case TextEncoding::Cp437: return "DOS code page 437";
    case TextEncoding::Utf8: return "UTF-8";
    case TextEncoding::Utf8WithBom: return "UTF-8 with byte-order mark";
    case TextEncoding::Utf16LE: return "UTF-16 little-endian";
    case TextEncoding::Utf16BE: return "UTF-16 big-endian";
    }
    return "";
}

TextEncoding detect_text_encoding(std::string_view s, bool prefer_cp437) {
    return detect_text_encoding(s, prefer_cp437, nullptr, nullptr);
}

#if defined(__SSE2__)
namespace {

// Calls `look` with the place of every whole block of sixteen of the `n`
// bytes, four blocks a step; returns where the bytes left over begin.
template <typename Look> std::size_t each_sixteen(std::size_t n, Look&& look) {
    std::size_t at = 0;
    for (; at + 64 <= n; at += 64) {
        look(at);
        look(at + 16);
        look(at + 32);
        look(at + 48);
    }
    for (; at + 16 <= n; at += 16) look(at);
    return at;
}

} // namespace
#endif

#if defined(__x86_64__) && defined(__GNUC__)
namespace {

// The look at a plain piece thirty-two bytes at a time, on processors that
// can, with the look for a CR in the same pass: whether every byte is plain
// text or a line end, and whether one is a CR. The bytes after the last
// whole look are left to the caller.
__attribute__((target("avx2"))) std::size_t glance_wide(const unsigned char* p, std::size_t n, bool& plain,
                                                        bool& carriage) {
    const __m256i space = _mm256_set1_epi8(0x20), lf = _mm256_set1_epi8('\n'), ret = _mm256_set1_epi8('\r');
    __m256i odd = _mm256_setzero_si256(), crs = odd;
    std::size_t at = 0;
    for (; at + 32 <= n; at += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + at));
        const __m256i is_cr = _mm256_cmpeq_epi8(v, ret);
        const __m256i ends = _mm256_or_si256(_mm256_cmpeq_epi8(v, lf), is_cr);
        // Below 20 hex as signed numbers: control characters and bytes with their high bit set.
        odd = _mm256_or_si256(odd, _mm256_andnot_si256(ends, _mm256_cmpgt_epi8(space, v)));
        crs = _mm256_or_si256(crs, is_cr);
    }
    plain = _mm256_testz_si256(odd, odd);
    carriage = !_mm256_testz_si256(crs, crs);
    return at;
}

} // namespace
#endif

void TextFacts::add(std::string_view piece) {
    const auto holds = [&](char c) { return std::memchr(piece.data(), c, piece.size()) != nullptr; };
    const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
    const std::size_t n = piece.size();
    // Whether a byte has its high bit set, is a control character, is a CR.
    unsigned char ors = 0;
    bool control = false, carriage = false;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Nearly every piece is plain text: one quick look at every byte tells
    // that none is a control character or has its high bit set (both are
    // below 20 hex as signed numbers), and a search finds a CR or not.
    // Sixteen bytes at a time, or thirty-two.
#if defined(__x86_64__) && defined(__GNUC__)
    if (wide_looks()) {
        bool plain = false, carriage_seen = false;
        std::size_t k = glance_wide(p, n, plain, carriage_seen);
        for (; plain && k < n; ++k) {
            plain = (p[k] >= 0x20 && p[k] < 0x80) || p[k] == '\n' || p[k] == '\r';
            carriage_seen = carriage_seen || p[k] == '\r';
        }
        if (plain) {
            cr = cr || carriage_seen;
            return;
        }
    } else
#endif
    {
        const __m128i space = _mm_set1_epi8(0x20), lf = _mm_set1_epi8('\n'), ret = _mm_set1_epi8('\r');
        __m128i odd = _mm_setzero_si128();
        auto glance = [&](std::size_t at) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
            const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, ret));
            odd = _mm_or_si128(odd, _mm_andnot_si128(ends, _mm_cmplt_epi8(v, space)));
        };
        std::size_t k = each_sixteen(n, glance);
        bool plain = _mm_movemask_epi8(odd) == 0;
        for (; plain && k < n; ++k) plain = (p[k] >= 0x20 && p[k] < 0x80) || p[k] == '\n' || p[k] == '\r';
        if (plain) {
            cr = cr || holds('\r');
            return;
        }
    }
    // Otherwise each question on its own: a byte up to 1F hex that is
    // neither LF nor CR is a control character.
    {
        const __m128i top = _mm_set1_epi8(0x1F), lf = _mm_set1_epi8('\n'), ret = _mm_set1_epi8('\r');
        __m128i all = _mm_setzero_si128(), crs = all, controls_seen = all;
        auto look = [&](std::size_t at) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
            const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(v, top), v);
            const __m128i is_cr = _mm_cmpeq_epi8(v, ret);
            all = _mm_or_si128(all, v);
            crs = _mm_or_si128(crs, is_cr);
            controls_seen = _mm_or_si128(controls_seen, _mm_andnot_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), is_cr), low));
        };
        i = each_sixteen(n, look);
        ors = _mm_movemask_epi8(all) != 0 ? 0x80 : 0;
        carriage = _mm_movemask_epi8(crs) != 0;
        control = _mm_movemask_epi8(controls_seen) != 0;
    }
#else
    // In blocks of a fixed length whose counts cannot overflow, the compiler
    // looks at many bytes at once: a block holds a control character when it
    // holds more bytes below 20 hex than line ends.
    for (; i + 64 <= n; i += 64) {
        unsigned char below = 0, ends = 0, block_ors = 0;
        for (std::size_t k = 0; k < 64; ++k) {
            const unsigned char c = p[i + k];
            below = static_cast<unsigned char>(below + (c < 0x20));
            ends = static_cast<unsigned char>(ends + ((c == '\n') | (c == '\r')));
            block_ors |= c;
        }
        control = control || below != ends;
        ors |= block_ors;
    }
    carriage = holds('\r');
#endif
    for (; i < n; ++i) {
        const unsigned char c = p[i];
        control = control || (c < 0x20 && c != '\n' && c != '\r');
        carriage = carriage || c == '\r';
        ors |= c;
    }
    high = high || (ors & 0x80) != 0;
    cr = cr || carriage;
    controls = controls || control;
    // Both are control characters: only a piece with one can hold them.
    if (control) {
        zero = zero || holds('\0');
        dc4 = dc4 || holds('\x14');
    }
}

TextEncoding detect_text_encoding(std::string_view s, bool prefer_cp437, bool* plain_ascii, const TextFacts* known) {
    if (plain_ascii) *plain_ascii = false;
    if (s.starts_with("\xEF\xBB\xBF")) return TextEncoding::Utf8WithBom;
    if (s.starts_with("\xFF\xFE")) return TextEncoding::Utf16LE;
    if (s.starts_with("\xFE\xFF")) return TextEncoding::Utf16BE;
    // Without a zero byte no half of a pair is zero: one look for both orders.
    if (known ? known->zero : s.find('\0') != std::string_view::npos) {
        if (looks_utf16(s, true)) return TextEncoding::Utf16LE;
        if (looks_utf16(s, false)) return TextEncoding::Utf16BE;
    }
    if (known && !known->high) {
        if (plain_ascii) *plain_ascii = true;
        return TextEncoding::Windows1252;
    }
    Utf8Census u = utf8_census(s);
    // Every byte with its high bit set is a sequence's or a stray one.
    if (plain_ascii) *plain_ascii = u.sequences == 0 && u.stray == 0;
    // A few stray bytes in a file of good UTF-8 are damage, not another code page.
    if (u.sequences > 0 && u.stray * 8 <= u.sequences) return TextEncoding::Utf8;
    if (u.sequences == 0 && u.stray == 0) return TextEncoding::Windows1252;
    return single_byte_code_page(s, prefer_cp437 ? TextEncoding::Cp437 : TextEncoding::Windows1252);
}

TextEncoding single_byte_code_page(std::string_view s, TextEncoding tie) {
    long score437 = 0, score1252 = 0;
    for (std::size_t i = next_high_byte(s, 0); i < s.size(); i = next_high_byte(s, i + 1)) {
        auto b = static_cast<unsigned char>(s[i]);
        auto prev = i > 0 ? static_cast<unsigned char>(s[i - 1]) : ' ';
        auto next = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : ' ';
        score437 += fit(class_of(kClass437, b), prev, next);
        score1252 += fit(class_of(kClass1252, b), prev, next);
    }
    if (score437 == score1252) return tie == TextEncoding::Cp437 ? TextEncoding::Cp437 : TextEncoding::Windows1252;
    return score437 > score1252 ? TextEncoding::Cp437 : TextEncoding::Windows1252;
}

std::string convert_parts_to_windows1252(std::string_view s, const std::vector<std::size_t>& starts, TextEncoding tie) {
    std::string out;
    out.reserve(s.size());
    std::size_t from = 0;
    auto convert = [&](std::size_t to) {
        if (to <= from) return;
        std::string_view part = s.substr(from, to - from);
        if (single_byte_code_page(part, tie) == TextEncoding::Cp437) {
            // The whole part in code page 437: no character of it is taken
            // for a Windows one, however it looks.
            for (char ch : part) {
                auto b = static_cast<unsigned char>(ch);
                if (b < 0x80) out += ch;
                else append_windows1252(out, kCp437[b - 0x80]);
            }
        } else {
            out += convert_to_windows1252(part, TextEncoding::Windows1252);
        }
        from = to;
    };
    for (std::size_t at : starts) convert(std::min(at, s.size()));
    convert(s.size());
    return out;
}

void append_windows1252(std::string& out, char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        out += static_cast<char>(cp);
        return;
    }
    if (cp < 0xA0) {
        // C1 controls: the five that stand for unassigned Windows-1252 bytes
        // come back as those bytes (the cookbook's own UTF-8 conversion makes them).
        if (cp == 0x81 || cp == 0x8D || cp == 0x8F || cp == 0x90 || cp == 0x9D) out += static_cast<char>(cp);
        else out += ' ';
        return;
    }
    for (const HighChar& h : kCp1252High) {
        if (h.cp == cp) {
            out += static_cast<char>(h.byte);
            return;
        }
    }
    auto single = [&](std::string_view table, char32_t first) {
        if (cp < first || cp >= first + table.size()) return false;
        char c = table[cp - first];
        if (c == '@') return false;
        out += c;
        return true;
    };
    if (single(kLatinExtended, 0x100) || single(kLatinAdditional, 0x1E00) || single(kBoxDrawing, 0x2500)) return;
    if (cp >= 0xFF01 && cp <= 0xFF5E) { // full-width ASCII
        out += static_cast<char>(cp - 0xFEE0);
        return;
    }
    if ((cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2060 && cp <= 0x2064) || cp == 0xFEFF || (cp >= 0xFE00 && cp <= 0xFE0F))
        return; // invisible: zero-width spaces, joiners, direction and variation marks
    if (cp >= 0x0300 && cp <= 0x036F) {
        // A combining mark: joined to the plain letter before it where
        // Windows-1252 has the accented letter, otherwise left off.
        if (!out.empty()) {
            for (const Composition& c : kCompositions) {
                if (c.mark == cp && c.base == out.back()) {
                    out.back() = static_cast<char>(c.byte);
                    break;
                }
            }
        }
        return;
    }
    auto it = std::lower_bound(std::begin(kPlainForms), std::end(kPlainForms), cp,
                               [](const PlainForm& f, char32_t v) { return f.cp < v; });
    if (it != std::end(kPlainForms) && it->cp == cp) {
        out += it->text;
        return;
    }
    out += '?';
}

bool converts_unchanged(std::string_view s, TextEncoding from) {
    if (from != TextEncoding::Windows1252) return false;
    for (std::size_t i = next_high_byte(s, 0); i < s.size(); i = next_high_byte(s, i + 1)) {
        auto b = static_cast<unsigned char>(s[i]);
        if (class_of(kClass1252, b) == 'R' && class_of(kClass437, b) == 'L') return false;
    }
    return true;
}

std::string convert_to_windows1252(std::string_view s, TextEncoding from) {
    std::string out;
    out.reserve(s.size());
    switch (from) {
    case TextEncoding::Windows1252: {
        // Runs of bytes that stay as they are are copied whole.
        std::size_t run = 0;
        for (std::size_t i = next_high_byte(s, 0); i < s.size(); i = next_high_byte(s, i + 1)) {
            auto b = static_cast<unsigned char>(s[i]);
            // Unassigned here but letters in code page 437: a file that mixes the two.
            if (b >= 0x80 && class_of(kClass1252, b) == 'R' && class_of(kClass437, b) == 'L') {
                out.append(s.substr(run, i - run));
                append_windows1252(out, kCp437[b - 0x80]);
                run = i + 1;
            }
        }
        out.append(s.substr(run));
        break;
    }
    case TextEncoding::Cp437:
        for (char ch : s) {
            auto b = static_cast<unsigned char>(ch);
            if (b < 0x80) {
                out += ch;
            } else if (class_of(kClass437, b) == 'R' && class_of(kClass1252, b) != 'R') {
                // A shade block or Greek letter in a recipe is far more likely a
                // Windows-1252 character (degree sign, accented letter) typed
                // into the same file.
                out += ch;
            } else {
                append_windows1252(out, kCp437[b - 0x80]);
            }
        }
        break;
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithBom: {
        std::size_t i = s.starts_with("\xEF\xBB\xBF") ? 3 : 0;
        while (i < s.size()) {
            char32_t cp;
            std::size_t len = utf8_sequence(s, i, cp);
            if (len == 0) { // a stray byte: taken as Windows-1252
                out += s[i];
                ++i;
            } else {
                append_windows1252(out, cp);
                i += len;
            }
        }
        break;
    }
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        const bool le = from == TextEncoding::Utf16LE;
        std::size_t skip = (le && s.starts_with("\xFF\xFE")) || (!le && s.starts_with("\xFE\xFF")) ? 2 : 0;
        append_utf16(out, s.substr(skip), le);
        break;
    }
    }
    return out;
}

} // namespace sap

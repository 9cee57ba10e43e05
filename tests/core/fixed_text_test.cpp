/*
 * Checks FixedText<N>, a text held inline in N bytes: what assignment and construction keep, how
 * it compares with other string kinds, and how it converts to and from std::string and
 * std::string_view. IndexRecord's fields are FixedText, so its defaults and equality are checked
 * here too.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "store/fixed_text.hpp"
#include "store/records.hpp"

using namespace sap;
using namespace std::string_literals;
using namespace std::string_view_literals;

namespace {

using Text5 = FixedText<5>;

TEST(FixedText, AssignmentFromEveryStringKindCutsAtTheCapacity) {
    struct Case {
        std::string in;
        std::string held;
    };
    // Input longer than five bytes is cut to its first five, as the 300-byte case shows. Shorter
    // input is kept whole, with no padding added.
    const Case cases[] = {{"", ""},
                          {"ab", "ab"},
                          {"abcde", "abcde"},
                          {"abcdef", "abcde"},
                          {std::string(300, 'z'), "zzzzz"},
                          // Windows-1252 bytes and a NUL are kept as they are.
                          {"\xE9t\xE9\x80\xFF", "\xE9t\xE9\x80\xFF"}, {"a\0b"s, "a\0b"s}};
    for (const Case& c : cases) {
        Text5 from_string, from_view, from_chars;
        from_string = c.in;
        from_view = std::string_view(c.in);
        const Text5 constructed(c.in);
        for (const Text5* t : std::initializer_list<const Text5*>{&from_string, &from_view, &constructed}) {
            EXPECT_EQ(t->view(), c.held) << c.in;
            EXPECT_EQ(t->size(), c.held.size());
            EXPECT_EQ(t->length(), c.held.size());
            EXPECT_EQ(t->empty(), c.held.empty());
            EXPECT_EQ(t->c_str()[t->size()], '\0');
            EXPECT_EQ(std::string(t->begin(), t->end()), c.held);
        }
        // A C string ends at its first zero byte, so the char-pointer assignment is checked only
        // for inputs without one.
        if (c.in.find('\0') == std::string::npos) {
            from_chars = c.in.c_str();
            EXPECT_EQ(from_chars.view(), c.held);
        }
    }
}

TEST(FixedText, IndexRecordDefaultsAreSpaceFilledFields) {
    const IndexRecord r;
    EXPECT_EQ(r.name, std::string(40, ' '));
    EXPECT_EQ(r.category, std::string(25, ' '));
    EXPECT_EQ(r.subcategory, std::string(25, ' '));
    // The count-and-char constructor is cut the same way: nine dashes keep five.
    EXPECT_EQ(Text5(3, '-'), "---");
    EXPECT_EQ(Text5(9, '-'), "-----");
    EXPECT_TRUE(Text5().empty());
    // Held inline: copying a record copies bytes, nothing is allocated.
    static_assert(std::is_trivially_copyable_v<IndexRecord>);
}

TEST(FixedText, ComparesWithEveryStringKindBothWays) {
    const Text5 t("Pie");
    // Texts of different capacities compare by content. Ordering is by bytes, so "Pi" sorts before
    // "Pie", and case counts, so "pie" differs from "Pie".
    const FixedText<40> wide("Pie");
    EXPECT_TRUE(t == "Pie" && "Pie" == t);
    EXPECT_TRUE(t == "Pie"s && "Pie"s == t);
    EXPECT_TRUE(t == "Pie"sv && "Pie"sv == t);
    EXPECT_TRUE(t == Text5("Pie") && t == wide && wide == t);
    EXPECT_TRUE(t != "Pies" && "Pies" != t && t != "Pi"s && "pie"sv != t && t != Text5("PIE"));
    EXPECT_TRUE(t < "Pies" && "Pi" < t && t < FixedText<40>("Q") && "Pie"s <= t);
    // A held zero byte is part of the text, not its end.
    EXPECT_NE(Text5("a\0b"sv), "a");
    IndexRecord a, b;
    b.name = "Other";
    // Records compare field by field, so a name of 40 spaces equals the default one.
    EXPECT_NE(a, b);
    b.name = std::string(40, ' ');
    EXPECT_EQ(a, b);
}

TEST(FixedText, ConvertsToStringsAndBack) {
    const std::string bytes = "\x93" "Caf\xE9\x94";
    const FixedText<40> t(bytes);
    const std::string s(t);
    const std::string_view v = t;
    EXPECT_EQ(s, bytes);
    EXPECT_EQ(t.str(), bytes);
    // The string_view refers to the text's own bytes, not to a copy.
    EXPECT_EQ(v.data(), t.data());
    EXPECT_EQ(FixedText<40>(s), t);
    EXPECT_EQ(t[1], 'C');
    EXPECT_EQ(t.front(), '\x93');
    EXPECT_EQ(t.back(), '\x94');
    EXPECT_EQ(t.substr(1, 3), "Caf");
    EXPECT_EQ(t.find("f\xE9"), 3u);
    // Concatenation with a FixedText on either side yields a std::string.
    EXPECT_EQ(t + "!", bytes + "!");
    EXPECT_EQ("<" + t, "<" + bytes);
    EXPECT_EQ(t + Text5("x"), bytes + "x");
}

} // namespace

/*
 * Tests the settings layer: a SHA-256 hasher checked against known answers, a layout that ties 353
 * Settings members to fixed lines of the kbx.ini text, and the writer and reader of that CR LF
 * text. They also cover the corrections applied after loading, salted password digests and writing
 * the file through a temporary. Helper functions split the text into lines and replace one line at
 * a time. Most tests corrupt a single line that way and check how far reading got, what it
 * reported and which values fell back to defaults.
 */
#include "shell/settings.hpp"
#include "shell/sha256.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace sap {
namespace {

// ---- SHA-256 -------------------------------------------------------------

TEST(Sha256Test, FipsVectors) {
    struct Case {
        std::string input;
        const char* hex;
    };
    // Known-answer inputs: empty, a single block, a message that needs two blocks, and a million
    // bytes that runs through many block updates.
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    // Only the input size goes into the failure message, since the million-byte input would be
    // unreadable.
    for (const auto& c : cases) EXPECT_EQ(to_hex(sha256(c.input)), c.hex) << c.input.size() << " bytes";
}

TEST(Sha256Test, PiecewiseUpdatesMatchOneShot) {
    // Lengths around the 55/56/64-byte padding edges, fed in uneven pieces.
    for (std::size_t len : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 1000u}) {
        std::string data;
        // Bytes come from i * 7 + 3, cut to char, so the content differs at every position.
        for (std::size_t i = 0; i < len; ++i) data += static_cast<char>(i * 7 + 3);
        Sha256 h;
        // The step goes 1, 2, ... 13 and then back to 1 (13 % 13 + 1), so pieces straddle the
        // 64-byte block edges at varying offsets; substr shortens the last piece to what is left.
        for (std::size_t pos = 0, step = 1; pos < len; pos += step, step = step % 13 + 1)
            h.update(std::string_view(data).substr(pos, step));
        EXPECT_EQ(to_hex(h.finish()), to_hex(sha256(data))) << len;
    }
}

// ---- helpers -------------------------------------------------------------

std::vector<std::string> lines_of(const std::string& text) {
    // Splits only on CR LF, so a lone LF stays inside a line; a final CR LF does not add an empty
    // last line, e.g. "a\r\nb\r\n" gives {"a", "b"}.
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return out;
}

std::string join_lines(const std::vector<std::string>& lines) {
    // Every line, including the last, gets CR LF, so joining the split of text that ends in CR LF
    // gives the same text back.
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

// The text with line n (1-based) replaced by raw.
std::string with_line(const std::string& text, int n, const std::string& raw) {
    auto lines = lines_of(text);
    // at() throws for a line number past the end, so a wrong row fails the test instead of writing
    // out of bounds.
    lines.at(static_cast<std::size_t>(n - 1)) = raw;
    return join_lines(lines);
}

Settings corrected_defaults() {
    // The baseline is what reading leaves untouched, because read_from starts from these same
    // defaults and the same corrections apply.
    Settings s = make_default_settings("C:\\KBX32\\");
    apply_settings_corrections(s);
    return s;
}

// Every value different from its default and from its neighbours, and
// already in the shape the load corrections leave alone.
Settings distinct_settings() {
    Settings s;
    int line = 0;
    for (auto& f : settings_layout(s)) {
        ++line;
        switch (f.kind) {
        case SettingKind::text:
        case SettingKind::whole_line:
            *std::get<std::string*>(f.member) = "t" + std::to_string(line);
            break;
        case SettingKind::int16:
            *std::get<std::int16_t*>(f.member) = static_cast<std::int16_t>(-line);
            break;
        case SettingKind::int32:
            *std::get<std::int32_t*>(f.member) = line * 65537;
            break;
        case SettingKind::single:
            *std::get<float*>(f.member) = static_cast<float>(line) + 0.25f;
            break;
        }
    }
    // These members go back inside the ranges that load corrections keep (see LoadCorrections),
    // e.g. pict_height would otherwise be -250 and get replaced by 40.
    s.use_custom_header = 1;
    s.right_margin = 8.25f;
    s.pict_height = 55;
    s.pict_width = 66;
    s.ingredient_print_font_size = 9;
    // A digest on the password line keeps reading from upgrading it, which a plain "t144" would
    // trigger.
    set_protection_password(s, "pw");
    return s;
}

Settings read_from(const std::string& text, SettingsReadResult* result = nullptr) {
    // Lines the reader never reaches keep these defaults; result is filled only when a pointer is
    // given.
    Settings s = make_default_settings("C:\\KBX32\\");
    SettingsReadResult r = read_settings(s, text);
    if (result) *result = r;
    return s;
}

// ---- layout --------------------------------------------------------------

TEST(SettingsLayoutTest, ThreeHundredFiftyThreeDistinctMembers) {
    Settings s;
    const auto layout = settings_layout(s);
    // Equal counts of names and member addresses show that no name and no member appears twice.
    ASSERT_EQ(layout.size(), 353u);
    std::set<std::string> names;
    std::set<const void*> members;
    for (const auto& f : layout) {
        names.insert(f.name);
        // std::visit turns whichever pointer alternative the variant holds into a plain address.
        members.insert(std::visit([](auto* p) { return static_cast<const void*>(p); }, f.member));
    }
    EXPECT_EQ(names.size(), 353u);
    EXPECT_EQ(members.size(), 353u);
}

TEST(SettingsLayoutTest, NamesSitOnTheirLines) {
    struct Row {
        const char* name;
        int line;
        SettingKind kind;
    };
    const Row rows[] = {
        {"quick_amounts[1]", 1, SettingKind::text},        {"quick_amounts[30]", 30, SettingKind::text},
        {"cookbook_dir", 31, SettingKind::text},           {"recipe_name_fore_color", 58, SettingKind::int32},
        {"user_name", 68, SettingKind::whole_line},        {"page_length", 96, SettingKind::single},
        {"cover_line_text[1]", 109, SettingKind::text},    {"cover_line_size[1]", 110, SettingKind::int16},
        {"cover_line_font[5]", 133, SettingKind::text},    {"right_margin", 137, SettingKind::single},
        {"protection_password", 144, SettingKind::text},   {"user_measures[20]", 165, SettingKind::text},
        {"speed_bar_visible", 166, SettingKind::int16},    {"cookbook_name", 175, SettingKind::text},
        {"header_item_print[0]", 176, SettingKind::int16}, {"header_item_size[0]", 181, SettingKind::single},
        {"header_item_print[1]", 187, SettingKind::int16}, {"header_item_order[4]", 230, SettingKind::int16},
        {"cover_line_ypos[1]", 240, SettingKind::single},  {"quicking_col_width[0]", 260, SettingKind::int16},
        {"nutrient_columns[9]", 284, SettingKind::int16},  {"cover_line_center[0]", 319, SettingKind::int16},
        {"header_item_color[4]", 336, SettingKind::int32}, {"cover_line_color[5]", 342, SettingKind::int32},
        {"disclaimer_accepted", 353, SettingKind::int16},
    };
    Settings s;
    const auto layout = settings_layout(s);
    for (const auto& r : rows) {
        // settings_line_of gives the 1-based line, and 0 for a name that is not in the layout.
        EXPECT_EQ(settings_line_of(r.name), r.line) << r.name;
        EXPECT_EQ(layout.at(static_cast<std::size_t>(r.line - 1)).kind, r.kind) << r.name;
    }
    EXPECT_EQ(settings_line_of("no_such_setting"), 0);
}

// ---- writing and reading -------------------------------------------------

TEST(SettingsFileTest, DefaultsRoundTripWithExactLines) {
    const Settings d = corrected_defaults();
    const std::string text = write_settings_text(d);
    const auto lines = lines_of(text);
    ASSERT_EQ(lines.size(), 353u);
    // The file ends with the last value and its CR LF, with no trailing blank line.
    EXPECT_EQ(text.substr(text.size() - 3), "0\r\n");

    struct Row {
        int line;
        const char* bytes;
    };
    const Row rows[] = {
        {1, "\"1/8\""},        {16, "\"5\""},       {17, "\"\""},
        {31, "\"C:\\KBX32\\\""}, {33, "16776960"},  {37, "12632256"},
        {60, "0"},             {68, "\"Your Name Can Go Here !\""},
        {71, "-1"},            {96, "11"},          {136, "0.1"},
        {137, "7.5"},          {144, "\"\""},       {146, "\"      \""},
        {166, "1"},            {241, "3.5"},        {244, "4.1"},
        {260, "2900"},         {271, "-1"},         {346, "\"0.00\""},
    };
    for (const auto& r : rows) EXPECT_EQ(lines[static_cast<std::size_t>(r.line - 1)], r.bytes) << "line " << r.line;

    SettingsReadResult result;
    // Reading the written defaults gives them back, with every line read and no message.
    EXPECT_EQ(read_from(text, &result), d);
    EXPECT_TRUE(result.complete());
    EXPECT_EQ(result.lines_read, 353);
    EXPECT_TRUE(result.message.empty());
}

TEST(SettingsFileTest, EveryValueRoundTrips) {
    const Settings s = distinct_settings();
    const std::string text = write_settings_text(s);
    SettingsReadResult result;
    EXPECT_EQ(read_from(text, &result), s);
    EXPECT_TRUE(result.complete());
    EXPECT_FALSE(result.password_upgraded);
    // Writing what was read reproduces the text byte for byte.
    EXPECT_EQ(write_settings_text(read_from(text)), text);
}

TEST(SettingsFileTest, HandBuiltLinesAreByteExact) {
    struct Row {
        std::function<void(Settings&)> change;
        int line;
        const char* bytes; // the whole line, CR LF included
    };
    const Row rows[] = {
        {[](Settings& s) { s.text_fore_color = -1; }, 32, "-1\r\n"},
        {[](Settings& s) { s.list_back_color = 0x123456; }, 35, "1193046\r\n"},
        {[](Settings& s) { s.page_length = 8.5f; }, 96, "8.5\r\n"},
        {[](Settings& s) { s.left_margin = 0.25f; }, 136, "0.25\r\n"},
        {[](Settings& s) { s.header_item_size[2] = 12.75f; }, 203, "12.75\r\n"},
        {[](Settings& s) { s.user_name = "Smith, Jo"; }, 68, "\"Smith, Jo\"\r\n"},
        {[](Settings& s) { s.print_header_title = "a\r\nb"; }, 100, "\"a  b\"\r\n"},
        {[](Settings& s) { s.cookbook_name = "Mum's \"best\", 1998"; }, 175, "\"Mum's \"best\", 1998\"\r\n"},
        {[](Settings& s) { s.user_measures[19] = "\xE9tui  "; }, 165, "\"\xE9tui  \"\r\n"},
        {[](Settings& s) { s.disclaimer_accepted = 1; }, 353, "1\r\n"},
    };
    for (const auto& r : rows) {
        Settings s = corrected_defaults();
        r.change(s);
        const std::string text = write_settings_text(s);
        std::size_t start = 0;
        // Skips r.line - 1 CR LF pairs to reach the start of the wanted line.
        for (int i = 1; i < r.line; ++i) start = text.find("\r\n", start) + 2;
        const std::size_t end = text.find("\r\n", start) + 2;
        EXPECT_EQ(text.substr(start, end - start), r.bytes) << "line " << r.line;
    }
}

TEST(SettingsFileTest, NumbersAreReadLeniently) {
    const std::string base = write_settings_text(corrected_defaults());
    struct Row {
        int line;
        std::string raw;
        std::function<double(const Settings&)> get;
        double expected;
    };
    const Row rows[] = {
        {59, "  42  ", [](const Settings& s) { return s.frame_width; }, 42},
        {59, "2.5", [](const Settings& s) { return s.frame_width; }, 2},   // half to even
        {59, "3.5", [](const Settings& s) { return s.frame_width; }, 4},
        {59, "-32768", [](const Settings& s) { return s.frame_width; }, -32768},
        {59, "\"7\"", [](const Settings& s) { return s.frame_width; }, 7},
        // Values are comma-separated fields: the rest of the line is the next
        // value, which is not a number, so reading stops right after this one.
        {59, "5,ignored", [](const Settings& s) { return s.frame_width; }, 5},
        {32, "2147483647", [](const Settings& s) { return s.text_fore_color; }, 2147483647},
        {96, "8.5", [](const Settings& s) { return s.page_length; }, 8.5},
        {96, "+14", [](const Settings& s) { return s.page_length; }, 14},
    };
    for (const auto& r : rows) {
        SettingsReadResult result;
        const Settings s = read_from(with_line(base, r.line, r.raw), &result);
        EXPECT_EQ(r.get(s), r.expected) << r.raw;
        EXPECT_EQ(result.lines_read, r.raw == "5,ignored" ? r.line : 353) << r.raw;
    }
}

TEST(SettingsFileTest, BadValueStopsReadingThere) {
    const Settings source = distinct_settings();
    const std::string text = write_settings_text(source);
    const Settings defaults = corrected_defaults();
    struct Row {
        int line;
        std::string raw;
        const char* why;
    };
    const Row rows[] = {
        {97, "abc", "(print_format): not a number"},
        {59, "", "(frame_width): not a number"},
        {59, "32768", "32768 does not fit a 16-bit integer"},
        {59, "32767.5", "does not fit a 16-bit integer"},
        {32, "2147483648", "does not fit a 32-bit integer"},
        {96, "1e5", "(page_length): not a number"},
        {167, "9" + std::string(40, '9'), "does not fit a single-precision number"},
        {200, "1/2", "(header_item_blank_line[2]): not a number"},
    };
    for (const auto& r : rows) {
        SettingsReadResult result;
        Settings s = read_from(with_line(text, r.line, r.raw), &result);
        // The bad line is not counted as read; failed_line names it, and the message is a single
        // line giving the line number and the reason.
        EXPECT_EQ(result.lines_read, r.line - 1) << r.raw;
        EXPECT_EQ(result.failed_line, r.line) << r.raw;
        EXPECT_FALSE(result.complete());
        EXPECT_NE(result.message.find("line " + std::to_string(r.line) + " "), std::string::npos) << result.message;
        EXPECT_NE(result.message.find(r.why), std::string::npos) << result.message;
        EXPECT_EQ(result.message.find('\n'), std::string::npos);

        // Compare line by line: the file's values before the bad one, defaults from it on.
        s.protection_password = source.protection_password;
        const auto got = lines_of(write_settings_text(s));
        const auto from_file = lines_of(text);
        const auto from_defaults = lines_of(write_settings_text(defaults));
        for (std::size_t i = 0; i < 353; ++i) {
            if (i == 143) continue; // the password is compared above by taking it over
            const auto& want = i + 1 < static_cast<std::size_t>(r.line) ? from_file[i] : from_defaults[i];
            ASSERT_EQ(got[i], want) << "bad line " << r.line << ", line " << i + 1;
        }
    }
}

TEST(SettingsFileTest, ShortFileKeepsWhatItHas) {
    Settings source = corrected_defaults();
    source.two_column_ingredients = 1; // line 343, kept
    source.allow_lower_case_rsw = 1;   // line 344, lost
    source.disclaimer_accepted = 1;    // line 353, lost
    auto lines = lines_of(write_settings_text(source));
    lines.resize(343);

    SettingsReadResult result;
    const Settings s = read_from(join_lines(lines), &result);
    EXPECT_EQ(result.lines_read, 343);
    // Running out of lines reports the first missing line and names its member, while the values
    // already read are kept.
    EXPECT_EQ(result.failed_line, 344);
    EXPECT_NE(result.message.find("allow_lower_case_rsw"), std::string::npos) << result.message;
    EXPECT_EQ(s.two_column_ingredients, 1);
    EXPECT_EQ(s.allow_lower_case_rsw, 0);
    EXPECT_EQ(s.disclaimer_accepted, 0);
}

TEST(SettingsFileTest, LoneLineFeedsAndTrailingBlankLinesRead) {
    const Settings s = distinct_settings();
    std::string text = write_settings_text(s);
    std::string lf;
    // Dropping every CR leaves lone LF line ends, and two blank lines are added after the last
    // value.
    for (char c : text)
        if (c != '\r') lf += c;
    lf += "\n\n";
    SettingsReadResult result;
    EXPECT_EQ(read_from(lf, &result), s);
    EXPECT_TRUE(result.complete());
}

TEST(SettingsFileTest, LoadCorrections) {
    const std::string base = write_settings_text(corrected_defaults());
    struct Row {
        std::vector<std::pair<int, std::string>> edits;
        std::function<std::string(const Settings&)> get;
        std::string expected;
    };
    // Default stream formatting prints 7.5 as "7.5" and 14 as "14", so numbers compare as text.
    auto num = [](double v) {
        std::ostringstream o;
        o << v;
        return o.str();
    };
    const Row rows[] = {
        {{{137, "65"}}, [&](const Settings& s) { return num(s.right_margin); }, "7.5"},
        {{{137, "14"}}, [&](const Settings& s) { return num(s.right_margin); }, "14"},
        {{{137, "14.5"}}, [&](const Settings& s) { return num(s.right_margin); }, "7.5"},
        {{{231, "2"}}, [&](const Settings& s) { return num(s.use_custom_header); }, "0"},
        {{{231, "-1"}}, [&](const Settings& s) { return num(s.use_custom_header); }, "0"},
        {{{231, "1"}}, [&](const Settings& s) { return num(s.use_custom_header); }, "1"},
        {{{250, "0"}}, [&](const Settings& s) { return num(s.pict_height); }, "40"},
        {{{250, "101"}}, [&](const Settings& s) { return num(s.pict_height); }, "40"},
        {{{250, "100"}}, [&](const Settings& s) { return num(s.pict_height); }, "100"},
        {{{251, "81"}}, [&](const Settings& s) { return num(s.pict_width); }, "30"},
        {{{251, "80"}}, [&](const Settings& s) { return num(s.pict_width); }, "80"},
        {{{101, "\"\""}}, [&](const Settings& s) { return s.ingredient_print_font_name; }, "Courier New"},
        {{{140, "0"}}, [&](const Settings& s) { return num(s.ingredient_print_font_size); }, "10"},
        {{{166, "1"}}, [&](const Settings& s) { return num(s.speed_bar_visible); }, "1"},
        {{{166, "0"}}, [&](const Settings& s) { return num(s.speed_bar_visible); }, "0"},
        {{{1, "\"\""}}, [&](const Settings& s) { return s.quick_amounts[0] + "|" + s.quick_amounts[15]; }, "1/8|5"},
        {{{1, "\"\""}, {345, "1"}},
         [&](const Settings& s) { return s.quick_amounts[0] + "|" + s.quick_amounts[15]; },
         "000.13|005.00"},
        {{{1, "\"\""}, {17, "\"7\""}}, [&](const Settings& s) { return s.quick_amounts[16]; }, "7"},
        {{{1, "\"2\""}, {2, "\"\""}}, [&](const Settings& s) { return s.quick_amounts[0] + "|" + s.quick_amounts[1]; },
         "2|"},
    };
    for (const auto& r : rows) {
        std::string text = base;
        for (const auto& [line, raw] : r.edits) text = with_line(text, line, raw);
        SettingsReadResult result;
        const Settings s = read_from(text, &result);
        EXPECT_TRUE(result.complete()) << result.message;
        // The failure message shows only the first edit of the row.
        EXPECT_EQ(r.get(s), r.expected) << r.edits.front().first << ": " << r.edits.front().second;
    }
}

TEST(SettingsFileTest, SpeedBarKeepsItsMeaningAcrossWrites) {
    for (std::int16_t shown : {0, 1}) {
        Settings s = corrected_defaults();
        s.speed_bar_visible = shown;
        const Settings back = read_from(write_settings_text(s));
        EXPECT_EQ(back.speed_bar_visible, shown);
        EXPECT_EQ(lines_of(write_settings_text(back))[165], std::to_string(shown));
    }
}

TEST(SettingsFileTest, UserNameIsReadAsAWholeLine) {
    const std::string base = write_settings_text(corrected_defaults());
    struct Row {
        std::string raw;
        std::string expected;
    };
    const Row rows[] = {
        {"\"Smith, Jo\"", "Smith, Jo"},
        {"\"The \"Best\" Kitchen, Inc.\"", "The \"Best\" Kitchen, Inc."},
        {"\"\"", "Your Name Can Go Here !"},
        {"", "Your Name Can Go Here !"},
        {"Jones", "one"},
    };
    for (const auto& r : rows) {
        SettingsReadResult result;
        const Settings s = read_from(with_line(base, 68, r.raw), &result);
        EXPECT_EQ(s.user_name, r.expected) << r.raw;
        EXPECT_TRUE(result.complete()) << r.raw;
        // The line after the name still reads its default, so reading the name as a whole line
        // does not shift later values.
        EXPECT_EQ(s.ingredients_font_name, "MS Sans Serif") << r.raw;
    }

    Settings named = corrected_defaults();
    named.user_name = "Smith, Jo";
    EXPECT_EQ(read_from(write_settings_text(named)).user_name, "Smith, Jo");
}

TEST(SettingsFileTest, QuotesAndCommasInTextSurvive) {
    Settings s = distinct_settings();
    // Quotes and commas inside text values; each check on the value that follows confirms the
    // reader resynchronised after it.
    s.print_header_title = "He said \"hi\", twice";
    s.cookbook_name = "Mum's \"best\", 1998";
    s.cover_line_text[0] = "\"";
    s.cover_line_font[4] = "a,b";
    s.opening_sound = "\"quoted at both ends\"";
    SettingsReadResult result;
    const Settings back = read_from(write_settings_text(s), &result);
    EXPECT_TRUE(result.complete()) << result.message;
    EXPECT_EQ(back.print_header_title, s.print_header_title);
    EXPECT_EQ(back.cookbook_name, s.cookbook_name);
    EXPECT_EQ(back.ingredient_print_font_name, s.ingredient_print_font_name); // the value after each
    EXPECT_EQ(back.header_item_print[0], s.header_item_print[0]);
    EXPECT_EQ(back, s);
}

// ---- protection password -------------------------------------------------

TEST(SettingsPasswordTest, DigestShape) {
    const std::string d = make_password_digest("secret");
    EXPECT_TRUE(is_password_digest(d)) << d;
    EXPECT_NE(make_password_digest("secret"), d); // a fresh salt each time

    // The digest is SHA-256 of the salt bytes followed by the password bytes.
    std::string salt;
    // The salt starts after "sha256$" at index 7 and spans 32 hex characters up to index 39; the
    // digest begins at 40, after the second '$'.
    for (std::size_t i = 7; i < 39; i += 2) salt += static_cast<char>(std::stoi(d.substr(i, 2), nullptr, 16));
    EXPECT_EQ(d.substr(40), to_hex(sha256(salt + "secret")));

    struct Row {
        std::string text;
        bool digest;
    };
    const std::string hex32(32, 'a'), hex64(64, '0');
    // The format is "sha256$", 32 lowercase hex digits, "$" and 64 hex digits; the rows reject
    // uppercase, extra length, a wrong separator, another tag, non-hex characters, plain text and
    // the empty string.
    const Row rows[] = {
        {"sha256$" + hex32 + "$" + hex64, true},
        {"sha256$" + std::string(32, 'A') + "$" + hex64, false},
        {"sha256$" + hex32 + "$" + hex64 + "0", false},
        {"sha256$" + hex32 + "x" + hex64, false},
        {"sha512$" + hex32 + "$" + hex64, false},
        {"sha256$" + hex32.substr(1) + "g$" + hex64, false},
        {"secret", false},
        {"", false},
    };
    for (const auto& r : rows) EXPECT_EQ(is_password_digest(r.text), r.digest) << r.text;
}

TEST(SettingsPasswordTest, SetAndCheck) {
    Settings s = corrected_defaults();
    // With no password stored, only an empty entry checks.
    EXPECT_TRUE(check_protection_password(s, ""));
    EXPECT_FALSE(check_protection_password(s, "x"));

    set_protection_password(s, "Open, Sesame \"1\"");
    EXPECT_TRUE(is_password_digest(s.protection_password));
    const std::string text = write_settings_text(s);
    // The written file holds only the digest, never the typed text.
    EXPECT_EQ(text.find("Sesame"), std::string::npos);
    const Settings back = read_from(text);
    struct Row {
        const char* typed;
        bool ok;
    };
    // Checking is case-sensitive and needs the whole password, commas and quotes included.
    const Row rows[] = {{"Open, Sesame \"1\"", true}, {"open, sesame \"1\"", false}, {"Open, Sesame", false}, {"", false}};
    for (const auto& r : rows) EXPECT_EQ(check_protection_password(back, r.typed), r.ok) << r.typed;

    // Setting an empty password stores an empty string rather than a digest.
    set_protection_password(s, "");
    EXPECT_EQ(s.protection_password, "");
}

TEST(SettingsPasswordTest, ClearPasswordOfAnOlderFileBecomesADigest) {
    const std::string old = with_line(write_settings_text(corrected_defaults()), 144, "\"letmein\"");
    SettingsReadResult result;
    const Settings s = read_from(old, &result);
    // Reading replaces it with a digest of the same password and flags password_upgraded.
    EXPECT_TRUE(result.password_upgraded);
    EXPECT_TRUE(result.complete());
    EXPECT_TRUE(is_password_digest(s.protection_password));
    EXPECT_TRUE(check_protection_password(s, "letmein"));
    EXPECT_FALSE(check_protection_password(s, "letmeout"));

    const std::string rewritten = write_settings_text(s);
    EXPECT_EQ(rewritten.find("letmein"), std::string::npos);
    EXPECT_EQ(lines_of(rewritten)[143], "\"" + s.protection_password + "\"");
    SettingsReadResult again;
    EXPECT_EQ(read_from(rewritten, &again), s);
    EXPECT_FALSE(again.password_upgraded);
}

// ---- files ---------------------------------------------------------------

class SettingsDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random seed and the test name make the directory distinct per test; remove_all
        // clears anything left from an earlier run.
        dir_ = std::filesystem::temp_directory_path() /
               ("saporia_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    static std::string slurp(const std::string& p) {
        // Binary mode keeps CR LF untranslated, so the bytes can be compared with
        // write_settings_text.
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::path dir_;
};

TEST_F(SettingsDiskTest, WriteThenLoad) {
    const Settings s = distinct_settings();
    write_settings_file(s, path("kbx.ini"));
    EXPECT_EQ(slurp(path("kbx.ini")), write_settings_text(s));
    // No kbx.ini.tmp is left behind after a successful write.
    EXPECT_FALSE(std::filesystem::exists(path("kbx.ini.tmp")));

    Settings back = make_default_settings("C:\\");
    SettingsReadResult result;
    // Starting from different defaults still ends equal to s, because every line is read.
    EXPECT_TRUE(load_settings_file(back, path("kbx.ini"), &result));
    EXPECT_TRUE(result.complete());
    EXPECT_EQ(back, s);
}

TEST_F(SettingsDiskTest, MissingFileGivesCorrectedDefaults) {
    Settings s = make_default_settings("D:\\Recipes\\");
    SettingsReadResult result;
    // A missing file returns false with nothing read and a message, and leaves the corrected
    // defaults, including the cookbook_dir passed in.
    EXPECT_FALSE(load_settings_file(s, path("kbx.ini"), &result));
    EXPECT_EQ(result.lines_read, 0);
    EXPECT_FALSE(result.message.empty());
    EXPECT_EQ(s.right_margin, 7.5f);
    EXPECT_EQ(s.quick_amounts[0], "1/8");
    EXPECT_EQ(s.cookbook_dir, "D:\\Recipes\\");
}

TEST_F(SettingsDiskTest, FailedWriteLeavesOldFile) {
    std::ofstream(path("kbx.ini"), std::ios::binary) << "old";
    // A directory named kbx.ini.tmp stops the temporary from being created.
    std::filesystem::create_directory(path("kbx.ini.tmp")); // the temporary cannot be created
    EXPECT_THROW(write_settings_file(corrected_defaults(), path("kbx.ini")), std::runtime_error);
    // The failed write throws and leaves the old kbx.ini untouched; a path in a missing directory
    // also throws.
    EXPECT_EQ(slurp(path("kbx.ini")), "old");
    EXPECT_THROW(write_settings_file(corrected_defaults(), path("no/such/dir/kbx.ini")), std::runtime_error);
}

} // namespace
} // namespace sap

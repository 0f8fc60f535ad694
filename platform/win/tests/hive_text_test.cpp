/*
 * Tests the hive text form and the copy and ordering rules of Hive. A hive holding every kind of
 * key and value must format, parse back equal, and format again to the same text. The built-in
 * image must already be in that form. A table of damaged files must each fail with the expected
 * line and message and leave the output hive as it was.
 */
#include "win/hive_text.h"

#include <gtest/gtest.h>

#include "win/default_image.h"

namespace win = platform::win;

namespace {

// Dereferences the result without a check, so it takes only SIDs that parse.
win::Sid sid(const char* text) {
    return *win::Sid::parse(text);
}

// The key name holds a quote, spaces and brackets, which exercises quoting inside a section
// header.
win::Hive hive_with_every_kind_of_value() {
    win::Hive h;
    auto& k = h.add("SOFTWARE\\Odd \"Names\" [x]");
    k.owner = sid("S-1-5-32-544");
    k.dacl = win::Acl::compact(
        {{0, 0x0a, 0x10000000, sid("S-1-3-0")}, {0, 0x02, 0x000f003f, sid("S-1-5-21-1-2-3-500")}});
    k.set_sz("", "default");
    // The quote, backslash, tab, byte above 0x7F and newline all come out as escapes, as the
    // round-trip test expects.
    k.set_sz("quote\"back\\slash", "tab\there\xE9\n");
    k.set_value("expand", win::REG_EXPAND_SZ, win::sz_data("%SystemRoot%\\inf"));
    k.set_value("multi", win::REG_MULTI_SZ, win::multi_sz_data({"a", "b c"}));
    k.set_value("multi empty", win::REG_MULTI_SZ, win::multi_sz_data({}));
    k.set_dword("dword", 0xDEADBEEF);
    // The length is given because the data starts with a NUL byte.
    k.set_value("binary", win::REG_BINARY, std::string("\x00\xff\x10", 3));
    k.set_value("empty binary", win::REG_BINARY, "");
    // Data the typed forms cannot say exactly falls back to hex(N).
    k.set_value("sz without end", win::REG_SZ, "abc");
    // The NUL after "a" fails is_plain_string, so this value is written as hex(1).
    k.set_value("sz with nul", win::REG_SZ, std::string("a\0b\0", 4));
    // Splitting meets an empty piece after "a", so multi_strings refuses it and hex(N) carries all
    // six bytes.
    k.set_value("multi with empty", win::REG_MULTI_SZ, std::string("a\0\0b\0\0", 6));
    // Two bytes instead of four, so the dword form is skipped and the test expects hex(4):01,02.
    k.set_value("short dword", win::REG_DWORD, "\x01\x02");
    // A type with no typed form is written as hex(12345).
    k.set_value("odd type", 0x12345, "xy");
    // No owner and no list, so the section is its header alone.
    h.add("SOFTWARE\\No security");
    // A present but empty list, written as acl=empty.
    h.add("SOFTWARE\\Empty list").dacl = win::Acl::compact({});
    h.add("SYSTEM\\a\\b\\c").owner = sid("S-1-5-18");
    return h;
}

}  // namespace

// Equality alone could hide formatting that drifts, so the parsed hive is formatted again and
// compared byte for byte.
TEST(HiveText, EveryKindOfKeyAndValueRoundTripsExactly) {
    win::Hive h = hive_with_every_kind_of_value();
    std::string text = win::format_hive(h);
    win::Hive back;
    win::TextError e;
    ASSERT_TRUE(win::parse_hive(text, &back, &e)) << e.text();
    EXPECT_TRUE(back == h);
    EXPECT_EQ(win::format_hive(back), text);
    EXPECT_NE(text.find("\"sz without end\"=hex(1):61,62,63\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"short dword\"=hex(4):01,02\n"), std::string::npos);
    EXPECT_NE(text.find("\"quote\\\"back\\\\slash\"=sz:\"tab\\x09here\\xe9\\x0a\"\n"),
              std::string::npos);
    EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Empty list]\nacl=empty\n"),
              std::string::npos);
}

// Parsing the built-in text and formatting it must give the same bytes, so saving an unchanged
// machine writes its file exactly as it was.
TEST(HiveText, BuiltInImageIsInTheFormThatSavingWrites) {
    win::Hive h;
    win::TextError e;
    ASSERT_TRUE(win::parse_hive(win::default_hive_text(), &h, &e)) << e.text();
    EXPECT_EQ(win::format_hive(h), win::default_hive_text());
}

TEST(HiveText, CommentsBlankLinesAndCrLfAreAccepted) {
    win::Hive h;
    win::TextError e;
    // Key "A" is then found as "a", and dword:0000000A becomes the four bytes of 10.
    ASSERT_TRUE(win::parse_hive(
        "WINSYS-HIVE 1\r\n; note\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"v\"=dword:0000000A\r\n", &h,
        &e))
        << e.text();
    ASSERT_TRUE(h.find("a"));
    EXPECT_EQ(h.find("A")->values.at(0).data, win::dword_data(10));
}

// Changes made to a copy must not reach the source, and changes to the source must not reach the
// copy, both after copy construction and after assignment.
TEST(Hive, CopiesAreDeep) {
    win::Hive a;
    a.add("K\\child").set_sz("v", "1");
    win::Hive b = a;
    b.find("K")->subkeys.clear();
    b.find("K")->set_sz("v", "2");
    EXPECT_TRUE(a.find("K\\child"));
    EXPECT_FALSE(a.find("K")->find_value("v"));
    a = b;
    EXPECT_TRUE(a == b);
    b.add("other");
    EXPECT_FALSE(a.find("other"));
}

// Subkeys are ordered without regard to case (A, b, C), and "a\\x" goes under the existing "A",
// which leaves three.
TEST(HiveText, SubkeysAreListedWithoutRegardToCase) {
    win::Hive h;
    h.add("b");
    h.add("C");
    h.add("A");
    h.add("a\\x");  // the same key as "A"
    ASSERT_EQ(h.root->subkeys.size(), 3u);
    EXPECT_EQ(h.root->subkeys[0]->name, "A");
    EXPECT_EQ(h.root->subkeys[1]->name, "b");
    EXPECT_EQ(h.root->subkeys[2]->name, "C");
}

// line is 0 for faults of the whole file; message is a fragment searched for in the error.
struct DamagedCase {
    const char* text;
    int line;
    const char* message;
};

// Lets gtest show a failing case by its line and message instead of its raw bytes.
void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << "line " << c.line << ": " << c.message;
}

class DamagedHive : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedHive, IsRefusedWithItsLine) {
    win::Hive h;
    // Filled in first, so the test can check that a failing parse leaves the hive it was given
    // alone.
    h.add("untouched");
    win::TextError e;
    EXPECT_FALSE(win::parse_hive(GetParam().text, &h, &e));
    EXPECT_EQ(e.line, GetParam().line);
    EXPECT_NE(e.message.find(GetParam().message), std::string::npos) << e.message;
    EXPECT_TRUE(h.find("untouched"));  // the output is left alone
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DamagedHive,
    ::testing::Values(
        DamagedCase{"", 0, "empty"}, DamagedCase{"REGEDIT4\n", 1, "no header"},
        DamagedCase{"\xEF\xBB\xBF\xEF\xBB\xBFWINSYS-HIVE 1\n", 1, "no header"},
        DamagedCase{"WINSYS-HIVE 1\n\"v\"=dword:00000001\n", 2, "section header must come first"},
        DamagedCase{"WINSYS-HIVE 1\n[HKEY_LOCAL_MACHINE\\A\n", 2, "closing bracket"},
        DamagedCase{"WINSYS-HIVE 1\n[HKEY_CURRENT_USER\\A]\n", 2, "outside"},
        DamagedCase{"WINSYS-HIVE 1\n[HKEY_LOCAL_MACHINE\\A\\B]\n", 2, "parent key not declared"},
        DamagedCase{"WINSYS-HIVE 1\n[HKEY_LOCAL_MACHINE\\A]\n[HKEY_LOCAL_MACHINE\\a]\n", 3,
                    "twice"},
        DamagedCase{"WINSYS-HIVE 1\n[HKEY_LOCAL_MACHINE\\A\\\\B]\n", 2, "invalid key path"},
        DamagedCase{"WINSYS-HIVE 1\n[HKEY_LOCAL_MACHINE\\]\n", 2, "invalid key path"},
        DamagedCase{"WINSYS-HIVE 1\n[HKEY_LOCAL_MACHINE]\n\"v\"=sz:\"1\"\n\"V\"=sz:\"2\"\n", 4,
                    "value given twice"},
        DamagedCase{"WINSYS-HIVE 1\n[HKEY_LOCAL_MACHINE]\nowner=S-1-5\n", 3, "invalid owner"},
        DamagedCase{"WINSYS-HIVE 1\n[HKEY_LOCAL_MACHINE]\nowner=S-1-5-18\nowner=S-1-5-18\n", 4,
                    "twice"},
        DamagedCase{"WINSYS-HIVE 1\n[HKEY_LOCAL_MACHINE]\nace=deny,00,000f003f,S-1-5-18\n", 3,
                    "allow,FF"},
        DamagedCase{
            "WINSYS-HIVE 1\n[HKEY_LOCAL_MACHINE]\nacl=empty\nace=allow,00,000f003f,S-1-5-18\n", 4,
            "acl=empty"},
        DamagedCase{"WINSYS-HIVE 1\n[HKEY_LOCAL_MACHINE]\n\"v\"=dword:1\n", 3, "8 hex digits"},
        DamagedCase{"WINSYS-HIVE 1\n[HKEY_LOCAL_MACHINE]\n\"v\"=qword:1\n", 3,
                    "unknown value type"},
        DamagedCase{"WINSYS-HIVE 1\n[HKEY_LOCAL_MACHINE]\n\"v\"=sz:\"a\\q\"\n", 3,
                    "unknown escape"},
        DamagedCase{"WINSYS-HIVE 1\n[HKEY_LOCAL_MACHINE]\n\"v\"=sz:\"a\\x00\"\n", 3, "NUL"},
        DamagedCase{"WINSYS-HIVE 1\n[HKEY_LOCAL_MACHINE]\n\"v\"=sz:\"a\" x\n", 3, "text after"},
        DamagedCase{"WINSYS-HIVE 1\n[HKEY_LOCAL_MACHINE]\n\"v\"=multi:\"a\",\"\"\n", 3,
                    "empty string"},
        DamagedCase{"WINSYS-HIVE 1\n[HKEY_LOCAL_MACHINE]\n\"v\"=hex:1,2\n", 3, "2 hex digits"},
        DamagedCase{"WINSYS-HIVE 1\n[HKEY_LOCAL_MACHINE]\n\"v=sz:\"a\"\n", 3, "'='"},
        DamagedCase{"WINSYS-HIVE 1\n[HKEY_LOCAL_MACHINE]\nname=1\n", 3, "unrecognised"}));

TEST(HiveText, KeyNamesLongerThan255AndTreesDeeperThan512AreRefused) {
    win::Hive h;
    win::TextError e;
    std::string text = "WINSYS-HIVE 1\n[HKEY_LOCAL_MACHINE\\" + std::string(256, 'k') + "]\n";
    EXPECT_FALSE(win::parse_hive(text, &h, &e));
    text = "WINSYS-HIVE 1\n";
    std::string path = "HKEY_LOCAL_MACHINE";
    for (int i = 0; i < 513; ++i) text += "[" + (path += "\\k") + "]\n";
    EXPECT_FALSE(win::parse_hive(text, &h, &e));
    EXPECT_EQ(e.line, 514);
}

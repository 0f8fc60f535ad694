/*
 * Checks that settings_text writes a count line, a mode line and then one line per field, with
 * each record taking 13 lines. It also checks that read_settings recovers every field exactly,
 * whatever quotes, commas or leading blanks the fields hold. Files in the hand-written form of
 * other copies, different line endings, odd count texts and files that end early are read back.
 * The checks also confirm that no more fields are returned than the count allows and that the
 * Program Files refusal is case-sensitive.
 */
#include "formats/settings_file.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace f = velmora::formats;
using f::BusMode;

namespace {

// The record has 13 fields. Only the protocol text and the address vary, so each test can plant
// awkward values in them.
f::PanelRecord record(std::string type, std::string addr = "B8") {
    return {"0", "0", std::move(type), std::move(addr), "88", "00", "", "",
            "1", "",  "Select Format", "-13",           "X="};
}

// Every written line ends in CR LF, so the number of CR LF pairs is the number of lines.
size_t line_count(const std::string& text) {
    size_t n = 0;
    for (size_t i = 0; (i = text.find("\r\n", i)) != std::string::npos; i += 2) ++n;
    return n;
}

// Records are concatenated in order, matching the single flat field list that read_settings
// returns.
std::vector<std::string> flat(std::span<const f::PanelRecord> records) {
    std::vector<std::string> out;
    for (const auto& r : records) out.insert(out.end(), r.begin(), r.end());
    return out;
}

}  // namespace

// One record gives 2 + 13 = 15 lines. Ten records are cut to the main record plus 8 panels, giving
// 2 + 9*13 = 119 lines. An empty span still writes the header and a blank main record.
TEST(SettingsText, LineCountsFollowThePanelCount) {
    std::vector<f::PanelRecord> main_only{record("Read Word")};
    std::string none = f::settings_text(BusMode::SBS, main_only);
    EXPECT_EQ(line_count(none), 15u);
    EXPECT_EQ(none.substr(0, 11), "0\r\nSBS\r\n0\r\n");
    EXPECT_EQ(none.back(), '\n');
    std::vector<f::PanelRecord> ten(10, record("Write Word"));
    std::string eight = f::settings_text(BusMode::PMBus, ten);
    EXPECT_EQ(line_count(eight), 119u);
    EXPECT_EQ(eight.substr(0, 8), "8\r\nPMB\r\n");
    EXPECT_EQ(f::settings_text(BusMode::I2C, {}).substr(0, 8), "0\r\nI2C\r\n");
}

// Values with no leading blank, quote or comma are written bare, and empty values become empty
// lines.
TEST(SettingsText, PlainValuesAreWrittenBare) {
    std::vector<f::PanelRecord> r{record("Ext Write Word")};
    std::string text = f::settings_text(BusMode::PMBus, r);
    EXPECT_NE(text.find("\r\nExt Write Word\r\nB8\r\n88\r\n00\r\n\r\n\r\n1\r\n\r\nSelect "
                        "Format\r\n-13\r\nX=\r\n"),
              std::string::npos);
}

// Each of these values forces quoting, through a comma, a leading blank or a quote. The panel
// count is 6 because the first of the 7 records is the main one.
TEST(SettingsRoundTrip, EveryFieldComesBackExactly) {
    std::vector<f::PanelRecord> records{record("Read Word"),   record("Ext Write Word", "1,2"),
                                        record(" Write Byte"), record("\"quoted\""),
                                        record("\""),          record(""),
                                        record("a\"b,\"")};
    records[2][f::kLinear16bit] = "1,234.5";
    records[3][f::kXtext] = "  -13";
    records[4][f::kTranslationMode] = "Exp(2^X) Manual input";
    for (BusMode mode : {BusMode::SBS, BusMode::PMBus, BusMode::I2C}) {
        f::SettingsRead read = f::read_settings(f::settings_text(mode, records));
        EXPECT_EQ(read.panel_count, 6);
        EXPECT_EQ(read.mode, mode);
        EXPECT_EQ(read.fields, flat(records));
    }
}

// A count of 1 means the main record plus one panel, so 26 fields are read.
TEST(ReadSettings, FilesOfOtherCopiesReadAsBefore) {
    std::string file = "1\r\nPMB\r\n";
    for (int panel = 0; panel < 2; ++panel)
        file +=
            "0\r\n0\r\n  Write Word\r\n\"B8\"\r\n21\r\n00\r\n34\r\n12\r\n0\r\n4660\r\n"
            "Exp5b Man11b\r\n-13\r\nX=\r\n";
    f::SettingsRead read = f::read_settings(file);
    ASSERT_EQ(read.fields.size(), 26u);
    EXPECT_EQ(read.fields[f::kCmdProtocol], "Write Word");  // leading blanks skipped
    EXPECT_EQ(read.fields[f::kTxtDeviceAddr], "B8");        // quotes taken off
    // Adding 13 to a field index selects the same field in the second record.
    EXPECT_EQ(read.fields[13 + f::kLinear16bit], "4660");
}

TEST(ReadSettings, LineEndingsCountAndMode) {
    EXPECT_EQ(f::read_settings("2\nSBS\nx").fields, std::vector<std::string>{"x"});
    // A lone CR ends a line, so "\r\r" yields an empty field before "x".
    EXPECT_EQ(f::read_settings("2\rSBS\r\rx\r\n").fields, (std::vector<std::string>{"", "x"}));
    // The count line is read leniently: text with no number reads as 0, counts are clamped to
    // 0..8, 2.5 rounds half-even to 2, and "&H" reads as hex. Quotes are taken off first. A second
    // byte-order mark stays in the line, so the line has no leading number and reads as 0.
    for (auto [line, count] : {std::pair{"abc", 0},
                               {"-3", 0},
                               {"99999999999", 8},
                               {" 3", 3},
                               {"2.5", 2},
                               {"&H5", 5},
                               {"\"4\"", 4},
                               {"\xEF\xBB\xBF" "1", 1},
                               {"\xEF\xBB\xBF\xEF\xBB\xBF" "1", 0}})
        EXPECT_EQ(f::read_settings(std::string(line) + "\r\nSBS\r\n").panel_count, count) << line;
    // The mode text is compared case-sensitively, and any unknown text means I2C.
    EXPECT_EQ(f::read_settings("0\r\npmb\r\n").mode, BusMode::I2C);
    EXPECT_EQ(f::read_settings("0\r\nPMB").mode, BusMode::PMBus);
}

TEST(ReadSettings, FileEndingEarlyGivesWhatItHolds) {
    // An empty file leaves even the count unset, and a file that stops mid-record returns only the
    // lines present.
    EXPECT_FALSE(f::read_settings("").panel_count);
    auto one = f::read_settings("3\r\n");
    EXPECT_EQ(one.panel_count, 3);
    EXPECT_FALSE(one.mode);
    auto part = f::read_settings("3\r\nSBS\r\n1\r\n0\r\nRead Word\r\n");
    EXPECT_EQ(part.fields.size(), 3u);
}

TEST(ReadSettings, NeverMoreThanTheCountAnnounces) {
    std::string file = "1\r\nSBS\r\n";
    for (int i = 0; i < 500; ++i) file += "v\r\n";
    // Extra lines beyond 2 header lines plus 13 fields per counted record are ignored. With a
    // count of 8, at most 9*13 = 117 fields come back.
    EXPECT_EQ(f::read_settings(file).fields.size(), 26u);
    std::string junk(100000, '\0');
    for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>(i * 7919 % 251);
    f::SettingsRead read = f::read_settings("8\r\nPMB\r\n" + junk);
    EXPECT_LE(read.fields.size(), 117u);
    // A megabyte line without an ending still counts as one field.
    EXPECT_EQ(f::read_settings("1\r\nSBS\r\n" + std::string(1 << 20, 'z')).fields.size(), 1u);
}

TEST(SettingsPath, ProgramFilesRefusedCaseSensitively) {
    EXPECT_TRUE(f::settings_path_refused("C:\\Program Files\\x.SET"));
    EXPECT_FALSE(f::settings_path_refused("C:\\program files\\x.SET"));
    EXPECT_FALSE(f::settings_path_refused("/home/u/a.set"));
}

/*
 * Checks the INI helpers in two ways: through a real file in a temporary folder, and through
 * IniDocument in memory. The put functions are checked for their output: CRLF line ends, sections
 * and keys in the order written, and a changed value replaced where it stands. The get functions
 * are checked for case-blind lookup, for defaults when the file, section or key is missing, and
 * for strict decimal reading. Other cases cover line breaks inside values, repeated names, junk
 * lines, paths that cannot be written and the read size limit. Parse is checked for lone CR or LF
 * line ends, a leading byte order mark and what utf8() reports.
 */
#include "jcl_ini_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "temp_folder.h"

namespace pelmo {
namespace {

namespace fs = std::filesystem;
using namespace JclIniFiles;

// Each test gets a fresh temporary folder, and file_ names a file in it that does not exist until
// a test writes it, so reads start from a missing file.
class IniFile : public ::testing::Test {
  protected:
    std::string Contents() const { return testing::FileText(file_); }
    void Write(const std::string& text) const { testing::WriteFileText(file_, text); }
    testing::TempFolder folder_{"pelmo_ini_"};
    fs::path dir_ = folder_.path();
    // Members are initialised in declaration order, so folder_ must come before dir_ and file_,
    // which are built from it.
    std::string file_ = (dir_ / "t.ept").string();
};

TEST_F(IniFile, WritesSectionsAndKeysInOrderWithCrLf) {
    ASSERT_TRUE(IniPutInteger(file_, "Basic Details", "Device Type", 3));
    ASSERT_TRUE(IniPutString(file_, "Basic Details", "USB VID", "4B1D"));
    ASSERT_TRUE(IniPutBool(file_, "USB Power Options", "Bus Powered", true));
    ASSERT_TRUE(IniPutBool(file_, "USB Power Options", "Self Powered", false));
    EXPECT_EQ(Contents(),
              "[Basic Details]\r\nDevice Type=3\r\nUSB VID=4B1D\r\n"
              "[USB Power Options]\r\nBus Powered=1\r\nSelf Powered=0\r\n");
}

TEST_F(IniFile, ReplacingAValueKeepsItsPlaceAndTheOtherLines) {
    Write("; made by hand\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    // Neither "a" nor "X" matches the case of "[A]" or "x", yet the existing line is replaced in
    // place, spelled as given here; z is then added after A's last key, ahead of the blank line.
    ASSERT_TRUE(IniPutInteger(file_, "a", "X", 7));
    ASSERT_TRUE(IniPutInteger(file_, "A", "z", 8));
    EXPECT_EQ(Contents(), "; made by hand\r\n[A]\r\nX=7\r\nz=8\r\n\r\n[B]\r\ny=2\r\n");
}

TEST_F(IniFile, NamesMatchWithoutRegardToCase) {
    Write("[basic details]\nDEVICE TYPE=5\n");
    EXPECT_EQ(IniGetInteger(file_, "Basic Details", "Device Type"), 5);
}

TEST_F(IniFile, MissingFileSectionOrKeyGivesTheDefaults) {
    EXPECT_FALSE(IniGetBool(file_, "A", "x"));
    EXPECT_EQ(IniGetInteger(file_, "A", "x"), 0);
    EXPECT_EQ(IniGetString(file_, "A", "x"), "");
    Write("[A]\ny=1\n");
    EXPECT_EQ(IniGetString(file_, "A", "x"), "");
    EXPECT_EQ(IniGetString(file_, "B", "y"), "");
}

struct IntegerCase {
    const char* value;
    int32_t expected;
};

class IniIntegers : public IniFile, public ::testing::WithParamInterface<IntegerCase> {};

// Each case checks both readers: IniGetBool is true exactly when the integer reading is nonzero,
// so a value that does not parse reads as false.
TEST_P(IniIntegers, ReadsDecimalOrZero) {
    Write(std::string("[A]\r\nn=") + GetParam().value + "\r\n");
    EXPECT_EQ(IniGetInteger(file_, "A", "n"), GetParam().expected);
    EXPECT_EQ(IniGetBool(file_, "A", "n"), GetParam().expected != 0);
}

// Blanks around the digits and a single sign are accepted; a value past the int32 maximum,
// trailing letters, two signs or a hex prefix all read 0, the same as a missing key.
INSTANTIATE_TEST_SUITE_P(Values, IniIntegers,
                         ::testing::Values(IntegerCase{"1", 1}, IntegerCase{"0", 0},
                                           IntegerCase{" 42 ", 42}, IntegerCase{"-3", -3},
                                           IntegerCase{"+7", 7},
                                           IntegerCase{"2147483647", 2147483647},
                                           IntegerCase{"2147483648", 0}, IntegerCase{"12abc", 0},
                                           IntegerCase{"abc", 0}, IntegerCase{"", 0},
                                           IntegerCase{"+-1", 0}, IntegerCase{"0x10", 0}));

TEST_F(IniFile, TextsKeepTheirBlanksAndEqualsSigns) {
    ASSERT_TRUE(IniPutString(file_, "S", "Product", " USB <-> Serial = Cable "));
    EXPECT_EQ(IniGetString(file_, "S", "Product"), " USB <-> Serial = Cable ");
}

// Each CR and LF becomes one blank, so "\r\n" becomes two blanks; the injected section header
// stays inside the value, and Basic Details never gets a Device Type.
TEST_F(IniFile, LineBreaksInATextCannotStartNewLines) {
    ASSERT_TRUE(IniPutString(file_, "S", "Product", "x\r\n[Basic Details]\nDevice Type=9"));
    EXPECT_EQ(IniGetString(file_, "S", "Product"), "x  [Basic Details] Device Type=9");
    EXPECT_EQ(IniGetInteger(file_, "Basic Details", "Device Type"), 0);
}

TEST_F(IniFile, FirstSectionAndFirstKeyOfANameWin) {
    Write("[A]\nk=1\nk=2\n[A]\nk=3\nj=4\n");
    EXPECT_EQ(IniGetInteger(file_, "A", "k"), 1);
    // j stands only in the second section of that name, which is never looked at.
    EXPECT_EQ(IniGetInteger(file_, "A", "j"), 0);
}

TEST_F(IniFile, JunkLinesAndKeysOutsideSectionsAreIgnored) {
    // Every line before "[B]" is skipped: a key before any section, control bytes, an unclosed
    // bracket, an empty key name and a line with no '='. "  k = 6" shows that blanks around the
    // key and the value are trimmed.
    Write("k=9\n\x01\x02 junk\n[A\n=5\nk\n[B]\n  k = 6\n");
    EXPECT_EQ(IniGetInteger(file_, "B", "k"), 6);
    EXPECT_EQ(IniGetInteger(file_, "A", "k"), 0);
}

TEST_F(IniFile, AnUnwritableFileIsReported) {
    // A folder where the file should be: nothing can write it, whoever runs the test.
    fs::create_directories(file_);
    // The path is a folder, so the put reports false.
    EXPECT_FALSE(IniPutString(file_, "A", "k", "v"));
    // The parent folder does not exist, and the put fails instead of creating it.
    EXPECT_FALSE(IniPutInteger((dir_ / "missing" / "t.ept").string(), "A", "k", 1));
}

// Not even its first keys: a file cut short would read as one without its later keys.
TEST_F(IniFile, AFileOverTheLimitIsNotRead) {
    // The semicolon filler alone is kIniReadLimit bytes, so the whole file is over the limit even
    // though k=1 sits at its start.
    std::string text = "[A]\r\nk=1\r\n" + std::string(kIniReadLimit, ';') + "\r\n[B]\r\nk=2\r\n";
    Write(text);
    EXPECT_EQ(IniGetInteger(file_, "A", "k"), 0);
    // Writing is refused too, because rewriting a file that was not read whole would drop the
    // lines that were never read.
    EXPECT_FALSE(IniPutInteger(file_, "B", "k", 3));  // its lines would be lost
}

TEST(IniDocument, LoneCrAndLfEndLinesTooAndAByteOrderMarkIsSkipped) {
    // The three lines end with a lone CR, an LF and a CRLF, and the last line has no ending;
    // Text() writes CRLF everywhere and adds a final one.
    const auto doc = IniDocument::Parse("\xEF\xBB\xBF[A]\rk=1\n[B]\r\nk=2");
    EXPECT_EQ(doc.Get("A", "k"), "1");
    EXPECT_EQ(doc.Get("B", "k"), "2");
    EXPECT_EQ(doc.Text(), "[A]\r\nk=1\r\n[B]\r\nk=2\r\n");
    // A mark after the first is data, and stays data when written and read again.
    const auto text = IniDocument::Parse("\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF[A]").Text();
    // Written text parsed and written again must not change; the extra marks must not be taken for
    // the leading one on the second pass.
    EXPECT_EQ(IniDocument::Parse(text).Text(), text);
    // UTF-8 is valid UTF-8 with some byte not ASCII; the mark counts as such a byte.
    for (const char* text : {"\xEF\xBB\xBFk=1", "k=\xC3\xA9", "k=\xF0\x9F\x98\x80"})
        EXPECT_TRUE(IniDocument::Parse(text).utf8()) << text;
    // Plain ASCII is not counted as UTF-8, and neither is any of the malformed byte sequences.
    for (const char* text :
         {"k=1", "k=\xE9", "k=\xC3", "k=\xC0\xAF", "k=\xED\xA0\x80", "k=\xF4\x90\x80\x80"})
        EXPECT_FALSE(IniDocument::Parse(text).utf8()) << text;
}

}  // namespace
}  // namespace pelmo

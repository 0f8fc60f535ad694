/*
 * Checks the pure conversion behind a command panel's value box. A test Entry holds the five panel
 * texts, run passes them to value_entry_outcome as views with the default number format, and
 * expect_bytes asserts the byte texts and the message. Failures appear as empty byte pairs with
 * write_bytes still set. The exponent box rules are checked through translation_mode_choice and
 * xtext_repair.
 */
#include "formats/value_entry.h"

#include <gtest/gtest.h>

namespace f = velmora::formats;
using f::BusMode;

namespace {

// The defaults form a Write Word entry with no format chosen and the exponent text -13, so each
// helper changes only what its case needs.
struct Entry {
    std::string protocol = "Write Word";
    std::string value;
    std::string command = "21";
    std::string format = std::string(f::kSelectFormat);
    std::string xtext = "-13";
};

f::ValueEntryOutcome run(BusMode mode, const Entry& e) {
    // The views point into e, which outlives the call, and the outcome keeps only its own strings.
    return f::value_entry_outcome(mode, {e.protocol, e.value, e.command, e.format, e.xtext});
}

Entry pmbus(std::string_view format, std::string value, std::string xtext = "-13") {
    Entry e;
    e.format = std::string(format);
    e.value = std::move(value);
    e.xtext = std::move(xtext);
    return e;
}

// This keeps the Select Format default, so these entries convert only under BusMode::SBS with
// command 14 or 15.
Entry battery(std::string command, std::string value) {
    Entry e;
    e.command = std::move(command);
    e.value = std::move(value);
    return e;
}

// The arguments are low byte first, so the word 0x6000 is ls "00", ms "60". The default message is
// empty, as it is for a negative or non-numeric value.
void expect_bytes(const f::ValueEntryOutcome& out, const char* ls, const char* ms,
                  const char* message = "") {
    EXPECT_TRUE(out.write_bytes);
    EXPECT_EQ(out.bytes.ls_byte, ls);
    EXPECT_EQ(out.bytes.ms_byte, ms);
    EXPECT_EQ(out.message, message);
}

const char* kOverflow = "Number overflow, please clear and reenter";

}  // namespace

TEST(ValueEntry, ManualExponentEncodesWordOverTwoToX) {
    // 3 / 2^-13 = 24576 = 0x6000.
    expect_bytes(run(BusMode::PMBus, pmbus(f::kExpManual, "3")), "00", "60");
    expect_bytes(run(BusMode::PMBus, pmbus(f::kExpManual, "2.5", "0")), "02",
                 "00");  // half to even
    expect_bytes(run(BusMode::PMBus, pmbus(f::kExpManual, "3.5", "0")), "04", "00");
    expect_bytes(run(BusMode::PMBus, pmbus(f::kExpManual, "-1", "0")), "", "");
    // -0 is not below zero, so it is encoded as 0 instead of being refused as negative.
    expect_bytes(run(BusMode::PMBus, pmbus(f::kExpManual, "-0", "0")), "00", "00");
    // The exponent text 0.4 rounds to X = 0, so 65535 fills the whole word.
    expect_bytes(run(BusMode::PMBus, pmbus(f::kExpManual, "65535", "0.4")), "FF", "FF");
    expect_bytes(run(BusMode::PMBus, pmbus(f::kExpManual, "1", "&HF")), "00", "00");  // 1/32768
}

TEST(ValueEntry, ManualExponentOverflows) {
    // Beyond the word: refused instead of wrapping into bit 15 plus a remainder.
    expect_bytes(run(BusMode::PMBus, pmbus(f::kExpManual, "65535.5", "0")), "", "", kOverflow);
    expect_bytes(run(BusMode::PMBus, pmbus(f::kExpManual, "8", "-13")), "", "", kOverflow);
    // W beyond 32 bits.
    expect_bytes(run(BusMode::PMBus, pmbus(f::kExpManual, "65536", "-15")), "", "", kOverflow);
    // X beyond 16 bits (the exponent box normally prevents it).
    expect_bytes(run(BusMode::PMBus, pmbus(f::kExpManual, "1", "40000")), "", "", kOverflow);
    // 2^-32768 is zero in a double, so 0 / 0 is not a number and is refused as an overflow.
    expect_bytes(run(BusMode::PMBus, pmbus(f::kExpManual, "0", "-32768")), "", "", kOverflow);
}

TEST(ValueEntry, Exp5bMan11bExamples) {
    // 1 is mantissa 2 at exponent -1 (0x1F), which gives the word 0xF802. 2000 is 125 x 2^4, which
    // gives 0x207D.
    expect_bytes(run(BusMode::PMBus, pmbus(f::kExp5bMan11b, "1")), "02", "F8");
    expect_bytes(run(BusMode::PMBus, pmbus(f::kExp5bMan11b, "2000")), "7D", "20");
    expect_bytes(run(BusMode::PMBus, pmbus(f::kExp5bMan11b, "0")), "00", "00");
    expect_bytes(run(BusMode::PMBus, pmbus(f::kExp5bMan11b, "-5")), "", "");
    // The error rule scales v by 10^6 into 32 bits, so 3000 fails there although 3000 / 2^11 fits
    // the mantissa. 2147.4836475 x 10^6 rounds to 2^31, one past that limit.
    expect_bytes(run(BusMode::PMBus, pmbus(f::kExp5bMan11b, "3000")), "", "", kOverflow);
    expect_bytes(run(BusMode::PMBus, pmbus(f::kExp5bMan11b, "2147.4836475")), "", "", kOverflow);
}

TEST(ValueEntry, TextThatIsNoNumberEmptiesTheBytesSilently) {
    for (auto format : {f::kExp5bMan11b, f::kExpManual})
        for (const char* text : {"abc", "-", "1e", "1,5", " "})
            expect_bytes(run(BusMode::PMBus, pmbus(format, text)), "", "");
    // The Smart Battery path reads only a leading number, and &H with no digits is none.
    for (const char* text : {"abc", " ", "&H"})  // no leading number
        expect_bytes(run(BusMode::SBS, battery("14", text)), "", "");
}

TEST(ValueEntry, OtherFormatsAndModesConvertNothing) {
    // The format compare is exact, so the lower-case spelling converts nothing.
    for (auto format : {f::kSelectFormat, f::kExpAuto, std::string_view("exp5b man11b")}) {
        auto out = run(BusMode::PMBus, pmbus(format, "3"));
        EXPECT_FALSE(out.write_bytes) << format;
        EXPECT_EQ(out.message, "");
    }
    EXPECT_FALSE(run(BusMode::I2C, pmbus(f::kExp5bMan11b, "3")).write_bytes);
}

TEST(ValueEntry, SmartBatteryIntegersOnlyForCommands15And14) {
    expect_bytes(run(BusMode::SBS, battery("15", "12600")), "38", "31");
    // The leading space and the trailing unit are skipped, and 2.5 rounds half to even to 2.
    expect_bytes(run(BusMode::SBS, battery("14", " 2.5mA")), "02", "00");
    expect_bytes(run(BusMode::SBS, battery("14", "&H1F4")), "F4", "01");
    expect_bytes(run(BusMode::SBS, battery("14", "-500")), "", "");
    expect_bytes(run(BusMode::SBS, battery("15", "70000")), "", "", kOverflow);
    // 1e10 is read with its exponent and exceeds 65535.
    expect_bytes(run(BusMode::SBS, battery("15", "1e10")), "", "", kOverflow);
    // The command must be exactly the text 15 or 14; a hex spelling or padding does not match.
    for (const char* cmd : {"0F", "0x15", " 15", "15 ", "16"})
        EXPECT_FALSE(run(BusMode::SBS, battery(cmd, "12600")).write_bytes) << cmd;
}

TEST(ValueEntry, OnlyWriteWordTypesConvert) {
    Entry e = battery("15", "12600");
    // The type compare is exact and case sensitive, and a mismatch returns an empty outcome before
    // the value is read.
    for (const char* type : {"Read Word", "Write Byte", "write word", "", "Ext Read Word"}) {
        e.protocol = type;
        auto out = run(BusMode::SBS, e);
        EXPECT_FALSE(out.write_bytes) << type;
        EXPECT_FALSE(out.value_to_zero) << type;
    }
    e.protocol = "Ext Write Word";
    expect_bytes(run(BusMode::SBS, e), "38", "31");
}

TEST(ValueEntry, EmptiedBoxBecomesZeroThenConverts) {
    // An empty box is converted as 0 and flagged so the handler writes 0 back. The flag is set
    // even where nothing converts, as under I2C, but a space is text and is not treated as empty.
    auto out = run(BusMode::PMBus, pmbus(f::kExp5bMan11b, ""));
    EXPECT_TRUE(out.value_to_zero);
    expect_bytes(out, "00", "00");
    EXPECT_TRUE(run(BusMode::I2C, pmbus(f::kSelectFormat, "")).value_to_zero);
    EXPECT_FALSE(run(BusMode::PMBus, pmbus(f::kExp5bMan11b, " ")).value_to_zero);
}

TEST(TranslationMode, ExponentBoxAndAutoRead) {
    auto manual = f::translation_mode_choice(f::kExpManual, false);
    EXPECT_EQ(manual.exponent_box, f::ExponentBox::Show);
    EXPECT_FALSE(manual.read_vout_mode);
    auto autoread = f::translation_mode_choice(f::kExpAuto, true);
    EXPECT_EQ(autoread.exponent_box, f::ExponentBox::Keep);
    EXPECT_TRUE(autoread.read_vout_mode);
    for (auto item : {f::kSelectFormat, f::kExp5bMan11b}) {
        // These formats hide the box even on a command panel, and Auto input also hides it on the
        // main panel, where no read happens.
        EXPECT_EQ(f::translation_mode_choice(item, true).exponent_box, f::ExponentBox::Hide);
        EXPECT_FALSE(f::translation_mode_choice(item, true).read_vout_mode);
    }
    EXPECT_FALSE(f::translation_mode_choice(f::kExpAuto, false).read_vout_mode);  // main panel
}

TEST(Xtext, OutOfRangeExponentBecomesMinus13) {
    // 1e3 and &H10 read as 1000 and 16, and 15.5 lies above 15.
    for (const char* bad : {"16", "-16", "15.5", "1e3", "&H10"})
        EXPECT_EQ(f::xtext_repair(bad), "-13") << bad;
    // A text with no leading number, or an empty one, is left alone.
    for (const char* good : {"15", "-15", "abc", "", "-13", "0"})
        EXPECT_FALSE(f::xtext_repair(good)) << good;
}

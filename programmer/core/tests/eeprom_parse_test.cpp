/*
 * Tests ParseImage against images built by BuildEepromImage or written word by word into
 * ReadBackImage, with TypeIs standing in for the driver's device type. Cases cover a
 * build-then-parse round trip per chip kind and part size, and how fresh and non-fresh parses set
 * the kind flags. Others check when an image counts as blank or invalid, the fourth-generation
 * FIFO model taken from word 66, and checksums when the type word is unknown. The last two cover
 * the Disabled serial text and clamping of descriptor pointers. Each case sets the shared state
 * first, then calls ParseImage and reads the results back from state().
 */
#include "eeprom_parse.h"

#include <gtest/gtest.h>

#include <optional>

#include "eeprom_image.h"
#include "test_support.h"

namespace pelmo {
namespace {

using testing::ProgrammerTest;
using testing::RecordWithStrings;

// A nullopt type plays a driver that could not tell, which OwnKind turns into no known kind.
DeviceTypeQuery TypeIs(std::optional<uint32_t> type) {
    return [type] { return type; };
}

// `kinds` and `size` are the selection the image is built under, and `device_type` is what the
// driver reports at parse time.
struct RoundTrip {
    const char* name;
    KindFlags kinds;
    const char* size;
    uint32_t device_type;
    ProgrammingRecord fields;  // the kind's fields as the image carries them
};

// Parse doubles the high byte of word 4, so MaxPower has to be even to come back unchanged: 250 is
// stored as 125.
ProgrammingRecord Common(ProgrammingRecord r) {
    r.VendorId = 0x1234;
    r.ProductId = 0xABCD;
    r.MaxPower = 250;
    r.SelfPowered = 1;
    r.RemoteWakeup = 1;
    return r;
}

// Each device type is the code OwnKind maps to the row's kind: 1 gives no flags (first
// generation), 0 T2, 4 dual, 5 T4, 6 high-speed dual, 7 high-speed quad.
const RoundTrip kRoundTrips[] = {
    {"first generation", {}, "93C46", 1, Common({})},
    {"second generation",
     {.KindT2 = true},
     "93C46",
     0,
     Common({.PlugAndPlay = 1,
             .IsT2 = 1,
             .PullDownEnable = 1,
             .SerNumEnable = 1,
             .UsbVersionEnable = 1,
             .UsbVersion = 0x0110})},
    {"dual 93C46",
     {.KindDual = true},
     "93C46",
     4,
     Common({.SerNumEnable = 1,
             .UsbVersion = 0x0200,
             .IsDual = 1,
             .AHighCurrent = 1,
             .AIsCpuFifo = 1,
             .AIsVcp = 1,
             .BIsOptoIsolate = 1})},
    {"dual 93C56",
     {.KindDual = true},
     "93C56",
     4,
     Common({.PullDownEnable = 1,
             .SerNumEnable = 1,
             .UsbVersion = 0x0200,
             .IsDual = 1,
             .BHighCurrent = 1,
             .AIs245Fifo = 1,
             .BIs245Fifo = 1,
             .BIsVcp = 1})},
    {"dual 93C66",
     {.KindDual = true},
     "93C66",
     4,
     Common({.SerNumEnable = 1, .UsbVersionEnable = 1, .UsbVersion = 0x0110, .IsDual = 1})},
    {"fourth generation UART",
     {.KindT4 = true},
     "93C46",
     5,
     Common({.PlugAndPlay = 1,
             .PullDownEnable = 1,
             .SerNumEnable = 1,
             .IsT4 = 1,
             .T4HighCurrentIO = 1,
             .T4LoadRawlinkDriver = 1,
             .InvertTXD = 1,
             .InvertCTS = 1,
             .InvertRI = 1,
             .InEndpointSize = 64,
             .C0Signal = 10,
             .C1Signal = 1,
             .C2Signal = 2,
             .C3Signal = 13,
             .C4Signal = 9})},
    {"fourth generation FIFO",
     {.KindT4 = true, .KindT4Fifo = true},
     "93C46",
     5,
     Common({.SerNumEnable = 1,
             .IsT4 = 1,
             .T4IsFifoModel = 1,
             .T4UseExtOsc = 1,
             .InEndpointSize = 4})},
    {"high-speed dual 93C46",
     {.Kind5D = true},
     "93C46",
     6,
     Common({.SerNumEnable = 1,
             .Is5D = 1,
             .IFAIsFifo7 = 1,
             .AIsVCP7 = 1,
             .IFBIsFastSer7 = 1,
             .IoPinDrive = 0xC4A1,
             .SuspendOnD7Low = 1})},
    {"high-speed dual 93C56",
     {.Kind5D = true},
     "93C56",
     6,
     Common({.PullDownEnable = 1,
             .SerNumEnable = 1,
             .Is5D = 1,
             .IFAIsFifoTar7 = 1,
             .IFBIsFifo7 = 1,
             .IFBIsFifoTar7 = 1,
             .BIsVCP7 = 1})},
    {"high-speed quad 93C56",
     {.Kind5Q = true},
     "93C56",
     7,
     Common({.SerNumEnable = 1,
             .IoPinDrive = 0x1234,
             .Is5Q = 1,
             .AIsVCP8 = 1,
             .DIsVCP8 = 1,
             .BRIisTXDEN = 1,
             .CRIisTXDEN = 1})},
    {"high-speed quad 93C66",
     {.Kind5Q = true},
     "93C66",
     7,
     Common({.PlugAndPlay = 1,
             .SerNumEnable = 1,
             .Is5Q = 1,
             .BIsVCP8 = 1,
             .CIsVCP8 = 1,
             .ARIisTXDEN = 1,
             .DRIisTXDEN = 1})},
};

class EepromParse : public ProgrammerTest {
  protected:
    // The build as a chip of `size` reads it back: a 64-word part repeats itself in
    // the upper half.
    void ChipHoldsBuiltImage(const std::string& size) {
        auto& s = state();
        s.ReadBackImage = s.EepromImage;
        // A mirrored upper half gives ChecksByEitherLayout and the word-66 FIFO test the values a
        // real 64-word part returns.
        if (size == "93C46") {
            std::copy_n(s.EepromImage.begin(), 64, s.ReadBackImage.begin() + 64);
        }
    }
    EepromWords& readback() { return state().ReadBackImage; }
};

TEST_F(EepromParse, BuildThenParseGivesTheRecordBack) {
    for (const auto& c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        auto& s = state();
        s.Kinds = c.kinds;
        s.EepromSizeText = c.size;
        auto& r = RecordWithStrings("Maker", "A bridge", "", "SN000042");
        // ProgrammingRecord compares its string pointers too, so the expected record must point at
        // the same state buffers that the parse fills.
        const ProgrammingRecord expected = [&] {
            ProgrammingRecord e = c.fields;
            PointAtBuffers(e);
            return e;
        }();
        r = expected;
        BuildEepromImage(r);
        ChipHoldsBuiltImage(c.size);
        // Word 66 is set after the mirroring copy, because on a 93C46 that copy would put word 2
        // there and the parse takes the FIFO model from it.
        if (c.kinds.KindT4) readback()[66] = c.kinds.KindT4Fifo ? 0x0001 : 0x0000;

        ClearProgramData();
        // A fresh parse clears Kinds and sets only the flag of the reported type, so these stale
        // flags must not survive.
        s.Kinds = {.KindT2 = true, .Kind5Q = true};  // a fresh parse forgets the selection
        ASSERT_EQ(ParseImage(s.ProgramData, true, TypeIs(c.device_type)), kParseOk);
        EXPECT_EQ(s.ProgramData, expected);
        EXPECT_EQ(s.Kinds, c.kinds);
        // A fresh parse resets the size to 93C46; only a type word of 0x0056 or 0x0066 whose
        // checksum holds moves it to a 128-word part.
        EXPECT_EQ(s.EepromSizeText, c.size);
        EXPECT_EQ(BufferText(s.ManufacturerBuffer), "Maker");
        EXPECT_EQ(BufferText(s.DescriptionBuffer), "A bridge");
        EXPECT_EQ(BufferText(s.SerialBuffer), "SN000042");
    }
}

TEST_F(EepromParse, NotFreshKeepsTheSelectionAndAddsTheDeviceKind) {
    auto& s = state();
    s.Kinds.KindDual = true;
    s.EepromSizeText = "93C46";
    auto& r = RecordWithStrings("M", "D", "", "S");
    r.IsDual = 1;
    r.SerNumEnable = 1;
    BuildEepromImage(r);
    ChipHoldsBuiltImage("93C46");
    EXPECT_EQ(ParseImage(s.ProgramData, false, TypeIs(4)), kParseOk);
    EXPECT_TRUE(s.Kinds.KindDual);
    EXPECT_EQ(BufferText(s.SerialBuffer), "S");
    // A 64-word image with a zero upper half checks by the chip's own layout (type 0).
    ChipHoldsBuiltImage("93C56");
    // The reported type 0 makes the chip's own kind the second generation, so VerifyChecksum64
    // decides no matter which kind is selected.
    for (const KindFlags k : {KindFlags{}, {.KindDual = 1}, {.KindT4 = 1}, {.Kind5D = 1}}) {
        s.Kinds = k;
        EXPECT_EQ(ParseImage(s.ProgramData, false, TypeIs(0)), kParseOk);
    }
}

TEST_F(EepromParse, BlankOrBrokenImagesAreInvalid) {
    struct Case {
        const char* name;
        bool fresh;
        KindFlags selected;
        uint16_t word0;
        uint16_t word127;
        bool good_checksum;
        std::optional<uint32_t> device_type;
        KindFlags after;
        int result = kParseInvalid;
    };
    // Example, "erased dual, T4": type 4 makes the own kind dual rather than the selected T4, so
    // word 0 of 0xFFFF alone makes the image blank, and KindDual is added beside KindT4.
    const Case cases[] = {
        {"fresh blank", true, {}, 0xFFFF, 0x1111, true, 0, {.KindT2 = true}},
        {"fresh blank dual", true, {}, 0xFFFF, 0x1111, true, 4, {.KindDual = true}},
        {"invalid path sets no fourth generation", true, {}, 0xFFFF, 0x1111, true, 5, {}},
        {"bad checksum", true, {}, 0x0000, 0x1111, false, 1, {}},
        {"bad checksum, second generation", true, {}, 0x0000, 0x1111, false, 0, {.KindT2 = true}},
        {"not fresh, no sum", false, {.KindT2 = 1}, 0, 0, false, 6, {.KindT2 = 1, .Kind5D = 1}},
        {"not fresh, blank", false, {}, 0xFFFF, 1, true, 0, {.KindT2 = true}},
        // An erased or zeroed chip of another kind than the selected fourth generation.
        {"erased dual, T4", false, {.KindT4 = 1}, 0xFFFF, 1, true, 4, {.KindDual = 1, .KindT4 = 1}},
        {"zeroed quad, T4", false, {.KindT4 = 1}, 0, 0, false, 7, {.KindT4 = 1, .Kind5Q = 1}},
        {"no type, 128-word checksum holds", false, {}, 0, 1, false, {}, {}, kParseOk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& s = state();
        s.Kinds = c.selected;
        readback().fill(0);
        readback()[0] = c.word0;
        readback()[127] = c.word127;
        // Only the 64-word checksum at word 63 is set; flipping its low bit makes it fail.
        readback()[63] = ImageChecksum(readback(), 64) ^ (c.good_checksum ? 0 : 1);
        ClearProgramData();
        EXPECT_EQ(ParseImage(s.ProgramData, c.fresh, TypeIs(c.device_type)), c.result);
        EXPECT_EQ(s.Kinds, c.after);
    }
}

// Word 0 here is 0x0001, but the parse rebuilds ChipFlagsWord as (0x0001 & ~1) | 0 = 0, because
// word 66 reads 0xFFFF, which means no FIFO.
TEST_F(EepromParse, FourthGenerationWord66DecidesTheFifoModel) {
    auto& s = state();
    readback()[0] = 0x0001;
    readback()[66] = 0xFFFF;
    readback()[63] = ImageChecksum(readback(), 64);
    ClearProgramData();
    ASSERT_EQ(ParseImage(s.ProgramData, true, TypeIs(5)), kParseOk);
    EXPECT_EQ(s.ProgramData.T4IsFifoModel, 0);
    EXPECT_FALSE(s.Kinds.KindT4Fifo);
    EXPECT_EQ(s.ChipFlagsWord, 0x0000);

    readback()[0] = 0x0000;
    // Only bit 0 of word 66 counts: 0x0003 gives the FIFO model, exactly as 0x0001 would.
    readback()[66] = 0x0003;
    // Word 66 lies outside the 64 words the checksum covers, so the sum is recomputed only for
    // word 0.
    readback()[63] = ImageChecksum(readback(), 64);
    ASSERT_EQ(ParseImage(s.ProgramData, true, TypeIs(5)), kParseOk);
    EXPECT_EQ(s.ProgramData.T4IsFifoModel, 1);
    EXPECT_TRUE(s.Kinds.KindT4Fifo);
}

// A dual or high-speed image whose type word is unknown checks by either layout's
// checksum, whatever kind is selected; by neither, it is blank but to the fresh parse.
TEST_F(EepromParse, UnknownTypeWordTakesEitherChecksum) {
    auto& s = state();
    for (int type_word : {10, 12})
        for (int sum_at : {63, 127, 0})
            for (const KindFlags selected : {KindFlags{}, {.KindDual = true}, {.KindT4 = true}}) {
                SCOPED_TRACE(std::to_string(type_word) + " " + std::to_string(sum_at));
                readback().fill(0x1234);
                // 0x0099 is neither 0x0046, 0x0056 nor 0x0066, and for word 12 only its low byte
                // is compared.
                readback()[type_word] = 0x0099;
                // a 64-word image leaves the upper half of a larger part 0
                if (sum_at == 63) std::fill_n(readback().begin() + 64, 64, 0);
                // A sum_at of 0 leaves the image with no checksum; otherwise the sum covers words
                // 0 through sum_at.
                if (sum_at) readback()[sum_at] = ImageChecksum(readback(), sum_at + 1);
                s.Kinds = selected;
                s.EepromSizeText = "93C46";
                ClearProgramData();
                const bool fresh = selected == KindFlags{};
                EXPECT_EQ(ParseImage(s.ProgramData, fresh, TypeIs(type_word == 10 ? 4 : 6)),
                          sum_at || fresh ? kParseOk : kParseInvalid);
                // ChecksByEitherLayout tries the 64-word sum first, so only an image that checks
                // by the 128-word sum alone switches to 93C56.
                EXPECT_EQ(s.EepromSizeText, sum_at == 127 ? "93C56" : "93C46");
            }
}

TEST_F(EepromParse, SerialDisabledUnlessEnabledOrFirstGeneration) {
    auto& s = state();
    s.Kinds.KindT2 = true;
    s.EepromSizeText = "93C46";
    // SerNumEnable stays 0, so for any known kind the parse writes Disabled instead of copying
    // descriptor 9.
    auto& r = RecordWithStrings("M", "D", "", "SER");
    r.IsT2 = 1;
    BuildEepromImage(r);
    ChipHoldsBuiltImage("93C46");
    ClearProgramData();
    ASSERT_EQ(ParseImage(s.ProgramData, true, TypeIs(0)), kParseOk);
    EXPECT_EQ(BufferText(s.SerialBuffer), "Disabled");
    ClearProgramData();
    // Type 1 leaves every kind flag clear, and the first generation always copies the serial
    // string.
    ASSERT_EQ(ParseImage(s.ProgramData, true, TypeIs(1)), kParseOk);
    EXPECT_EQ(BufferText(s.SerialBuffer), "SER");
}

TEST_F(EepromParse, DescriptorsPointingAnywhereStayInsideImageAndBuffers) {
    struct Case {
        const char* name;
        const char* size;
        uint16_t pointer;
        size_t chars;
    };
    // Image of 'A' words with a zero at word 127; pointers with every extreme.
    const Case cases[] = {
        {"header at the last word, 126 characters", "93C66", 0xFEFE, 0},
        {"header near the end", "93C66", 0xFEF0, 7},
        {"length zero", "93C46", 0x0094, 0},
        {"header only", "93C46", 0x0294, 0},
        {"longest count, clamped to the buffer", "93C46", 0xFE94, 63},
        {"small part ignores bit 7", "93C46", 0x06FE, 2},
        {"large part uses it", "93C56", 0x06F0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& s = state();
        readback().fill(0x0041);
        readback()[0] = 0;
        readback()[10] = 0x0099;  // dual with an unknown type word: either checksum
        for (int w : {7, 8, 9}) readback()[w] = c.pointer;
        // The test relies on this dual config word to set SerNumEnable; otherwise the serial would
        // read Disabled and miss the expected lengths.
        readback()[5] = 0x0008;
        ClearProgramData();
        s.EepromSizeText = c.size;
        s.Kinds = {.KindDual = true};
        // Without a checksum a non-fresh parse gets no pass for the unknown type word, so the
        // image counts as blank until word 63 holds the 64-word sum.
        ASSERT_EQ(ParseImage(s.ProgramData, false, TypeIs(4)), kParseInvalid);
        readback()[63] = ImageChecksum(readback(), 64);
        ASSERT_EQ(ParseImage(s.ProgramData, false, TypeIs(4)), kParseOk);
        EXPECT_EQ(BufferText(s.ManufacturerBuffer).size(), c.chars);
        EXPECT_EQ(BufferText(s.SerialBuffer).size(), c.chars);
        // The plug-and-play word is header + count + 2: 255 for 0xFEFE, outside the image, and
        // word 11 (holding 0x41) for 0x0094, so in every case it reads 0.
        EXPECT_EQ(s.ProgramData.PlugAndPlay, 0);
    }
}

}  // namespace
}  // namespace pelmo

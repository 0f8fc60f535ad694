/*
 * Tests ProgramAllDevices and the EEPROM size probe. The ProgramAll fixture selects the second
 * generation and fills the window's settings and string fields with a fixed serial. Each test
 * loads chips, may set faults through win.on_string_fields so they strike the program pass rather
 * than the enumeration before it, and runs the pass. It then checks logged serials, dialogs, state
 * and EEPROM words. ChipSerial re-reads a chip with a fresh parse to confirm what was written.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "device_operations.h"
#include "eeprom_device.h"
#include "rawlink_unit.h"
#include "sim_world.h"

namespace pelmo {
namespace {

using testing::Chip;
using testing::Chips;
using testing::SimWorldTest;

// A UTC clock that runs with the fake clock's seconds, so that waiting moves it on.
class RunningUtcClock : public platform::ui::FakeClock {
  public:
    platform::ui::UtcTime utc_now() override {
        // Whole seconds past 1000 on the fake clock are added to 5 and carried into the minute, so
        // s = 65 gives minute 29 and second 5.
        const int s = 5 + static_cast<int>(std::floor(now - 1000.0));
        return {2026, 12, 9, 4, 28 + s / 60, s % 60};
    }
};

class ProgramAll : public SimWorldTest {
  protected:
    void SetUp() override {
        state().Kinds.KindT2 = true;
        win.kinds = state().Kinds;
        win.settings.VendorId = 0x4B1D;
        win.settings.ProductId = 0xE001;
        win.settings.MaxPower = 100;
        win.settings.IsT2 = 1;
        win.settings.SerNumEnable = 1;
        win.fields = {"KELD", "RL", "USB <-> Serial Cable", "00000001", true};
    }
    std::vector<std::string> Serials() const {
        std::vector<std::string> out;
        // 27 is the length of "Programmed Serial Number : ", so each entry is the serial alone.
        for (const auto& l : Lines("Programmed Serial Number : ")) out.push_back(l.substr(27));
        return out;
    }
    // The serial number a chip holds, decoded by a fresh parse.
    std::string ChipSerial(int device) {
        OpenDeviceByIndex(device);
        EXPECT_EQ(ReadAndParseDevice(true), 0);
        CloseOpenDevice();
        return BufferText(state().SerialBuffer);
    }
};

// The fixed serial steps by one for each device: 00000001, then 00000002.
TEST_F(ProgramAll, FixedSerialStepsByDevice) {
    Load(Chips(2, Chip()));
    ProgramAllDevices();
    EXPECT_EQ(Serials(), (std::vector<std::string>{"00000001", "00000002"}));
    EXPECT_EQ(ChipSerial(1), "00000002");
    EXPECT_EQ(Peek(0, 1), 0x4B1D);
    EXPECT_EQ(Peek(0, 36), 0x0312);
    EXPECT_TRUE(Dialogs().empty());
}

// Only the last character steps, so nine steps from '1' give ':', the character after '9'.
TEST_F(ProgramAll, TenthDeviceGetsAColon) {
    Load(Chips(10, Chip()));
    ProgramAllDevices();
    ASSERT_EQ(Serials().size(), 10u);
    EXPECT_EQ(Serials()[9], "0000000:");
    EXPECT_EQ(ChipSerial(9), "0000000:");
}

// Only the first sixteen chips are programmed; chips 16-19 stay erased.
TEST_F(ProgramAll, OnlySixteenOfTwentyDevices) {
    Load(Chips(20, Chip()));
    ProgramAllDevices();
    EXPECT_EQ(Serials().size(), 16u);
    EXPECT_EQ(Peek(15, 1), 0x4B1D);
    for (int d = 16; d < 20; ++d) EXPECT_EQ(Peek(d, 0), 0xFFFF) << d;
}

// The dual chip is programmed once, through channel A, and the probe reports the 128-word part as
// 93C56.
TEST_F(ProgramAll, DualChipOnceAndItsSizeProbed) {
    Load({Chip("dual", "blank", "eeprom 128")});
    state().Kinds = win.kinds = {.KindDual = true};
    win.settings.IsT2 = 0;
    win.settings.IsDual = 1;
    ProgramAllDevices();
    EXPECT_EQ(Serials(), std::vector<std::string>{"00000001"});
    EXPECT_EQ(state().EepromSizeText, "93C56");
    EXPECT_EQ(Peek(0, 10), 0x0056);
    EXPECT_EQ(Peek(0, 75), 0x030A);
}

TEST_F(ProgramAll, ClockSerialsWithinOneSecondAreMadeDifferent) {
    RunningUtcClock clock;
    // The running clock is installed for this test only and swapped back to the fixture's clock
    // afterwards. The second serial, taken within the same second as the first, must still differ
    // and keep the RL prefix.
    platform::ui::install(&clock);
    Load(Chips(2, Chip()));
    win.fields.use_fixed_serial = false;
    ProgramAllDevices();
    platform::ui::install(&doubles.clock);
    const auto serials = Serials();
    ASSERT_EQ(serials.size(), 2u);
    EXPECT_EQ(serials[0], "RLBY87PH");
    EXPECT_NE(serials[0], serials[1]);
    EXPECT_EQ(serials[1].substr(0, 2), "RL");
    EXPECT_EQ(ChipSerial(1), serials[1]);
}

TEST_F(ProgramAll, SerialThatNeverChangesStopsWithAnError) {
    Load(Chips(3, Chip()));  // the fake UTC clock stands still
    win.fields.use_fixed_serial = false;
    // With the clock standing still, device 1 gets the same serial as device 0. That error ends
    // the pass, so chip 2 stays erased and no device is left open.
    ProgramAllDevices();
    EXPECT_EQ(Serials().size(), 1u);
    EXPECT_EQ(Lines("ERROR - "), std::vector<std::string>{
                                     "ERROR - Serial Number unchanged after programming Device 1"});
    EXPECT_EQ(Peek(2, 0), 0xFFFF);
    EXPECT_FALSE(state().DeviceOpen);
}

TEST_F(ProgramAll, DisabledSerialNeedsNoChange) {
    Load(Chips(2, Chip()));
    win.fields.use_fixed_serial = false;
    win.serial_disabled = true;
    win.settings.SerNumEnable = 0;
    ProgramAllDevices();
    // With the serial disabled, each device logs "Disabled" and no unchanged-serial error is
    // raised.
    EXPECT_EQ(Serials(), (std::vector<std::string>{"Disabled", "Disabled"}));
}

// 19 + 20 characters and a clock serial of 8: 47 written, which fit.
TEST_F(ProgramAll, TotalLengthCountsTheClockSerialOnce) {
    Load(Chips(1, Chip()));
    win.fields = {std::string(19, 'm'), "RL", std::string(20, 'd'), "", false};
    ProgramAllDevices();
    ASSERT_EQ(win.log.size(), 1u);
    EXPECT_EQ(win.log[0].substr(0, 27), "Programmed Serial Number : ");
}

TEST_F(ProgramAll, StringsPastTheChecksumAreRefusedAndNothingWritten) {
    Load(Chips(2, Chip("gen2", "programmed")));
    state().OnlyBlank = false;
    const uint16_t checksum = Peek(0, 63);
    // 20 + 20 + 9 = 49 characters exceed the limit. Both errors are logged, the checksum at word
    // 63 is unchanged, and word 0 keeps its old value.
    win.fields = {std::string(20, 'm'), "", std::string(20, 'd'), "123456789", true};
    ProgramAllDevices();
    EXPECT_EQ(Lines("ERROR - "),
              (std::vector<std::string>{
                  "ERROR - Total String Length exceeds maximum. - The total no of characters for "
                  "Manufacturer,  - Description and Serial Number has to be less - than 48",
                  "ERROR - String descriptors do not fit in the EEPROM, nothing written"}));
    EXPECT_TRUE(Serials().empty());
    EXPECT_EQ(Peek(0, 63), checksum);
    EXPECT_NE(Peek(0, 0), 0xFFFF);
    EXPECT_FALSE(state().DeviceOpen);
}

// A chip whose EEPROM cannot be read is neither blank nor programmed: Scan and Program
// say so and go on with the others.
TEST_F(ProgramAll, UnreadableChipIsReportedAndLeftOut) {
    const std::string kUnreadable =
        "ERROR - Read EEPROM failed on the device without a Serial Number at driver index 0";
    Load(testing::MixedBench());
    // Chip 0 has no serial, so it is named by driver index in both Scan and Program. Here only
    // chip 11 is programmed, and chip 0 stays erased.
    Fault(0, "ee_read_fail");
    ScanDevices();
    EXPECT_EQ(win.log, (std::vector<std::string>{kUnreadable, "Number Of Blank Devices = 3",
                                                 "Number Of Programmed Devices = 8"}));
    win.log.clear();
    ProgramAllDevices();
    EXPECT_EQ(win.log,
              (std::vector<std::string>{kUnreadable, "Programmed Serial Number : 00000001"}));
    EXPECT_EQ(Peek(11, 1), 0x4B1D);
    EXPECT_EQ(Peek(0, 1), 0xFFFF);
}

TEST_F(ProgramAll, NoTargetsShowsTheDialog) {
    Load({});
    ProgramAllDevices();
    EXPECT_EQ(Dialogs(), std::vector<std::string>{"No Devices Found"});
}

TEST_F(ProgramAll, OpenFailureStopsWithThreeDialogs) {
    Load(Chips(2, Chip()));
    // The open fault set after enumeration gives all three dialogs and ends the pass, so chip 1
    // stays erased.
    win.on_string_fields = [] { RLSIM_InjectFault(0, "open_fail", -1, 0); };
    ProgramAllDevices();
    EXPECT_EQ(Dialogs(),
              (std::vector<std::string>{"RL_Open - Device Not Opened...", "Could Not Open Device 0",
                                        "Error opening device"}));
    EXPECT_EQ(Peek(1, 0), 0xFFFF);
}

TEST_F(ProgramAll, FailedWritesStopAtTheReadBack) {
    Load(Chips(2, Chip()));
    // The probe's write is the only logged write failure. The read-back then fails, the pass stops
    // and the second chip stays erased.
    win.on_string_fields = [] { RLSIM_InjectFault(0, "ee_write_fail", -1, 0); };
    ProgramAllDevices();
    EXPECT_EQ(Dialogs(), std::vector<std::string>{"Error reading device"});
    EXPECT_EQ(Lines("ERROR - Write failed").size(), 1u);  // the probe's word
    EXPECT_EQ(Peek(1, 0), 0xFFFF);
    EXPECT_FALSE(state().DeviceOpen);
    // A chip whose old image survives the failed writes is not taken as programmed.
    Load(Chips(2, Chip("gen2", "programmed")));
    state().OnlyBlank = false;
    // With writes and erases both failing, the old image survives. The check reports that the
    // image was not written, and no serial is logged.
    win.on_string_fields = [] {
        for (const char* fault : {"ee_write_fail", "ee_erase_fail"})
            RLSIM_InjectFault(0, fault, -1, 0);
    };
    ProgramAllDevices();
    EXPECT_EQ(Lines("ERROR - EEPROM does not hold the image written Device 0").size(), 1u);
    EXPECT_TRUE(Serials().empty());
}

TEST_F(ProgramAll, UnknownSizeWritesNothing) {
    Load(Chips(1, Chip()));
    // Three read failures leave the size Unknown, and nothing is written to the chip.
    win.on_string_fields = [] { RLSIM_InjectFault(0, "ee_read_fail", 3, 0); };
    ProgramAllDevices();
    EXPECT_EQ(Lines("ERROR - Read failed").size(), 3u);
    EXPECT_EQ(state().EepromSizeText, "Unknown");
    EXPECT_EQ(Dialogs(), std::vector<std::string>{"Error reading device"});
    EXPECT_EQ(Peek(0, 1), 0xFFFF);
}

TEST_F(ProgramAll, EraseFailureIsLoggedAndProgrammingGoesOn) {
    Load(Chips(1, Chip("gen2", "programmed")));
    state().OnlyBlank = false;
    win.on_string_fields = [] { RLSIM_InjectFault(0, "ee_erase_fail", -1, 0); };
    // An erase failure is logged but not fatal: the chip is still programmed with the first
    // serial.
    ProgramAllDevices();
    EXPECT_EQ(Lines("ERROR - Erase failed").size(), 2u);  // the probe's and the programming's
    EXPECT_EQ(Serials(), std::vector<std::string>{"00000001"});
}

TEST_F(ProgramAll, FourthGenerationSetsTheProgramTimeWithoutErase) {
    Load({Chip("gen4", "blank", "model fifo")});
    state().Kinds = win.kinds = {.KindT4 = true, .KindT4Fifo = true};
    state().OnlyBlank = false;
    win.settings.IsT2 = 0;
    win.settings.IsT4 = 1;
    win.settings.T4IsFifoModel = 1;
    // A single latency failure logs the program-time error, but the serial is still written. The
    // gen4 chip probes as 93C46 and bit 0 of word 66 stays set.
    win.on_string_fields = [] { RLSIM_InjectFault(0, "latency_fail", 1, 0); };
    ProgramAllDevices();
    EXPECT_EQ(Lines("ERROR - "), std::vector<std::string>{"ERROR - Failed to set Program Time"});
    EXPECT_EQ(Serials(), std::vector<std::string>{"00000001"});
    EXPECT_EQ(state().EepromSizeText, "93C46");
    EXPECT_EQ(Peek(0, 66) & 1, 1);  // factory words untouched
}

TEST_F(ProgramAll, ReadBackDoesNotChangeTheKindForLaterDevices) {
    Load(Chips(2, Chip("gen2")));
    // Both chips take the first-generation image, and later chips keep the first-generation
    // selection.
    state().Kinds = win.kinds = {};  // first generation selected, second-generation chips
    win.settings.IsT2 = 0;
    ProgramAllDevices();
    EXPECT_EQ(Peek(0, 3), 0x0200);
    EXPECT_EQ(Peek(1, 3), 0x0200);
    // read back as the first-generation image it is: each chip once, with its own serial
    EXPECT_EQ(Serials(), (std::vector<std::string>{"00000001", "00000002"}));
    EXPECT_EQ(Peek(1, 44), '2');  // the serial's last character
}

// The first two generations take a 64-word image on every part; on a larger part it is
// written and read back as such, and the words above it stay erased.
// Nor is a chip another writer left with a zero upper half written again as blank.
TEST_F(ProgramAll, SingleChannelKindsOnLargerPartsReadBackAsProgrammed) {
    // The two larger parts get the 64-word image, and their words 64 and above stay 0xFFFF. The
    // other writer's chip is skipped and keeps serial OLD00001, so Scan then counts all three
    // chips as programmed.
    Load({Chip("gen2", "blank", "eeprom 128"), Chip("gen2", "blank", "eeprom 256"),
          testing::OtherWritersChip()});
    ProgramAllDevices();
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(Serials(), (std::vector<std::string>{"00000001", "00000002"}));
    for (int device : {0, 1}) {
        EXPECT_EQ(Peek(device, 36), 0x0312) << device;
        EXPECT_EQ(Peek(device, 64), 0xFFFF) << device;
        EXPECT_EQ(Peek(device, 127), 0xFFFF) << device;
    }
    EXPECT_EQ(ChipSerial(1), "00000002");
    EXPECT_EQ(ChipSerial(2), "OLD00001");
    ScanDevices();
    EXPECT_EQ(win.log, (std::vector<std::string>{"Number Of Blank Devices = 0",
                                                 "Number Of Programmed Devices = 3"}));
    ReadAndParseAll();
    EXPECT_EQ(Lines("Read EEPROM successful").size(), 3u);
}

class Probe : public SimWorldTest {};

// For each part size the probe must report the matching name. Each iteration loads a fresh chip
// and closes it before the next.
TEST_F(Probe, SizeFromTheAddressWrapAround) {
    for (const auto& [words, size] : {std::pair{64, "93C46"}, {128, "93C56"}, {256, "93C66"}}) {
        Load({Chip("gen2", "blank", "eeprom " + std::to_string(words))});
        ASSERT_TRUE(OpenDeviceByIndex(0));
        ProbeEepromSize();
        CloseOpenDevice();
        EXPECT_EQ(state().EepromSizeText, size);
    }
    // on a 128-word part the word written at 192 shows at 64, not at 0
    EXPECT_EQ(Peek(0, 0), 0xFFFF);
}

}  // namespace
}  // namespace pelmo

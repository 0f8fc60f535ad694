/*
 * Tests the batch operations built on enumeration: Scan, Erase, Read, Read-and-parse, the
 * string-length check and Cycle. Each test loads a simulated world, adjusts the shared state and
 * the fake window `win`, and runs one operation. It then compares the window's log, dialogs, steps
 * and shown form data, and the EEPROM words Peek returns. Faults come either before the run
 * through Fault, or during it through FaultAfterLine. FaultAfterLine lets one device succeed
 * before the next one fails.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "device_operations.h"
#include "sim_world.h"

namespace pelmo {
namespace {

using testing::Chip;
using testing::Chips;
using testing::SimWorldTest;
using Texts = std::vector<std::string>;

class Operations : public SimWorldTest {
  protected:
    // OnlyBlank starts off here, so operations act on programmed chips too unless a test turns it
    // on.
    Operations() { state().OnlyBlank = false; }
    // Injects a fault on `device` when `line` is logged.
    void FaultAfterLine(const std::string& line, int device, const char* fault) {
        // The lambda copies its arguments because it runs long after this call returns. It injects
        // the fault each time a logged line equals `line`.
        win.on_line = [=](const std::string& l) {
            if (l == line) RLSIM_InjectFault(device, fault, -1, 0);
        };
    }
};

TEST_F(Operations, ScanWithNoDevices) {
    Load({});
    win.log = {"old line"};
    // Scan replaces the window log, so "old line" does not survive.
    ScanDevices();
    EXPECT_EQ(win.log, (Texts{"Number Of Blank Devices = 0", "Number Of Programmed Devices = 0"}));
}

// Only first channels are counted: the gen2 chip and hs-quad channel A are programmed and dual
// channel A is blank, giving 1 and 2. The dual chip's channel B is not counted.
TEST_F(Operations, ScanCountsFirstChannelsOnly) {
    Load({Chip("gen2", "programmed"), Chip("dual"), Chip("hs-quad", "programmed")});
    state().Kinds = {.Kind5Q = true};
    ScanDevices();
    EXPECT_EQ(win.log, (Texts{"Number Of Blank Devices = 1", "Number Of Programmed Devices = 2"}));
}

TEST_F(Operations, EraseEveryTarget) {
    Load(Chips(2, Chip("gen2", "programmed")));
    EraseAllDevices();
    EXPECT_EQ(win.log, (Texts{"Erase successful Device 0", "Erase successful Device 1"}));
    // Erased words read 0xFFFF. Words 1 and 63 are the first and last checked words of the 64-word
    // image.
    EXPECT_EQ(Peek(0, 1), 0xFFFF);
    EXPECT_EQ(Peek(1, 63), 0xFFFF);
}

TEST_F(Operations, EraseWithOnlyBlankLeavesProgrammedChips) {
    // The second chip's broken image counts as blank, so it alone is erased. It is logged as
    // Device 0, its position in the target list, not its driver index.
    Load({Chip("gen2", "programmed"), Chip("gen2", "blank", "words 0: 0000 1234")});
    state().OnlyBlank = true;
    EraseAllDevices();
    EXPECT_EQ(win.log, Texts{"Erase successful Device 0"});
    EXPECT_EQ(Peek(1, 1), 0xFFFF);  // the broken image counted as blank
    EXPECT_EQ(Peek(0, 1), 0x4B1D);
}

// Each chip is judged with the selected kind, whatever the chips before it (or the Scan
// before the Erase) decoded as: with OnlyBlank on no programmed chip is erased, with it
// off exactly the kind's targets are.
TEST_F(Operations, MixedBenchIsJudgedWithTheSelectedKind) {
    struct Case {
        const char* name;
        KindFlags kind;
        int blank, programmed;
        std::vector<int> erased_when_off;
    };
    // Worked row: with the second generation selected, Scan finds 4 blank and 8 programmed chips.
    // With OnlyBlank off, Erase clears programmed chips 1, 5, 7 and 8.
    const Case cases[] = {
        {"second generation", {.KindT2 = true}, 4, 8, {1, 5, 7, 8}},
        {"dual", {.KindDual = true}, 3, 4, {5}},
        {"high-speed quad", {.Kind5Q = true}, 3, 4, {1}},
    };
    for (const auto& c : cases) {
        for (bool only_blank : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (only_blank ? ", only blank" : ""));
            Load(testing::MixedBench());
            state().Kinds = c.kind;
            state().OnlyBlank = only_blank;
            ScanDevices();
            EXPECT_EQ(win.log,
                      (Texts{"Number Of Blank Devices = " + std::to_string(c.blank),
                             "Number Of Programmed Devices = " + std::to_string(c.programmed)}));
            EXPECT_EQ(state().Kinds, c.kind);
            EraseAllDevices();
            for (int chip : {1, 5, 7, 8}) {  // the programmed ones
                // A programmed chip counts as erased only when OnlyBlank is off and the case lists
                // it. Otherwise word 1 must still hold 0x4B1D.
                const bool erased = !only_blank && std::ranges::count(c.erased_when_off, chip);
                EXPECT_EQ(Peek(chip, 1), erased ? 0xFFFF : 0x4B1D) << chip;
            }
        }
    }
}

TEST_F(Operations, EraseWithNothingFound) {
    Load({Chip("dual")});
    state().Kinds = {.Kind5D = true};
    // A 5D selection matches nothing in a world holding one dual chip, so Erase logs its not-found
    // line and stops.
    EraseAllDevices();
    EXPECT_EQ(win.log, Texts{"No Devices found ..."});
}

// An erase failure on device 1 is logged and the loop reaches device 2. In the second run, an open
// failure shows two dialogs and ends the loop, so chip 2 keeps its image.
TEST_F(Operations, EraseFailureGoesOnOpenFailureStops) {
    Load(Chips(3, Chip("gen2", "programmed")));
    FaultAfterLine("Erase successful Device 0", 1, "ee_erase_fail");
    EraseAllDevices();
    EXPECT_EQ(win.log, (Texts{"Erase successful Device 0", "ERROR - Erase failed Device 1",
                              "Erase successful Device 2"}));

    Load(Chips(3, Chip("gen2", "programmed")));
    FaultAfterLine("Erase successful Device 0", 1, "open_fail");
    EraseAllDevices();
    EXPECT_EQ(win.log, Texts{"Erase successful Device 0"});
    EXPECT_EQ(Dialogs(), (Texts{"RL_Open - Device Not Opened...", "Could Not Open Device 1"}));
    EXPECT_EQ(Peek(2, 1), 0x4B1D);
}

TEST_F(Operations, ReadDumpsEachCountedDevice) {
    Load({Chip("gen2", "programmed"), Chip("dual", "programmed", "eeprom 128")});
    state().Kinds = {.KindDual = true};
    state().OnlyBlank = true;  // lists nothing, but every counted device is read
    ReadAllDevices();
    // Each device gives one success line and then 16 bytes per dump line. The gen2 image is 64
    // words, which is 128 bytes or 8 lines. The dual chip's image is 128 words, which is 16 lines.
    ASSERT_EQ(win.log.size(), 1u + 8 + 1 + 16);  // each as long as its own kind's image
    EXPECT_EQ(win.log[0], "Read EEPROM successful Device 0");
    EXPECT_EQ(win.log[1].substr(0, 13), "0000 : 00 00 ");
    // Words are shown low byte first: bytes 2-3 hold word 1, so 0x4B1D appears as "1D 4B".
    EXPECT_EQ(win.log[1].substr(7, 12), "00 00 1D 4B ");
    EXPECT_EQ(win.log[9], "Read EEPROM successful Device 1");
    // The sixteenth line of a 256-byte dump starts at byte 0xF0 = 240.
    EXPECT_EQ(win.log[25].substr(0, 7), "00F0 : ");
}

// The chip whose parse found the dual kind shows its upper half, where its strings are.
TEST_F(Operations, ReadDumpsEachChipByItsOwnKind) {
    // With the second generation selected, three devices are read: the gen2 chip and both dual
    // channels. Each dual channel dumps the 16 lines of its dual image.
    Load({Chip("gen2"), Chip("dual", "programmed", "eeprom 128")});
    state().Kinds = {.KindT2 = true};
    ReadAllDevices();
    EXPECT_EQ(Lines("Read EEPROM successful"),
              (Texts{"Read EEPROM successful Device 0", "Read EEPROM successful Device 1",
                     "Read EEPROM successful Device 2"}));
    EXPECT_EQ(win.log.size(), 3u + 8 + 2 * 16);
    EXPECT_EQ(state().Kinds, KindFlags{.KindT2 = true});
    // Nor does the selected kind lengthen a dump: 64 words, 80 for the fourth generation.
    Load({Chip("gen2", "programmed"), Chip("gen4", "programmed")});
    state().Kinds = {.KindDual = true};
    ReadAllDevices();
    // Two success lines, 8 dump lines for the gen2 chip and 10 for the gen4 chip, whose 80 words
    // make 160 bytes.
    EXPECT_EQ(win.log.size(), 2u + 8 + 10);
}

// The operations number their lines by position in their lists; the chip left out of
// them is named by the serial number the driver lists for it.
TEST_F(Operations, TheUnreadableChipIsNamedByItsSerialNumber) {
    // Chip 0 fails its read during enumeration and is reported once by the serial number the
    // driver lists. After the erase, blank chip 1 is Device 0, and ReadAndParseAll reports a blank
    // chip as a failed read.
    Load({Chip("gen2", "blank", "serial QX000001"), Chip(), Chip("gen2", "programmed")});
    Fault(0, "ee_read_fail");
    state().Kinds = {.KindT2 = true};
    state().OnlyBlank = true;
    const std::string unreadable =
        "ERROR - Read EEPROM failed on the device with Serial Number QX000001";
    EraseAllDevices();
    EXPECT_EQ(win.log, (Texts{unreadable, "Erase successful Device 0"}));
    ReadAndParseAll();
    EXPECT_EQ(win.log, (Texts{unreadable, "ERROR - Read EEPROM failed Device 0",
                              "Read EEPROM successful Device 1"}));
}

// A read failure on device 1 is logged and the loop goes on: three status lines plus two 8-line
// dumps. In the second run an open failure ends the loop after device 0.
TEST_F(Operations, ReadFailureGoesOnOpenFailureStops) {
    Load(Chips(3, Chip()));
    FaultAfterLine("Read EEPROM successful Device 0", 1, "ee_read_fail");
    ReadAllDevices();
    EXPECT_EQ(Lines("ERROR - "), Texts{"ERROR - Read EEPROM failed Device 1"});
    EXPECT_EQ(Lines("Read EEPROM successful").size(), 2u);
    EXPECT_EQ(win.log.size(), 3u + 2 * 8);

    win.history.clear();
    Load(Chips(3, Chip()));
    FaultAfterLine("Read EEPROM successful Device 0", 1, "open_fail");
    ReadAllDevices();
    EXPECT_EQ(Lines("Read EEPROM"), Texts{"Read EEPROM successful Device 0"});
}

// Channel A of the dual chip and the gen2 chip decode and are each shown through
// ProgramDataToForm. The blank chip logs a read failure and shows nothing.
TEST_F(Operations, ReadAndParseShowsEachDecodedDevice) {
    Load(
        {Chip("dual", "programmed"), Chip("gen2", "programmed", "vid 0x1234\npid 0x00AB"), Chip()});
    state().Kinds = {.KindDual = true};  // leaves channel B out
    ReadAndParseAll();
    EXPECT_EQ(win.log, (Texts{"Read EEPROM successful Device 0", "Read EEPROM successful Device 1",
                              "ERROR - Read EEPROM failed Device 2"}));
    EXPECT_EQ(win.steps, (Texts{"ProgramDataToForm", "ProgramDataToForm"}));
    ASSERT_EQ(win.shown.size(), 2u);
    EXPECT_EQ(win.shown[0].device_type_entry, 5);
    EXPECT_EQ(win.shown[0].device_type_text, "Tessel-3DA");
    EXPECT_EQ(win.shown[0].vid_pid_entry, 0);
    EXPECT_FALSE(win.shown[0].set_id_fields);
    EXPECT_EQ(win.shown[1].device_type_entry, 3);
    EXPECT_EQ(win.shown[1].vid_pid_entry, 2);
    EXPECT_EQ(win.shown[1].vendor_id_text, "1234");
    EXPECT_EQ(win.shown[1].product_id_text, "00AB");
}

// The type entry comes from the record's kind flag: none 1, IsT2 3, IsDual 5, IsT4 6, or 7 with
// KindT4Fifo selected, Is5D 9 and Is5Q 10. The same product id can map differently by kind: 0xE010
// gives vid_pid_entry 1 on the plain and 5Q records but 0 on the dual and 5D ones. A vendor other
// than 0x4B1D gives 2 and sets the id fields.
TEST(DecodedDetails, DeviceTypeAndVidPidEntries) {
    struct Case {
        ProgrammingRecord r;
        KindFlags kinds;
        int type_entry;
        int vid_pid_entry;
    };
    const Case cases[] = {
        {{.VendorId = 0x4B1D, .ProductId = 0xE001}, {}, 1, 0},
        {{.VendorId = 0x4B1D, .ProductId = 0xE010}, {}, 1, 1},
        {{.VendorId = 0x4B1D, .ProductId = 0xE010, .IsDual = 1}, {}, 5, 0},
        {{.VendorId = 0x4B1D, .ProductId = 0xE001, .IsT4 = 1}, {}, 6, 0},
        {{.VendorId = 0x4B1D, .ProductId = 0xE001, .IsT4 = 1}, {.KindT4Fifo = true}, 7, 0},
        {{.VendorId = 0x4B1D, .ProductId = 0xE010, .Is5D = 1}, {}, 9, 0},
        {{.VendorId = 0x4B1D, .ProductId = 0xE011, .Is5Q = 1}, {}, 10, 0},
        {{.VendorId = 0x4B1D, .ProductId = 0xE010, .Is5Q = 1}, {}, 10, 1},
        {{.VendorId = 0x1234, .ProductId = 0xE001, .IsT2 = 1}, {}, 3, 2},
    };
    for (const auto& c : cases) {
        const BasicDetails d = DecodedBasicDetails(c.r, c.kinds);
        EXPECT_EQ(d.device_type_entry, c.type_entry);
        EXPECT_EQ(d.device_type_text, kDeviceTypeNames[c.type_entry]);
        EXPECT_EQ(d.vid_pid_entry, c.vid_pid_entry);
        EXPECT_EQ(d.set_id_fields, c.vid_pid_entry == 2);
    }
}

// CheckStringLengths returns true when the strings fit. Otherwise it appends
// StringLengthError(limit) after the existing log lines without clearing them. A clock serial
// counts as 8 characters, so 20 + 20 + 8 = 48 fits the second generation. 20 + 18 + 8 = 46 is
// refused on 5D, and 20 + 20 + 8 fixed is refused on dual.
TEST_F(Operations, CheckStringLengthsCountsWhatProgramWrites) {
    struct Case {
        KindFlags kinds;
        StringFields fields;
        int limit;  // 0: the strings fit
    };
    const std::string m20(20, 'm');
    const Case cases[] = {
        {{.KindT2 = true}, {m20, "RL", std::string(20, 'd'), "", false}, 0},  // 48
        {{.KindT2 = true}, {m20, "RL", std::string(21, 'd'), "", false}, 48},
        {{.KindT2 = true}, {m20, "", std::string(20, 'd'), "123456789", true}, 48},
        {{.Kind5D = true}, {m20, "RL", std::string(18, 'd'), "", false}, 45},
        {{.KindDual = true}, {m20, "", std::string(20, 'd'), "12345678", true}, 47},
    };
    for (const auto& c : cases) {
        state().Kinds = c.kinds;
        win.log = {"old"};
        win.fields = c.fields;
        EXPECT_EQ(CheckStringLengths(), c.limit == 0) << c.fields.description.size();
        const Texts expected = c.limit == 0 ? Texts{} : Texts{"old", StringLengthError(c.limit)};
        EXPECT_EQ(win.log, expected);
        win.FormToProgramData(0);
        // The packed image must agree with the check, so both count the strings the same way.
        EXPECT_EQ(StringsFitImage(state().ProgramData), c.limit == 0);
    }
}

TEST_F(Operations, CycleEachTargetAndGoOnAfterFailures) {
    Load(Chips(3, Chip()));
    // Cycle takes its kinds from the window's selection, not from state().Kinds.
    win.kinds = {};
    RLSIM_InjectFault(0, "cycle_fail", 1, 0);
    FaultAfterLine("CyclePort successful Device 1", 2, "open_fail");
    // The cycle fault on device 0 and the open failure on device 2 each raise dialogs, and the
    // loop still reaches device 1. Every device must be closed afterwards.
    CycleAllDevices();
    EXPECT_EQ(win.steps, (Texts{"LockBasicDetails", "UpdateDeviceTypePage"}));
    EXPECT_EQ(win.log, (Texts{"CyclePort successful Device 1", "CyclePort failed Device 2"}));
    EXPECT_EQ(Dialogs(), (Texts{"No Valid Devices Found", "RL_Open - Device Not Opened...",
                                "Could Not Open Device 2"}));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(RLSIM_IsOpen(i));
}

// Cycling a port needs no EEPROM: the chip that cannot be read is cycled too.
TEST_F(Operations, CycleReachesTheChipWhoseEepromCannotBeRead) {
    Load(Chips(3, Chip()));
    Fault(1, "ee_read_fail");
    // The read fault on chip 1 does not stop its cycle: all three devices log success.
    CycleAllDevices();
    EXPECT_EQ(Lines("CyclePort"),
              (Texts{"CyclePort successful Device 0", "CyclePort successful Device 1",
                     "CyclePort successful Device 2"}));
}

TEST_F(Operations, CloseFailureAfterCycleIsShownAndCycleGoesOn) {
    Load(Chips(2, Chip()));
    FaultAfterLine("CyclePort successful Device 0", 0, "removed");
    // The "removed" fault makes device 0's close fail after its cycle. The close dialog appears,
    // DeviceOpen is still cleared, and device 1 is cycled.
    CycleAllDevices();
    EXPECT_EQ(win.log, (Texts{"CyclePort successful Device 0", "CyclePort successful Device 1"}));
    EXPECT_EQ(Dialogs(), Texts{"RL_Close - Device Not Found...."});
    EXPECT_FALSE(state().DeviceOpen);
}

TEST_F(Operations, CycleWithNoTargets) {
    Load({Chip("dual")});
    win.kinds = {.Kind5D = true};
    CycleAllDevices();
    EXPECT_EQ(win.log, Texts{"No Devices found ..."});
}

}  // namespace
}  // namespace pelmo

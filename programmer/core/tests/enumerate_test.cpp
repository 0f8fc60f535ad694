/*
 * Tests the enumeration layer: the channel-suffix checks, the upper-type check on a
 * fourth-generation chip, and the erase, program and read target finders run against simulated
 * chip worlds. Each test loads a world through SimWorldTest, sets the selected kinds and OnlyBlank
 * in the shared state, and calls one finder. It then checks the count the finder returns, the
 * prefix of TargetList it filled, and the blank and programmed counts it left. It also checks that
 * no device stays open and no dialog appears. The kRuleCases table drives most of these checks,
 * and its indices follow the world listing further down.
 */
#include "enumerate.h"

#include <gtest/gtest.h>

#include <functional>

#include "device_operations.h"
#include "rawlink_unit.h"
#include "sim_world.h"

namespace pelmo {
namespace {

using testing::Chip;
using testing::SimChip;
using testing::SimWorldTest;

// EndsWithChannelB holds only when the string ends in a B that is either the whole string or
// follows a blank, so "Tessel-3DB" fails. EndsWithLaterChannel accepts B, C or D in that position,
// but not A or E.
TEST(ChannelEndings, LastCharacterAfterABlank) {
    EXPECT_TRUE(EndsWithChannelB("Tessel-3D B"));
    EXPECT_TRUE(EndsWithChannelB("B"));
    EXPECT_FALSE(EndsWithChannelB("Tessel-3D A"));
    EXPECT_FALSE(EndsWithChannelB("Tessel-3DB"));
    EXPECT_FALSE(EndsWithChannelB("Tessel-5Q C"));
    EXPECT_FALSE(EndsWithChannelB(""));
    for (const char* d : {"X B", "X C", "X D", "D"}) EXPECT_TRUE(EndsWithLaterChannel(d)) << d;
    for (const char* d : {"X A", "X E", "XD", ""}) EXPECT_FALSE(EndsWithLaterChannel(d)) << d;
    // only the first 64 characters count
    EXPECT_TRUE(EndsWithChannelB(std::string(62, 'x') + " B"));
    // With 63 x's the 64th character is the blank and the B is the 65th, so the cut string ends in
    // a blank and the check fails.
    EXPECT_FALSE(EndsWithChannelB(std::string(63, 'x') + " B"));
}

// Test loads one blank gen4 chip with the extra spec `more`, opens driver index 0 through the
// shared state, and runs UpperTypeTest with the fifo and ignore flags. It then closes the device,
// so each call starts again from a fresh Load.
class UpperType : public SimWorldTest {
  protected:
    bool Test(const std::string& more, bool fifo, bool ignore) {
        Load({Chip("gen4", "blank", more)});
        state().DeviceIndex = 0;
        // OpenDevice reads DeviceIndex from the state, so the index must be set first; 0 means the
        // open succeeded.
        EXPECT_EQ(OpenDevice(), 0);
        const bool pass = UpperTypeTest(fifo, ignore);
        CloseDevice();
        return pass;
    }
};

// The check passes when the chip's model matches the fifo flag. A mismatch fails unless ignore is
// set.
TEST_F(UpperType, ModelBitMustMatchUnlessIgnored) {
    EXPECT_TRUE(Test("model uart", false, false));
    EXPECT_FALSE(Test("model uart", true, false));
    EXPECT_TRUE(Test("model uart", true, true));
    EXPECT_TRUE(Test("model fifo", true, false));
    EXPECT_FALSE(Test("model fifo", false, false));
    // word 66 blank counts as the UART model
    EXPECT_TRUE(Test("words 66: FFFF", false, false));
    // a broken complement fails even when the model is ignored
    EXPECT_FALSE(Test("words 64: 1234 1234", false, true));
}

// Devices of the worlds below, in order:
//   dual:   0 gen2 programmed, 1-2 dual blank (A, B), 3-4 dual programmed (A, B)
//   hs:     0 gen2 programmed, 1-2 hs-dual blank, 3-4 hs-dual programmed, 5-8 hs-quad blank
//   t4:     0 gen2 programmed, 1 gen4 blank, 2 gen4 programmed, 3 gen4 FIFO model blank,
//           4 gen4 blank with a broken upper type, 5 gen2 blank
//   single: 0 gen1 blank, 1 gen2 programmed, 2-3 dual blank, 4 gen2 blank
const std::vector<SimChip> kDualWorld = {Chip("gen2", "programmed"), Chip("dual"),
                                         Chip("dual", "programmed")};
// An hs-dual chip gives two driver devices and an hs-quad four, so these four chips make the nine
// devices 0-8.
const std::vector<SimChip> kHsWorld = {Chip("gen2", "programmed"), Chip("hs-dual"),
                                       Chip("hs-dual", "programmed"), Chip("hs-quad")};
const std::vector<SimChip> kT4World = {Chip("gen2", "programmed"),
                                       Chip("gen4"),
                                       Chip("gen4", "programmed"),
                                       Chip("gen4", "blank", "model fifo"),
                                       Chip("gen4", "blank", "words 64: 1234 1234"),
                                       Chip()};
const std::vector<SimChip> kSingleWorld = {Chip("gen1"), Chip("gen2", "programmed"), Chip("dual"),
                                           Chip()};
// other:  0 gen2 programmed, upper half zero; 1 gen2 programmed; 2 gen2 blank
const std::vector<SimChip> kOtherWorld = {testing::OtherWritersChip(), Chip("gen2", "programmed"),
                                          Chip()};

// One row per check: the world to load, the kinds to select, the finder to call and the OnlyBlank
// setting. It also holds the expected TargetList prefix and the BlankCount and ProgrammedCount the
// finder must leave.
struct RuleCase {
    const char* name;
    const std::vector<SimChip>* world;
    KindFlags selected;
    int32_t (*find)();
    bool only_blank;
    std::vector<int32_t> targets;
    int32_t blank;
    int32_t programmed;
};

// Designated initializers leave every other flag false. kFirst sets none, which the cases treat as
// the first-generation selection.
constexpr KindFlags kDual{.KindDual = true};
constexpr KindFlags k5D{.Kind5D = true};
constexpr KindFlags k5Q{.Kind5Q = true};
constexpr KindFlags kT4{.KindT4 = true};
constexpr KindFlags kT4Fifo{.KindT4 = true, .KindT4Fifo = true};
constexpr KindFlags kFirst{};
constexpr KindFlags kT2{.KindT2 = true};

// For example, "dual erase" on kDualWorld lists 1 and 3, the A channels of the blank and
// programmed dual chips, and counts one of each. "dual read" also lists the gen2 chip at 0, so its
// programmed count rises to 2.
const RuleCase kRuleCases[] = {
    {"dual erase", &kDualWorld, kDual, FindEraseTargets, false, {1, 3}, 1, 1},
    {"dual program", &kDualWorld, kDual, FindProgramTargets, false, {1, 3}, 1, 1},
    {"dual read", &kDualWorld, kDual, FindReadTargets, false, {0, 1, 3}, 1, 2},
    {"dual erase blank", &kDualWorld, kDual, FindEraseTargets, true, {1}, 1, 2},
    {"dual program blank", &kDualWorld, kDual, FindProgramTargets, true, {1}, 1, 1},
    {"dual read blank", &kDualWorld, kDual, FindReadTargets, true, {1}, 1, 2},
    {"5D erase", &kHsWorld, k5D, FindEraseTargets, false, {1, 3}, 1, 1},
    {"5D program", &kHsWorld, k5D, FindProgramTargets, false, {1, 3}, 1, 1},
    {"5D read", &kHsWorld, k5D, FindReadTargets, false, {0, 1, 3, 5}, 2, 2},
    {"5D erase blank", &kHsWorld, k5D, FindEraseTargets, true, {1, 5}, 2, 2},
    {"5D program blank", &kHsWorld, k5D, FindProgramTargets, true, {1}, 1, 1},
    {"5D read blank", &kHsWorld, k5D, FindReadTargets, true, {1, 5}, 2, 2},
    {"5Q erase", &kHsWorld, k5Q, FindEraseTargets, false, {5}, 1, 0},
    {"5Q program", &kHsWorld, k5Q, FindProgramTargets, false, {5}, 1, 0},
    {"5Q read", &kHsWorld, k5Q, FindReadTargets, false, {0, 1, 3, 5}, 2, 2},
    {"5Q erase blank", &kHsWorld, k5Q, FindEraseTargets, true, {1, 5}, 2, 2},
    {"5Q program blank", &kHsWorld, k5Q, FindProgramTargets, true, {5}, 1, 0},
    {"5Q read blank", &kHsWorld, k5Q, FindReadTargets, true, {1, 5}, 2, 2},
    {"T4 erase", &kT4World, kT4, FindEraseTargets, false, {1, 2}, 1, 1},
    {"T4 program", &kT4World, kT4, FindProgramTargets, false, {1, 2}, 1, 1},
    {"T4 FIFO program", &kT4World, kT4Fifo, FindProgramTargets, false, {3}, 1, 0},
    {"T4 read", &kT4World, kT4, FindReadTargets, false, {0, 1, 2, 3, 4, 5}, 4, 2},
    {"T4 erase blank", &kT4World, kT4, FindEraseTargets, true, {1, 3, 4, 5}, 4, 2},
    {"T4 program blank", &kT4World, kT4, FindProgramTargets, true, {1}, 1, 1},
    {"T4 FIFO program blank", &kT4World, kT4Fifo, FindProgramTargets, true, {3}, 1, 0},
    {"T4 read blank", &kT4World, kT4, FindReadTargets, true, {1, 3, 4, 5}, 4, 2},
    {"first erase", &kSingleWorld, kFirst, FindEraseTargets, false, {0, 1, 2, 3, 4}, 4, 1},
    {"first program", &kSingleWorld, kFirst, FindProgramTargets, false, {0, 1, 4}, 2, 1},
    {"second program", &kSingleWorld, kT2, FindProgramTargets, false, {0, 1, 4}, 2, 1},
    {"first read", &kSingleWorld, kFirst, FindReadTargets, false, {0, 1, 2, 3, 4}, 4, 1},
    {"first erase blank", &kSingleWorld, kFirst, FindEraseTargets, true, {0, 2, 3, 4}, 4, 1},
    {"first program blank", &kSingleWorld, kFirst, FindProgramTargets, true, {0, 4}, 2, 0},
    {"first read blank", &kSingleWorld, kFirst, FindReadTargets, true, {0, 2, 3, 4}, 4, 1},
    {"other writer read, dual", &kOtherWorld, kDual, FindReadTargets, false, {0, 1, 2}, 1, 2},
    {"other writer erase, 5Q", &kOtherWorld, k5Q, FindEraseTargets, true, {2}, 1, 2},
    {"other writer program, first", &kOtherWorld, kFirst, FindProgramTargets, true, {2}, 1, 0},
    {"other writer program, second", &kOtherWorld, kT2, FindProgramTargets, true, {2}, 1, 0},
};

class EnumerationRules : public SimWorldTest {};

TEST_F(EnumerationRules, EachKindPurposeAndOnlyBlank) {
    // Every case reloads its world, so targets, counts and open devices from the previous case
    // cannot leak into it.
    for (const auto& c : kRuleCases) {
        SCOPED_TRACE(c.name);
        Load(*c.world);
        auto& s = state();
        s.Kinds = c.selected;
        s.OnlyBlank = c.only_blank;
        const int32_t n = c.find();
        EXPECT_EQ(n, static_cast<int32_t>(c.targets.size()));
        // Only the first n entries are compared; entries after them are not checked here.
        EXPECT_EQ(std::vector<int32_t>(s.TargetList.begin(), s.TargetList.begin() + n), c.targets);
        EXPECT_EQ(s.BlankCount, c.blank);
        EXPECT_EQ(s.ProgrammedCount, c.programmed);
        EXPECT_FALSE(s.DeviceOpen);
        // No world in the table reaches driver index 12, so this covers every device any finder
        // could have opened.
        for (int i = 0; i < 12; ++i) EXPECT_FALSE(RLSIM_IsOpen(i));
        EXPECT_TRUE(Dialogs().empty());
    }
}

// With ignore_upper set, the FIFO-model chip at 3, which "T4 program" leaves out, becomes a third
// target after 1 and 2.
TEST_F(EnumerationRules, IgnoringTheUpperTypeTakesEitherModel) {
    Load(kT4World);
    state().Kinds = kT4;
    state().OnlyBlank = false;
    win.ignore_upper = true;
    EXPECT_EQ(FindProgramTargets(), 3);
    EXPECT_EQ(state().TargetList[2], 3);
}

// Each finder decodes chips of several kinds but must leave the selected kinds in state as it
// found them.
TEST_F(EnumerationRules, EveryEnumerationKeepsTheSelectedKind) {
    Load(kSingleWorld);
    state().Kinds = kFirst;
    state().OnlyBlank = false;
    for (auto find : {FindProgramTargets, FindEraseTargets, FindReadTargets}) {
        find();
        EXPECT_EQ(state().Kinds, kFirst);
    }
}

// Only indices 0-15 of the twenty blank chips are opened and listed. TargetList[16] stays 0, so
// nothing is written past the sixteenth entry.
TEST_F(EnumerationRules, OnlySixteenOfTwentyDevicesAreLookedAt) {
    Load(testing::Chips(20, Chip()));
    state().OnlyBlank = false;
    EXPECT_EQ(FindEraseTargets(), 16);
    EXPECT_EQ(state().OpenedCount, 16);
    EXPECT_EQ(state().TargetList[15], 15);
    EXPECT_EQ(state().TargetList[16], 0);
}

// Device 1 fails its open once. The finder shows the open dialog, skips the device and goes on, so
// device 2 lands in TargetList[1].
TEST_F(EnumerationRules, DeviceThatWillNotOpenIsSkippedAfterTheDialog) {
    Load(testing::Chips(3, Chip()));
    Fault(1, "open_fail", 1);
    state().OnlyBlank = false;
    EXPECT_EQ(FindReadTargets(), 2);
    EXPECT_EQ(state().TargetList[1], 2);
    EXPECT_EQ(Dialogs(), std::vector<std::string>{"RL_Open - Device Not Opened..."});
}

}  // namespace
}  // namespace pelmo

// Board discovery, the links, the start-up sequence and the firmware queries on the
// simulated board.
#include "rawlnk.h"
#include "sim_board.h"

namespace velmora {
namespace {

using testing::SimBoard;

// Neither board names a description, so each takes the simulator's default; the description test
// shows that default is the one Find_Board accepts.
constexpr char kTwoBoards[] = R"(
board first
  serial ZQ000001
board second
  serial ZQ000002
)";

// With no device listed, Find_Board returns empty before its loop, so no serial caption is set.
// Start-up must still finish without a message box.
TEST_F(SimBoard, NoDeviceAttachedStartUpCompletesWithoutBoard) {
    load("");
    Initialize_Variables();
    EXPECT_EQ(shared().BoardSerial, "");
    EXPECT_EQ(shared().CommsError, True);  // the open of no board failed
    EXPECT_EQ(shared().USB_Handle, nullptr);
    EXPECT_TRUE(console.sn_captions.empty());
    EXPECT_EQ(console.page_controls_hidden, 1);
    EXPECT_TRUE(doubles.ui.messages.empty());
}

// The count call fails once, so Find_Board gives up before asking for any description. Device 0 is
// never opened, so none is left open.
TEST_F(SimBoard, FailingDeviceCountFindsNoBoard) {
    load(testing::kOneBoard);
    RLSIM_InjectFault(0, "list_fail", 1, 0);
    Initialize_Variables();
    EXPECT_EQ(shared().BoardSerial, "");
    EXPECT_TRUE(console.sn_captions.empty());
    EXPECT_EQ(shared().CommsError, True);
    EXPECT_EQ(shared().USB_Handle, nullptr);
    EXPECT_EQ(RLSIM_IsOpen(0), 0);
}

// Find_Board opens the board only to prove it is free, then closes it through Close_USB, which
// also clears USB_Handle.
TEST_F(SimBoard, FindsTheBoardAndLeavesItClosed) {
    load(testing::kOneBoard);
    EXPECT_EQ(Find_Board(), "ZQ000042");
    EXPECT_EQ(console.sn_captions, (std::vector<std::string>{"ZQ000042"}));
    EXPECT_EQ(shared().USB_Handle, nullptr);
    EXPECT_EQ(RLSIM_IsOpen(0), 0);
}

// The first open fails because the board is busy, so the loop moves on to the second. Each caption
// is set before its open is tried, so both serials appear.
TEST_F(SimBoard, FirstBoardInUseElsewhereTakesTheSecond) {
    load(kTwoBoards);
    RL_HANDLE other = nullptr;  // another instance holds the first board
    ASSERT_EQ(RL_Open(0, &other), RL_OK);
    Initialize_Variables();
    EXPECT_EQ(shared().BoardSerial, "ZQ000002");
    EXPECT_EQ(console.sn_captions, (std::vector<std::string>{"ZQ000001", "ZQ000002"}));
    EXPECT_EQ(shared().CommsError, False);
    EXPECT_EQ(RLSIM_IsOpen(1), 1);  // the command link
    RL_Close(other);
}

// Both opens fail, so Find_Board returns empty. The label still keeps the last serial, because
// set_SNlabel runs before each open.
TEST_F(SimBoard, NoBoardOpensLabelShowsTheLastTried) {
    load(kTwoBoards);
    RLSIM_InjectFault(0, "open_fail", -1, 0);
    RLSIM_InjectFault(1, "open_fail", -1, 0);
    EXPECT_EQ(Find_Board(), "");
    EXPECT_EQ(console.sn_captions.back(), "ZQ000002");
}

// The description is compared with != against kBoardDescription, so only an exact, case-matching
// text counts. Non-matching boards never reach the caption.
TEST_F(SimBoard, DescriptionMustMatchWholeAndInCase) {
    load(R"(
board lower
  serial ZQ000010
  description "zoq onboard rs232 cntlr"
board longer
  serial ZQ000011
  description "ZOQ ONBOARD RS232 CNTLR 2"
board shorter
  serial ZQ000012
  description "ZOQ ONBOARD RS232"
board right
  serial ZQ000013
)");
    EXPECT_EQ(Find_Board(), "ZQ000013");
    EXPECT_EQ(console.sn_captions, (std::vector<std::string>{"ZQ000013"}));
}

// Protocol "4" sends '4', address, command and CR, and expects two reply bytes. Only the first,
// Reply1, is checked.
TEST_F(SimBoard, CommandLinkReachesTheController) {
    start();
    shared().Protocol = "4";
    shared().DevAddr = 0x16;
    shared().DevCmd = 0x09;
    SMB_Transaction();
    EXPECT_EQ(shared().CommsError, False);
    EXPECT_EQ(shared().Reply1, 0x34);
}

// The frame goes out at the monitor baud and gets no byte back, so read_reply flags a timeout.
// recover then closes the link and opens a fresh command link.
TEST_F(SimBoard, MonitorLinkIsNotACommandLink) {
    start();
    Close_USB();
    Open_USB_Monitor();
    ASSERT_EQ(shared().CommsError, False);
    RL_HANDLE monitor = shared().USB_Handle;
    shared().Protocol = "4";
    shared().DevAddr = 0x16;
    shared().DevCmd = 0x09;
    SMB_Transaction();  // the controller ignores frames at 1,200,000 baud
    EXPECT_EQ(shared().CommsTimeout, True);
    EXPECT_NE(shared().USB_Handle, monitor);  // recovery re-opened the command link
}

// The first close succeeds. The second finds no handle, calls no driver function, and only sets
// CommsError.
TEST_F(SimBoard, CloseWithoutLinkOnlySetsCommsError) {
    start();
    Close_USB();
    EXPECT_EQ(shared().CommsError, False);
    EXPECT_EQ(RLSIM_IsOpen(0), 0);
    Close_USB();
    EXPECT_EQ(shared().CommsError, True);
}

// open_by_serial closes the handle still held before opening again. Without that, the board would
// look busy to its own program.
TEST_F(SimBoard, OpeningAgainReleasesTheLinkStillOpen) {
    start();
    Open_USB_Cmd();  // a second open must not lose the first handle and find the board busy
    EXPECT_EQ(shared().CommsError, False);
    Close_USB();
    EXPECT_EQ(RLSIM_IsOpen(0), 0);
}

struct VersionCase {
    const char* world;
    const char* version;
};

class FirmwareVersion : public SimBoard, public ::testing::WithParamInterface<VersionCase> {};

// std::to_string of the byte gives decimal text, so 200 shows as "200". W replaces V's text only
// when its read returns RL_OK.
TEST_P(FirmwareVersion, DecimalTextOfTheByte) {
    load(GetParam().world);
    Initialize_Variables();
    Read_Version_V();
    Read_Version_W();
    EXPECT_EQ(shared().FirmwareVersionText, GetParam().version);
}

INSTANTIATE_TEST_SUITE_P(Boards, FirmwareVersion,
                         ::testing::Values(VersionCase{"board b\n serial S1\n firmware 2\n", "2"},
                                           VersionCase{"board b\n serial S1\n firmware 200\n",
                                                       "200"},
                                           VersionCase{"board b\n serial S1\n firmware 0\n", "0"}));

// Read_Version_V zeroes the buffer's head before asking, so the stale 'S' cannot show up as "83".
TEST_F(SimBoard, SilentBoardGivesZeroAlsoAfterAnotherReadFilledTheBuffer) {
    load("board b\n serial S1\n firmware 0\n");
    Initialize_Variables();
    shared().RxBuffer[0] = 'S';  // a capture chunk left by the monitor
    Read_Version_V();
    Read_Version_W();
    EXPECT_EQ(shared().FirmwareVersionText, "0");
}

// W's read returns status 4, which is not RL_OK for W, so V's "7" stays.
TEST_F(SimBoard, VersionWKeepsVAnswerWhenItsReadFails) {
    load("board b\n serial S1\n firmware 7\n device 0x16 battery\n");
    Initialize_Variables();
    Read_Version_V();
    RLSIM_InjectFault(0, "read_status_4", 1, 0);
    Read_Version_W();  // a read status other than 0 does not count for "W"
    EXPECT_EQ(shared().FirmwareVersionText, "7");

    // A query that did not go out whole reads nothing: a byte still waiting is no answer.
    const uint8_t earlier[] = {'4', 0x16, 0x09, 13};
    // A frame written straight to the link leaves its reply waiting in the queue.
    uint32_t written = 0;
    ASSERT_EQ(RL_Write(shared().USB_Handle, earlier, 4, &written), RL_OK);
    RLSIM_AdvanceMicros(10000);
    // The writes fail short, so neither query reads. W keeps "7", but V has already zeroed the
    // buffer's head and so shows "0".
    RLSIM_InjectFault(0, "short_write", 2, 0);
    Read_Version_W();
    EXPECT_EQ(shared().FirmwareVersionText, "7");
    Read_Version_V();
    EXPECT_EQ(shared().FirmwareVersionText, "0");
    EXPECT_EQ(shared().CommsError, True);
}

// With USB_Handle null, query_version returns before writing, so the log stays empty and the text
// keeps "3".
TEST_F(SimBoard, VersionQueriesWithNoLinkOpenSendNothing) {
    start();
    Read_Version_V();
    Read_Version_W();
    ASSERT_EQ(shared().FirmwareVersionText, "3");
    Close_USB();
    take_log();
    Read_Version_V();
    Read_Version_W();
    EXPECT_EQ(shared().FirmwareVersionText, "3");
    EXPECT_EQ(shared().CommsError, True);
    EXPECT_EQ(take_log(), "");
}

// busy_wait spins on the installed clock. The bounds check that each delay stops within 10 ms
// after its target.
TEST_F(SimBoard, DelaysWaitOnTheInstalledClock) {
    const double t0 = doubles.clock.now;
    Delay_50ms();
    const double t1 = doubles.clock.now;
    Delay_250ms();
    EXPECT_GE(t1 - t0, 0.05);
    EXPECT_LT(t1 - t0, 0.06);
    EXPECT_GE(doubles.clock.now - t1, 0.25);
    EXPECT_LT(doubles.clock.now - t1, 0.26);
}

}  // namespace
}  // namespace velmora

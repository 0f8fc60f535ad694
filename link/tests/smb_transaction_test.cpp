// Request frames, replies, failures and recovery of SMB_Transaction on the simulated board.
#include "rawlnk.h"
#include "sim_board.h"

namespace velmora {
namespace {

using testing::SimBoard;

// A plain device at 0x30 with known registers, beside the battery of kOneBoard.
constexpr char kFrameWorld[] = R"(
board bench
  serial ZQ000042
  device 0x16 battery
  device 0x30 plain
  reg 0x16 0x09 word 0x1234
  reg 0x16 0x20 block 0xA1 0xB2 0xC3
  reg 0x30 0x00 byte 0x5A
  reg 0x30 0x3C word 0xCDAB
  reg 0x30 0x3C01 word 0x4321
)";

// Puts one request into the shared state as the panel would. CommsError is cleared so that each
// check sees only what this transaction sets; the casts fit the address and command into the
// 16-bit fields.
void request(const char* letter, int addr, int cmd) {
    SharedState& s = shared();
    s.Protocol = letter;
    s.DevAddr = static_cast<int16_t>(addr);
    s.DevCmd = static_cast<int16_t>(cmd);
    s.CommsError = False;
}

// The battery's word 0x09 (0x1234) came whole, low byte first, with no failure.
void expect_battery_word() {
    EXPECT_EQ(shared().Reply1, 0x34);
    EXPECT_EQ(shared().Reply2, 0x12);
    EXPECT_EQ(shared().CommsError, False);
}

// One row of the frame table: a protocol letter, the write log it must produce, the replies it
// must store, and a register to read back afterwards.
struct FrameCase {
    const char* letter;
    const char* written;  // write log of the frame
    int reply1, reply2;
    int reg;  // register (extended above 0xFF) that the frame writes, 0 for none
    uint32_t reg_value;
};

// gtest calls this to name a failing case by its letter instead of dumping the struct's bytes.
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << '"' << c.letter << '"';
}

class Frames : public SimBoard, public ::testing::WithParamInterface<FrameCase> {};

// Each letter goes to device 0x30 with command 0x3C and data 0x01, 0x56 and 0x78; the letter
// decides which of these go into the frame.
TEST_P(Frames, WrittenAsOneFrameAndReplyStored) {
    const FrameCase& c = GetParam();
    start(kFrameWorld);
    RL_HANDLE link = shared().USB_Handle;
    request(c.letter, 0x30, 0x3C);
    shared().Data0 = 0x01;
    shared().Data1 = 0x56;
    shared().Data2 = 0x78;
    // Both replies are preset to 0x99, so a case that expects 0 shows that the transaction cleared
    // them.
    shared().Reply1 = shared().Reply2 = 0x99;
    SMB_Transaction();
    EXPECT_EQ(take_log(), c.written);
    EXPECT_EQ(shared().Reply1, c.reply1);
    EXPECT_EQ(shared().Reply2, c.reply2);
    EXPECT_EQ(shared().CommsError, False);
    EXPECT_EQ(shared().USB_Handle, link);  // no recovery
    if (c.reg) {
        uint32_t v = 0;
        // Read back through the simulator, to show that the write reached the device's register.
        ASSERT_EQ(RLSIM_GetRegister(0, 0x30, c.reg, -1, &v), 0);
        EXPECT_EQ(v, c.reg_value);
    }
}

// Worked rows: "C" sends 43 30 3C, then Data1 0x56 and CR, and register 0x3C then holds 0x56. "3"
// adds Data2, giving the word 0x7856 with Data1 as its low byte. "O" sends Data0 0x01 as the
// second command byte and reads 0x21, the low byte of 0x4321 at 0x3C01. "D" reads 0xAB, and "4"
// reads 0xAB then 0xCD, low byte first.
INSTANTIATE_TEST_SUITE_P(
    Letters, Frames,
    ::testing::Values(FrameCase{"0", "30 30 0D\n", 0, 0, 0, 0},
                      FrameCase{"2", "32 30 0D\n", 0x5A, 0, 0, 0},
                      FrameCase{"1", "31 30 3C 0D\n", 0, 0, 0, 0},
                      FrameCase{"D", "44 30 3C 0D\n", 0xAB, 0, 0, 0},
                      FrameCase{"4", "34 30 3C 0D\n", 0xAB, 0xCD, 0, 0},
                      FrameCase{"C", "43 30 3C 56 0D\n", 0, 0, 0x3C, 0x56},
                      FrameCase{"O", "4F 30 3C 01 0D\n", 0x21, 0, 0, 0},
                      FrameCase{"Q", "51 30 3C 01 0D\n", 0x21, 0x43, 0, 0},
                      FrameCase{"3", "33 30 3C 56 78 0D\n", 0, 0, 0x3C, 0x7856},
                      FrameCase{"P", "50 30 3C 01 56 0D\n", 0, 0, 0x3C01, 0x56},
                      FrameCase{"R", "52 30 3C 01 56 78 0D\n", 0, 0, 0x3C01, 0x7856},
                      // Not a letter of the table: nothing written, nothing read.
                      FrameCase{"X", "", 0, 0, 0, 0}, FrameCase{"U", "", 0, 0, 0, 0},
                      FrameCase{"44", "", 0, 0, 0, 0}, FrameCase{"", "", 0, 0, 0, 0}));

TEST_F(SimBoard, ReadWordAnsweredByTwoBytes) {
    start();
    request("4", 0x16, 0x09);
    SMB_Transaction();
    expect_battery_word();
    EXPECT_EQ(shared().CommsTimeout, False);
}

// The reply is cut after its first byte. Reply1 keeps 0x34, all three failure flags are set, and
// the link is closed and opened again, so the handle changes and the simulator reports it open.
TEST_F(SimBoard, ReplyCutAfterOneByteTimesOutAndReopensTheLink) {
    start();
    RL_HANDLE before = shared().USB_Handle;
    RLSIM_InjectFault(0, "short_reply", 1, 0);
    request("4", 0x16, 0x09);
    SMB_Transaction();
    EXPECT_EQ(shared().Reply1, 0x34);
    EXPECT_EQ(shared().Reply2, 0);
    EXPECT_EQ(shared().TimeoutFlag, True);
    EXPECT_EQ(shared().CommsTimeout, True);
    EXPECT_EQ(shared().CommsError, True);
    EXPECT_NE(shared().USB_Handle, before);
    EXPECT_EQ(RLSIM_IsOpen(0), 1);

    request("4", 0x16, 0x09);  // the re-opened link is a working command link
    SMB_Transaction();
    expect_battery_word();
}

// No device answers at 0x50, so the read receives nothing and RxCount stays 0.
TEST_F(SimBoard, NoDeviceAtAddressTimesOut) {
    start();
    request("D", 0x50, 0x01);
    SMB_Transaction();
    EXPECT_EQ(shared().CommsTimeout, True);
    EXPECT_EQ(shared().CommsError, True);
    EXPECT_EQ(shared().RxCount, 0);
}

TEST_F(SimBoard, ReadFailureLeavesNoStaleReplyForTheNextRequest) {
    start();
    // One read fails with a bad status. This is a read error, not a timeout, and the battery's
    // reply is left unread in the queue.
    RLSIM_InjectFault(0, "read_status", 1, 0);
    request("4", 0x16, 0x09);
    SMB_Transaction();
    EXPECT_EQ(shared().ReadErrFlag, True);
    EXPECT_EQ(shared().CommsError, True);
    EXPECT_EQ(shared().CommsTimeout, False);

    request("D", 0x30, 0x3C);  // not 0x34, 0x12 of the reply left unread
    SMB_Transaction();
    EXPECT_EQ(shared().CommsError, False);
    EXPECT_EQ(shared().Reply1, 0);
}

// Every read reports status 4 but still delivers its bytes. This is accepted: the replies are
// stored, the status is kept in USB_Status, and the link is not reopened.
TEST_F(SimBoard, ReadWithStatus4AndAByteIsGood) {
    start();
    RLSIM_InjectFault(0, "read_status_4", -1, 0);
    RL_HANDLE link = shared().USB_Handle;
    request("4", 0x16, 0x09);
    SMB_Transaction();
    EXPECT_EQ(shared().USB_Status, 4);
    expect_battery_word();
    EXPECT_EQ(shared().USB_Handle, link);
}

// The rest of a block whose head failed would be a request of its own (FF FF to 09). A
// write that returned 0 but sent less than asked (then the head is logged) failed as much.
TEST_F(SimBoard, WriteFailureEndsTheFrameAndNoReplyAfterItClearsTheError) {
    start();
    RL_HANDLE link = shared().USB_Handle;
    console.block_data = "33\r\n16\r\n09\r\nFF\r\nFF\r\n";
    // The first four runs make the write fail outright, so nothing is logged. The last four make
    // it send only part of the frame, so the head is logged and the rest of the frame is not sent.
    const std::pair<const char*, const char*> runs[] = {
        {"F", ""},           {"T", ""},           {"4", ""},           {"G", ""},
        {"F", "46 16 40\n"}, {"T", "54 16 40\n"}, {"4", "34 16 40\n"}, {"G", "47 16 40\n"}};
    for (const auto& [letter, head] : runs) {
        // An earlier request's reply (34 12) still waits in the queue when this write fails.
        const uint8_t earlier[] = {'4', 0x16, 0x09, 13};
        uint32_t written = 0;
        // Written straight through the driver, so that a reply is waiting in the queue before the
        // failing transaction.
        ASSERT_EQ(RL_Write(shared().USB_Handle, earlier, 4, &written), RL_OK);
        // Simulated time is moved on so that the earlier request is answered, and take_log then
        // drops its entry from the log.
        RLSIM_AdvanceMicros(10000);
        take_log();
        RLSIM_InjectFault(0, *head ? "short_write" : "write_fail", 1, 0);
        request(letter, 0x16, 0x40);
        shared().BlockCount = 5;
        SMB_Transaction();
        EXPECT_EQ(take_log(), head) << letter;
        EXPECT_EQ(shared().CommsError, True) << letter;   // and so recovered
        EXPECT_EQ(shared().ReadErrFlag, True) << letter;  // the panel shows "Err"
        EXPECT_EQ(shared().Reply1, 0) << letter;          // nothing of the old reply taken
        EXPECT_EQ(shared().BlockReadText, "") << letter;
    }
    // Across the eight failures, recovery replaced the link at least once.
    EXPECT_NE(shared().USB_Handle, link);
    request("4", 0x16, 0x09);
    SMB_Transaction();
    expect_battery_word();
}

TEST_F(SimBoard, RemovedBoardFailsWithoutHanging) {
    start();
    // The board stays removed, so reopening the link fails and leaves the handle null.
    RLSIM_InjectFault(0, "removed", -1, 0);
    request("4", 0x16, 0x09);
    SMB_Transaction();
    EXPECT_EQ(shared().CommsError, True);
    EXPECT_EQ(shared().USB_Handle, nullptr);  // the re-open failed
    SMB_Transaction();                        // and a request with no link fails too
    EXPECT_EQ(shared().CommsError, True);
}

// A block read receives a count byte and then the data: RxCount 4 is 1 + 3. Each data byte is kept
// as two hex digits followed by CR LF.
TEST_F(SimBoard, BlockReadOfThreeBytes) {
    start();
    request("G", 0x16, 0x20);
    SMB_Transaction();
    EXPECT_EQ(take_log(), "47 16 20 0D\n");
    EXPECT_EQ(shared().BlockCount, 3);
    EXPECT_EQ(shared().BlockCountHex, "03");
    EXPECT_EQ(shared().BlockReadText, "A1\r\nB2\r\nC3\r\n");
    EXPECT_EQ(shared().RxCount, 4);
    EXPECT_EQ(shared().CommsError, False);
}

// Register 0x55 of device 0x30 gives a count of 0, so only the count is read, and the old text is
// replaced by an empty one.
TEST_F(SimBoard, BlockReadOfNoBytesMakesOneRead) {
    start();
    shared().BlockReadText = "old\r\n";
    request("G", 0x30, 0x55);
    SMB_Transaction();
    EXPECT_EQ(shared().RxCount, 1);
    EXPECT_EQ(shared().BlockCount, 0);
    EXPECT_EQ(shared().BlockCountHex, "00");
    EXPECT_EQ(shared().BlockReadText, "");
    EXPECT_EQ(shared().CommsError, False);
}

// The head (letter, address, command, count) is one write, each data byte is a write of its own,
// and CR comes last. The register then holds 0xA2A1, with the first byte as the low one.
TEST_F(SimBoard, BlockWriteSendsEachByteAloneThenCR) {
    start();
    console.block_data = "A1\r\nA2\r\n";
    request("F", 0x16, 0x3C);
    shared().BlockCount = 2;
    SMB_Transaction();
    EXPECT_EQ(take_log(), "46 16 3C 02\nA1\nA2\n0D\n");
    EXPECT_EQ(shared().Reply1, 0);
    EXPECT_EQ(shared().CommsError, False);
    uint32_t v = 0;
    ASSERT_EQ(RLSIM_GetRegister(0, 0x16, 0x3C, -1, &v), 0);
    EXPECT_EQ(v, 0xA2A1u);
    EXPECT_TRUE(doubles.ui.messages.empty());
}

// With a count of 0, the head and CR are sent and the block text is not checked, so no message is
// shown.
TEST_F(SimBoard, BlockWriteOfNoBytesNeedsNoText) {
    start();
    request("F", 0x16, 0x3C);
    shared().BlockCount = 0;
    SMB_Transaction();
    EXPECT_EQ(take_log(), "46 16 3C 00\n0D\n");
    EXPECT_TRUE(doubles.ui.messages.empty());
}

// A last line without CR LF still counts as a complete byte.
TEST_F(SimBoard, BlockTextWithoutLastLineEndIsComplete) {
    start();
    console.block_data = "A1\r\nA2\r\nA3";
    request("F", 0x16, 0x3C);
    shared().BlockCount = 3;
    SMB_Transaction();
    EXPECT_EQ(take_log(), "46 16 3C 03\nA1\nA2\nA3\n0D\n");
}

// A block text that must be refused, with the count it is checked against.
struct RefusedText {
    const char* text;
    int count;
};

class RefusedBlock : public SimBoard, public ::testing::WithParamInterface<RefusedText> {};

// Nothing goes out; the invalid-entry message shows and repetition stops.
TEST_P(RefusedBlock, NothingWrittenAndInvalidEntryMessage) {
    start();
    // Two panel rows: each refusal unticks rows 1 and 2 and stops repetition once, which gives the
    // totals checked after both letters.
    shared().PanelCount = 2;
    console.block_data = GetParam().text;
    for (const char* letter : {"F", "T"}) {
        doubles.ui.messages.clear();
        request(letter, 0x16, 0x3C);
        shared().BlockCount = static_cast<uint8_t>(GetParam().count);
        RL_HANDLE link = shared().USB_Handle;
        SMB_Transaction();
        EXPECT_EQ(take_log(), "") << letter;
        EXPECT_EQ(doubles.ui.message_texts(),
                  (std::vector<std::string>{"One of the Addr, Cmd, Data entries are not valid"}));
        EXPECT_EQ(shared().HexValid, False);
        EXPECT_EQ(shared().TxLength, 0);
        EXPECT_EQ(shared().RxExpected, 0);
        EXPECT_EQ(shared().USB_Handle, link);  // no recovery
        // The refused request keeps its letter, unlike an accepted "T", which becomes "U".
        EXPECT_EQ(shared().Protocol, letter);
    }
    EXPECT_EQ(console.repeat_all_stops, 2);
    EXPECT_EQ(console.unticked, (std::vector<int>{1, 2, 1, 2}));
}

// The rows cover: fewer lines than the count, a half byte at the end, empty text, a non-hex byte,
// and lines ended by LF alone.
INSTANTIATE_TEST_SUITE_P(Texts, RefusedBlock,
                         ::testing::Values(RefusedText{"A1\r\nA2", 3},
                                           RefusedText{"A1\r\nA2\r\nA", 3}, RefusedText{"", 1},
                                           // A byte that is not hex is not sent as 0x00.
                                           RefusedText{"A1\r\nZZ\r\n", 2},
                                           RefusedText{"A1\nA2\nA3\n", 3}));

TEST_F(SimBoard, BlockWriteThenReadSendsUFrameAndReadsBlock) {
    start();
    console.block_data = "A1\r\nA2\r\n";
    // Set to "T" so the test can show that the row is rewritten to "U".
    shared().RowProtocol[0] = "T";
    request("T", 0x16, 0x20);
    shared().BlockCount = 2;
    SMB_Transaction();
    // After the block write, the read-back is a separate "U" frame made of the letter, the address
    // and CR, with no command byte.
    EXPECT_EQ(take_log(), "54 16 20 02\nA1\nA2\n55 16 0D\n");
    EXPECT_EQ(shared().Protocol, "U");
    EXPECT_EQ(shared().RowProtocol[0], "U");
    EXPECT_EQ(shared().BlockCount, 2);
    EXPECT_EQ(shared().BlockCountHex, "02");
    EXPECT_EQ(shared().BlockReadText, "A1\r\nA2\r\n");
    EXPECT_EQ(shared().CommsError, False);
}

TEST_F(SimBoard, GroupedRequestWrittenAsBuilt) {
    start(kFrameWorld);
    // The whole request is prebuilt in BlockBuffer and sent unchanged for RawLength bytes, as 53
    // 30 31 30 3C 77 0D.
    shared().BlockBuffer = std::string("S0") + '1' + '\x30' + '\x3C' + '\x77' + '\r';
    shared().RawLength = 7;
    request("S", 0, 0);
    SMB_Transaction();
    EXPECT_EQ(take_log(), "53 30 31 30 3C 77 0D\n");
    EXPECT_EQ(shared().Reply1, 0);
    EXPECT_EQ(shared().CommsError, False);
    uint32_t v = 0;
    ASSERT_EQ(RLSIM_GetRegister(0, 0x30, 0x3C, -1, &v), 0);
    EXPECT_EQ(v, 0x77u);
}

TEST_F(SimBoard, GroupedRequestBeyondItsTextOrTheBufferIsRefused) {
    start();
    RL_HANDLE link = shared().USB_Handle;
    // 8 runs past the two characters of text, 49 fills the text but is beyond the buffer, and -1
    // is negative. Each is refused before any write, with CommsError set and the link kept.
    for (int length : {8, 49, -1}) {
        shared().BlockBuffer = length == 49 ? std::string(49, 'S') : std::string("S0");
        shared().RawLength = static_cast<int16_t>(length);
        request("S", 0, 0);
        SMB_Transaction();
        EXPECT_EQ(take_log(), "") << length;
        EXPECT_EQ(shared().CommsError, True) << length;
        EXPECT_EQ(shared().USB_Handle, link);
    }
}

}  // namespace
}  // namespace velmora

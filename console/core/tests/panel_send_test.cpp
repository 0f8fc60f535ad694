/*
 * Tests of the panel send path, run against the simulated device of SimFixture. FakePanel and
 * FakeBlock stand in for the windows through the PanelFields and BlockFields interfaces, holding
 * their boxes as plain maps of texts. RecordingControls takes the console's calls from the link
 * layer and counts repeat stops. Each test sets up a fake, calls Send_Panel_Request or SendBlock,
 * then checks the wire text from writes(), the shared() state and the messages recorded in ui.ui.
 * The tests read writes() as the bytes sent since its last call, so calling it empties the record.
 */
#include "panel_send.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "sim_fixture.h"

namespace velmora {
namespace {

// The boxes of one panel as plain texts.
class FakePanel : public PanelFields {
  public:
    explicit FakePanel(int n) : n_(n) {}
    // The defaults send a valid Read Word. The empty ext and data boxes are ones Read Word does
    // not parse; otherwise the first test would show the invalid-entry message.
    std::map<PanelField, std::string> texts = {
        {PanelField::CmdProtocol, "Read Word"}, {PanelField::txt_Device_Addr, "16"},
        {PanelField::txt_Device_Cmd, "09"},     {PanelField::txt_Device_Cmdlsb, ""},
        {PanelField::txt_RW_LSByte, ""},        {PanelField::txt_RW_MSByte, ""},
        {PanelField::PageNumber, "0"}};
    bool page_first = false;
    // Starts ticked, so that a refused request can be seen to untick it.
    bool nonstop = true;
    // Counts rewrites of the page box, which Clamp_Page_Number makes only when the page had to
    // change.
    int page_writes = 0;

    int panel_number() const override { return n_; }
    // at() throws for a missing field, so a test that replaces the whole map must list every field
    // the send path reads.
    std::string text(PanelField f) const override { return texts.at(f); }
    bool SendBytePgNumber_ticked() const override { return page_first; }
    void set_PageNumber(const std::string& t) override {
        texts[PanelField::PageNumber] = t;
        ++page_writes;
    }
    void untick_Nonstop() override { nonstop = false; }

  private:
    int n_;
};

class FakeBlock : public BlockFields {
  public:
    // Read by default: a block read parses no count box.
    std::optional<BlockOption> option = BlockOption::Read;
    std::map<BlockField, std::string> texts = {{BlockField::txt_Block_Cmd_Addr, "16"},
                                               {BlockField::txt_Block_Device_Cmd, "20"},
                                               {BlockField::txt_Block_Count, "4"}};
    std::optional<BlockOption> selected_option() const override { return option; }
    std::string text(BlockField f) const override { return texts.at(f); }
};

// Records what the link layer does to the console's controls.
class RecordingControls : public ConsoleControls {
  public:
    // The data lines handed to the link layer for a block write; they show up as A1 and A2 on the
    // wire.
    std::string block_data = "A1\r\nA2\r\n";
    int repeat_stops = 0;
    void set_SNlabel(const std::string&) override {}
    void hide_page_number_controls() override {}
    std::string txt_Block_Data() override { return block_data; }
    void stop_repeat_all() override { ++repeat_stops; }
    void untick_nonstop(int) override {}
};

class PanelSend : public testing::SimFixture {
  protected:
    PanelSend() {
        install_console_controls(&controls);
        Initialize_Variables();
        // Empties the wire record, so each test sees only the bytes it sends.
        writes();
    }
    // Uninstalls the controls so that no later code reaches this fixture's member after it is
    // gone.
    ~PanelSend() override { install_console_controls(nullptr); }
    RecordingControls controls;
};

// The text Check_Entries shows when a hex box fails to parse.
constexpr const char* kInvalid = "One of the Addr, Cmd, Data entries are not valid";

TEST_F(PanelSend, ReadWordOfVoltageLeavesBothBytes) {
    FakePanel p(0);
    Send_Panel_Request(p, BusMode::SBS);
    // The first byte is the protocol letter "4" in ASCII, followed by address, command and a
    // closing 0D.
    EXPECT_EQ(writes(), "34 16 09 0D\n");
    // Letter "4" stores both reply bytes of the simulated device.
    EXPECT_EQ(shared().ResultLSB[0], 0x34);
    EXPECT_EQ(shared().ResultMSB[0], 0x30);
    EXPECT_EQ(shared().ResultReady[0], True);
    EXPECT_EQ(shared().RowProtocol[0], "4");
    EXPECT_EQ(shared().BusBusy, False);
    EXPECT_TRUE(ui.ui.messages.empty());
}

// Sweeps every mode, panel 0..8, class 0..11 and type, including the lower-case "read word". The
// expected refusal comes from command_mismatch itself, so the test checks that the send path
// follows it.
TEST_F(PanelSend, EveryClassAgainstEveryTypeOnEveryPanel) {
    const char* types[] = {"Quick Cmd",     "Send Byte",  "Receive Byte", "Write Byte",
                           "Read Byte",     "Write Word", "Read Word",    "Ext Write Byte",
                           "Ext Read Word", "read word"};
    for (BusMode mode : {BusMode::SBS, BusMode::PMBus, BusMode::I2C}) {
        for (int n = 0; n <= 8; ++n) {
            for (int16_t cls = 0; cls <= 11; ++cls) {
                for (const char* type : types) {
                    FakePanel p(n);
                    p.texts[PanelField::CmdProtocol] = type;
                    p.texts[PanelField::txt_Device_Cmdlsb] = "00";
                    p.texts[PanelField::txt_RW_LSByte] = "01";
                    p.texts[PanelField::txt_RW_MSByte] = "02";
                    shared().CmdClass[n] = cls;
                    ui.ui.messages.clear();
                    writes();
                    Send_Panel_Request(p, mode);
                    const bool refused = command_mismatch(mode, cls, type);
                    SCOPED_TRACE(std::to_string(n) + " class " + std::to_string(cls) + " '" + type +
                                 "' mode " + std::to_string(int(mode)));
                    if (refused) {
                        ASSERT_EQ(ui.ui.message_texts(),
                                  std::vector<std::string>{mismatch_message(n, cls)});
                        EXPECT_EQ(writes(), "");
                        EXPECT_FALSE(p.nonstop);
                    } else {
                        EXPECT_TRUE(ui.ui.messages.empty());
                        EXPECT_NE(writes(), "");
                        EXPECT_TRUE(p.nonstop);
                    }
                    // Send_Panel_Request clears the mismatch flag again after a refusal, and it
                    // releases BusBusy on both paths.
                    EXPECT_EQ(shared().CmdMismatch[n], False);
                    EXPECT_EQ(shared().BusBusy, False);
                }
            }
        }
    }
}

// The first wire byte is the type's letter, and the bytes after it show which boxes each type
// parses. The texts "3" and "b8" come out as 03 and B8.
TEST_F(PanelSend, ProtocolLettersAndParsedBoxesOnTheWire) {
    struct Case {
        const char* type;
        const char* wire;
    };
    const Case cases[] = {
        {"Quick Cmd", "30 B8 0D"},           {"Send Byte", "31 B8 03 0D"},
        {"Receive Byte", "32 B8 0D"},        {"Write Byte", "43 B8 03 11 0D"},
        {"Read Byte", "44 B8 03 0D"},        {"Write Word", "33 B8 03 11 22 0D"},
        {"Read Word", "34 B8 03 0D"},        {"Ext Write Byte", "50 B8 03 EE 11 0D"},
        {"Ext Read Byte", "4F B8 03 EE 0D"}, {"Ext Write Word", "52 B8 03 EE 11 22 0D"},
        {"Ext Read Word", "51 B8 03 EE 0D"}, {"Read word", "34 B8 03 0D"},
    };
    for (const auto& c : cases) {
        FakePanel p(3);
        p.texts = {{PanelField::CmdProtocol, c.type}, {PanelField::txt_Device_Addr, "b8"},
                   {PanelField::txt_Device_Cmd, "3"}, {PanelField::txt_Device_Cmdlsb, "ee"},
                   {PanelField::txt_RW_LSByte, "11"}, {PanelField::txt_RW_MSByte, "22"},
                   {PanelField::PageNumber, "0"}};
        Send_Panel_Request(p, BusMode::I2C);
        EXPECT_EQ(writes(), std::string(c.wire) + "\n") << c.type;
    }
}

TEST_F(PanelSend, HiddenBoxesStillParsedAndUnusedBoxesIgnored) {
    FakePanel p(0);
    p.texts[PanelField::CmdProtocol] = "Receive Byte";
    // Every type parses the address and the command, because request_boxes always starts with
    // those two.
    p.texts[PanelField::txt_Device_Cmd] = "";   // hidden for this type, but still parsed
    p.texts[PanelField::txt_RW_LSByte] = "zz";  // not parsed for a read
    Send_Panel_Request(p, BusMode::I2C);
    EXPECT_EQ(ui.ui.message_texts(), std::vector<std::string>{kInvalid});
    EXPECT_EQ(writes(), "");
    // parse_entry zeroes the entry whose text fails.
    EXPECT_EQ(shared().EntryCmd, 0);
    EXPECT_EQ(shared().BusBusy, False);
}

TEST_F(PanelSend, InvalidEntryZeroesItsValueAndKeepsResultReady) {
    FakePanel p(2);
    p.texts[PanelField::CmdProtocol] = "Write Word";
    p.texts[PanelField::txt_RW_LSByte] = "12";
    p.texts[PanelField::txt_RW_MSByte] = "1G";
    // request_valid is false, so Send_Page_First clamps the page and checks the address but writes
    // no page.
    p.page_first = true;  // nor is the page written
    shared().CmdClass[2] = 5;
    shared().ResultReady[2] = True;
    Send_Panel_Request(p, BusMode::SBS);
    EXPECT_EQ(ui.ui.message_texts(), std::vector<std::string>{kInvalid});
    EXPECT_EQ(shared().EntryMSB, 0);
    // The failed parse returns before ResultReady is cleared, so the earlier result stays ready.
    EXPECT_EQ(shared().ResultReady[2], True);
    EXPECT_EQ(writes(), "");
    // The failed check stops repetition through the console controls.
    EXPECT_EQ(controls.repeat_stops, 1);
}

TEST_F(PanelSend, PageTenIsWrittenAsSevenAndTheBoxRewritten) {
    FakePanel p(0);
    p.page_first = true;
    p.texts[PanelField::PageNumber] = "A";
    p.texts[PanelField::txt_Device_Addr] = "B8";
    p.texts[PanelField::txt_Device_Cmd] = "8B";
    shared().CmdClass[0] = 5;
    Send_Panel_Request(p, BusMode::PMBus);
    // Page "A" (10) is clamped to 7 and written as a Write Byte (43) to command 00 before the
    // request. Afterwards the request sets RowProtocol to its own letter again.
    EXPECT_EQ(writes(), "43 B8 00 07 0D\n34 B8 8B 0D\n");
    EXPECT_EQ(p.texts[PanelField::PageNumber], "7");
    EXPECT_EQ(shared().RowProtocol[0], "4");
    EXPECT_TRUE(ui.ui.messages.empty());
}

TEST_F(PanelSend, PageTextThatIsNotHexWritesPageZeroSilently) {
    FakePanel p(4);
    p.page_first = true;
    p.texts[PanelField::PageNumber] = "G";
    p.texts[PanelField::txt_Device_Addr] = "B8";
    p.texts[PanelField::txt_Device_Cmd] = "8B";
    Send_Panel_Request(p, BusMode::I2C);
    EXPECT_EQ(writes(), "43 B8 00 00 0D\n34 B8 8B 0D\n");
    // A page text that is not hex parses as 0 with no message, and 0 needs no clamping, so the box
    // is not rewritten.
    EXPECT_EQ(p.page_writes, 0);
    EXPECT_TRUE(ui.ui.messages.empty());
}

TEST_F(PanelSend, InvalidAddressWithPageFirstShowsTheMessageTwiceAndSendsNothing) {
    FakePanel p(0);
    p.page_first = true;
    p.texts[PanelField::txt_Device_Addr] = "X8";
    Send_Panel_Request(p, BusMode::I2C);
    // The address fails twice: once in Send_Page_First and once in the request's own parse.
    EXPECT_EQ(ui.ui.message_texts(), (std::vector<std::string>{kInvalid, kInvalid}));
    EXPECT_EQ(writes(), "");
    EXPECT_EQ(shared().BusBusy, False);
}

TEST_F(PanelSend, ReadByteClearsTheHighSlotAndWritesKeepBoth) {
    shared().ResultLSB[5] = 0x11;
    shared().ResultMSB[5] = 0x22;
    FakePanel w(5);
    w.texts[PanelField::CmdProtocol] = "Write Byte";
    w.texts[PanelField::txt_RW_LSByte] = "01";
    Send_Panel_Request(w, BusMode::I2C);
    EXPECT_EQ(shared().ResultLSB[5], 0x11);
    EXPECT_EQ(shared().ResultMSB[5], 0x22);
    FakePanel r(5);
    r.texts[PanelField::CmdProtocol] = "Read Byte";
    Send_Panel_Request(r, BusMode::I2C);
    // Letter "C" stores no result, so the earlier slots survive the write. A Read Byte stores
    // Reply1 and zeroes the high slot.
    EXPECT_EQ(shared().ResultMSB[5], 0);
}

TEST_F(PanelSend, TimedOutReplySetsPanelError) {
    RLSIM_InjectFault(0, "no_reply", 1, 0);
    FakePanel p(6);
    Send_Panel_Request(p, BusMode::I2C);
    // The timed-out reply still marks the result ready; the error travels in PanelError.
    EXPECT_EQ(shared().PanelError[6], True);
    EXPECT_EQ(shared().ResultReady[6], True);
    FakePanel again(6);
    Send_Panel_Request(again, BusMode::I2C);
    // Every transaction sets PanelError anew, so a good reply clears the earlier error.
    EXPECT_EQ(shared().PanelError[6], False);
}

TEST_F(PanelSend, SendStartedFromInsideAnotherSendsMessageBoxIsSkipped) {
    FakePanel inner(1);
    int nested = 0;
    ui.ui.on_message = [&](const platform::ui::MessageBox&) {
        ++nested;
        // The outer request holds BusBusy while its mismatch box is open, so this nested call
        // returns at once without sending.
        Send_Panel_Request(inner, BusMode::I2C);  // a repeat tick inside the box
    };
    FakePanel outer(0);
    shared().CmdClass[0] = 7;  // always refused
    Send_Panel_Request(outer, BusMode::SBS);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(writes(), "");
    EXPECT_EQ(shared().BusBusy, False);
    ui.ui.on_message = nullptr;
    Send_Panel_Request(inner, BusMode::I2C);  // the next tick sends it
    EXPECT_EQ(writes(), "34 16 09 0D\n");
}

TEST_F(PanelSend, BlockReadWriteAndProcessCall) {
    FakeBlock b;
    SendBlock(b);
    EXPECT_EQ(writes(), "47 16 20 0D\n");
    EXPECT_EQ(shared().ResultReady[0], True);
    // SendBlock always calls Stop_Repeat_All first.
    EXPECT_EQ(controls.repeat_stops, 1);
    EXPECT_FALSE(shared().BlockReadText.empty());

    b.option = BlockOption::Write;
    b.texts[BlockField::txt_Block_Count] = "2";
    SendBlock(b);
    // A block write sends the parsed count (02), then each data line, then the closing 0D.
    EXPECT_EQ(writes(), "46 16 20 02\nA1\nA2\n0D\n");
    EXPECT_EQ(shared().RowProtocol[0], "F");

    b.option = BlockOption::WriteRead;
    SendBlock(b);
    // A write-read sends a second protocol letter (55) after the data lines.
    EXPECT_EQ(writes(), "54 16 20 02\nA1\nA2\n55 16 0D\n");
    EXPECT_EQ(shared().RowProtocol[0], "U");
}

TEST_F(PanelSend, BlockCountIsNotParsedForARead) {
    FakeBlock b;
    b.texts[BlockField::txt_Block_Count] = "nonsense";
    shared().BlockTxCount = 9;
    SendBlock(b);
    EXPECT_TRUE(ui.ui.messages.empty());
    EXPECT_EQ(shared().BlockTxCount, 9);
    b.option = BlockOption::Write;
    SendBlock(b);
    EXPECT_EQ(ui.ui.message_texts(), std::vector<std::string>{kInvalid});
    // After a failed parse the count is already zeroed and is still stored in BlockTxCount before
    // the return.
    EXPECT_EQ(shared().BlockTxCount, 0);
}

TEST_F(PanelSend, BlockIgnoresBusBusy) {
    shared().BusBusy = True;
    FakeBlock b;
    SendBlock(b);
    EXPECT_EQ(writes(), "47 16 20 0D\n");
    // SendBlock neither tests BusBusy nor changes it.
    EXPECT_EQ(shared().BusBusy, True);
}

}  // namespace
}  // namespace velmora

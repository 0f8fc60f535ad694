// A driver library that cannot be loaded is a failed call, never a crash: with a board
// attached, start-up still completes, without it.
#include <sys/stat.h>
#include <unistd.h>

#include "driver_binding.h"
#include "sim_board.h"

namespace velmora {
namespace {

// Fixture on one simulated board whose driver library name points at a file that does not exist,
// so every driver call takes the path for a library that cannot be loaded.
class MissingDriver : public testing::SimBoard {
  protected:
    // Read when the fixture is built, before SetUp renames the library, so TearDown can put the
    // real name back for the tests that follow.
    std::string saved = driver::library_name();
    void SetUp() override {
        SimBoard::SetUp();
        load(testing::kOneBoard);
        // Renamed after the board is loaded, so any failure here comes from binding the library
        // and not from a missing device.
        driver::set_library_name("librawlnk-not-here.so");
    }
    void TearDown() override {
        driver::set_library_name(saved);
        SimBoard::TearDown();
    }
};

TEST_F(MissingDriver, CallsReportAFailureThatIsNotTheGoodReadStatus) {
    uint32_t count = 99;
    // The listing call itself returns the missing-driver code instead of crashing.
    EXPECT_EQ(driver::RL_ListDevices(&count, nullptr, RL_LIST_NUMBER_ONLY), driver::kDriverMissing);
    EXPECT_NE(driver::kDriverMissing, RL_OK);
    // A read may come back with status 4 and still count as good, so the missing-driver code must
    // differ from 4 as well as from RL_OK.
    EXPECT_NE(driver::kDriverMissing, 4u);
}

TEST_F(MissingDriver, StartUpCompletesWithCommsErrorAndNoBoard) {
    // A serial left over from an earlier start must be wiped when the library cannot be bound.
    shared().BoardSerial = "stale";
    ::testing::internal::CaptureStderr();
    Initialize_Variables();
    const std::string err = ::testing::internal::GetCapturedStderr();
    // A position of 0 means the captured text starts with this message; the next check allows
    // exactly one newline, at the end.
    EXPECT_EQ(err.find("velmora: cannot use the driver library: librawlnk-not-here.so"), 0u);
    EXPECT_EQ(err.find('\n'), err.size() - 1);  // the reason, once
    EXPECT_EQ(shared().CommsError, True);
    EXPECT_EQ(shared().BoardSerial, "");
    EXPECT_EQ(shared().USB_Handle, nullptr);
    EXPECT_EQ(console.page_controls_hidden, 1);
    EXPECT_TRUE(console.sn_captions.empty());
    EXPECT_TRUE(doubles.ui.messages.empty());  // the console, not this layer, tells the user
    EXPECT_EQ(RLSIM_IsOpen(0), 0);

    // A FIFO beside the program is refused unopened; a dangling link there is named after
    // the loader's own reason. Each once.
    const std::string beside = App_Folder() + "/librawlnk-beside.so";
    const std::string said = "velmora: cannot use the driver library: ";
    // A FIFO and then a dangling symlink at the same path; each gives exactly one line naming its
    // own reason.
    for (const bool fifo : {true, false}) {
        ::unlink(beside.c_str());
        // The unlink just above removes the node of the previous pass, so each pass can create its
        // own at the same path.
        ASSERT_EQ(fifo ? ::mkfifo(beside.c_str(), 0600) : ::symlink("nowhere.so", beside.c_str()),
                  0);
        driver::set_library_name("librawlnk-beside.so");
        ::testing::internal::CaptureStderr();
        Initialize_Variables();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  said + (fifo ? beside + ": not a regular file\n"
                               : "librawlnk-beside.so: cannot open shared object file: No such "
                                 "file or directory (" +
                                     beside + ": is a link to a missing file)\n"));
    }
    ::unlink(beside.c_str());
}

TEST_F(MissingDriver, TransactionAndVersionQueriesFailAndReturn) {
    Initialize_Variables();
    // Start-up has already set the flag, so it is cleared here; the check that follows then shows
    // the transaction sets it again.
    shared().CommsError = False;
    SMB_Transaction();
    EXPECT_EQ(shared().CommsError, True);
    EXPECT_EQ(shared().Reply1, 0);
    shared().FirmwareVersionText = "3";
    Read_Version_V();
    Read_Version_W();
    EXPECT_EQ(shared().FirmwareVersionText, "3");
}

// A failed bind is not remembered: with the real name restored, the next start-up binds and reads
// the loaded board's serial.
TEST_F(MissingDriver, BindsOnceTheLibraryIsThere) {
    Initialize_Variables();
    driver::set_library_name(saved);
    Initialize_Variables();
    EXPECT_EQ(shared().BoardSerial, "ZQ000042");
    EXPECT_EQ(shared().CommsError, False);
}

}  // namespace
}  // namespace velmora

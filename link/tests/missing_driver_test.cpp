// A driver library that cannot be loaded is a failed call, never a crash: with a board
// attached, start-up still completes, without it.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "driver_binding.h"
#include "sim_board.h"
#include "win/tests/temp_dir.h"

namespace velmora {
namespace {

class MissingDriver : public testing::SimBoard {
  protected:
    std::string saved = driver::library_name();
    platform::win::testing::EnvVar path{"LD_LIBRARY_PATH", std::getenv("LD_LIBRARY_PATH")};
    const platform::win::testing::TempDir tmp;
    const std::string dir = tmp.path();
    static std::string beside(const char* name) { return App_Folder() + "/" + name; }
    static constexpr const char *row = "librawlnk-row.so", *gone = "librawlnk-gone.so";
    void SetUp() override {
        SimBoard::SetUp();
        load(testing::kOneBoard);
        driver::set_library_name("librawlnk-not-here.so");
    }
    void TearDown() override {
        driver::set_library_name(saved);
        for (const char* link : {row, gone}) ::unlink(beside(link).c_str());
        SimBoard::TearDown();
    }
};

TEST_F(MissingDriver, CallsReportAFailureThatIsNotTheGoodReadStatus) {
    uint32_t count = 99;
    EXPECT_EQ(driver::RL_ListDevices(&count, nullptr, RL_LIST_NUMBER_ONLY), driver::kDriverMissing);
    EXPECT_NE(driver::kDriverMissing, RL_OK);
    EXPECT_NE(driver::kDriverMissing, 4u);
}

TEST_F(MissingDriver, StartUpCompletesWithCommsErrorAndNoBoard) {
    shared().BoardSerial = "stale";
    ::testing::internal::CaptureStderr();
    Initialize_Variables();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("velmora: cannot use the driver library: librawlnk-not-here.so"), 0u);
    EXPECT_EQ(err.find('\n'), err.size() - 1);  // the reason, once
    EXPECT_EQ(shared().CommsError, True);
    EXPECT_EQ(shared().BoardSerial, "");
    EXPECT_EQ(shared().USB_Handle, nullptr);
    EXPECT_EQ(console.page_controls_hidden, 1);
    EXPECT_TRUE(console.sn_captions.empty());
    EXPECT_TRUE(doubles.ui.messages.empty());  // the console, not this layer, tells the user
    EXPECT_EQ(RLSIM_IsOpen(0), 0);

    // Only a FIFO is kept from the loader; it passes a 32-bit copy by itself.
    const std::string fifo = dir + "/fifo", hw = dir + "/hw", cls = dir + "/cls",
                      caps = hw + "/glibc-hwcaps/x86-64-v2";
    for (const std::string& sub : {fifo, caps, cls}) std::filesystem::create_directories(sub);
    for (const std::string& sub : {fifo, caps})
        ASSERT_EQ(::mkfifo((sub + "/" + row).c_str(), 0600), 0);
    std::filesystem::copy_file(App_Folder() + "/librawlnk.so", cls + "/" + row);
    std::fstream(cls + "/" + row, std::ios::in | std::ios::out).seekp(4).put(1);
    for (const char* link : {row, gone}) ::unlink(beside(link).c_str());
    ASSERT_EQ(::symlink("librawlnk.so", beside(row).c_str()), 0);
    ASSERT_EQ(::symlink("nowhere.so", beside(gone).c_str()), 0);
    const std::string says = "velmora: cannot use the driver library: ";
    for (const auto& [name, path, told] :
         {std::tuple{row, ":" + fifo, fifo + "/" + row + ": not a regular file"},
          {row, cls + ";" + hw, caps + "/" + row + ": not a regular file"},
          {gone, fifo, beside(gone) + ": is a link to a missing file"},
          {row, cls, std::string()}}) {
        driver::set_library_name(name);
        ::setenv("LD_LIBRARY_PATH", path.c_str(), 1);
        ::testing::internal::CaptureStderr();
        Initialize_Variables();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  told.empty() ? told : says + told + "\n");
    }
    EXPECT_EQ(shared().BoardSerial, "ZQ000042");
}

TEST_F(MissingDriver, TransactionAndVersionQueriesFailAndReturn) {
    Initialize_Variables();
    shared().CommsError = False;
    SMB_Transaction();
    EXPECT_EQ(shared().CommsError, True);
    EXPECT_EQ(shared().Reply1, 0);
    shared().FirmwareVersionText = "3";
    Read_Version_V();
    Read_Version_W();
    EXPECT_EQ(shared().FirmwareVersionText, "3");
}

TEST_F(MissingDriver, BindsOnceTheLibraryIsThere) {
    Initialize_Variables();
    driver::set_library_name(saved);
    Initialize_Variables();
    EXPECT_EQ(shared().BoardSerial, "ZQ000042");
    EXPECT_EQ(shared().CommsError, False);
}

}  // namespace
}  // namespace velmora

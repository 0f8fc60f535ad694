// A driver library that cannot be loaded is a failed call, never a crash: with a board
// attached, start-up still completes, without it.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "driver_binding.h"
#include "sim_board.h"

namespace velmora {
namespace {

class MissingDriver : public testing::SimBoard {
  protected:
    std::string saved = driver::library_name();
    const char* saved_path = std::getenv("LD_LIBRARY_PATH");
    std::string dir = std::filesystem::temp_directory_path() / "missing-driver-XXXXXX";
    void SetUp() override {
        ASSERT_NE(::mkdtemp(dir.data()), nullptr);
        SimBoard::SetUp();
        load(testing::kOneBoard);
        driver::set_library_name("librawlnk-not-here.so");
    }
    void TearDown() override {
        driver::set_library_name(saved);
        if (saved_path)
            ::setenv("LD_LIBRARY_PATH", saved_path, 1);
        else
            ::unsetenv("LD_LIBRARY_PATH");
        std::filesystem::remove_all(dir);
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

    // Files in the loader's search path are asked first: a FIFO is passed over unopened,
    // and the first reason is told when nothing there will do.
    for (const char* sub : {"/gone", "/fifo", "/good"})
        std::filesystem::create_directory(dir + sub);
    ASSERT_EQ(::symlink("nowhere.so", (dir + "/gone/librawlnk-row.so").c_str()), 0);
    ASSERT_EQ(::mkfifo((dir + "/fifo/librawlnk-row.so").c_str(), 0600), 0);
    ASSERT_EQ(::symlink((App_Folder() + "/librawlnk.so").c_str(),
                        (dir + "/good/librawlnk-row.so").c_str()),
              0);
    driver::set_library_name("librawlnk-row.so");
    const std::string says = "velmora: cannot use the driver library: " + dir;
    for (const auto& [path, told] :
         {std::pair{":" + dir + "/fifo", says + "/fifo/librawlnk-row.so: not a regular file\n"},
          {dir + "/gone;" + dir + "/fifo",
           says + "/gone/librawlnk-row.so: is a link to a missing file\n"},
          {dir + "/fifo:" + dir + "/good", std::string()}}) {
        ::setenv("LD_LIBRARY_PATH", path.c_str(), 1);
        ::testing::internal::CaptureStderr();
        Initialize_Variables();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), told) << path;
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

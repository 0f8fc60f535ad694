/*
 * Tests how Windows path strings are made absolute and compared, and how WindowsTree maps them
 * onto a host folder. Names match without regard to case, and nothing outside the Windows folder
 * can be found or deleted. A link gives access denied, and a folder swapped for a link during a
 * delete does not send the delete anywhere else.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "temp_dir.h"
#include "win/win_paths.h"
#include "win/win_types.h"
#include "win/windows_tree.h"

namespace win = platform::win;
using platform::win::testing::read_file;
using platform::win::testing::TempDir;
using platform::win::testing::write_file;

TEST(WinPaths, FullPathNames) {
    // The pairs show ".." and "." resolved, "/" and doubled separators turned into one backslash,
    // ".." stopping at the drive root, the drive letter made upper case, and trailing dots and
    // spaces dropped from each name.
    const std::pair<const char*, const char*> cases[] = {
        {"c:\\WINNT\\inf\\..\\system32", "C:\\WINNT\\system32"},
        {"C:/WINNT//inf/./oem3.inf", "C:\\WINNT\\inf\\oem3.inf"},
        {"C:\\..\\..\\boot.ini", "C:\\boot.ini"},
        {"C:\\", "C:\\"},
        {"C:\\WINNT\\", "C:\\WINNT"},
        {"C:\\a\\name.", "C:\\a\\name"},
        {"C:\\name \\oem3.inf. . ", "C:\\name\\oem3.inf"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(win::full_path_name(in).value_or("-"), out) << in;
    // Refused: relative, drive-relative and drive-only paths, paths with no drive, UNC and
    // "\\\\?\\" paths, host paths, a colon or '*' inside a name, a name of only dots and spaces,
    // "...", and a drive that is not a letter.
    for (const char* refused :
         {"WINNT\\inf", "\\WINNT", "\\\\server\\share\\x", "\\\\?\\C:\\x", "C:x",
          "C:", "/etc/passwd", "C:\\a:b", "C:\\a\\. .", "C:\\...\\x", "C:\\a*", "1:\\x"})
        EXPECT_FALSE(win::full_path_name(refused)) << refused;
}

// names_below gives the names under the folder. The folder itself, a sibling that shares its
// prefix, another drive, and a ".." that climbs out are all refused.
TEST(WinPaths, NamesBelowAFolderIgnoreCaseAndNeedToBeStrictlyInside) {
    EXPECT_EQ(win::names_below("C:\\WINNT\\", "c:\\winnt\\INF\\x.inf"),
              (std::vector<std::string>{"INF", "x.inf"}));
    EXPECT_FALSE(win::names_below("C:\\WINNT", "C:\\WINNT"));
    EXPECT_FALSE(win::names_below("C:\\WINNT", "C:\\WINNT2\\x"));
    EXPECT_FALSE(win::names_below("C:\\WINNT", "D:\\WINNT\\x"));
    EXPECT_FALSE(win::names_below("C:\\WINNT", "C:\\WINNT\\inf\\..\\..\\boot.ini"));
    EXPECT_EQ(win::names_below("C:\\", "C:\\boot.ini"), (std::vector<std::string>{"boot.ini"}));
}

// The host folder holds the Windows folder, a file beside it, a folder link from inside back to
// the top, and a file link to the outside file. C:\WINNT maps to dir/windows.
class WindowsTreeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        write_file(dir / "windows/system32/drivers/rawlnk.sys", "driver");
        write_file(dir / "windows/inf/oem3.inf", "inf");
        write_file(dir / "outside.txt", "keep");
        std::filesystem::create_directory_symlink(dir.path(), dir / "windows/escape");
        std::filesystem::create_symlink(dir / "outside.txt", dir / "windows/link.txt");
    }
    TempDir dir;
    win::WindowsTree tree{"C:\\WINNT", dir / "windows"};
};

TEST_F(WindowsTreeTest, NamesAreFoundWithoutRegardToCase) {
    EXPECT_EQ(tree.find_file("c:\\winnt\\SYSTEM32\\Drivers\\RAWLNK.SYS"),
              dir / "windows/system32/drivers/rawlnk.sys");
    EXPECT_EQ(tree.find_status("C:\\WINNT\\INF\\OEM3.INF"), win::ERROR_SUCCESS);
    // "inf." and "Oem3.Inf. " lose their trailing dots and spaces, so this names the same file,
    // and the repeated delete finds nothing.
    EXPECT_EQ(tree.delete_file("C:\\winnt\\inf.\\Oem3.Inf. "), win::ERROR_SUCCESS);
    EXPECT_FALSE(std::filesystem::exists(dir / "windows/inf/oem3.inf"));
    EXPECT_EQ(tree.delete_file("C:\\WINNT\\inf\\oem3.inf"), win::ERROR_FILE_NOT_FOUND);
}

TEST_F(WindowsTreeTest, NothingOutsideTheWindowsFolderIsReached) {
    // Paths outside the tree, a path with no drive, and the Windows folder or its subfolders all
    // give not found from each of the three calls.
    for (const char* path :
         {"C:\\WINNT\\..\\outside.txt", "C:\\outside.txt", "D:\\WINNT\\inf\\oem3.inf",
          "outside.txt", "C:\\WINNT\\inf", "C:\\WINNT"}) {
        EXPECT_FALSE(tree.find_file(path)) << path;
        EXPECT_EQ(tree.delete_file(path), win::ERROR_FILE_NOT_FOUND) << path;
        EXPECT_EQ(tree.find_status(path), win::ERROR_FILE_NOT_FOUND) << path;
    }
    // What lies behind a link cannot be told: it is not "missing".
    for (const char* path : {"C:\\WINNT\\escape\\outside.txt", "C:\\WINNT\\link.txt"})
        EXPECT_EQ(tree.delete_file(path), win::ERROR_ACCESS_DENIED) << path;
    // A host path is not a Windows path, so it cannot reach outside.txt.
    std::string host_absolute = dir / "outside.txt";
    EXPECT_EQ(tree.delete_file(host_absolute), win::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(read_file(dir / "outside.txt"), "keep");
}

TEST_F(WindowsTreeTest, AFolderSwappedForALinkJustBeforeTheDeleteLeadsNowhereElse) {
    write_file(dir / "elsewhere/oem3.inf", "keep");
    // The hook runs after the file is found and before it is removed. It moves inf aside and puts
    // a link to elsewhere in its place, yet the delete still removes the file it found, which now
    // sits in old.
    tree.set_found_hook([&] {
        std::filesystem::rename(dir / "windows/inf", dir / "windows/old");
        std::filesystem::create_directory_symlink(dir / "elsewhere", dir / "windows/inf");
    });
    EXPECT_EQ(tree.delete_file("C:\\WINNT\\inf\\oem3.inf"), win::ERROR_SUCCESS);
    EXPECT_EQ(read_file(dir / "elsewhere/oem3.inf"), "keep");
    EXPECT_FALSE(std::filesystem::exists(dir / "windows/old/oem3.inf"));
}

TEST_F(WindowsTreeTest, PathsOf260CharactersAreTooLong) {
    // "C:\WINNT\" is 9 characters, and 251 more make 260, which both calls refuse.
    std::string path = "C:\\WINNT\\" + std::string(251, 'a');  // 260 characters
    EXPECT_EQ(tree.delete_file(path), win::ERROR_FILENAME_EXCED_RANGE);
    EXPECT_EQ(tree.find_status(path), win::ERROR_FILENAME_EXCED_RANGE);
}

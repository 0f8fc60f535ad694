/*
 * Tests the programmer window's template Save As, Save, Edit and Open actions by triggering its
 * menu actions with file-dialog answers queued in `doubles.ui.file_answers`. Each test then checks
 * the window title, which actions are enabled, the log lines, the form values, and the INI keys in
 * the saved `.ept` file. The answer must be queued before the action is triggered; an action with
 * nothing queued acts as a cancelled dialog. Files saved early in a test are edited with
 * `JclIniFiles` or rewritten as raw text, then opened again, so one test's files build on each
 * other.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <fstream>

#include "device_operations.h"
#include "jcl_ini_files.h"
#include "template_file.h"
#include "text_helpers.h"
#include "window_fixture.h"

namespace pelmo {
namespace {

using testing::WindowTest;

constexpr const char* kEditTitle = "Pelmo - Multi Device EEPROM Programmer ( Edit Mode )";
constexpr const char* kProgramTitle = "Pelmo - Multi Device EEPROM Programmer ( Program Mode )";

class TemplateWindow : public WindowTest {
  protected:
    // Template files live in the fixture's `templates()` folder, which is also the dialogs'
    // expected initial folder.
    std::string file(const char* name) const { return templates() + "/" + name; }
    // New, a device type, Save As under `name`.
    void SaveNew(int device_entry, const char* name) {
        act("MPNew")->trigger();
        pick("CB1", device_entry);
        doubles.ui.file_answers.push_back(file(name));
        act("MPSaveAs")->trigger();
    }
    // Queues the path first so that the open dialog triggered next returns it.
    void Open(const std::string& path) {
        doubles.ui.file_answers.push_back(path);
        act("MPOpen")->trigger();
    }
    // `erase` is a parameter because the device type decides it: entry 3 enables Erase and entry 6
    // does not. `GB1` is checked disabled because Program Mode locks the settings.
    void ExpectProgramMode(bool erase) {
        EXPECT_EQ(form->windowTitle(), kProgramTitle);
        EXPECT_FALSE(enabled("MPSave"));
        EXPECT_FALSE(enabled("MPSaveAs"));
        EXPECT_TRUE(enabled("MPProgram"));
        EXPECT_TRUE(enabled("MPEdit"));
        EXPECT_EQ(enabled("MPErase"), erase);
        EXPECT_FALSE(find("GB1")->isEnabled());
    }
};

// Entry 3 is saved with a value under the `QuadHS` section too, so that section is written
// whatever the device type.
TEST_F(TemplateWindow, SaveAsAsksForAnEptFileInTemplates) {
    SaveNew(3, "two.ept");
    ASSERT_EQ(doubles.ui.save_dialogs.size(), 1u);
    const auto& dlg = doubles.ui.save_dialogs[0];
    EXPECT_EQ(dlg.filter, "EEPROM Program Templates|*.ept");
    EXPECT_EQ(dlg.default_ext, "ept");
    EXPECT_EQ(dlg.initial_dir, templates());
    EXPECT_TRUE(dlg.overwrite_prompt);
    ExpectProgramMode(true);
    // A successful save leaves the log untouched.
    EXPECT_TRUE(log().isEmpty());
    EXPECT_EQ(form->template_file(), file("two.ept"));
    EXPECT_EQ(JclIniFiles::IniGetInteger(file("two.ept"), "Basic Details", "Device Type"), 3);
    EXPECT_EQ(JclIniFiles::IniGetString(file("two.ept"), "QuadHS Device Specific Options",
                                        "IOPinDriveQuad"),
              "0");
}

TEST_F(TemplateWindow, FourthGenerationTemplateOffersNoErase) {
    SaveNew(6, "four.ept");
    ExpectProgramMode(false);
}

// `Edit10` is emptied and Save As is force-enabled so that validation runs; each failing check
// adds its own line.
TEST_F(TemplateWindow, InvalidSettingsAreNotSaved) {
    act("MPNew")->trigger();
    type("Edit10", "");
    act("MPSaveAs")->setEnabled(true);
    act("MPSaveAs")->trigger();
    // Validation runs before any dialog, so a refused save shows none.
    EXPECT_TRUE(doubles.ui.save_dialogs.empty());
    EXPECT_EQ(log(), QStringList({"ERROR : You must fill in Manufacturer Name",
                                  "ERROR : You must select a valid device type"}));
    EXPECT_EQ(form->windowTitle(), kEditTitle);
    // Strings too long: the edit says so, and the Save after it does not again; the
    // lines before stay.
    type("Edit10", QString(47, 'K'));
    act("MPSaveAs")->trigger();
    // `mid(2)` skips the two lines from the first attempt, which stay. The 47 characters are
    // reported by the edit with `StringLengthError(48)`. The Save adds only the device-type line,
    // not a second length line.
    EXPECT_EQ(log().mid(2), QStringList({QString::fromStdString(StringLengthError(48)),
                                         "ERROR : You must select a valid device type"}));
    pick("CB1", 3);
    type("Edit10", QString(48, 'K'));
    act("MPSaveAs")->trigger();  // refused by the strings alone, said by the edit
    EXPECT_TRUE(doubles.ui.save_dialogs.empty());
    // The count is 5: the four earlier lines plus the edit's line for 48 characters. The Save
    // itself, now with a valid device, adds none.
    EXPECT_EQ(log().size(), 5);
    // A character no chip holds, or a line break Save would write as a blank, is refused
    // where it is typed, and named.
    type("Edit10", "K");
    // The euro sign is dropped where it is typed, and its code point is named in the log. The `Ä`
    // is kept.
    type("Edit11", QString::fromUtf8("Caf\u20AC \u00C4"));
    EXPECT_EQ(text("Edit11"), QString::fromUtf8("Caf \u00C4"));
    EXPECT_EQ(log(), QStringList(QString::fromStdString(RefusedCharacterLine(0x20AC, "Product"))));
    type("Edit11", "ab\ncd");
    EXPECT_EQ(text("Edit11"), "abcd");
    EXPECT_EQ(log().last(), QString::fromStdString(RefusedCharacterLine('\n', "Product")));
    // The control bytes, DEL and U+0085 are all removed; the tab stays.
    type("Edit11", QString::fromUtf8("a\x01\tb\x7F\u0085"));  // a tab the field shows
    EXPECT_EQ(text("Edit11"), "a\tb");
}

// With `CheckBox5` ticked, an empty prefix passes validation and the template reaches Program
// Mode.
TEST_F(TemplateWindow, EmptyPrefixWithFixedSerialIsSaved) {
    act("MPNew")->trigger();
    pick("CB1", 3);
    find<QAbstractButton>("CheckBox5")->click();
    type("Edit5", "");
    doubles.ui.file_answers.push_back(file("fixed.ept"));
    act("MPSaveAs")->trigger();
    ExpectProgramMode(true);
}

TEST_F(TemplateWindow, ATemplateThatCannotBeWrittenKeepsEditMode) {
    act("MPNew")->trigger();
    pick("CB1", 3);
    // The subfolder is never created, so the write fails. The log line carries the system's
    // reason.
    const std::string path = file("dossiér/t.ept");  // missing
    doubles.ui.file_answers.push_back(path);
    act("MPSaveAs")->trigger();
    EXPECT_EQ(log().join('|').toStdString(),
              "ERROR : Could not write the template file " + path + " (No such file or directory)");
    EXPECT_EQ(form->windowTitle(), kEditTitle);
    EXPECT_FALSE(enabled("MPProgram"));
    EXPECT_TRUE(enabled("MPSaveAs"));
    EXPECT_TRUE(find("GB1")->isEnabled());
    // A failed write leaves no current template file.
    EXPECT_EQ(form->template_file(), "");
}

TEST_F(TemplateWindow, CancelledDialogsChangeNothing) {
    act("MPNew")->trigger();
    pick("CB1", 3);
    act("MPSaveAs")->trigger();  // no answer scripted: cancelled
    EXPECT_EQ(form->windowTitle(), kEditTitle);
    // A snapshot after the cancelled Save As, compared after the cancelled Open.
    const FormValues before = form->form_values();
    act("MPOpen")->trigger();
    EXPECT_EQ(form->form_values(), before);
    EXPECT_EQ(form->windowTitle(), kEditTitle);
}

TEST_F(TemplateWindow, EditsAfterSavingOfferSaveAgain) {
    SaveNew(3, "two.ept");
    // After Edit, a single change enables Save and disables Program until the template is saved
    // again.
    act("MPEdit")->trigger();
    find<QAbstractButton>("CheckBox11")->click();
    EXPECT_TRUE(enabled("MPSave"));
    EXPECT_FALSE(enabled("MPProgram"));
    act("MPSave")->trigger();
    ExpectProgramMode(true);
    // `CheckBox11` is stored under this key, and Save writes to the file already chosen without
    // asking again.
    EXPECT_TRUE(JclIniFiles::IniGetBool(file("two.ept"), "T2 Device Specific Options",
                                        "IO Pin Pull Down in Suspend"));
}

// Sets many controls away from their defaults so that the reopened form is compared on more than
// defaults.
TEST_F(TemplateWindow, ATemplateOpensInAnotherWindowAsSaved) {
    act("MPNew")->trigger();
    pick("CB1", 9);
    pick("CB2", 2);
    type("Edit1", "1234");
    type("Edit2", "5678");
    find<QAbstractButton>("RB2")->click();
    find<QAbstractButton>("CheckBox5")->click();
    type("Edit6", "SN000009");
    type("Edit11", "Bench adapter");
    find<QAbstractButton>("RadioButton9")->click();
    find<QAbstractButton>("RadioButton12")->click();
    pick("ComboBox3", 2);
    find<QAbstractButton>("CheckBox14")->click();
    find<QAbstractButton>("CheckBox27")->click();
    doubles.ui.file_answers.push_back(file("hs.ept"));
    act("MPSaveAs")->trigger();
    const FormValues saved = form->form_values();

    // A second window on the same folder calls `MPOpenExecute` directly; the first window never
    // opened anything, so only one open dialog is recorded.
    TMainForm other(dir_.string());
    doubles.ui.file_answers.push_back(file("hs.ept"));
    other.MPOpenExecute();
    EXPECT_EQ(other.form_values(), saved);
    EXPECT_EQ(other.template_file(), file("hs.ept"));
    // Opening this template also sets `Kinds.Kind5D` in the shared state.
    EXPECT_TRUE(state().Kinds.Kind5D);
    EXPECT_EQ(other.windowTitle(), kProgramTitle);
    ASSERT_EQ(doubles.ui.open_dialogs.size(), 1u);
    EXPECT_EQ(doubles.ui.open_dialogs[0].initial_dir, templates());
    EXPECT_EQ(doubles.ui.open_dialogs[0].filter, "EEPROM Program Templates|*.ept");
}

// The file holds the other modes of a high-speed side; none of them set is "RS232 UART",
// whatever the window showed before.
TEST_F(TemplateWindow, HighSpeedUartModeOpensAsSavedAfterAnotherMode) {
    // `uart.ept` is saved with the default high-speed mode. A second template with `RadioButton3`
    // and `RadioButton10` is then saved, so the window shows other modes when `uart.ept` is
    // reopened.
    SaveNew(9, "uart.ept");
    const FormValues uart = form->form_values();
    act("MPEdit")->trigger();
    find<QAbstractButton>("RadioButton3")->click();
    find<QAbstractButton>("RadioButton10")->click();
    doubles.ui.file_answers.push_back(file("fifo.ept"));
    act("MPSaveAs")->trigger();

    Open(file("uart.ept"));
    // The reopened file brings back `RadioButton1` and `RadioButton7` rather than keeping what the
    // window showed.
    EXPECT_TRUE(find<QAbstractButton>("RadioButton1")->isChecked());
    EXPECT_TRUE(find<QAbstractButton>("RadioButton7")->isChecked());
    EXPECT_EQ(form->form_values(), uart);
}

TEST_F(TemplateWindow, OpenSetsSerialDisabledFromTheFile) {
    SaveNew(3, "t.ept");
    // The key is changed in the file after saving, so the value seen after Open can only come from
    // the file.
    JclIniFiles::IniPutBool(file("t.ept"), "T2 Device Specific Options", "Disable Serial Number",
                            true);
    Open(file("t.ept"));
    EXPECT_TRUE(state().SerialDisabled);
    EXPECT_TRUE(find<QAbstractButton>("CheckBox8")->isChecked());
    ExpectProgramMode(true);
}

// A UTF-8 template shows its texts as written and programs what it shows.
TEST_F(TemplateWindow, OpenKeepsTheLog) {
    SaveNew(3, "t.ept");
    JclIniFiles::IniPutString(file("t.ept"), "USB String Descriptors", "Manufacturer",
                              "Caf\xC3\xA9 \xC3\x84");
    // Scan adds two lines before the Open; the expectation shows that Open does not clear them.
    act("MPScan")->trigger();
    Open(file("t.ept"));
    EXPECT_EQ(find<QLineEdit>("Edit10")->text(), QString::fromUtf8("Caf\u00E9 \u00C4"));
    EXPECT_EQ(log(),
              QStringList({"Number Of Blank Devices = 1", "Number Of Programmed Devices = 0"}));
    form->FormToProgramData(0);
    // The buffer holds one byte per character shown, not the UTF-8 bytes stored in the file.
    EXPECT_EQ(BufferText(state().ManufacturerBuffer), "Caf\xE9 \xC4");
    JclIniFiles::IniPutString(file("t.ept"), "USB String Descriptors", "Product", "\xE2\x82\xAC");
    Open(file("t.ept"));
    // A refused character in the file is logged as if it had been typed, and `Edit11` does not
    // take the refused value.
    EXPECT_EQ(log().last(), QString::fromStdString(RefusedCharacterLine(0x20AC, "Product")));
    EXPECT_EQ(text("Edit11"), "USB <-> Serial Cable");
}

// What Save would refuse is not opened either: keys missing from the file would read as
// 0 or empty and be programmed into every chip.
TEST_F(TemplateWindow, ATemplateThatSaveWouldRefuseIsNotOpened) {
    act("MPNew")->trigger();
    pick("CB1", 3);
    const FormValues before = form->form_values();
    // An empty file and a FIFO: the first fails validation, the second must be refused without
    // being read.
    testing::WriteFileText(file("empty.ept"), "");
    ASSERT_EQ(::mkfifo(file("fifo.ept").c_str(), 0600), 0);
    Open(file("empty.ept"));
    Open(file("fifo.ept"));
    EXPECT_EQ(form->form_values(), before);
    EXPECT_EQ(form->windowTitle(), kEditTitle);
    EXPECT_FALSE(enabled("MPProgram"));
    EXPECT_EQ(form->template_file(), "");
    const QStringList lines = log();
    // 8 lines: a heading for the empty file, then its validation errors in order, then the FIFO's
    // read error last.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0],
              QString::fromStdString("ERROR : Template not opened: " + file("empty.ept")));
    EXPECT_EQ(lines[1],
              "ERROR : You must fill in the Serial Number Prefix field with 2 characters");
    EXPECT_EQ(lines[5], "ERROR : All zeros is an invalid VID");
    EXPECT_EQ(lines[7], QString::fromStdString("ERROR : Could not read the template file " +
                                               file("fifo.ept") + " (not a regular file)"));
}

// A hand-written template needs no ID keys where its VID/PID type sets the IDs.
constexpr const char* kStringsAndPower =
    "[USB Power Options]\nMax Bus Power=9\n[USB Serial Number Control]\nPrefix=R\n"
    "[USB String Descriptors]\nManufacturer=K\nProduct=C\n";
TEST_F(TemplateWindow, IdsTheVidPidTypeSetsNeedNoKeys) {
    // Both `VID PID Type` values are checked, and the file has no `USB VID` key at all.
    for (const std::string type : {"0", "1"}) {
        testing::WriteFileText(file("h.ept"), "[Basic Details]\nDevice Type=3\nVID PID Type=" +
                                                  type + "\n" + kStringsAndPower);
        Open(file("h.ept"));
        EXPECT_EQ(text("Edit1"), "4B1D") << type;
    }
}

// Strings too long for Program (saved before they were counted so) open, to be shortened.
TEST_F(TemplateWindow, ATemplateWithStringsTooLongOpensAndSaysSo) {
    std::string text =
        "[Basic Details]\nDevice Type=3\nVID PID Type=0\n" + std::string(kStringsAndPower);
    // Puts 47 `K`s in place of the one-letter manufacturer, the same length the edit reported as
    // `StringLengthError(48)`.
    text.replace(text.find("=K"), 2, "=" + std::string(47, 'K'));
    testing::WriteFileText(file("long.ept"), text);
    for (int twice : {1, 2}) {
        Open(file("long.ept"));
        EXPECT_EQ(form->template_file(), file("long.ept"));
        // Each Open adds one length line, so after the second pass the log holds two identical
        // lines; reopening does not silence it.
        EXPECT_EQ(log(), QStringList(twice, QString::fromStdString(StringLengthError(48))));
    }
}

TEST_F(TemplateWindow, WithoutTheQuadSectionTheQuadOptionsAreOff) {
    act("MPNew")->trigger();
    pick("CB1", 10);
    pick("ComboBox6", 3);
    doubles.ui.file_answers.push_back(file("q.ept"));
    act("MPSaveAs")->trigger();
    std::string text = testing::FileText(file("q.ept"));
    // Cuts the file from the `[QuadHS` heading to its end, dropping that section and anything
    // after it.
    text.erase(text.find("[QuadHS"));
    testing::WriteFileText(file("q.ept"), text);

    Open(file("q.ept"));
    const FormValues v = form->form_values();
    // With the section gone, every pair falls back to its second button, and `ComboBox6` to 0
    // instead of the saved 3.
    EXPECT_FALSE(v.RadioButton13 || v.RadioButton15 || v.RadioButton17 || v.RadioButton19);
    EXPECT_TRUE(v.RadioButton14 && v.RadioButton16 && v.RadioButton18 && v.RadioButton20);
    EXPECT_EQ(v.ComboBox6, 0);
    form->FormToProgramData(0);
    // The defaults reach the programmed data as 0 too, not only the controls.
    EXPECT_EQ(state().ProgramData.IoPinDrive, 0);
    EXPECT_EQ(state().ProgramData.AIsVCP8, 0);
}

TEST_F(TemplateWindow, MalformedTemplatesOpenWithoutHarm) {
    SaveNew(3, "bad.ept");
    const std::string bad = file("bad.ept");
    // A junk first line ending in CRLF is put ahead of the file's first section, and the file must
    // still open.
    testing::WriteFileText(bad, "junk\r\n" + testing::FileText(bad));
    JclIniFiles::IniPutString(bad, "Basic Details", "VID PID Type", "7");
    JclIniFiles::IniPutString(bad, "Basic Details", "USB VID", std::string(70000, '9'));
    JclIniFiles::IniPutString(bad, "USB Power Options", "Max Bus Power", "100000");
    JclIniFiles::IniPutString(bad, "T4 Device Specific Options", "C2 Signal", "-4");
    Open(bad);
    // `VID PID Type` 7 and `C2 Signal` -4 match no entry, so both combo boxes are left with no
    // selection.
    EXPECT_EQ(find<QComboBox>("CB2")->currentIndex(), -1);
    EXPECT_EQ(find<QComboBox>("CBX3")->currentIndex(), -1);
    // A `Max Bus Power` of 100000 shows as 500.
    EXPECT_EQ(text("Edit9"), "500");
    // 70000 digits are cut to the four the field takes.
    EXPECT_EQ(text("Edit1").size(), 4);  // the field takes four digits
    EXPECT_EQ(form->windowTitle(), kProgramTitle);
}

}  // namespace
}  // namespace pelmo

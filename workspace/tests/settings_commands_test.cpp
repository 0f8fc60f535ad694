/*
 * Tests saving and loading settings files through the console's menus. Files are written in a
 * temporary folder, and each file dialog is answered from a path queued in ui.ui.file_answers;
 * with no path queued, the dialog counts as cancelled. The helpers build the expected text: two
 * head lines, the panel count and the bus mode, then thirteen lines per panel record, each ended
 * by CR LF, so eight panels give 2 + 9 × 13 = 119 lines. The tests cover the file's shape, refused
 * and failed saves, what a load does to repetition, count, mode and panels, cut and junk files,
 * and round trips through every type, format and mode.
 */
#include "core/settings_commands.h"

#include <unistd.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "console_startup.h"
#include "workspace_fixture.h"

namespace velmora {
namespace {

using formats::PanelRecord;
using workspace::console_workspace;

std::string file_text(const std::string& path) {
    // Binary mode keeps each CR LF as two bytes, so lines and whole files compare byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_text(const std::string& path, const std::string& text) {
    // Binary mode, so the text lands on disk exactly as given, with no line-end translation.
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> crlf_lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    // Splits on CR LF. "a\r\nb" gives {"a"}, and the check below fails because "b" is left over
    // without its line end.
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        out.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
    return out;
}

// A settings file from its lines, each ended by CR LF.
std::string settings_file(const std::vector<std::string>& lines) {
    std::string out;
    // {"0", "SBS"} gives "0\r\nSBS\r\n".
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

// The lines of a file: count, mode, then the records.
std::vector<std::string> file_lines(const char* count, const char* mode,
                                    const std::vector<PanelRecord>& records) {
    std::vector<std::string> lines{count, mode};
    // Each record adds its thirteen fields as lines: count "2" with three records gives 2 + 39 =
    // 41 lines.
    for (const PanelRecord& r : records) lines.insert(lines.end(), r.begin(), r.end());
    return lines;
}

// A record as a user might leave it: `type`, format and hex texts.
PanelRecord record(const char* type, const char* addr, const char* cmd,
                   const char* format = "Select Format") {
    // Thirteen fields. Apart from type, address, command and format, they carry what FakePanel
    // starts with: an empty data field, exponent -13 and label X=.
    return {"0", "0", type, addr, cmd, "", "", "", "0", "", format, "-13", "X="};
}

class Settings : public testing::WorkspaceFixture {
  protected:
    void SetUp() override {
        WorkspaceFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    std::string path(const char* name) const { return ss(dir.filePath(QString::fromUtf8(name))); }

    void save_as(const std::string& p) {
        // The path is queued before the menu runs, so the save dialog takes it as the chosen file.
        ui.ui.file_answers.push_back(p);
        c->menuSaveassettings->trigger();
    }
    void load_from(const std::string& p) {
        ui.ui.file_answers.push_back(p);
        c->menuopen->trigger();
    }
    void load_text(const std::string& text) {
        const std::string p = path("load.set");
        write_text(p, text);
        load_from(p);
    }
    PanelRecord record_of(int n) {
        workspace::WorkspaceWindows& w = console_workspace();
        // Reads through the same console_workspace that the menu hooks are given.
        return workspace::Panel_Record(n == 0 ? w.main_panel() : w.panel(n));
    }
    int shown_panels() const {
        int n = 0;
        for (int k = 1; k <= kPanelWindows; ++k)
            n += Loaded_Control(k) && Loaded_Control(k)->isVisible();
        return n;
    }
    // Marks every panel window, so that a closed one is seen to come back fresh.
    void mark_panels() {
        for (int k = 1; k <= kPanelWindows; ++k)
            Control(k).txt_RW_LSByte->setText(QStringLiteral("EE"));
    }
    // Panel k was closed: the tiling loaded it again, hidden, with the fields of its start-up.
    static bool closed_and_fresh(int k) {
        return Control(k).isHidden() && Control(k).txt_RW_LSByte->text().isEmpty();
    }

    QTemporaryDir dir;
};

TEST_F(Settings, SavingWritesTwoLinesAndThirteenAPanel) {
    save_as(path("none.set"));
    // With no panels open the file holds the head plus the main record: 2 + 13 = 15 lines.
    EXPECT_EQ(crlf_lines(file_text(path("none.set"))).size(), 15u);
    add(8);
    save_as(path("eight.set"));
    const std::vector<std::string> lines = crlf_lines(file_text(path("eight.set")));
    ASSERT_EQ(lines.size(), 119u);
    // The head reads count 8 and SBS, and the main record is still the SBS start-up, Read Word at
    // 16 and 16.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 15),
              file_lines("8", "SBS", {record("Read Word", "16", "16")}));
    ASSERT_EQ(ui.ui.save_dialogs.size(), 2u);
    EXPECT_EQ(ui.ui.save_dialogs[0].filter, "*.set | *.set");
    EXPECT_TRUE(ui.ui.messages.empty());
}

TEST_F(Settings, SavingIntoProgramFilesIsRefusedAsSpelled) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Program Files")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("program files")));
    // The two folders differ only in case. Only the one spelled "Program Files" is refused; the
    // lower-case one saves, and the message count stays at one.
    save_as(path("Program Files/a.set"));
    EXPECT_EQ(ui.ui.message_texts(),
              std::vector<std::string>{"File not saved. Please do not save to Program Files "
                                       "folder. Select another folder."});
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Program Files/a.set"))));
    save_as(path("program files/a.set"));
    EXPECT_EQ(ui.ui.messages.size(), 1u);
    EXPECT_EQ(crlf_lines(file_text(path("program files/a.set"))).size(), 15u);
}

TEST_F(Settings, ASaveThatCannotBeWrittenSaysSoAndKeepsNothingHalfWritten) {
    ::testing::internal::CaptureStderr();
    // The folder does not exist, so opening the file fails with ENOENT. The error goes to stderr
    // and into a message, and no file of any name is left behind.
    save_as(path("missing folder/a.set"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "velmora: cannot write settings file " +
                                                            path("missing folder/a.set") + " (" +
                                                            std::strerror(ENOENT) + ")\n");
    EXPECT_EQ(ui.ui.message_texts(),
              std::vector<std::string>{"File cannot be created. Select another folder"});
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(Settings, ASaveReplacesAnOlderFileWhole) {
    // A 5000-byte file is replaced. Only 15 lines remain, with no tail of x's, and no other file
    // appears.
    write_text(path("old.set"), std::string(5000, 'x'));
    save_as(path("old.set"));
    EXPECT_EQ(crlf_lines(file_text(path("old.set"))).size(), 15u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.set"});
}

TEST_F(Settings, ASaveLeavesTheOtherFilesOfItsFolderAlone) {
    // A file whose name only extends the target's name is neither read nor removed by the save.
    write_text(path("a.set.part"), "kept");
    save_as(path("a.set"));
    EXPECT_EQ(file_text(path("a.set.part")), "kept");
    EXPECT_EQ(crlf_lines(file_text(path("a.set"))).size(), 15u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"a.set", "a.set.part"}));
}

TEST_F(Settings, ACancelledSaveDoesNothing) {
    // No answer is queued, so the dialog is cancelled and nothing is written or said.
    c->menuSaveassettings->trigger();
    EXPECT_TRUE(ui.ui.messages.empty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(Settings, EveryLoadStopsRepetitionACancelledOneToo) {
    add(2);
    c->set_Repeatall_BackColor(kRepeatRunning);
    c->Repeatall->setText(QStringLiteral("Click to Stop"));
    for (int n : {0, 1, 2}) panel(n).Nonstop->setChecked(true);
    // The load is cancelled too, yet repetition stops on every panel before the dialog returns.
    // The open dialog's filter is upper-case, unlike the save dialog's.
    c->menuopen->trigger();
    EXPECT_EQ(c->Repeatall_BackColor(), kButtonFace);
    EXPECT_EQ(c->Repeatall->text(), "Repeat All");
    for (int n : {0, 1, 2}) EXPECT_FALSE(panel(n).Nonstop->isChecked()) << n;
    EXPECT_TRUE(ui.ui.messages.empty());
    ASSERT_EQ(ui.ui.open_dialogs.size(), 1u);
    EXPECT_EQ(ui.ui.open_dialogs[0].filter, "*.SET | *.SET");
}

TEST_F(Settings, AMissingFileIsReported) {
    add();
    load_from(path("nothere.set"));
    EXPECT_EQ(ui.ui.message_texts(), std::vector<std::string>{"Cannot find file"});
    // A failed load leaves the one open panel as it was.
    EXPECT_EQ(shared().PanelCount, 1);
}

TEST_F(Settings, AFolderChosenAsTheFileEndsTheLoadSilently) {
    add();
    // A folder chosen as the file ends the load without a message and without touching the panels.
    load_from(ss(dir.path()));
    EXPECT_TRUE(ui.ui.messages.empty());
    EXPECT_EQ(shared().PanelCount, 1);
}

TEST_F(Settings, CountZeroClosesEveryPanelAfterTheMainRecord) {
    add(3);
    mark_panels();
    // Count 0: only the main record is read, and every panel window from 1 to 8 comes back closed
    // and fresh.
    load_text(settings_file(file_lines("0", "SBS", {record("Read Byte", "16", "0D")})));
    EXPECT_EQ(shared().PanelCount, 0);
    for (int k = 1; k <= kPanelWindows; ++k) EXPECT_TRUE(closed_and_fresh(k)) << k;
    EXPECT_EQ(main().CmdProtocol_Text(), "Read Byte");
    // The name comes from the SBS lookup of command 0D.
    EXPECT_EQ(main().PMBuscmd->text(), "RELATIVE STATE OF CHARGE");
}

TEST_F(Settings, CountTwoWithFiveOpenClosesThreeToEight) {
    add(5);
    mark_panels();
    // Five panels are open before the load and the file asks for two. Panels 1 and 2 get the
    // second and third records, panels 3 to 8 close, and the console moves to the tiling position.
    load_text(
        settings_file(file_lines("2", "SBS",
                                 {record("Read Word", "16", "01"), record("Read Word", "16", "02"),
                                  record("Read Word", "16", "03")})));
    EXPECT_EQ(shared().PanelCount, 2);
    EXPECT_TRUE(Control(1).isVisible());
    EXPECT_TRUE(Control(2).isVisible());
    EXPECT_EQ(Control(2).txt_Device_Cmd->text(), "03");
    EXPECT_EQ(Control(1).txt_RW_LSByte->text(), "") << "written from the file";
    for (int k = 3; k <= kPanelWindows; ++k) EXPECT_TRUE(closed_and_fresh(k)) << k;
    EXPECT_EQ(c->pos(), QPoint(1, 33)) << "tiled at the end";
}

TEST_F(Settings, TheModeLineIsComparedExactly) {
    // Only the exact line "PMB" selects PMBus and "SBS" selects SBS. Every other line, including
    // "pmb" and "PMBus", selects I2C.
    const std::pair<const char*, QRadioButton* const frmSendSMB_cmds::*> cases[] = {
        {"PMB", &frmSendSMB_cmds::PMBus_sel}, {"pmb", &frmSendSMB_cmds::I2C},
        {"SBS", &frmSendSMB_cmds::SBS},       {"I2C", &frmSendSMB_cmds::I2C},
        {"PMBus", &frmSendSMB_cmds::I2C},
    };
    for (const auto& [line, button] : cases) {
        load_text(settings_file(file_lines("0", line, {record("Read Word", "", "")})));
        EXPECT_TRUE((c->*button)->isChecked()) << line;
    }
}

TEST_F(Settings, AnExtRecordKeepsClassTenWhateverTheLookupSet) {
    load_text(settings_file(file_lines(
        "1", "SBS", {record("Read Word", "16", "16"), record("Ext Write Word", "16", "0D")})));
    EXPECT_EQ(Control(1).CmdProtocol_Text(), "Ext Write Word");
    // A menu load keeps class 10 for an Ext record. A default load of the same file leaves the
    // lookup's 3, as shown at the end of this file.
    EXPECT_EQ(shared().CmdClass[1], 10);
    EXPECT_FALSE(Control(1).txt_Device_Cmdlsb->isHidden()) << "its own type layout ran";
    EXPECT_EQ(shared().CmdClass[0], 3) << "the main panel's class comes from its lookup";
}

TEST_F(Settings, InPMBusTheManualFormatShowsTheExponentBox) {
    // Panel 1's exponent box is shown first, so the load is seen to hide it for a format other
    // than manual.
    Control(1).Xtext->show();
    load_text(settings_file(file_lines("1", "PMB",
                                       {record("Read Word", "B8", "8B", "Exp(2^X) Manual input"),
                                        record("Read Word", "B8", "8B", "Exp5b Man11b")})));
    EXPECT_FALSE(main().Xtext->isHidden());
    EXPECT_FALSE(main().Xlabel->isHidden());
    EXPECT_TRUE(Control(1).Xtext->isHidden());
    EXPECT_TRUE(Control(1).Xlabel->isHidden());
}

TEST_F(Settings, ABigCountOpensEightAndANegativeOneNone) {
    add(3);
    std::vector<std::string> lines =
        file_lines("9", "SBS", std::vector<PanelRecord>(9, record("Read Word", "16", "16")));
    // A count of 9 is clamped to 8, and eight panels are shown.
    load_text(settings_file(lines));
    EXPECT_EQ(shared().PanelCount, 8);
    EXPECT_EQ(shown_panels(), 8);
    EXPECT_EQ(c->pos(), QPoint(1, 33));

    // The file is cut to its head and main record with count -3. The count is held at 0 and every
    // panel closes.
    lines[0] = "-3";
    lines.resize(15);
    load_text(settings_file(lines));
    EXPECT_EQ(shared().PanelCount, 0) << "held at 0";
    EXPECT_EQ(shown_panels(), 0);
}

// A file cut after `lines` lines stops there: what was read stays, nothing is tiled.
struct EarlyEnd {
    // How many lines of the 41-line file are kept.
    size_t lines;
    // The other fields are what the console should show after the cut load.
    int panel_count;
    bool pmbus;
    const char* main_addr;
    const char* main_cmd;
    const char* panel1_cmd;
};

class EndsEarly : public Settings, public ::testing::WithParamInterface<EarlyEnd> {};

TEST_P(EndsEarly, StopsWhereTheFileEnds) {
    const EarlyEnd& e = GetParam();
    std::vector<std::string> lines =
        file_lines("2", "PMB",
                   {record("Read Word", "12", "01"), record("Read Word", "12", "02"),
                    record("Read Word", "12", "03")});
    ASSERT_EQ(lines.size(), 41u);
    lines.resize(e.lines);
    // The console is moved away first, so that reaching the tiling position proves the tiling ran.
    c->move(200, 200);
    add(4);
    load_text(settings_file(lines));
    EXPECT_EQ(shared().PanelCount, e.panel_count);
    EXPECT_EQ(c->PMBus_sel->isChecked(), e.pmbus);
    EXPECT_EQ(main().txt_Device_Addr->text(), e.main_addr);
    EXPECT_EQ(main().txt_Device_Cmd->text(), e.main_cmd);
    EXPECT_EQ(Control(1).txt_Device_Cmd->text(), e.panel1_cmd);
    EXPECT_EQ(c->pos() == QPoint(1, 33), e.lines == 41u);
    EXPECT_TRUE(ui.ui.messages.empty());
    EXPECT_EQ(shown_panels(), e.panel_count);
}

INSTANTIATE_TEST_SUITE_P(Cut, EndsEarly,
                         ::testing::Values(EarlyEnd{0, 4, false, "16", "16", "16"},
                                           EarlyEnd{1, 2, false, "16", "16", "16"},
                                           EarlyEnd{2, 2, true, "B8", "88", "88"},
                                           EarlyEnd{6, 2, true, "12", "88", "88"},
                                           EarlyEnd{7, 2, true, "12", "01", "88"},
                                           EarlyEnd{19, 2, true, "12", "01", "88"},
                                           EarlyEnd{20, 2, true, "12", "01", "02"},
                                           EarlyEnd{40, 2, true, "12", "01", "02"},
                                           EarlyEnd{41, 2, true, "12", "01", "02"}),
                         [](const auto& info) {
                             return "Lines" + std::to_string(info.param.lines);
                         });

TEST_F(Settings, AFileWithoutItsLastLineEndLoadsWhole) {
    std::string text = settings_file(file_lines("0", "SBS", {record("Read Word", "16", "0F")}));
    // Drops the final CR LF; the last field, X=, still loads and the tiling still runs.
    text.resize(text.size() - 2);
    load_text(text);
    EXPECT_EQ(main().Xlabel->text(), "X=");
    EXPECT_EQ(c->pos(), QPoint(1, 33));
}

TEST_F(Settings, JunkLongLinesAndBinaryNeverOpenMoreThanEight) {
    std::string junk;
    // The bytes follow a fixed formula, so every run sees the same junk.
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 37 + 11) & 0xFF);
    // The cases are: pure junk, a 1 MiB line after a valid head, a count too large for any
    // integer, NUL bytes inside lines, blank lines only, and an empty file.
    const std::string cases[] = {
        junk,
        "8\r\nPMB\r\n" + std::string(1 << 20, 'A') + "\r\n" + junk,
        "99999999999999999999\r\n" + junk,
        std::string("3\0\r\nSBS\r\n\0\0\0", 12),
        "\r\n\r\n\r\n",
        "",
    };
    for (const std::string& text : cases) {
        load_text(text);
        EXPECT_GE(shared().PanelCount, 0);
        EXPECT_LE(shared().PanelCount, 8);
        EXPECT_LE(shown_panels(), 8);
    }
}

// Every type, format and mode saved and loaded again comes back field for field.
class RoundTrip : public Settings, public ::testing::WithParamInterface<int> {
  protected:
    void save_through_dialog(const std::string& p) {
        // The dialog's line edit takes the focus from the console, so any focus-leaving handling
        // runs before the save, as it would with a real save dialog.
        QDialog dialog;
        new QLineEdit(&dialog);
        focus(&dialog);  // as the save dialog opens, the focus leaves the console
        save_as(p);
    }
};

TEST_P(RoundTrip, EveryFieldComesBack) {
    QRadioButton* modes[] = {c->SBS, c->PMBus_sel, c->I2C};
    const int mode = GetParam();
    choose(modes[mode]);
    add(8);
    std::vector<std::string_view> types(kBasicTypes.begin(), kBasicTypes.end());
    types.insert(types.end(), kExtTypes.begin(), kExtTypes.end());
    types.push_back(kQuickCmd);
    std::vector<PanelRecord> saved;
    for (int n = 0; n <= 8; ++n) {
        CommandPanel& p = panel(n);
        // The offset 9 × mode gives each mode's nine panels a different run of types, so together
        // the three modes cover the whole list.
        const std::string type(types[static_cast<size_t>(n + 9 * mode) % types.size()]);
        p.set_CmdProtocol_Text(type);
        p.CmdProtocol_Click();
        p.SendBytePgNumber->setChecked(n % 2 == 0);
        p.PageNumber->setText(QString::number(n % 8));
        p.txt_Device_Addr->setText(QStringLiteral("B%1").arg(n));
        // n × 17 in two hex digits: n = 8 gives "88".
        p.txt_Device_Cmd->setText(QStringLiteral("%1").arg(n * 17, 2, 16, QLatin1Char('0')));
        p.txt_Device_Cmdlsb->setText(QStringLiteral("0%1").arg(n));
        p.txt_RW_LSByte->setText(QStringLiteral("00"));
        p.txt_RW_MSByte->setText(QStringLiteral("00"));
        p.Linear16bit->setText(type.find("Write Word") == std::string::npos ? QStringLiteral("12.5")
                                                                            : QStringLiteral("0"));
        p.TranslationMode->setEditText(
            qs(formats::kFormatItems[static_cast<size_t>(n) % formats::kFormatItems.size()]));
        p.Xtext->setText(QString::number(n - 4));
        p.Nonstop->setChecked(n % 3 == 0);
        // The record is read after every field is set, so this is exactly what the load must
        // restore.
        saved.push_back(record_of(n));
    }
    save_as(path("all.set"));

    // Something else in every field, fewer panels, another mode.
    c->mainDelete->trigger();
    c->mainDelete->trigger();
    choose(modes[(mode + 1) % 3]);
    for (int n = 0; n <= 6; ++n) {
        panel(n).txt_Device_Addr->setText(QStringLiteral("77"));
        panel(n).Xlabel->setText(QStringLiteral("Y="));
        panel(n).TranslationMode->setEditText(QStringLiteral("Select Format"));
    }
    load_from(path("all.set"));

    EXPECT_TRUE(modes[mode]->isChecked());
    EXPECT_EQ(shared().PanelCount, 8);
    for (int n = 0; n <= 8; ++n) EXPECT_EQ(record_of(n), saved[static_cast<size_t>(n)]) << n;
    EXPECT_TRUE(ui.ui.messages.empty());
}

// Return in a list box, leaving it, and the save dialog taking the focus run no click
// handling: a typed set is saved as typed, and loaded and saved again to the same bytes.
TEST_P(RoundTrip, ReturnTabAndTheSaveDialogKeepWhatWasTyped) {
    QRadioButton* modes[] = {c->SBS, c->PMBus_sel, c->I2C};
    choose(modes[GetParam()]);
    add(2);
    for (int n = 0; n <= 2; ++n) {
        CommandPanel& p = panel(n);
        pick(p, "Write Word");
        type_over(p.txt_Device_Cmd, "15");
        type_over(p.txt_Device_Cmdlsb, "05");
        type_over(p.PageNumber, "3");
        type_over(p.Linear16bit, "12");
        type_over(p.CmdProtocol, "Read Word");
        // Return in the list box after typing "Read Word" must not run the type's click handling,
        // or the Write Word value 12 would change.
        QTest::keyClick(p.CmdProtocol, Qt::Key_Return);
        type_over(p.CmdProtocol, "Write Word");
        QTest::keyClick(p.CmdProtocol, Qt::Key_Tab);
        EXPECT_EQ(p.Linear16bit->text(), "12") << n;
    }
    save_through_dialog(path("a.set"));
    c->mainDelete->trigger();
    c->mainDelete->trigger();
    choose(modes[(GetParam() + 1) % 3]);
    load_from(path("a.set"));
    // Focus enters each type box and then leaves for the dialog, which again must run no click
    // handling before the second save.
    for (int n = 0; n <= 2; ++n) focus(panel(n).CmdProtocol);
    save_through_dialog(path("b.set"));
    // The second file must match the first byte for byte.
    EXPECT_EQ(file_text(path("b.set")), file_text(path("a.set")));
    EXPECT_TRUE(ui.ui.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, RoundTrip, ::testing::Values(0, 1, 2), [](const auto& info) {
    // The names follow the index order of the modes array.
    return std::string(info.param == 0 ? "SmartBattery" : info.param == 1 ? "PMBus" : "I2C");
});

TEST_F(Settings, FieldsWithCommasBlanksAndQuotesComeBackExactly) {
    add();
    // Each text holds a comma, a quote or a leading or trailing blank that the file's field
    // encoding has to carry unchanged.
    const char* texts[] = {" 0,1", "a, b", "\"q\"", "  ", ",", " x ,y ", "\"", "1,5"};
    CommandPanel& p = Control(1);
    p.set_CmdProtocol_Text("Read, Word");
    p.PageNumber->setText(texts[0]);
    p.txt_Device_Addr->setText(texts[1]);
    p.txt_Device_Cmd->setText(texts[2]);
    p.txt_Device_Cmdlsb->setText(texts[3]);
    p.txt_RW_LSByte->setText(texts[4]);
    p.txt_RW_MSByte->setText(texts[5]);
    p.Linear16bit->setText(texts[6]);
    p.TranslationMode->setEditText(QStringLiteral("Select, Format"));
    p.Xtext->setText(texts[7]);
    p.Xlabel->setText(QStringLiteral(" X=, "));
    const PanelRecord before = record_of(1);
    save_as(path("commas.set"));
    c->mainDelete->trigger();
    load_from(path("commas.set"));
    // The deletion closes panel 1, so everything seen here comes from the file.
    EXPECT_EQ(record_of(1), before);
}

// A load shows the stored bytes, value, format and exponent whatever format and exponent
// the panel showed before, and saving again gives the same file.
TEST_F(Settings, ALoadKeepsTheStoredBytesWhateverThePanelShowedBefore) {
    struct Case {
        const char *format, *x, *value, *ls, *ms;
    };
    choose(c->PMBus_sel);
    CommandPanel& p = main();
    pick(p, "Write Word");
    for (const Case& k : {Case{"Exp5b Man11b", "-13", "62.5", "7D", "F8"},
                          Case{"Exp(2^X) Manual input", "-8", "100", "00", "64"},
                          Case{"Exp5b Man11b", "-13", "3", "12", "34"},
                          Case{"Exp(2^X) Manual input", "-9", "3", "56", "78"}}) {
        p.Linear16bit->clear();  // "0": no exponent overflows it
        // The format is picked before the value is typed, so the value encodes with that format's
        // exponent.
        pick_item(p.TranslationMode, k.format);
        type_over(p.Xtext, k.x);
        type_over(p.Linear16bit, k.value);
        type_over(p.txt_RW_LSByte, k.ls);
        type_over(p.txt_RW_MSByte, k.ms);
        save_as(path("stored.set"));
        type_over(p.Xtext, "-4");
        pick_item(p.TranslationMode, "Exp(2^X) Manual input");
        type_over(p.Linear16bit, "1");  // bytes the value wrote, loaded over
        load_from(path("stored.set"));
        EXPECT_EQ(p.txt_RW_LSByte->text(), k.ls);
        EXPECT_EQ(p.txt_RW_MSByte->text(), k.ms);
        EXPECT_EQ(p.Linear16bit->text(), k.value);
        EXPECT_EQ(p.TranslationMode->currentText(), k.format);
        EXPECT_EQ(p.Xtext->text(), k.x);
        save_as(path("again.set"));
        EXPECT_EQ(file_text(path("again.set")), file_text(path("stored.set")));
        pick_item(p.TranslationMode, "Select Format");
        // Picking Select Format afterwards leaves the loaded bytes as they are.
        EXPECT_EQ(p.txt_RW_LSByte->text() + p.txt_RW_MSByte->text(), QString(k.ls) + k.ms);
    }
    EXPECT_EQ(ui.ui.message_texts(), std::vector<std::string>{});
}

// A set is one byte a character: a byte that is no UTF-8 loads and saves as it was.
TEST_F(Settings, EveryByteOfAFieldComesBack) {
    PanelRecord r = record("Read Word", "16", "16");
    // A byte above 0x7F that is not UTF-8 on its own loads as the character with that code, and
    // saves back as the same single byte.
    r[formats::kXlabel] = "\xB5=";
    const std::string text = settings_file(file_lines("0", "SBS", {r}));
    load_text(text);
    EXPECT_EQ(main().Xlabel->text(), QString(QChar(0xB5)) + "=");
    save_as(path("again.set"));
    EXPECT_EQ(file_text(path("again.set")), text);
}

TEST_F(Settings, ARecordThatTicksRepeatMakesTheTimerSendThatPanel) {
    PanelRecord repeating = record("Read Word", "16", "0D");
    // The Nonstop field set to "1" ticks repeat on panel 1 when the file loads.
    repeating[formats::kNonstop] = "1";
    load_text(settings_file(file_lines("1", "SBS", {record("Read Word", "16", "16"), repeating})));
    // This call clears out the load's own traffic, so the next read holds only what the timer
    // sent.
    writes();
    c->Timer_1sec_Timer();
    EXPECT_EQ(writes(), "34 16 0D 0D\n");
}

TEST_F(Settings, BareValuesOfOtherCopiesLoad) {
    // Values come as other copies write them: "  16" loses its blanks and "\"09\"" loses its
    // quotes, and the 27 in the high byte field needs the Write Word layout.
    std::vector<std::string> lines{"0",  "SBS", "1", "3", "Write Word",    "  16", "\"09\"", "",
                                   "10", "27",  "0", "",  "Select Format", "-13",  "X="};
    load_text(settings_file(lines));
    EXPECT_TRUE(main().SendBytePgNumber->isChecked());
    EXPECT_EQ(main().txt_Device_Addr->text(), "16");
    EXPECT_EQ(main().txt_Device_Cmd->text(), "09");
    // The name comes from the SBS lookup of command 09.
    EXPECT_EQ(main().PMBuscmd->text(), "VOLTAGE (mV)");
    EXPECT_EQ(main().txt_RW_LSByte->text(), "10");
    EXPECT_FALSE(main().txt_RW_MSByte->isReadOnly()) << "the Write Word layout ran";
}

TEST_F(Settings, AQuotedValueIsTheTextInsideItsQuotes) {
    // A quoted value keeps only the text inside its quotes. Blanks after the closing quote are
    // dropped, and so is anything after a comma following it.
    std::vector<std::string> lines{
        "0",           "SBS", "0", "0", "\"Write Byte\"  ", "16",  "\"09\",junk", "",
        "\"01\",junk", "",    "0", "",  "Select Format",    "-13", "X="};
    load_text(settings_file(lines));
    EXPECT_EQ(main().CmdProtocol_Text(), "Write Byte");
    EXPECT_FALSE(main().txt_RW_LSByte->isReadOnly()) << "the Write Byte layout ran";
    EXPECT_EQ(main().txt_Device_Cmd->text(), "09");
    EXPECT_EQ(main().txt_RW_LSByte->text(), "01");
}

class DefaultSettings : public Settings {
  protected:
    void SetUp() override {
        Settings::SetUp();
        // A name that includes the process id keeps parallel runs in the same application folder
        // from sharing one default file. TearDown removes the file.
        shared().SettingsFileName = "/workspace_test_" + std::to_string(::getpid()) + ".set";
        file = App_Folder() + shared().SettingsFileName;
    }
    void TearDown() override { std::remove(file.c_str()); }
    std::string file;
};

TEST_F(DefaultSettings, AMissingFileSaysSo) {
    // Repeat is ticked first, to show that even a default load that finds no file stops
    // repetition.
    main().Nonstop->setChecked(true);
    workspace::Load_Default_Settings(console_workspace());
    EXPECT_EQ(ui.ui.message_texts(), std::vector<std::string>{"No saved settings"});
    EXPECT_FALSE(main().Nonstop->isChecked());
    EXPECT_TRUE(ui.ui.open_dialogs.empty());
}

TEST_F(DefaultSettings, LoadsWithoutDialogAndLeavesTheLookupsClass) {
    write_text(file, settings_file(file_lines(
                         "1", "SBS",
                         {record("Read Word", "16", "16"), record("Ext Write Word", "16", "0D")})));
    workspace::Load_Default_Settings(console_workspace());
    EXPECT_EQ(shared().PanelCount, 1);
    EXPECT_EQ(Control(1).CmdProtocol_Text(), "Ext Write Word");
    // Unlike the menu load above, which gives class 10, the default load leaves this Ext record
    // with the lookup's class 3.
    EXPECT_EQ(shared().CmdClass[1], 3);
    EXPECT_TRUE(ui.ui.messages.empty());
    EXPECT_TRUE(ui.ui.open_dialogs.empty());
}

}  // namespace
}  // namespace velmora

/*
 * Drives the value box handlers through the real widgets of a loaded console: it sets texts, picks
 * list items and ticks the repeat timer. It then reads the data byte boxes, the messages shown and
 * what was written to the link. The cases cover bytes encoded from a typed value, bytes written by
 * the value being emptied when the format or exponent changes while hand-typed bytes stay, and an
 * overflow emptying the bytes and ending repetition before its message. They also cover the
 * exponent box and the single VOUT_MODE read of the format list.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <string>
#include <tuple>
#include <vector>

#include "formats/value_entry.h"
#include "window_fixture.h"

namespace velmora {
namespace {

class ValueBox : public testing::LoadedConsole {
  protected:
    static void pick_format(CommandPanel& p, const char* item) {
        pick_item(p.TranslationMode, item);
    }
    static void value(CommandPanel& p) { p.Linear16bit->clear(), type_over(p.Linear16bit, "3"); }
    // The high byte comes first, so a result reads as the word, and an emptied pair shows as one
    // space.
    static std::string bytes(const CommandPanel& p) {
        return p.txt_RW_MSByte->text().toStdString() + " " + p.txt_RW_LSByte->text().toStdString();
    }
    // A panel in PMBus mode set for a word write in `format`.
    CommandPanel& pmbus_writer(int n, const char* format) {
        c->PMBus_sel->setChecked(true);
        CommandPanel& p = *Panel(n);
        pick(p, "Write Word");
        pick_format(p, format);
        return p;
    }
};

TEST_F(ValueBox, TypedValuesAreEncodedIntoTheDataBytes) {
    struct Case {
        const char* format;
        const char* value;
        const char* bytes;
    };
    // Before each case the byte boxes hold 11 and 22. A case that converts nothing shows them
    // unchanged, and a failed conversion shows them emptied.
    const Case cases[] = {
        {"Exp(2^X) Manual input", "3", "60 00"},
        {"Exp5b Man11b", "2000", "20 7D"},
        {"Exp5b Man11b", "abc", " "},
        {"Exp(2^X) Manual input", "1,5", " "},  // not a number in the C format
        {"Select Format", "7", "11 22"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.format) + " " + k.value);
        CommandPanel& p = pmbus_writer(2, k.format);
        p.txt_RW_LSByte->setText(QStringLiteral("22"));
        p.txt_RW_MSByte->setText(QStringLiteral("11"));
        p.Linear16bit->setText(QString::fromLatin1(k.value));
        EXPECT_EQ(bytes(p), k.bytes);
        EXPECT_EQ(p.Linear16bit->text(), k.value) << "the value box keeps its text";
    }
    EXPECT_TRUE(ui.ui.messages.empty());

    // A new format or exponent, by any route, empties the bytes the value wrote; the value
    // typed again encodes under it. Bytes typed by hand stay; a read type encodes nothing.
    CommandPanel& p = pmbus_writer(0, "Exp(2^X) Manual input");
    value(p);
    // Each entry holds a change, the bytes expected just after it, and the bytes after 3 is typed
    // again.
    const std::tuple<void (*)(CommandPanel&), const char*, const char*> changes[] = {
        {[](auto& q) { type_over(q.Xtext, "-9"); }, " ", "06 00"},
        {[](auto& q) { pick_format(q, "Exp5b Man11b"); }, " ", "00 03"},
        {[](auto& q) { wheel(q.TranslationMode, -1); }, " ", "06 00"},
        {[](auto& q) {  // typing the type text leaves the bytes the value's
             type_over(q.CmdProtocol->lineEdit(), "Write Word"), pick_format(q, "Exp5b Man11b");
         },
         " ", "00 03"},
        {[](auto& q) { pick_format(q, "Select Format"); }, " ", " "},
        {[](auto& q) { type_over(q.Xtext, "-15"); }, " ", " "},
        {[](auto& q) { pick_format(q, "Exp(2^X) Manual input"); }, " ", " "},  // 3 * 2^15 overflows
        {[](auto& q) {
             // Hand-typed bytes are not the value's, so neither the format pick nor the new
             // exponent empties them. The retyped 3 then overwrites them under Exp5b Man11b.
             type_over(q.txt_RW_MSByte, "10"), type_over(q.txt_RW_LSByte, "20");
             pick_format(q, "Exp5b Man11b"), type_over(q.Xtext, "-8");
         },
         "10 20", "00 03"},
        {[](auto& q) { q.set_CmdProtocol_Text("Read Word"), pick_format(q, "Select Format"); }, " ",
         " "},
    };
    // -9 gives 3 x 2^9 = 0x0600. Exp5b Man11b takes the exact fit 3 x 2^0, word 0x0003. The wheel
    // step lands on the manual format again with -9 still in its box.
    for (const auto& [change, shown, typed] : changes) {
        change(p);
        EXPECT_EQ(bytes(p), shown) << p.TranslationMode->currentText().toStdString();
        value(p);
        EXPECT_EQ(bytes(p), typed);
    }
    // The only message comes from the manual format at exponent -15.
    EXPECT_EQ(ui.ui.message_texts(),
              std::vector<std::string>{std::string(formats::kOverflowMessage)});
}

TEST_F(ValueBox, NumbersAreReadInTheUsersFormat) {
    // With a comma as the decimal separator, 1,5 reads as 1.5, and 1.5 x 2^13 = 12288 = 0x3000.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    CommandPanel& p = pmbus_writer(0, "Exp(2^X) Manual input");
    p.Linear16bit->setText(QStringLiteral("1,5"));
    EXPECT_EQ(bytes(p), "30 00");
}

TEST_F(ValueBox, OverflowShowsItsMessageThenEmptiesTheBytesWhichNoSendTakes) {
    CommandPanel& p = pmbus_writer(0, "Exp5b Man11b");
    p.txt_Device_Cmd->setText(QStringLiteral("21"));
    p.Nonstop->setChecked(true);
    // This is filled from inside the message box, so it shows the state a repeat tick sees while
    // the box is open.
    std::string at_message;  // a tick of the repeat timer runs inside the box
    ui.ui.on_message = [&](const auto&) {
        c->Timer_1sec_Timer(), at_message = bytes(p) + writes();
    };
    p.Linear16bit->setText(QStringLiteral("1"));
    ASSERT_EQ(bytes(p), "F8 02");
    // 3000 x 10^6 exceeds 32 bits in the error rule, so this is an overflow.
    p.Linear16bit->setText(QStringLiteral("3000"));
    EXPECT_EQ(ui.ui.message_texts(),
              std::vector<std::string>{"Number overflow, please clear and reenter"});
    EXPECT_EQ(at_message, " ") << "emptied and stopped before the box opens";
    EXPECT_EQ(bytes(p), " ");
    EXPECT_EQ(p.Linear16bit->text(), "3000");

    ui.ui.on_message = nullptr;
    for (int route = 0; route < 4; ++route) {  // Send, Send All, its repeat, Repeat All
        ui.ui.messages.clear();
        if (route == 0) p.SendButton->click();
        if (route == 1) c->SendAll_Click();
        if (route == 2) p.Nonstop->setChecked(true);
        if (route == 3) c->Repeatall_Click();
        c->Timer_1sec_Timer();
        // Each route meets the emptied bytes, refuses the panel, writes nothing and leaves Nonstop
        // unchecked, even after route 2 checks it again.
        EXPECT_EQ(ui.ui.message_texts(), std::vector<std::string>{kInvalidEntryMessage});
        EXPECT_EQ(writes(), "");
        EXPECT_FALSE(p.Nonstop->isChecked()) << route;
    }
}

TEST_F(ValueBox, SmartBatteryChargingValuesAreWholeWords) {
    CommandPanel& p = *c->panel0;
    p.set_CmdProtocol_Text("Write Word");
    p.txt_Device_Cmd->setText(QStringLiteral("15"));
    p.Linear16bit->setText(QStringLiteral("12600"));
    // 12600 = 0x3138.
    EXPECT_EQ(bytes(p), "31 38");
    // 0F is not the text 15, so 5 converts nothing and the earlier bytes stay.
    p.txt_Device_Cmd->setText(QStringLiteral("0F"));
    p.Linear16bit->setText(QStringLiteral("5"));
    EXPECT_EQ(bytes(p), "31 38") << "no other command converts";
    p.txt_Device_Cmd->setText(QStringLiteral("14"));
    p.Linear16bit->setText(QStringLiteral("abc"));
    EXPECT_EQ(bytes(p), " ");
}

TEST_F(ValueBox, EmptiedBoxBecomesZeroThroughANestedRun) {
    CommandPanel& p = Control(1);
    p.set_CmdProtocol_Text("Write Word");
    p.txt_Device_Cmd->setText(QStringLiteral("15"));
    p.Linear16bit->setText(QStringLiteral("12600"));
    // The clear writes 0 back into the box, and that write converts 0 in a nested run.
    p.Linear16bit->clear();
    EXPECT_EQ(p.Linear16bit->text(), "0");
    EXPECT_EQ(bytes(p), "00 00");
}

TEST_F(ValueBox, ReadTypesLeaveTheDataBytes) {
    CommandPanel& p = *c->panel0;
    p.txt_Device_Cmd->setText(QStringLiteral("15"));
    p.txt_RW_LSByte->setText(QStringLiteral("AB"));
    p.Linear16bit->setText(QStringLiteral("12600"));
    // No write type is set here, so the outcome is empty before the empty box is looked at: the
    // box stays empty and AB stays.
    p.Linear16bit->clear();
    EXPECT_EQ(p.txt_RW_LSByte->text(), "AB");
    EXPECT_EQ(p.Linear16bit->text(), "");
}

TEST_F(ValueBox, ExponentOutsideItsRangeBecomesMinusThirteen) {
    CommandPanel& p = *c->panel0;
    const std::pair<const char*, const char*> cases[] = {
        {"16", "-13"}, {"-16", "-13"}, {"15", "15"}, {"-15", "-15"}, {"abc", "abc"}};
    for (const auto& [typed, shown] : cases) {
        p.Xtext->setText(QString::fromLatin1(typed));
        EXPECT_EQ(p.Xtext->text(), shown) << typed;
    }
}

TEST_F(ValueBox, ManualFormatShowsTheExponentBoxAndOthersHideIt) {
    CommandPanel& p = pmbus_writer(1, "Exp(2^X) Manual input");
    EXPECT_FALSE(p.Xtext->isHidden());
    EXPECT_FALSE(p.Xlabel->isHidden());
    pick_format(p, "Exp5b Man11b");
    EXPECT_TRUE(p.Xtext->isHidden());
    EXPECT_TRUE(p.Xlabel->isHidden());
}

// Panel 3 is a command panel, so picking Auto input reads once, and the panel's own address 5A is
// not used.
TEST_F(ValueBox, AutoInputReadsVoutModeOnceAndDerivesNoExponent) {
    CommandPanel& p = pmbus_writer(3, "Exp(2^X) Manual input");
    p.txt_Device_Addr->setText(QStringLiteral("5A"));
    p.Linear16bit->setText(QStringLiteral("3"));
    shared().ResultReady[3] = True;
    std::string sent_at_message;
    ui.ui.on_message = [&](const platform::ui::MessageBox&) { sent_at_message = writes(); };
    pick_format(p, "Exp(2^X) Auto input");
    EXPECT_EQ(ui.ui.message_texts(),
              std::vector<std::string>{std::string(formats::kVoutModeMessage)});
    EXPECT_EQ(sent_at_message, "");
    // The request goes to the fixed address B8 and command 20.
    EXPECT_EQ(writes(), "44 B8 20 0D\n");
    EXPECT_EQ(shared().ResultReady[3], False);
    // The bytes the 3 wrote under the manual format are emptied, and nothing is derived from the
    // reply.
    EXPECT_EQ(bytes(p), " ") << "encoded under the format left";
    EXPECT_EQ(p.Linear16bit->text(), "3");
    EXPECT_EQ(p.Xtext->text(), "-13");
    EXPECT_FALSE(p.Xtext->isHidden()) << "kept as it was";
    // The main panel's list has only its first three items.
    EXPECT_EQ(c->panel0->TranslationMode->findText(QStringLiteral("Exp(2^X) Auto input")), -1);
}

}  // namespace
}  // namespace velmora

/*
 * Tests the line assembler through the Assembler double: text is fed to its decoder, and finished
 * lines reach its sink as the shown and logged lists. In the event text, S is a start, R a
 * repeated start and P a stop. A hex pair with a or n is a byte with its acknowledge or
 * not-acknowledge, and a bare run of digits gives the bits of a byte and then its acknowledge bit.
 * The tests cover line numbering, line output, how a decode mode picked mid-line takes effect, the
 * watchdog, and how an endless run is split.
 */
#include "line_assembler.h"

#include <gtest/gtest.h>

#include "event_text.h"
#include "ui/doubles.h"

namespace velmora::monitor {
namespace {

using testing::Assembler;
using testing::events;
using testing::prefix;

TEST(HexLine, AByteIsShownAtItsAcknowledgeAndTheLineCompletesAtTheStop) {
    Assembler a;
    a.dec.feed("S10110010");
    // The byte's text appears only once its acknowledge bit arrives: the eight bits 10110010 give
    // B2, and the ninth bit, 0, gives the [A].
    a.dec.feed("0");
    EXPECT_EQ(a.dec.HexLineText, prefix(1) + "[S]B2[A]");
    // Nothing reaches the sink until the stop ends the line.
    EXPECT_TRUE(a.sink.shown.empty());
    a.dec.feed("P");
    const std::string line = prefix(1) + "[S]B2[A][P]";
    EXPECT_EQ(a.sink.shown, std::vector<std::string>{line});
    EXPECT_EQ(a.sink.logged, std::vector<std::string>{line});
    // After the stop, the line text and the event count both start again from empty and zero.
    EXPECT_TRUE(a.dec.HexLineText.empty());
    EXPECT_EQ(a.dec.EventCount, 0);
}

TEST(HexLine, ReadWithRepeatedStartAndNack) {
    Assembler a;
    // LineNumber holds the last number used, so the next line is numbered 12.
    a.dec.LineNumber = 11;
    EXPECT_EQ(a.run("S 16a 09a R 17a E8a 03n P"),
              std::vector<std::string>{prefix(12) + "[S]16[A]09[A][s]17[A]E8[A]03[N][P]"});
}

TEST(HexLine, NothingIsAssembledBeforeTheFirstStart) {
    Assembler a;
    // Everything before the first S is dropped, stops and repeated starts included, and no line
    // number is used up.
    a.run("10110010 0 P =0110 R 16a P");
    EXPECT_TRUE(a.sink.shown.empty());
    EXPECT_FALSE(a.dec.StartSeen);
    EXPECT_EQ(a.dec.LineNumber, 0);
    EXPECT_EQ(a.run("S 16a P"), std::vector<std::string>{prefix(1) + "[S]16[A][P]"});
}

TEST(HexLine, AStartBeforeTheStopAppendsASecondPrefix) {
    Assembler a;
    EXPECT_EQ(a.run("S 16a S 17a P"),
              std::vector<std::string>{prefix(1) + "[S]16[A]" + prefix(2) + "[S]17[A][P]"});
}

TEST(HexLine, EventsAfterAStopWithoutAStartGoOnTheNextLine) {
    Assembler a;
    // After a stop, events that come without a start begin a line that has no number.
    EXPECT_EQ(a.run("S 16a P 17a P"),
              (std::vector<std::string>{prefix(1) + "[S]16[A][P]", "17[A][P]"}));
}

TEST(HexLine, TheTimeStampFollowsTheNumberWhenTimeIsTicked) {
    // The doubles fix the clock, so the stamp is known; two spaces come before it and a tab after
    // it.
    platform::ui::ScopedDoubles doubles;
    Assembler a;
    a.dec.Timechk = true;
    EXPECT_EQ(a.run("S 16a P"), std::vector<std::string>{"#1  09/12/2026 04:28:05\t[S]16[A][P]"});
}

TEST(LineOutput, DisplayOffAndPostProcessingOnlyLogAndLoggingOffOnlyShows) {
    struct Case {
        bool display, post, log;
        size_t shown, logged;
    };
    // Post-processing keeps a line off the display even when display is on, and with logging off
    // the line is still shown.
    for (const Case c : {Case{true, false, true, 1, 1}, Case{false, false, true, 0, 1},
                         Case{true, true, true, 0, 1}, Case{true, false, false, 1, 0}}) {
        Assembler a;
        a.dec.DisplayON = c.display;
        a.dec.PostProcessMode = c.post;
        a.dec.DatalogOn = c.log;
        a.run("S 16a P");
        EXPECT_EQ(a.sink.shown.size(), c.shown);
        EXPECT_EQ(a.sink.logged.size(), c.logged);
    }
}

TEST(LineNumber, RestartsAtZeroAfterTwoBillion) {
    Assembler a;
    a.dec.LineNumber = kLineNumberLimit;
    // From the limit, the next line still takes the limit plus one, and the line after it starts
    // again at 1.
    EXPECT_EQ(a.run("S 16a P S 17a P"),
              (std::vector<std::string>{prefix(2'000'000'001) + "[S]16[A][P]",
                                        prefix(1) + "[S]17[A][P]"}));
}

TEST(LineModes, EachModeAssemblesItsOwnLineText) {
    Assembler a(DecodeMode::SBS);
    a.dec.feed(events("S 16a 09a"));
    // In SBS mode the line in progress is kept in SbsLineText, which so far holds only the prefix,
    // not the bytes.
    EXPECT_EQ(a.dec.SbsLineText, prefix(1));
    EXPECT_TRUE(a.dec.HexLineText.empty());
    a.dec.mode = DecodeMode::PMBus;
    a.dec.feed(events("P S B0a 03a P"));
    EXPECT_EQ(a.sink.shown, (std::vector<std::string>{"[S]16[A]09[A][P]",
                                                      prefix(2) + "[S]B0[A][CLEAR_FAULTS][A][P]"}));
    EXPECT_EQ(a.dec.SbsLineText, prefix(1));

    // Picked by the user, a mode waits for the line in progress; every line keeps its number.
    Assembler b(DecodeMode::Hex);
    for (auto [pick, chars] : {std::pair{DecodeMode::SBS, "S 16a"},
                               {DecodeMode::Hex, "09a P S 16a 09a P"},
                               {DecodeMode::PMBus, "S 16a"},
                               {DecodeMode::PMBus, "S B0a 03a P"}}) {
        b.dec.feed(events(chars));
        b.dec.select_mode(pick);
    }
    EXPECT_EQ(b.sink.shown,
              (std::vector<std::string>{
                  prefix(1) + "[S]16[A]09[A][P]", prefix(2) + "[S][SMBBatt](Wr)[A]09[A][P]",
                  prefix(3) + "[S]16[A]", prefix(4) + "[S]B0[A][CLEAR_FAULTS][A][P]"}));
}

TEST(Watchdog, FiresOnTheEventAfterFourThousandWithoutStartOrStop) {
    Assembler a;
    std::string text = "S";
    for (int i = 0; i < 1333; ++i) text += "101100100";  // 3 events each: 4000 with the start
    // feed reports whether the watchdog fired and how many characters it consumed.
    auto fed = a.dec.feed(text);
    EXPECT_FALSE(fed.watchdog);
    EXPECT_EQ(a.dec.EventCount, 4000);
    fed = a.dec.feed(
        "10110010"
        "1011");
    EXPECT_TRUE(fed.watchdog);
    EXPECT_EQ(fed.taken, 4u);  // stopped on the high digit, event 4001
    EXPECT_EQ(a.sink.watchdogs, 1);
    // Firing resets both the event count and the line number to zero.
    EXPECT_EQ(a.dec.EventCount, 0);
    EXPECT_EQ(a.dec.LineNumber, 0);
}

TEST(Watchdog, RepeatedStartsCountAsEvents) {
    Assembler a;
    const auto fed = a.dec.feed("S" + std::string(4000, 'R'));
    EXPECT_TRUE(fed.watchdog);
    // The start and 4000 repeated starts are 4001 events, so the last character fires the
    // watchdog.
    EXPECT_EQ(fed.taken, 4001u);
}

TEST(LineText, AnEndlessRunOfStartsIsPassedOnInPiecesNotHeld) {
    Assembler a;
    a.dec.DisplayON = false;
    a.dec.feed(std::string(100000, 'S'));
    EXPECT_LE(a.dec.HexLineText.size(), kMaxLineText);
    ASSERT_FALSE(a.sink.logged.empty());
    EXPECT_EQ(a.sink.logged.front().rfind(prefix(1) + "[S]" + prefix(2), 0), 0u);
    EXPECT_EQ(a.sink.watchdogs, 0);

    Assembler b;  // starts with a byte each: split only before a start, numbered
    std::string run;
    for (int i = 0; i < 5000; ++i) run += "S 16a ";
    // Every piece begins with '#' because lines are split only before a start; 5000 transactions
    // come out as two shown lines.
    for (const std::string& line : b.run(run + "P")) EXPECT_EQ(line.rfind("#", 0), 0u);
    EXPECT_EQ(b.sink.shown.size(), 2u);
}

}  // namespace
}  // namespace velmora::monitor

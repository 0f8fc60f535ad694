/*
 * Turns the board's characters into numbered traffic lines and hands each finished line to a
 * LineSink. feed passes every character through Decode_Symbol, then Display, then Check_Watchdog.
 * Display collects a transaction's events in Events from index 1 and builds the line in the text
 * of the current mode. A mode picked in the middle of a line is held in next_mode_ until the next
 * start. resync and clear_line_texts drop the partial state after the stream is cut or the capture
 * is cleared.
 */
#include "line_assembler.h"

#include <charconv>
#include <utility>

#include "ui/services.h"

namespace velmora::monitor {

LineAssembler::LineAssembler(LineSink& sink) : sink_(sink) {
    // Room for a long line up front: completing lines then never allocates.
    for (std::string* s : {&HexLineText, &SbsLineText, &PmbusLineText}) s->reserve(4096);
}

LineAssembler::Fed LineAssembler::feed(const char* chars, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const Event symbol = Decode_Symbol(bits, static_cast<unsigned char>(chars[i]));
        // An unfinished nibble shows nothing and leaves the event count as it was.
        if (symbol == kNoEvent) continue;
        Display(symbol);
        // If the watchdog fires on character i, then i + 1 characters were taken. For example,
        // firing on the third of ten characters returns {3, true}, and the other seven are left to
        // the caller.
        if (Check_Watchdog()) return {i + 1, true};
    }
    return {n, false};
}

std::string& LineAssembler::line_text() {
    // Any mode other than SBS or PMBus uses the Hex text.
    switch (mode) {
        case DecodeMode::SBS:
            return SbsLineText;
        case DecodeMode::PMBus:
            return PmbusLineText;
        default:
            return HexLineText;
    }
}

void LineAssembler::start_line(std::string& text) {
    // The addition is done in 64 bits, so the increment itself never overflows a signed 32-bit
    // value.
    LineNumber = static_cast<int32_t>(int64_t{LineNumber} + 1);
    char num[16];
    // Sixteen characters hold any int32 in decimal, sign included, so to_chars cannot run short
    // here. r.ptr marks where the digits end.
    const auto r = std::to_chars(num, num + sizeof num, LineNumber);
    text.push_back('#');
    text.append(num, r.ptr);
    text.append("  ");
    if (Timechk) {
        std::string now = platform::ui::clock().local_datetime_text();
        // The stamp is rebuilt only when the clock text changes, so stamp_form runs once per
        // distinct clock text rather than once per line.
        if (now != stamp_from_) {
            stamp_ = stamp_form ? stamp_form(now) : now;
            stamp_from_ = std::move(now);
        }
        text.append(stamp_);
    }
    text.push_back('\t');
}

void LineAssembler::complete_line(std::string& text) {
    // A line is shown only when decoding is live and display is on. Logging does not depend on
    // either, so post-processed lines are still logged. clear() keeps the reserved capacity.
    if (!PostProcessMode && DisplayON) sink_.show_line(text);
    if (DatalogOn) sink_.log_line(text);
    text.clear();
}

void LineAssembler::Display(Event symbol) {
    if (symbol == kStartEvent) StartSeen = true;
    // Until a start arrives, every event is dropped.
    if (!StartSeen || symbol == kNoEvent) return;

    if (symbol == kStartEvent) EventCount = 0;
    // The watchdog keeps the count at 4001 at most; the guard holds for any caller.
    if (EventCount < kEventSlots - 1) Events[++EventCount] = symbol;

    if (symbol == kStartEvent && next_mode_) {
        // The old mode's unfinished text is passed on first. The fresh numbered line then opens in
        // the text of the new mode.
        if (!line_text().empty()) complete_line(line_text());
        mode = *next_mode_;
        next_mode_.reset();
    }
    std::string& text = line_text();
    if (symbol == kStartEvent) {
        if (text.size() > kMaxLineText) complete_line(text);
        start_line(text);
    }
    switch (mode) {
        case DecodeMode::Hex:
            append_event(text, symbol);
            if (symbol == kStopEvent) complete_line(text);
            break;
        case DecodeMode::SBS:
            if (symbol == kStopEvent) {
                sbs_.decode(Events.data(), EventCount, decimal_separator, text);
                complete_line(text);
            }
            break;
        case DecodeMode::PMBus:
            if (symbol == kStopEvent) {
                pmbus_.decode(Events.data(), EventCount, text);
                complete_line(text);
            }
            break;
    }

    // The count is also reset at each start, so the watchdog only counts events since the last
    // start or stop.
    if (symbol == kStopEvent) EventCount = 0;
    if (LineNumber > kLineNumberLimit) LineNumber = 0;
}

bool LineAssembler::Check_Watchdog() {
    // The watchdog fires on the 4001st event with no start or stop. The counters are zeroed before
    // the sink is told.
    if (EventCount <= kWatchdogEvents) return false;
    LineNumber = 0;
    EventCount = 0;
    sink_.watchdog_fired();
    return true;
}

void LineAssembler::select_mode(DecodeMode m) {
    // Only the latest pick counts. Picking the current mode in the middle of a line cancels a
    // pending change.
    next_mode_.reset();
    if (line_text().empty())
        mode = m;
    else if (m != mode)
        next_mode_ = m;
}

void LineAssembler::clear_line_texts() {
    HexLineText.clear();
    SbsLineText.clear();
    PmbusLineText.clear();
    // Once every text is empty, no line is left for a pending pick to protect, so it takes effect
    // at once.
    if (next_mode_) mode = *next_mode_;
    next_mode_.reset();
}

void LineAssembler::resync() {
    // Resetting the bit state drops a half-built nibble.
    bits = BitState{};
    clear_line_texts();
    EventCount = 0;
    StartSeen = false;
}

}  // namespace velmora::monitor

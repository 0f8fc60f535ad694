#include "formats/value_entry.h"

#include <cmath>

namespace velmora::formats {
namespace {

constexpr int32_t kWordMax = 65535;

// A value the word cannot hold empties both data bytes: every send then refuses the panel
// as an invalid entry, where "00" "00" would have written the word 0000 to the device.
ValueEntryOutcome failure(EncodeStatus status) {
    ValueEntryOutcome out;
    if (status == EncodeStatus::Overflow) out.message = std::string(kOverflowMessage);
    out.write_bytes = true;
    out.bytes = {"", ""};
    return out;
}

ValueEntryOutcome bytes_of(uint16_t word) {
    ValueEntryOutcome out;
    out.write_bytes = true;
    out.bytes = Word_To_RW_Bytes(16, word);
    return out;
}

// A value counted in steps of the word, rounded into the data bytes. Above 65535 the bit
// rule would send an unrelated word (bit 15 plus the value modulo 32768), and below 0 the
// word 0000, so both are refused; a positive value below half a step is 0.
ValueEntryOutcome word_value(double steps) {
    if (steps < 0) return failure(EncodeStatus::Negative);
    std::optional<int32_t> w = round_to_int32(steps);
    if (!w || *w > kWordMax) return failure(EncodeStatus::Overflow);
    return bytes_of(static_cast<uint16_t>(*w));
}

ValueEntryOutcome pmbus_value(const ValueEntry& entry, const NumberFormat& number_format) {
    if (entry.format == kExpManual) {
        auto x = round_to_int16(leading_number(entry.xtext));
        if (!x) return failure(EncodeStatus::Overflow);
        auto v = whole_number(entry.value, number_format);
        if (!v) return failure(EncodeStatus::NotANumber);
        return word_value(*v / std::ldexp(1.0, *x));
    }
    if (entry.format == kExp5bMan11b) {
        auto v = whole_number(entry.value, number_format);
        if (!v) return failure(EncodeStatus::NotANumber);
        EncodedWord enc = encode_exp5b_man11b(*v);
        if (enc.status != EncodeStatus::Ok) return failure(enc.status);
        return bytes_of(enc.word);
    }
    return {};
}

}  // namespace

ValueEntryOutcome value_entry_outcome(BusMode mode, const ValueEntry& entry,
                                      const NumberFormat& number_format) {
    if (entry.protocol != "Write Word" && entry.protocol != "Ext Write Word") return {};
    ValueEntry e = entry;
    bool emptied = e.value.empty();
    if (emptied) e.value = "0";
    ValueEntryOutcome out;
    switch (mode) {
        case BusMode::PMBus:
            out = pmbus_value(e, number_format);
            break;
        case BusMode::SBS:
            // Only the charging voltage and current take a plain integer word.
            if (e.command == "15" || e.command == "14") {
                // A text without a leading number is no value, not 0.
                const std::optional<double> v = find_leading_number(e.value);
                out = v ? word_value(*v) : failure(EncodeStatus::NotANumber);
            }
            break;
        case BusMode::I2C:
            break;
    }
    out.value_to_zero = emptied;
    return out;
}

FormatChoice translation_mode_choice(std::string_view item, bool command_panel) {
    if (item == kExpManual) return {ExponentBox::Show, false};
    if (item == kExpAuto && command_panel) return {ExponentBox::Keep, true};
    return {ExponentBox::Hide, false};
}

std::optional<std::string> xtext_repair(std::string_view text) {
    double x = leading_number(text);
    if (x > 15 || x < -15) return std::string(kXtextStart);
    return std::nullopt;
}

}  // namespace velmora::formats

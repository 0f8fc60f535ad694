/*
 * Turns the console's box texts into numbers and numbers back into text. Both readers build a
 * normalised "-12.5e3" string and pass it to c_number, which parses it under the "C" locale so the
 * system's regional settings cannot change the result. The lenient reader takes whatever number
 * leads the text. The strict reader demands the whole text in the user's NumberFormat. Rounded
 * values are range-checked into 16- or 32-bit integers, and real_to_text writes the user's decimal
 * separator so that whole_number reads its output back.
 */
#include "formats/number_text.h"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cmath>

namespace velmora::formats {
namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Any character that is not a hex digit gives 99, so a caller's "d >= radix" or "d > 15" test
// stops on it.
int digit_value(char c) {
    if (is_digit(c)) return c - '0';
    c = upper(c);
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// strtod under the "C" locale: the window system may have set a regional LC_NUMERIC,
// and the texts handed in here are already normalised to "-12.5e3".
double c_number(const std::string& normalised) {
    // The static locale is created on the first call and reused by every later one.
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(normalised.c_str(), nullptr, c_locale);
}

// Blanks between digits are skipped and the first digit not below the radix ends the reading, with
// no sign accepted. For example, "1F" in radix 16 gives 1*16+15 = 31. The sum is kept in a double,
// so very long inputs lose precision instead of wrapping.
std::optional<double> radix_integer(std::string_view t, size_t i, int radix) {
    double v = 0;
    bool digits = false;
    for (; i < t.size(); ++i) {
        if (is_blank(t[i])) continue;
        int d = digit_value(t[i]);
        if (d >= radix) break;
        v = v * radix + d;
        digits = true;
    }
    if (!digits) return std::nullopt;
    return v;
}

// Reads "[sign]digits" of an exponent from t[i..] and appends "e<sign><digits>" to out.
// Returns false (out untouched) without a digit; i ends after the last character taken.
bool read_exponent(std::string_view t, size_t& i, bool skip_blanks, std::string& out) {
    // The result starts as "e", so a taken exponent is appended as for example "e-5", the form
    // strtod expects.
    std::string e = "e";
    auto skip = [&] {
        while (skip_blanks && i < t.size() && is_blank(t[i])) ++i;
    };
    skip();
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) e += t[i++];
    bool any = false;
    // When skip_blanks is set, skip() also runs after each digit, so "E 1 2" yields "e12".
    for (skip(); i < t.size() && is_digit(t[i]); ++i, skip()) {
        e += t[i];
        any = true;
    }
    if (any) out += e;
    return any;
}

// An empty separator never matches, so an empty decimal separator allows no fractional part and an
// empty group never counts as a separator.
bool starts_with_at(std::string_view t, size_t i, std::string_view what) {
    return !what.empty() && t.substr(i, what.size()) == what;
}

}  // namespace

double leading_number(std::string_view t) {
    return find_leading_number(t).value_or(0);
}

std::optional<double> find_leading_number(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && is_blank(t[i])) ++i;
    // Only '&' followed by one more character is a prefix, and any letter other than H or O means
    // no number. A lone '&' falls through to the decimal reading, which finds no digit.
    if (i + 1 < t.size() && t[i] == '&') {
        char kind = upper(t[i + 1]);
        if (kind == 'H') return radix_integer(t, i + 2, 16);
        if (kind == 'O') return radix_integer(t, i + 2, 8);
        return std::nullopt;
    }
    std::string s;
    // A '+' is dropped because strtod reads the bare digits the same way.
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-') s += '-';
        ++i;
    }
    bool digits = false;
    bool point = false;
    for (; i < t.size(); ++i) {
        char c = t[i];
        // Blanks inside the number are ignored, so "1 2.5" reads as 12.5.
        if (is_blank(c)) continue;
        if (is_digit(c)) {
            s += c;
            digits = true;
        } else if (c == '.' && !point) {
            s += c;
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return std::nullopt;
    // 'D' is written as 'e' because strtod does not take 'D'. An exponent without digits leaves s
    // unchanged, so "1E" reads as 1.
    if (i < t.size() && (upper(t[i]) == 'E' || upper(t[i]) == 'D')) read_exponent(t, ++i, true, s);
    return c_number(s);
}

std::optional<double> whole_number(std::string_view t, const NumberFormat& format) {
    // Trailing blanks are cut first so that the final check that all of t was consumed accepts
    // them.
    size_t end = t.size();
    while (end > 0 && is_blank(t[end - 1])) --end;
    t = t.substr(0, end);
    size_t i = 0;
    while (i < t.size() && is_blank(t[i])) ++i;

    std::string s;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-') s += '-';
        ++i;
    }
    // Integer part with optional grouping: the first group 1 to 3 digits, every later one 3.
    const bool grouping = !format.group.empty() && format.group != format.decimal;
    int digits = 0;
    int run = 0;  // digits since the last group separator
    bool grouped = false;
    while (i < t.size()) {
        if (is_digit(t[i])) {
            s += t[i++];
            ++digits;
            ++run;
        } else if (grouping && starts_with_at(t, i, format.group)) {
            // For "1,234,567" the runs at each separator are 1 and then 3, which passes. For
            // "1234,5", the run of 4 before the first separator is refused. For ",5", the empty
            // run before the separator is refused.
            if (run == 0 || (grouped ? run != 3 : run > 3)) return std::nullopt;
            grouped = true;
            run = 0;
            i += format.group.size();
        } else {
            break;
        }
    }
    // The run after the last separator must also be 3, which refuses "1,5".
    if (grouped && run != 3) return std::nullopt;
    // Fraction digits are never grouped. "5." and ".5" are both accepted because each holds a
    // digit.
    if (starts_with_at(t, i, format.decimal)) {
        s += '.';
        i += format.decimal.size();
        for (; i < t.size() && is_digit(t[i]); ++i) {
            s += t[i];
            ++digits;
        }
    }
    if (digits == 0) return std::nullopt;
    // Unlike the lenient reader, only 'E' is taken, blanks are not allowed inside it, and an
    // exponent without digits such as "1E+" refuses the whole text.
    if (i < t.size() && upper(t[i]) == 'E' && !read_exponent(t, ++i, false, s)) return std::nullopt;
    if (i != t.size()) return std::nullopt;
    return c_number(s);
}

std::optional<uint8_t> hex_byte(std::string_view text) {
    if (text.empty() || text.size() > 2) return std::nullopt;
    int value = 0;
    for (char c : text) {
        const int d = digit_value(c);
        // A non-hex character maps to 99 and is refused here. Because at most two digits are
        // taken, "FF" gives the highest value, 255.
        if (d > 15) return std::nullopt;
        value = value * 16 + d;
    }
    return static_cast<uint8_t>(value);
}

double round_half_even(double v) {
    // Exact halves are halved, rounded and doubled: 2.5 gives 2*round(1.25) = 2, 3.5 gives
    // 2*round(1.75) = 4, and -2.5 gives -2.
    if (std::fabs(v - std::trunc(v)) == 0.5) return 2.0 * std::round(v / 2.0);
    return std::round(v);
}

std::optional<int16_t> round_to_int16(double v) {
    double r = round_half_even(v);
    // The negated test also fails for NaN. The range is checked after rounding, so 32767.5 rounds
    // to the even 32768 and is refused.
    if (!(r >= -32768.0 && r <= 32767.0)) return std::nullopt;
    return static_cast<int16_t>(r);
}

std::optional<int32_t> round_to_int32(double v) {
    double r = round_half_even(v);
    // The same checks apply here: NaN and values that round outside the int32 range give nothing.
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) return std::nullopt;
    return static_cast<int32_t>(r);
}

std::string real_to_text(double v, const NumberFormat& format) {
    if (!std::isfinite(v)) return {};
    // Both +0 and -0 give "0".
    if (v == 0) return "0";
    // Scientific form with 15 significant digits: "-d.dddddddddddddde+XX".
    char buf[40];
    // A precision of 14 digits after the point gives 15 significant digits. For 1234.5 this is
    // "1.23450000000000e+03".
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    // The sign is taken off here and put back in front of the result, so the digit extraction
    // below sees only digits, the point and the exponent.
    bool negative = sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    size_t e_pos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e_pos))
        if (is_digit(c)) digits += c;
    int exponent = 0;
    std::string_view exp_text = sci.substr(e_pos + 1);
    if (exp_text.front() == '+') exp_text.remove_prefix(1);
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    // Once trailing zeros are stripped, 1234.5 has digits "12345" and exponent 3, so int_len is 4
    // and the result is "1234" + decimal + "5". For 1500, the digits "15" are padded to "1500".
    // For 0.00015, the exponent -4 gives "0" + decimal + "000" + "15". For 1.5e-7, the exponent -7
    // gives "1" + decimal + "5E-07".
    std::string out = negative ? "-" : "";
    if (exponent >= 15 || exponent < -5) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += format.decimal + digits.substr(1);
        std::string mag = std::to_string(std::abs(exponent));
        // The exponent is padded to at least two digits, so 2e15 gives "2E+15".
        if (mag.size() < 2) mag.insert(0, "0");
        out += (exponent < 0 ? "E-" : "E+") + mag;
    } else if (exponent >= 0) {
        size_t int_len = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= int_len) {
            out += digits + std::string(int_len - digits.size(), '0');
        } else {
            out += digits.substr(0, int_len) + format.decimal + digits.substr(int_len);
        }
    } else {
        out += "0" + format.decimal + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    return out;
}

}  // namespace velmora::formats

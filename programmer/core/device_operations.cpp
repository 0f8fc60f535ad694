/*
 * Runs the programmer's whole-device operations (scan, erase, read, read and parse, program, cycle
 * port) over every device an enumeration found, each opened and closed around its step, and turns
 * their results into log lines, dialogs and form values. Enumeration fills the shared state's
 * counts and lists, OpenDeviceByIndex and CloseOpenDevice keep DeviceOpen in step with the open
 * device, and the EEPROM steps work on the state that these set up. Programming takes the form's
 * settings once and reapplies them for each device with the serial's last character advanced by
 * that device's position.
 */
#include "device_operations.h"

#include <algorithm>
#include <functional>

#include "eeprom_device.h"
#include "eeprom_image.h"
#include "eeprom_parse.h"
#include "enumerate.h"
#include "rawlink_unit.h"
#include "text_helpers.h"
#include "ui/services.h"

namespace pelmo {
namespace {

namespace ui = platform::ui;

void Log(const std::string& line) {
    window().add_log_line(line);
}
std::string Num(int32_t n) {
    return std::to_string(n);
}

void ErrorDialog(const std::string& text) {
    ui::show_message(text, ui::Buttons::Ok, ui::Icon::Error);
}

// Clears the log, enumerates for reading, and runs `step` on each device counted, opened
// and closed around it; stops at a device that will not open. Read and Read and Parse
// take every device the enumeration counted, blank or not, and never a later channel of
// a multi-channel chip.
void ForEachCountedDevice(const std::function<void(int32_t k)>& step) {
    auto& s = state();
    window().clear_log();
    FindReadTargets();
    const int32_t counted = s.BlankCount + s.ProgrammedCount;
    if (counted == 0) {
        Log("No Devices found ...");
        return;
    }
    for (int32_t k = 0; k < counted; ++k) {
        if (!OpenDeviceByIndex(s.CountedList[k])) return;
        step(k);
        CloseOpenDevice();
    }
}

// Only bytes 0x30 to 0x7E print as themselves, so 0x41 shows as 'A' while a space (0x20) shows as
// '.'.
char DumpChar(uint8_t b) {
    return b >= 0x30 && b <= 0x7E ? static_cast<char>(b) : '.';
}

// Waits until the UTC second differs from `seen`, at most kNextSecondWait seconds of the
// platform clock. The window paints meanwhile, but the user's input waits until the
// operation is over; the wait sleeps to the next second rather than polling the clock.
void WaitForNextSecond(uint32_t seen) {
    auto& clock = ui::clock();
    const double deadline = clock.seconds() + kNextSecondWait;
    for (;;) {
        const ui::UtcTime now = clock.utc_now();
        const double left = deadline - clock.seconds();
        if (PackUtcTime(now) != seen || left <= 0) return;
        // Sleeps only to the start of the next second, never past the deadline: at millisecond 250
        // it waits 0.75 s, and the clamp keeps the wait between 0.001 and 1 s whatever the clock
        // reports.
        const double to_next_second = (1000 - std::clamp(now.millisecond, 0, 999)) / 1000.0;
        ui::services().wait_holding_input(std::min(left, to_next_second));
    }
}

// Cut to what a string buffer holds, as FormToProgramData copies it.
std::string BufferSized(const std::string& text) {
    // One character is left for the terminator, so a text of kStringBufferSize characters or more
    // loses its tail here, as it would in the buffer.
    return text.substr(0, kStringBufferSize - 1);
}

bool LogIfStringsTooLong(const DescriptorTexts& t) {
    const ChipKind kind = SelectedKind(state().Kinds);
    // The limit is that of the kind selected in the state, not of the device being handled.
    if (StringsFit(t, kind)) return true;
    Log(StringLengthError(StringLimit(kind)));
    return false;
}

}  // namespace

bool OpenDeviceByIndex(int32_t index) {
    auto& s = state();
    // Cleared before the attempt, so a failed open leaves no device marked open and
    // CloseOpenDevice then does nothing.
    s.DeviceOpen = false;
    s.DeviceIndex = index;
    if (OpenDevice() != 0) {
        ErrorDialog("Could Not Open Device " + Num(index));
        return false;
    }
    s.DeviceOpen = true;
    return true;
}

void CloseOpenDevice() {
    auto& s = state();
    // Lets the error paths call this without knowing whether the open succeeded.
    if (!s.DeviceOpen) return;
    CloseDevice();
    s.DeviceOpen = false;
}

void ScanDevices() {
    window().clear_log();
    FindReadTargets();
    Log("Number Of Blank Devices = " + Num(state().BlankCount));
    Log("Number Of Programmed Devices = " + Num(state().ProgrammedCount));
}

void EraseAllDevices() {
    auto& s = state();
    window().clear_log();
    FindEraseTargets();
    if (s.BlankCount + s.ProgrammedCount == 0) {
        Log("No Devices found ...");
        return;
    }
    // Only the listed devices: with OnlyBlank on those are the blank ones, so the
    // programmed chips the user chose to protect keep their images.
    for (int32_t k = 0; k < s.TargetCount; ++k) {
        if (!OpenDeviceByIndex(s.TargetList[k])) return;
        // The number logged is the position in TargetList, not the device index that was opened.
        Log(EraseEEPROM() != 0 ? "ERROR - Erase failed Device " + Num(k)
                               : "Erase successful Device " + Num(k));
        CloseOpenDevice();
    }
}

void ReadAllDevices() {
    ForEachCountedDevice([](int32_t k) {
        auto& s = state();
        if (!ReadEepromImage()) {
            Log("ERROR - Read EEPROM failed Device " + Num(k));
            return;
        }
        Log("Read EEPROM successful Device " + Num(k));
        // Each chip as long as its own kind's image, whatever kind is selected.
        const int words = HexDumpWords(s.CountedKinds[k]);
        for (const auto& line : HexDumpLines(s.ReadBackImage, words)) Log(line);
    });
}

void ReadAndParseAll() {
    ForEachCountedDevice([](int32_t k) {
        auto& s = state();
        // A fresh parse, and every device decoded overwrites the form, so after the loop the form
        // shows the last device.
        if (ReadAndParseDevice(true) != kParseOk) {
            Log("ERROR - Read EEPROM failed Device " + Num(k));
            return;
        }
        Log("Read EEPROM successful Device " + Num(k));
        window().ProgramDataToForm();
        window().ShowBasicDetails(DecodedBasicDetails(s.ProgramData, s.Kinds));
    });
}

std::string StringLengthError(int limit) {
    return "ERROR - Total String Length exceeds maximum. - The total no of characters for "
           "Manufacturer,  - Description and Serial Number has to be less - than " +
           Num(limit);
}

DescriptorTexts FieldTexts(const StringFields& f) {
    // The fixed serial counts only when it is in use; otherwise the serial text is empty and adds
    // nothing to the total.
    return {BufferSized(f.manufacturer), BufferSized(f.description), BufferSized(f.prefix),
            f.use_fixed_serial ? BufferSized(f.fixed_serial) : std::string()};
}

bool StringLengthsFit() {
    return LogIfStringsTooLong(FieldTexts(window().string_fields()));
}

bool CheckStringLengths() {
    if (!StringLengthsFit()) return false;
    // The log is cleared only when the lengths fit, so the error line stays visible when they do
    // not.
    window().clear_log();
    return true;
}

ProgramSettings TakeProgramSettings() {
    auto& s = state();
    // The form is copied into the state first, so the snapshot below holds what the user entered.
    window().FormToProgramData(0);
    return {s.ProgramData,  s.ManufacturerBuffer, s.PrefixBuffer, s.DescriptionBuffer,
            s.SerialBuffer, s.SerialDisabled,     s.Kinds};
}

void UseProgramSettings(const ProgramSettings& p, int counter) {
    auto& s = state();
    s.ProgramData = p.record;
    // The copied record is pointed at the state's buffers again before they are refilled.
    PointAtBuffers(s.ProgramData);
    s.ManufacturerBuffer = p.manufacturer;
    s.PrefixBuffer = p.prefix;
    s.DescriptionBuffer = p.description;
    s.SerialBuffer = p.serial;
    // The serial's last character is raised by `counter` as a raw byte: with counter 2, a serial
    // ending in '3' ends in '5'.
    if (const size_t n = BufferText(s.SerialBuffer).size(); n > 0) {
        s.SerialBuffer[n - 1] =
            static_cast<char>(static_cast<uint8_t>(s.SerialBuffer[n - 1]) + counter);
    }
    s.SerialDisabled = p.serial_disabled;
    s.Kinds = p.kinds;
}

void ProgramAllDevices() {
    auto& s = state();
    const int32_t n = FindProgramTargets();
    int32_t i = 0;
    s.LastSerial.fill('\0');
    if (n == 0) {
        ErrorDialog("No Devices Found");
        return;
    }
    // Taken once, so every device starts from the same settings, whatever programming does to the
    // state.
    const ProgramSettings settings = TakeProgramSettings();
    int tries = 0;
    while (i < n) {
        // Counter `i` is the device's position, so a retry of the same device gets the same serial
        // again.
        UseProgramSettings(settings, i);
        // A failing check is shown; ProgramDevice then refuses the device. A passing one
        // leaves the lines of the devices before in the log.
        LogIfStringsTooLong(RecordTexts(s.ProgramData));
        if (!OpenDeviceByIndex(s.TargetList[i])) {
            ErrorDialog("Error opening device");
            return;
        }
        // A refused device ends the whole run; the devices after it are not tried.
        if (!ProgramDevice(s.ProgramData)) {
            CloseOpenDevice();
            return;
        }
        // Taken before the read-back, which may leave EepromSizeText describing another size.
        const int written = ImageWordsToWrite();  // the read-back may parse another size
        if (ReadBackWrittenImage() != kParseOk) {
            ErrorDialog("Error reading device");
            CloseOpenDevice();
            return;
        }
        // An old image that survived failed writes is never told as programmed.
        if (!ReadBackHoldsImage(written)) {
            Log("ERROR - EEPROM does not hold the image written Device " + Num(i));
            CloseOpenDevice();
            return;
        }
        // A serial equal to the previous device's is treated as not yet programmed; with the
        // serial disabled every device counts as done.
        const bool changed = s.SerialDisabled || s.SerialBuffer != s.LastSerial;
        CloseOpenDevice();
        if (!changed) {
            // After kMaxProgramTries programmings of one device with an unchanged serial the run
            // stops rather than waiting forever.
            if (++tries >= kMaxProgramTries) {
                Log("ERROR - Serial Number unchanged after programming Device " + Num(i));
                return;
            }
            // Waits until the UTC second moves on, then programs the same device again.
            WaitForNextSecond(PackUtcTime(ui::clock().utc_now()));
            continue;
        }
        tries = 0;
        ++i;
        s.LastSerial = s.SerialBuffer;
        Log("Programmed Serial Number : " + BufferText(s.SerialBuffer));
    }
}

void CycleAllDevices() {
    auto& s = state();
    window().clear_log();
    window().LockBasicDetails();
    window().UpdateDeviceTypePage();
    const int32_t n = FindProgramTargets();
    if (n == 0) {
        Log("No Devices found ...");
        return;
    }
    for (int32_t k = 0; k < n; ++k) {
        // A device that will not open is logged and skipped, unlike the other operations, which
        // stop there.
        if (OpenDeviceByIndex(s.TargetList[k])) {
            if (CycleDevicePort() != 0) {
                ui::show_message("No Valid Devices Found", ui::Buttons::Ok, ui::Icon::Information);
            } else {
                Log("CyclePort successful Device " + Num(k));
            }
            CloseOpenDevice();
        } else {
            Log("CyclePort failed Device " + Num(k));
        }
    }
}

// The default product ID text for a device type entry: entries 5, kEntryTessel3DB and 9 give
// "E010", 10 gives "E011", any other entry "E001".
std::string_view DefaultProductIdText(int device_entry) {
    switch (device_entry) {
        case 5:  // Tessel-3DA
        case kEntryTessel3DB:
        case 9:  // Tessel-5D
            return "E010";
        case 10:  // Tessel-5Q
            return "E011";
        default:
            return "E001";
    }
}

std::vector<std::string> HexDumpLines(const EepromWords& image, int words) {
    std::vector<std::string> lines;
    // Only whole groups of 8 words are dumped, at most kImageWords words: 80 words give 10 lines,
    // and a trailing part of a group is dropped.
    for (int first = 0; first + 8 <= words && first + 8 <= kImageWords; first += 8) {
        // The address is the byte offset of the group's first word: the group starting at word 8
        // is labelled with 16.
        std::string line = WordToHex(static_cast<uint16_t>(first * 2)) + " : ";
        for (int i = first; i < first + 8; ++i) {
            // Each word's low byte is written first, then its high byte.
            line += ByteToHex(static_cast<uint8_t>(image[i])) + " ";
            line += ByteToHex(static_cast<uint8_t>(image[i] >> 8)) + " ";
        }
        line += ' ';
        for (int i = first; i < first + 8; ++i) {
            line += ' ';
            // The characters take the high byte first, so word 0x4142 dumps as "42 41" in hex but
            // "AB" as text.
            line += DumpChar(static_cast<uint8_t>(image[i] >> 8));
            line += DumpChar(static_cast<uint8_t>(image[i]));
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

int HexDumpWords(const KindFlags& k) {
    if (k.KindDual || k.Kind5D || k.Kind5Q) return 128;
    if (k.KindT4) return 80;
    return 64;
}

BasicDetails DecodedBasicDetails(const ProgrammingRecord& r, const KindFlags& kinds) {
    BasicDetails d;
    // The first flag set chooses the entry in this order, so a record marked both dual and T2
    // shows as entry 5.
    if (r.IsDual) {
        d.device_type_entry = 5;
    } else if (r.IsT2) {
        d.device_type_entry = 3;
    } else if (r.IsT4) {
        d.device_type_entry = kinds.KindT4Fifo ? kEntryTessel4F : kEntryTessel4U;
    } else if (r.Is5D) {
        d.device_type_entry = 9;
    } else if (r.Is5Q) {
        d.device_type_entry = 10;
    } else {
        d.device_type_entry = 1;
    }
    d.device_type_text = kDeviceTypeNames[d.device_type_entry];
    if (r.VendorId == kDefaultVendorId) {
        const auto default_pid =
            static_cast<uint16_t>(HexTextToInt(DefaultProductIdText(d.device_type_entry)));
        // With the default vendor ID, entry 0 means the product ID is also the default for the
        // chosen type, 1 that it differs; any other vendor gives entry 2 with both IDs shown in
        // hex.
        d.vid_pid_entry = r.ProductId == default_pid ? 0 : 1;
    } else {
        d.vid_pid_entry = 2;
        d.set_id_fields = true;
        d.vendor_id_text = WordToHex(r.VendorId);
        d.product_id_text = WordToHex(r.ProductId);
    }
    return d;
}

}  // namespace pelmo

// The codec's steps on the open device: size probe, programming, reading back.
#pragma once

#include <optional>
#include <string>

#include "programmer_state.h"

namespace pelmo {

// Programming time of the fourth generation: high and low nibble of the latency value.
inline constexpr uint8_t kProgramTimeHigh = 7;
inline constexpr uint8_t kProgramTimeLow = 7;

// Finds the EEPROM size into EepromSizeText from the address wrap-around.
void ProbeEepromSize();
// The words WriteEepromImage writes for EepromSizeText: 64 or 128, 0 for an unknown size.
int ImageWordsToWrite();
// Writes EepromImage by EepromSizeText: 64 or 128 words, none for an unknown size.
void WriteEepromImage();
bool SetProgramTime();
// Probe or program time, erase, build, write. Returns the serial text used, or nothing
// when the strings do not fit in front of the checksum word (then nothing is written).
std::optional<std::string> ProgramDevice(const ProgrammingRecord& record);
// Reads 128 words into ReadBackImage; false when no device is open or a read failed.
bool ReadEepromImage();
// 0 = decoded, 15 = blank or invalid, 4 = read failed.
int ReadAndParseDevice(bool fresh);
// ReadAndParseDevice(false) that leaves the kind flags as they were, so that no device is
// judged by the kind of a device before it. `own`, when given, receives the kind of the
// device's own type (none set when the driver cannot tell).
int ReadAndParseKeepingKinds(KindFlags* own = nullptr);
// The read-back after programming: decoded by the layout of the image just written (the
// selected kind), not by the chip's type, which may name another layout (a
// first-generation image on a second-generation chip). Leaves the kind flags as they were.
int ReadBackWrittenImage();
// After ReadBackWrittenImage: the chip holds the first `words` words of EepromImage. A
// chip with nothing written, or whose writes failed, still holds its old image, which may
// parse well: only the words themselves tell that it was programmed.
bool ReadBackHoldsImage(int words);

}  // namespace pelmo

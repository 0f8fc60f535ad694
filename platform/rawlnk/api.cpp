// The driver calls. Each one takes the simulation's lock, checks its arguments and never
// lets an exception or a bad pointer of its own making reach the caller.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "rawlnk.h"
#include "sim.h"

using rawlnk::Device;
using rawlnk::Fault;
using rawlnk::Sim;

namespace {

// The highest baud rate RL_SetBaudRate accepts; zero and anything above it give
// RL_INVALID_BAUD_RATE and leave the settings as they were.
constexpr uint32_t kMaxBaud = 12'000'000;

// Every entry point runs its body through this, so an exception thrown on the way, a failed
// allocation included, comes back as RL_OTHER_ERROR instead of leaving an extern "C" call.
template <class F>
RL_STATUS guarded(F&& f) {
    try {
        return f();
    } catch (...) {
        return RL_OTHER_ERROR;
    }
}

// Runs f(sim, device, index, lock) for a handle this process gave out and that still works.
template <class F>
RL_STATUS on_device(RL_HANDLE h, F&& f) {
    // The lock is taken before the lookup and held while f runs, so no other call in this file can
    // close the handle in between; an unknown handle gives RL_INVALID_HANDLE, a known one whose
    // device was removed gives RL_IO_ERROR.
    return guarded([&]() -> RL_STATUS {
        Sim& sim = Sim::instance();
        auto lock = sim.enter();
        int index = 0;
        Device* d = sim.lookup(h, &index);
        if (!d) return RL_INVALID_HANDLE;
        if (sim.removed(index)) return RL_IO_ERROR;
        // The held lock itself is passed on, for a body such as RL_Read's that hands it to the
        // simulation.
        return f(sim, *d, lock);
    });
}

// Caller buffers take at most 64 bytes, the NUL included.
void copy_text(char* out, const std::string& text) {
    // With kMaxText as the longest text, out needs kMaxText + 1 bytes; a longer text is cut there,
    // not refused.
    const size_t n = std::min(text.size(), rawlnk::kMaxText);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// Order of answers: handle and removal first, then a chip without EEPROM words gives
// RL_EEPROM_NOT_PRESENT before the given fault is taken.
RL_STATUS with_eeprom(RL_HANDLE h, Fault fault,
                      const std::function<RL_STATUS(Sim&, rawlnk::Chip&)>& f) {
    return on_device(h, [&](Sim& sim, Device& d, auto&) -> RL_STATUS {
        rawlnk::Chip& chip = sim.chip_of(d);
        if (chip.spec.ee_words == 0) return RL_EEPROM_NOT_PRESENT;
        if (const auto s = d.port->faults.take(fault)) return *s;
        return f(sim, chip);
    });
}

}  // namespace

extern "C" {

// flags choose the mode: RL_LIST_NUMBER_ONLY writes the device count through arg1, while
// RL_LIST_BY_INDEX with one text field copies that text of one device into arg2.
RL_STATUS RL_ListDevices(void* arg1, void* arg2, uint32_t flags) {
    return guarded([&]() -> RL_STATUS {
        Sim& sim = Sim::instance();
        auto lock = sim.enter();
        if (flags == RL_LIST_NUMBER_ONLY) {
            if (!arg1) return RL_INVALID_PARAMETER;
            sim.say_busy();  // a new search: the last one ended without a device
            // Any device with ListFail armed, removed ones included, fails the count with that
            // fault's status.
            for (int i = 0; i < sim.device_count(); ++i)
                if (const auto s = sim.device(i)->port->faults.take(Fault::ListFail)) return *s;
            *static_cast<uint32_t*>(arg1) = static_cast<uint32_t>(sim.device_count());
            return RL_OK;
        }
        // what is flags without the index bit, so RL_LIST_BY_INDEX | RL_LIST_SERIAL_NUMBER passes,
        // while a missing index bit or any other field is RL_INVALID_PARAMETER.
        const uint32_t what = flags & ~RL_LIST_BY_INDEX;
        if (!(flags & RL_LIST_BY_INDEX) ||
            (what != RL_LIST_SERIAL_NUMBER && what != RL_LIST_DESCRIPTION))
            return RL_INVALID_PARAMETER;
        if (!arg2) return RL_INVALID_PARAMETER;
        // In this mode arg1 carries the index itself, not a pointer to it: (void*)2 asks for the
        // third device.
        const uint32_t index = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(arg1));
        // An index below the count whose device was removed is reported as not found, like one
        // past the end.
        if (index >= static_cast<uint32_t>(sim.device_count()) ||
            sim.removed(static_cast<int>(index)))
            return RL_DEVICE_NOT_FOUND;
        const int i = static_cast<int>(index);
        const Device& d = *sim.device(i);
        copy_text(static_cast<char*>(arg2),
                  what == RL_LIST_SERIAL_NUMBER ? sim.serial(d) : sim.description(d));
        return RL_OK;
    });
}

RL_STATUS RL_OpenEx(void* arg, uint32_t flags, RL_HANDLE* handle) {
    return guarded([&]() -> RL_STATUS {
        if (!handle) return RL_INVALID_PARAMETER;
        *handle = nullptr;
        // Only opening by serial number is accepted; the serial is read up to its NUL or 256
        // bytes, whichever comes first.
        if (flags != RL_OPEN_BY_SERIAL_NUMBER || !arg) return RL_INVALID_PARAMETER;
        const char* text = static_cast<const char*>(arg);
        const std::string serial(text, strnlen(text, 256));
        Sim& sim = Sim::instance();
        auto lock = sim.enter();
        // An empty serial number names no device.
        for (int i = 0; !serial.empty() && i < sim.device_count(); ++i)
            if (!sim.removed(i) && sim.serial(*sim.device(i)) == serial) return sim.open(i, handle);
        // Also reached when the serial matches only removed devices.
        return RL_DEVICE_NOT_FOUND;
    });
}

RL_STATUS RL_Open(int32_t index, RL_HANDLE* handle) {
    return guarded([&]() -> RL_STATUS {
        // The handle is cleared before anything else, so every failure after this point leaves the
        // caller a null handle.
        if (!handle) return RL_INVALID_PARAMETER;
        *handle = nullptr;
        Sim& sim = Sim::instance();
        auto lock = sim.enter();
        return sim.open(index, handle);
    });
}

// Unlike the calls below, this does not go through on_device, so a handle to a removed device
// still reaches sim.close instead of failing with RL_IO_ERROR.
RL_STATUS RL_Close(RL_HANDLE h) {
    return guarded([&]() -> RL_STATUS {
        Sim& sim = Sim::instance();
        auto lock = sim.enter();
        return sim.close(h);
    });
}

RL_STATUS RL_SetBaudRate(RL_HANDLE h, uint32_t baud) {
    return on_device(h, [&](Sim& sim, Device& d, auto&) -> RL_STATUS {
        if (baud == 0 || baud > kMaxBaud) return RL_INVALID_BAUD_RATE;
        // The settings are copied, changed and handed back whole through change_settings with the
        // current simulated time, not edited in place.
        rawlnk::LinkSettings s = d.port->settings;
        s.baud = baud;
        d.port->change_settings(s, sim.clock.now_ns());
        return RL_OK;
    });
}

RL_STATUS RL_SetDataCharacteristics(RL_HANDLE h, uint8_t word_length, uint8_t stop_bits,
                                    uint8_t parity) {
    return on_device(h, [&](Sim& sim, Device& d, auto&) -> RL_STATUS {
        // Word length 7 or 8, stop bits 0 or 2, parity 0 to 4; anything else leaves the settings
        // untouched.
        if ((word_length != 7 && word_length != 8) || (stop_bits != 0 && stop_bits != 2) ||
            parity > 4)
            return RL_INVALID_PARAMETER;
        rawlnk::LinkSettings s = d.port->settings;
        s.bits = word_length;
        s.stop = stop_bits;
        s.parity = parity;
        d.port->change_settings(s, sim.clock.now_ns());
        return RL_OK;
    });
}

RL_STATUS RL_SetFlowControl(RL_HANDLE h, uint16_t flow, uint8_t, uint8_t) {
    return on_device(h, [&](Sim& sim, Device& d, auto&) -> RL_STATUS {
        // Only the four listed flow values pass; the two unnamed byte arguments are ignored.
        if (flow != RL_FLOW_NONE && flow != RL_FLOW_RTS_CTS && flow != 0x0200 && flow != 0x0400)
            return RL_INVALID_PARAMETER;
        rawlnk::LinkSettings s = d.port->settings;
        s.flow = flow;
        d.port->change_settings(s, sim.clock.now_ns());
        return RL_OK;
    });
}

RL_STATUS RL_SetTimeouts(RL_HANDLE h, uint32_t read_ms, uint32_t write_ms) {
    return on_device(h, [&](Sim&, Device& d, auto&) -> RL_STATUS {
        // Any values, zero included, are stored unchecked and without change_settings, unlike the
        // other setters.
        d.port->settings.read_ms = read_ms;
        d.port->settings.write_ms = write_ms;
        return RL_OK;
    });
}

RL_STATUS RL_Purge(RL_HANDLE h, uint32_t mask) {
    return on_device(h, [&](Sim& sim, Device& d, auto&) -> RL_STATUS {
        // mask must be nonzero and hold no bit beyond RL_PURGE_RX and RL_PURGE_TX; a transmit-only
        // purge passes and changes nothing.
        if (mask == 0 || mask > (RL_PURGE_RX | RL_PURGE_TX)) return RL_INVALID_PARAMETER;
        // Writes reach the board at once, so only the receive side holds anything. What has
        // arrived up to now is taken in first, so that the purge empties it too.
        if (mask & RL_PURGE_RX) {
            d.port->pump(sim.clock.now_ns());
            d.port->purge_rx();
        }
        return RL_OK;
    });
}

RL_STATUS RL_ResetDevice(RL_HANDLE h) {
    return on_device(h, [&](Sim&, Device& d, auto&) -> RL_STATUS {
        // Drops received bytes and resets the board's parser; the link settings stay as they are.
        d.port->purge_rx();
        d.port->reset_board_parser();
        return RL_OK;
    });
}

RL_STATUS RL_Write(RL_HANDLE h, const void* bytes, uint32_t count, uint32_t* written) {
    return on_device(h, [&](Sim& sim, Device& d, auto&) -> RL_STATUS {
        if (!written) return RL_INVALID_PARAMETER;
        *written = 0;
        // A zero count with a null pointer is allowed and sends nothing.
        if (count > 0 && !bytes) return RL_INVALID_PARAMETER;
        // WriteFail fails the whole call with nothing sent; ShortWrite, taken only for a nonzero
        // count, sends all but the last byte and returns its status with *written set, so count 10
        // gives *written 9.
        if (const auto s = d.port->faults.take(Fault::WriteFail)) return *s;
        RL_STATUS status = RL_OK;
        uint32_t sent = count;
        if (count > 0)
            if (const auto s = d.port->faults.take(Fault::ShortWrite)) {
                status = *s;
                sent = count - 1;
            }
        const auto* p = static_cast<const uint8_t*>(bytes);
        const uint64_t now = sim.clock.now_ns();
        // The port is brought up to now before the bytes are logged and delivered with that same
        // timestamp.
        d.port->pump(now);
        d.port->log_write(p, sent);
        d.port->host_write(p, sent, now);
        *written = sent;
        return status;
    });
}

RL_STATUS RL_Read(RL_HANDLE h, void* buffer, uint32_t count, uint32_t* returned) {
    // Unlike the other bodies, this one hands the held lock on to sim.read.
    return on_device(h, [&](Sim& sim, Device&, auto& lock) -> RL_STATUS {
        if (!returned) return RL_INVALID_PARAMETER;
        *returned = 0;
        if (count > 0 && !buffer) return RL_INVALID_PARAMETER;
        // A zero count returns RL_OK before the simulation is asked for anything.
        if (count == 0) return RL_OK;
        return sim.read(h, static_cast<uint8_t*>(buffer), count, returned, lock);
    });
}

RL_STATUS RL_GetQueueStatus(RL_HANDLE h, uint32_t* rx_bytes) {
    return on_device(h, [&](Sim& sim, Device& d, auto&) -> RL_STATUS {
        if (!rx_bytes) return RL_INVALID_PARAMETER;
        // Pumping first makes the count include bytes that have arrived by now.
        d.port->pump(sim.clock.now_ns());
        *rx_bytes = static_cast<uint32_t>(d.port->queued());
        return RL_OK;
    });
}

RL_STATUS RL_GetDeviceInfo(RL_HANDLE h, uint32_t* type, uint32_t* id, char* serial,
                           char* description, void*) {
    return on_device(h, [&](Sim& sim, Device& d, auto&) -> RL_STATUS {
        if (const auto s = d.port->faults.take(Fault::InfoFail)) return *s;
        const rawlnk::Chip& c = sim.chip_of(d);
        // Each output pointer may be null and is then skipped; serial and description need
        // kMaxText + 1 bytes.
        if (type) *type = c.spec.kind;
        // Vendor id in the high half, product id in the low: vid 0x1234 and pid 0x5678 give
        // 0x12345678.
        if (id) *id = static_cast<uint32_t>(c.id.vid) << 16 | c.id.pid;
        if (serial) copy_text(serial, sim.serial(d));
        if (description) copy_text(description, sim.description(d));
        return RL_OK;
    });
}

RL_STATUS RL_SetLatencyTimer(RL_HANDLE h, uint8_t value) {
    return on_device(h, [&](Sim&, Device& d, auto&) -> RL_STATUS {
        if (const auto s = d.port->faults.take(Fault::LatencyFail)) return *s;
        // Any value from 0 to 255 is stored as given.
        d.port->latency = value;
        return RL_OK;
    });
}

RL_STATUS RL_ReadEE(RL_HANDLE h, uint32_t word_offset, uint16_t* value) {
    // Bad arguments still go through on_device, so an invalid handle gives RL_INVALID_HANDLE and a
    // removed device RL_IO_ERROR ahead of RL_INVALID_PARAMETER.
    if (!value || word_offset >= rawlnk::kEeAddressLimit)
        return on_device(h, [](Sim&, Device&, auto&) -> RL_STATUS { return RL_INVALID_PARAMETER; });
    return with_eeprom(h, Fault::EeReadFail, [&](Sim& sim, rawlnk::Chip& c) -> RL_STATUS {
        // The chip's image is refreshed through the simulation before each word is read from it.
        sim.refresh_ee(c);
        *value = rawlnk::ee_word(c.ee, word_offset);
        return RL_OK;
    });
}

RL_STATUS RL_WriteEE(RL_HANDLE h, uint32_t word_offset, uint16_t value) {
    if (word_offset >= rawlnk::kEeAddressLimit)
        return on_device(h, [](Sim&, Device&, auto&) -> RL_STATUS { return RL_INVALID_PARAMETER; });
    return with_eeprom(h, Fault::EeWriteFail, [&](Sim& sim, rawlnk::Chip& c) -> RL_STATUS {
        const bool stored = sim.update_ee(
            c, [&](std::vector<uint16_t>& img) { img[word_offset & (img.size() - 1)] = value; });
        // update_ee reports whether the change was stored; false becomes RL_EEPROM_WRITE_FAILED.
        return stored ? RL_OK : RL_EEPROM_WRITE_FAILED;
    });
}

RL_STATUS RL_EraseEE(RL_HANDLE h) {
    return with_eeprom(h, Fault::EeEraseFail, [&](Sim& sim, rawlnk::Chip& c) -> RL_STATUS {
        const bool stored = sim.update_ee(
            c, [&](std::vector<uint16_t>& img) { rawlnk::erase_image(c.spec.kind, img); });
        return stored ? RL_OK : RL_EEPROM_ERASE_FAILED;
    });
}

RL_STATUS RL_CyclePort(RL_HANDLE h) {
    return on_device(h, [&](Sim& sim, Device& d, auto&) -> RL_STATUS {
        if (const auto s = d.port->faults.take(Fault::CycleFail)) return *s;
        // The chip is enumerated again and its received bytes dropped, while the handle stays
        // open.
        sim.enumerate(sim.chip_of(d));
        d.port->purge_rx();
        return RL_OK;
    });
}

}  // extern "C"

// A console without windows for the workspace rules: nine panels whose controls are plain
// values, with the panel windows' start-up and the option buttons' select-runs-switch
// rule. No change handling runs. Reaching a panel outside 1..8 is a fault and aborts.
#pragma once

#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bus_mode_switch.h"
#include "transaction_types.h"
#include "workspace_windows.h"

namespace velmora::workspace::testing {

// Plain-value panel. A field never written reads as empty text, and a never-set tick reads as
// false. The type list starts as kBasicTypes. The start-up texts match a fresh panel: Read Word,
// Select Format, exponent -13 and label X=. The address and command come from panel_startup for
// the mode given at construction.
class FakePanel final : public PanelControls {
  public:
    FakePanel(int n, BusMode mode) : n_(n) {
        for (std::string_view t : kBasicTypes) list.emplace_back(t);
        texts[PanelField::CmdProtocol] = "Read Word";
        texts[PanelField::TranslationMode] = "Select Format";
        texts[PanelField::Xtext] = "-13";
        texts[PanelField::Xlabel] = "X=";
        texts[PanelField::PageNumber] = "0";
        // The mode is taken once; a later mode change does not rewrite these two fields.
        const PanelStartup& s = panel_startup(mode);
        texts[PanelField::txt_Device_Addr] = std::string(s.addr);
        texts[PanelField::txt_Device_Cmd] = std::string(s.cmd);
    }

    int number() const override { return n_; }
    std::string text(PanelField f) const override {
        auto it = texts.find(f);
        return it == texts.end() ? std::string() : it->second;
    }
    void set_text(PanelField f, const std::string& t) override { texts[f] = t; }
    void set_text_unconverted(PanelField f, const std::string& t) override { texts[f] = t; }
    void set_visible(PanelField f, bool shown) override { visible[f] = shown; }
    // count() is checked first, so at() never throws for a field that was never ticked.
    bool ticked(PanelField f) const override { return ticks.count(f) && ticks.at(f); }
    void set_ticked(PanelField f, bool on) override { ticks[f] = on; }
    int CmdProtocol_ListCount() const override { return static_cast<int>(list.size()); }
    void CmdProtocol_AddItem(std::string_view item) override { list.emplace_back(item); }
    void CmdProtocol_RemoveItem(int index) override {
        // An index outside the list aborts instead of erasing past the end.
        if (index < 0 || index >= static_cast<int>(list.size())) std::abort();
        list.erase(list.begin() + index);
    }
    // Only counts calls: no type layout runs here, so a test reads the count to see that one was
    // asked for.
    void CmdProtocol_Click() override { ++clicks; }

    std::map<PanelField, std::string> texts;
    std::map<PanelField, bool> visible;
    std::map<PanelField, bool> ticks;
    std::vector<std::string> list;
    int clicks = 0;

  private:
    const int n_;
};

class FakeWorkspace final : public WorkspaceWindows {
  public:
    // The main panel is built with the SBS start-up, which matches mode's first value.
    FakeWorkspace() : main_(0, BusMode::SBS) {}

    BusMode bus_mode() const override { return mode; }
    void select_bus_mode(BusMode m) override {
        // As with the option buttons, choosing the selected mode runs no switch.
        if (m == mode) return;
        // mode is updated before the switch runs, so bus_mode() already reports the new mode and
        // any panel the switch creates takes the new mode's start-up.
        mode = m;
        run_bus_mode_switch(*this, m);
    }
    PanelControls& main_panel() override { return main_; }
    PanelControls& panel(int k) override {
        auto& slot = windows_.at(checked(k));
        // Created on first touch, with the start-up of the mode current at that moment.
        if (!slot) slot = std::make_unique<FakePanel>(k, mode);
        return *slot;
    }
    void show_panel(int k) override {
        panel(k);
        shown.at(checked(k)) = true;
    }
    void unload_panel(int k) override {
        // Dropping the panel loses its fields. The next panel(k) builds a fresh one, so a test can
        // tell that a panel was closed.
        windows_.at(checked(k)).reset();
        shown.at(checked(k)) = false;
    }
    void enable_SendBlock() override { send_block_enabled = true; }
    // Every window reports 200x250 whatever its number, so tiling positions follow from that size
    // alone.
    FrameSize frame_size(int) override { return {200, 250}; }
    // checked with lowest 0 admits the console's window 0 here; places is indexed by window
    // number.
    void set_left(int window, int pixels) override { places.at(checked(window, 0)).first = pixels; }
    void set_top(int window, int pixels) override { places.at(checked(window, 0)).second = pixels; }

    // The cast holds because panel() only ever stores FakePanel. A panel not yet loaded is created
    // by this call.
    FakePanel& fake(int k) { return k == 0 ? main_ : static_cast<FakePanel&>(panel(k)); }

    BusMode mode = BusMode::SBS;
    std::array<bool, kPanelWindows + 1> shown{};
    std::array<std::pair<int, int>, kPanelWindows + 1> places{};
    bool send_block_enabled = false;

  private:
    static size_t checked(int k, int lowest = 1) {
        // Any number outside lowest..8 aborts, so a stray index fails the test at once.
        if (k < lowest || k > kPanelWindows) std::abort();
        return static_cast<size_t>(k);
    }

    FakePanel main_;
    std::array<std::unique_ptr<FakePanel>, kPanelWindows + 1> windows_;
};

}  // namespace velmora::workspace::testing

// A Menu host that keeps what the Options hand it, for the hub's tests.
#pragma once

#include "kernel/settings/PlayerSettings.h"
#include "menu/base/MenuServices.h"

namespace corvath::test {

class RecordingPortHost final : public MenuPortHost {
public:
    const PlayerSettings& settings() const override { return current; }
    void applySettings(const PlayerSettings& settings) override
    {
        current = settings;
        ++applied;
    }
    void saveSettings() override { saved.push_back(current); }
    DisplayModes displayModes() const override { return modes; }
    void* assets() const override { return nullptr; }
    DeviceFiles* deviceFiles() const override { return nullptr; }
    ModsState modsState() const override { return {}; }
    bool canExportDisc2() const override { return false; }
    u8 exportDisc2(u8) override { return 2; }
    u64 modSummary() const override { return summary; }

    PlayerSettings current{};
    DisplayModes modes{.fullScreen = {{1280, 720, 60}, {1920, 1080, 60}}, .desktop = {1920, 1080, 0}, .flag = 1};
    /// English voices only.
    u64 summary = 0x01;
    s32 applied = 0;
    std::vector<PlayerSettings> saved;
};

} // namespace corvath::test

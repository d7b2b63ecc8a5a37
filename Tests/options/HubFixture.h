// A Menu host that keeps what the Options hand it, for the hub's tests.
#pragma once

#include "kernel/settings/PlayerSettings.h"
#include "menu/base/AssetExports.h"
#include "menu/base/MenuServices.h"

namespace corvath::test {

/// Exports that start and cancel as a test tells them, and remember what they were asked.
class FakeExports final : public AssetExports {
public:
    // Hands out whatever the test last put in current. A test that edits current directly must
    // raise the revision itself to have the change noticed.
    ExportStatus status() const override { return current; }
    bool start(ExportKind kind) override
    {
        // Recorded before the refusal, so a refused start is in the list as well.
        started.push_back(kind);
        if (!startsAccepted)
            return false;
        // Replaces the whole status, which puts done and total back to zero. The revision carries
        // on from the old one, so each accepted start counts as news.
        current = {.state = ExportState::Working, .kind = kind, .revision = current.revision + 1};
        return true;
    }
    bool makeShareable(std::string_view folderName, bool replace) override
    {
        shareable.emplace_back(folderName, replace);
        // True means that a copy is in the way and nothing was replaced. Asking with replace set
        // gives false even when copyExists is set.
        return copyExists && !replace;
    }
    void cancel() override
    {
        ++cancels;
        // Kind and counts stay as they were; just the state and the revision move.
        current.state = ExportState::Cancelled;
        ++current.revision;
    }

    ExportStatus current{};
    bool startsAccepted = true;
    bool copyExists = false;
    std::vector<ExportKind> started;
    std::vector<std::pair<std::string, bool>> shareable;
    s32 cancels = 0;
};

class RecordingPortHost final : public MenuPortHost {
public:
    const PlayerSettings& settings() const override { return current; }
    void applySettings(const PlayerSettings& settings) override
    {
        // Counted even when the settings are equal, so tests can tell how often the options
        // applied something.
        current = settings;
        ++applied;
    }
    // Keeps a snapshot per save, so later changes to current don't alter it.
    void saveSettings() override { saved.push_back(current); }
    DisplayModes displayModes() const override { return modes; }
    AssetExports* assetExports() const override { return exports; }
    DeviceFiles* deviceFiles() const override { return device; }
    ModsReport modsReport() const override { return report; }
    bool hasExampleScenes() const override { return examples; }
    ExampleCopy copyExampleScenes(bool replace) override
    {
        copies.push_back(replace);
        return exampleAnswer;
    }
    u64 modSummary() const override { return summary; }

    PlayerSettings current{};
    DisplayModes modes{.fullScreen = {{1280, 720, 60}, {1920, 1080, 60}}, .desktop = {1920, 1080, 0}, .flag = 1};
    /// English voices only.
    u64 summary = 0x01;
    s32 applied = 0;
    std::vector<PlayerSettings> saved;
    // Not owned. Null stands for a host without the service, and a test that sets it must keep the
    // object alive.
    AssetExports* exports = nullptr;
    DeviceFiles* device = nullptr;
    ModsReport report;
    bool examples = false;
    ExampleCopy exampleAnswer = ExampleCopy::Copied;
    std::vector<bool> copies;
};

} // namespace corvath::test

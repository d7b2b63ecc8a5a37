// The Menu's services over the kernel: its sound through the sound driver, the option pages' link to the
// application, and its way of asking for a disc.
#pragma once

#include "menu/base/MenuServices.h"

namespace corvath {

class Kernel;
class MenuProgramFactory;

/// Every call holds the sound driver's lock; without sound it does nothing.
class KernelMenuSound final : public MenuSoundService {
public:
    explicit KernelMenuSound(Kernel& kernel) : kernel_(kernel) {}

    void playCue(u16 cue) override;
    void pause() override;
    void resume() override;
    u8 outputMode() const override;
    void setOutputMode(u8 mode) override;

private:
    Kernel& kernel_;
};

class KernelMenuPortHost final : public MenuPortHost {
public:
    KernelMenuPortHost(MenuProgramFactory& factory, Kernel& kernel) : factory_(factory), kernel_(kernel) {}

    const PlayerSettings& settings() const override;
    void applySettings(const PlayerSettings& settings) override;
    void saveSettings() override;
    DisplayModes displayModes() const override;
    AssetExports* assetExports() const override;
    DeviceFiles* deviceFiles() const override;
    ModsReport modsReport() const override;
    bool hasExampleScenes() const override;
    ExampleCopy copyExampleScenes(bool replace) override;
    u64 modSummary() const override;

private:
    MenuProgramFactory& factory_;
    Kernel& kernel_;
};

class KernelMenuDiscSource final : public MenuDiscSource {
public:
    explicit KernelMenuDiscSource(Kernel& kernel) : kernel_(kernel) {}

    bool requestDisc(u32 disc) override;

private:
    Kernel& kernel_;
};

} // namespace corvath

// The Menu as a program: made by the factory when the Field or the world map opens a menu, run in their stead one
// frame a vertical blank, and dropped by them once its status is no longer 0.
#pragma once

#include "kernel/Program.h"
#include "menu/program/KernelMenuServices.h"
#include "menu/program/MenuHost.h"
#include "menufiles/MenuFiles.h"

namespace corvath {

class Kernel;
class MenuProgramFactory;

class MenuProgram final : public Program {
public:
    /// Fails only as `createMenuModule` does, which no mode of a request makes it do.
    static Result<std::unique_ptr<MenuProgram>> create(MenuProgramFactory& factory, Kernel& kernel, MenuFiles files,
                                                       const MenuRequest& request);
    ~MenuProgram() override;

    s32 vblanksPerFrame() const override { return 1; }
    Outcome runFrame(std::span<const PadSample> samples) override;
    ProgramStatus status() const override;

    MenuHost& host() { return *host_; }

private:
    MenuProgram(MenuProgramFactory& factory, Kernel& kernel, MenuFiles files);
    MenuServices makeServices();

    MenuProgramFactory& factory_;
    Kernel& kernel_;
    MenuFiles files_;
    KernelMenuPortHost portHost_;
    KernelMenuSound sound_;
    KernelMenuDiscSource discSource_;
    std::unique_ptr<MenuHost> host_;
};

} // namespace corvath

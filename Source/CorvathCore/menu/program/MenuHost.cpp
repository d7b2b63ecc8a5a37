/*
 * Starts the module's top screen on the first frame, then on each later one resumes the coroutine
 * that resumeHandle names, unless the pad pause holds it, until the screen is done, a restart is
 * asked or the module fails.
 */
#include "menu/program/MenuHost.h"

namespace corvath {

MenuHost::MenuHost(const MenuServices& services, std::unique_ptr<MenuModule> module)
    : services_(services), module_(std::move(module))
{
}

MenuHost::~MenuHost()
{
    top_ = {};
}

Result<bool> MenuHost::runFrame()
{
    if (ended_)
        return false;
    MenuModule& module = *module_;
    if (module.failed)
        return Failure{module.errorText};
    if (!top_) {
        top_ = module.start();
        top_.resume();
    } else if (!module.checkPadPause() && module.resumeHandle && !module.resumeHandle.done()) {
        module.resumeHandle.resume();
    }
    if (module.failed)
        return Failure{module.errorText};
    if (module.restartAsked || top_.done()) {
        ended_ = true;
        return false;
    }
    return true;
}

} // namespace corvath

#include "PlatformSupport/RealWindow.h"

namespace corvath::test {

std::string runUnderXvfb(const TemporaryFolder& folder, const std::string& script)
{
    // A sanitized build's leak check at exit misreads the dynamic TLS that the GL driver's libraries set up, when the
    // program ends while they start (a fault of the leak checker, which then stops with status 1); it need not follow
    // that TLS, which holds nothing of ours.
    folder.write("script.sh", R"(
        unset WAYLAND_DISPLAY SDL_VIDEODRIVER
        export LSAN_OPTIONS="intercept_tls_get_addr=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
        mkfifo display
        Xvfb -displayfd 3 -screen 0 1280x720x24 -noreset 3>display >/dev/null 2>&1 &
        trap "kill $!" EXIT
        export DISPLAY=:$(cat display)
        )" + script);
    return folder.run("CORVATH='" + (buildFolder() / "bin/Corvath").string() + "' timeout 540 sh script.sh");
}

} // namespace corvath::test

// The real executable in a real window, on an X server of the test's own.
#pragma once

#include "Support/TestFiles.h"

namespace corvath::test {

/// Runs a shell script in `folder`, in which `$CORVATH` is the real executable and `$DISPLAY` a server of its own,
/// and gives what it printed. It has nine minutes, within the test's ten: a loaded machine draws slowly.
std::string runUnderXvfb(const TemporaryFolder& folder, const std::string& script);

} // namespace corvath::test

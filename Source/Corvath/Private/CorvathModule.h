// The first thing that the application does at its start, and the version that it goes by.
#pragma once

#include <string>

namespace platform {
class ShaderFolders;
}

namespace corvath {

struct FCorvathModule {
    /// Puts the root folder's shaders under "/Corvath" and logs the version.
    static void StartupModule(const std::string& rootFolder, platform::ShaderFolders& shaderFolders);
};

/// The project's own version, "1.4.2".
std::string ProjectVersion();
/// "1.4.2", or "1.4.2 (a1b2c3d)" when the root folder's Revision.txt names a revision.
std::string ProjectVersionText(const std::string& rootFolder);

} // namespace corvath

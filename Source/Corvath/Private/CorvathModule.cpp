/*
 * Maps the shader folder and logs the version, which is a build constant followed by the revision
 * when the root folder names one.
 */
#include "CorvathModule.h"

#include "CorvathLog.h"
#include "Platform/Gpu/ShaderSource.h"
#include "Platform/System/Folders.h"
#include "Shell/TextFile.h"

namespace corvath {

void FCorvathModule::StartupModule(const std::string& rootFolder, platform::ShaderFolders& shaderFolders)
{
    shaderFolders.map("/Corvath", platform::joinPath(rootFolder, "Shaders"));
    LogCorvath.display("Corvath %s", ProjectVersionText(rootFolder).c_str());
}

std::string ProjectVersion()
{
    return CORVATH_PROJECT_VERSION;
}

std::string ProjectVersionText(const std::string& rootFolder)
{
    const auto file = ReadTextFile(platform::joinPath(rootFolder, "Revision.txt"));
    // An unreadable, absent or blank file all come out as an empty revision, which leaves the
    // version alone.
    const std::string_view revision = file.ok() && *file ? trim(**file) : "";
    return revision.empty() ? CORVATH_PROJECT_VERSION : concat(CORVATH_PROJECT_VERSION, " (", revision, ')');
}

} // namespace corvath

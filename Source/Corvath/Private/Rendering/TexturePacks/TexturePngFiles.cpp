/*
 * Writes a picture in two stages: the encoded bytes go to a `.partial` file beside the target,
 * which is then published under the final name. Links are checked before anything is made or
 * written, and a file already there ends the work before any encoding. When writing or publishing
 * fails, the partial file is removed again.
 */
#include "Rendering/TexturePacks/TexturePngFiles.h"

#include "CorvathLog.h"
#include "Platform/Image/ImageFile.h"
#include "Rendering/TexturePacks/TexturePaths.h"
#include "base/PlainFiles.h"

namespace corvath {
namespace fs = std::filesystem;
namespace {

bool IsLink(const fs::path& path)
{
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(path, error));
}

bool Exists(const fs::path& path)
{
    std::error_code error;
    // The link itself is asked, not its target, so a dangling link counts as existing.
    return fs::exists(fs::symlink_status(path, error));
}

void WarnOfLink(const fs::path& path)
{
    LogCorvath.warning("Texture path contains a link or leaves its assets folder: %s", path.string().c_str());
}

} // namespace

bool WriteTexturePng(const fs::path& path, const fs::path& folder, std::span<const std::uint8_t> rgba,
                     platform::Size size, bool trustedPath)
{
    fs::path partial = path;
    partial += ".partial";
    if (trustedPath) {
        if (IsLink(path) || IsLink(partial))
            return WarnOfLink(path), false;
    } else {
        // Checked before any folder is made, so that nothing is made outside the assets folder.
        if (!IsPathInsideFolder(path, folder) || !IsPathInsideFolder(partial, folder))
            return WarnOfLink(path), false;
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
        if (error) {
            LogCorvath.warning("Cannot create texture folder: %s", path.parent_path().string().c_str());
            return false;
        }
    }
    if (Exists(path))
        return true;

    // The buffer must match the size exactly: 2 x 2 pixels need four times `kBytesPerPixel` bytes.
    if (rgba.size() != size.area() * platform::Image::kBytesPerPixel || size.empty())
        return false;
    const platform::Expected<std::vector<std::uint8_t>> png = platform::encodePng(size, rgba);
    if (!png)
        return false;
    if (writeAndSync(partial, *png)) {
        if (const Result<bool> published = publishFile(partial, path); published.ok() && *published)
            return true;
    }
    std::error_code ignored;
    fs::remove(partial, ignored);
    // A file that came to stand under the final name meanwhile counts as written, so this is asked
    // before warning.
    if (Exists(path))
        return true;
    LogCorvath.warning("Cannot write texture: %s", path.string().c_str());
    return false;
}

} // namespace corvath

/*
 * Decides which files of the textures folder may be read, and lists them. `IsPathInsideFolder`
 * resolves a path, compares it with the canonical folder and then looks for links on the way;
 * `ReadTexturePackFile` asks it before touching a file. Listing runs separately through `Walk` and
 * does not ask it, so a listed file may still be refused when it is read.
 */
#include "Rendering/TexturePacks/TexturePaths.h"

#include "CorvathLog.h"
#include "base/PlainFiles.h"
#include "base/Strings.h"

#include <algorithm>
#include <functional>

namespace corvath {
namespace fs = std::filesystem;
namespace {

constexpr std::uintmax_t kLargestPackFile = 128 << 20;

} // namespace

fs::path WeaklyCanonicalPath(const fs::path& path)
{
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(path, error);
    return error ? fs::path() : canonical;
}

bool IsPathInsideFolder(const fs::path& path, const fs::path& folder)
{
    std::error_code error;
    fs::path absolute = fs::absolute(path, error).lexically_normal();
    // An empty folder must be refused here: a failed resolution also gives an empty path, and the
    // comparison below would take the two for equal.
    if (error || folder.empty())
        return false;
    // `/t/a/` becomes `/t/a`; with the trailing slash the first step of the loop would not name
    // the last element itself.
    if (!absolute.has_filename())
        absolute = absolute.parent_path();
    if (WeaklyCanonicalPath(folder) != folder)
        return false;
    const fs::path canonical = WeaklyCanonicalPath(absolute);
    // Compared by elements, not by characters: for the folder `/t`, the path `/t-old/a.png` gives
    // `../t-old/a.png` and is refused, though its text begins with `/t`.
    const fs::path relative = canonical.lexically_relative(folder);
    if (canonical.empty() || relative.empty() || relative.has_root_path() || *relative.begin() == "..")
        return false;
    if (relative == ".")
        return true;

    // The weakly canonical form has followed any link already, so each step down from the folder is asked itself.
    fs::path step = absolute;
    // One step for each element below the folder: `/t/a/b.png` gives the relative `a/b.png`, so
    // `/t/a/b.png` and `/t/a` are asked and `/t` itself is not.
    for (auto element = relative.begin(); element != relative.end(); ++element, step = step.parent_path()) {
        const fs::file_status status = fs::symlink_status(step, error);
        // A missing step may report an error too, and passes so that a file about to be written
        // qualifies. Other errors refuse the path.
        if (error && status.type() != fs::file_type::not_found)
            return false;
        if (fs::is_symlink(status))
            return false;
    }
    return true;
}

std::optional<Bytes> ReadTexturePackFile(const fs::path& path, const fs::path& canonicalFolder)
{
    const std::string name = path.string();
    if (!IsPathInsideFolder(path, canonicalFolder)) {
        LogCorvath.warning(
            "Texture replacement inside a linked folder, which is not read (copy the folder instead): %s",
            name.c_str());
        return std::nullopt;
    }
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    // The size is asked before reading, so that an oversized file is never loaded. The limit is
    // inclusive: 134217728 bytes still pass.
    if (!error && size >= 1 && size <= kLargestPackFile) {
        if (Result<std::optional<Bytes>> read = readFileIfPresent(path); read.ok() && *read)
            return std::move(**read);
    }
    LogCorvath.warning("Cannot read texture replacement: %s", name.c_str());
    return std::nullopt;
}

bool HasExtension(const fs::path& file, std::string_view extension)
{
    const std::string actual = file.extension().string();
    // `extension()` keeps the dot, so `a.PNG` gives `.PNG`, four characters against the three of
    // `png`. The length test comes first and guarantees the one character that `substr(1)` skips.
    return actual.size() == extension.size() + 1 && equalsIgnoringCase(actual.substr(1), extension);
}

namespace {

bool IsHiddenBelow(const fs::path& file, const fs::path& folder)
{
    // The slash in front lets one search catch a hidden first element as well. Only the part below
    // the folder counts, so a dot folder above it hides nothing.
    const std::string below = "/" + file.lexically_relative(folder).generic_string();
    return below.find("/.") != std::string::npos;
}

bool LessIgnoringCase(const fs::path& a, const fs::path& b)
{
    // Bytes beyond ASCII compare unsigned, so that UTF-8 names fall in the order of their characters' codes.
    constexpr auto lower = [](char c) {
        const auto code = static_cast<unsigned char>(c);
        return code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code;
    };
    const std::string& left = a.native();
    const std::string& right = b.native();
    return std::ranges::lexicographical_compare(left, right, {}, lower, lower);
}

void AddMatching(const fs::path& file, std::string_view extension, std::vector<fs::path>& out)
{
    if (extension.empty() || HasExtension(file, extension))
        out.push_back(file);
}

template <typename Iterator>
bool Walk(const fs::path& folder, const std::function<void(const fs::directory_entry&)>& visit)
{
    std::error_code error;
    Iterator walk(folder, fs::directory_options::skip_permission_denied, error);
    if (error == std::errc::no_such_file_or_directory)
        return true;
    // A failed increment ends the loop, but the entries before it have been handed out already; a
    // caller that wants all or nothing must collect them apart.
    for (; !error && walk != Iterator(); walk.increment(error))
        visit(*walk);
    if (!error)
        return true;
    LogCorvath.warning("Texture folder cannot be walked, and is skipped: %s: %s", folder.string().c_str(),
                       error.message().c_str());
    return false;
}

} // namespace

bool WalkTextureFolder(const fs::path& folder, const std::function<void(const fs::directory_entry&)>& visit)
{
    return Walk<fs::recursive_directory_iterator>(folder, visit);
}

std::vector<fs::path> FindTexturePackFiles(const fs::path& folder, std::string_view excluded,
                                           std::string_view extension)
{
    std::vector<fs::path> files;
    const bool walked = Walk<fs::directory_iterator>(folder, [&](const fs::directory_entry& entry) {
        std::error_code error;
        if (entry.is_regular_file(error)) {
            AddMatching(entry.path(), extension, files);
            return;
        }
        if (!entry.is_directory(error) || equalsIgnoringCase(entry.path().filename().string(), excluded))
            return;
        // Links to folders below are not followed: one that leads back up would list the pack again at every
        // depth, and the files behind a link are refused when they are read anyway.
        std::vector<fs::path> inside;
        const bool whole = WalkTextureFolder(entry.path(), [&](const fs::directory_entry& below) {
            std::error_code ignored;
            if (below.is_regular_file(ignored))
                AddMatching(below.path(), extension, inside);
        });
        // A subfolder whose walk broke off adds nothing, rather than a part that depends on where
        // it stopped.
        if (whole)
            files.insert(files.end(), inside.begin(), inside.end());
    });
    if (!walked)
        return {};
    std::erase_if(files, [&](const fs::path& file) { return IsHiddenBelow(file, folder); });
    std::ranges::sort(files, LessIgnoringCase);
    return files;
}

} // namespace corvath

/*
 * Exports disc textures one catalogue entry at a time. CreateTextureExport makes the output folder
 * and resolves the root that later paths are checked against, and exportNext is then called until
 * it returns true. A step captures one entry's pictures, writes the unnamed ones as single files
 * and the named ones as sheets, then links in textures that earlier entries wrote. The catalogue's
 * cursor tells which entry is next, and writtenKeys_ carries the owner of each single file from
 * step to step. The index comes last, from the records gathered on the way.
 */
#include "Shell/TextureExport.h"

#include "CorvathLog.h"
#include "Rendering/TexturePacks/TexturePaths.h"
#include "Rendering/TexturePacks/TexturePngFiles.h"
#include "base/PlainFiles.h"
#include "base/Sha1.h"
#include "base/Strings.h"
#include "exports/catalogue/AssetCatalogue.h"
#include "graphics/texture/PngSheet.h"

#include <atomic>

namespace corvath {

namespace fs = std::filesystem;

namespace {

// Looks at the path itself, not at what it leads to. A path that is missing or cannot be read
// counts as no link.
bool isLink(const fs::path& path)
{
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(path, error));
}

/// The export stops at a link, and the log says where it is.
void warnOfLink(const fs::path& path)
{
    LogCorvath.warning("Texture path contains a link or leaves its assets folder: %s", path.string().c_str());
}

// A link whose target is gone still counts as there, since the link itself is examined.
bool isThere(const fs::path& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

bool writePicture(const fs::path& path, const fs::path& root, const RgbaImage& image)
{
    return WriteTexturePng(path, root, image.texels, {static_cast<int>(image.width), static_cast<int>(image.height)},
                           true);
}

/// The first folder from `root` down to `folder` that is a link, or none. A folder made below one would be made
/// wherever it leads.
fs::path firstLinkBelow(const fs::path& root, const fs::path& folder)
{
    // The root itself is not tested. For a root `t` and a folder `t/original/a`, `t/original` is
    // tested first, then `t/original/a`.
    fs::path path = root;
    for (const fs::path& name : folder.lexically_relative(root)) {
        path /= name;
        if (isLink(path))
            return path;
    }
    return {};
}

/// Names that differ only in letter case share a sheet, as they would share a file on some systems.
std::string groupKey(std::string_view name)
{
    return toLowerAscii(name);
}

} // namespace

bool ShareTextureFile(const fs::path& from, const fs::path& to)
{
    // Whatever is there stays, without a look at its contents.
    if (isThere(to))
        return true;
    std::error_code error;
    fs::create_hard_link(from, to, error);
    if (!error)
        return true;
    // Copied under another name first, so that a copy cut short never stands under the final name.
    fs::path partial = to;
    partial += ".partial";
    // The copy would be written through a link there, wherever it leads.
    if (isLink(partial)) {
        warnOfLink(partial);
        return false;
    }
    fs::copy_file(from, partial, fs::copy_options::overwrite_existing, error);
    if (!error) {
        // A publish that answers false still counts as done when the target is there by then.
        if (const Result<bool> published = publishFile(partial, to); published.ok() && (*published || isThere(to)))
            return true;
    }
    fs::remove(partial, error);
    LogCorvath.warning("Cannot share texture: %s", to.string().c_str());
    return false;
}

std::string textureFileName(TextureKey key)
{
    return formatHexKey(key) + ".png";
}

// `output` is provisional: CreateTextureExport sets root_ and output_ once the folder is resolved,
// and no step may run before that.
TextureExport::TextureExport(const DiscImage& disc, const DiscFileIndex& index, fs::path output)
    : disc_(disc), index_(index), output_(std::move(output))
{
    disc_.dropOverlays();
    catalogue_ = std::make_unique<AssetCatalogue>(disc_, index_);
}

// Defined here because deleting the catalogue needs its full type, which the header only declares.
TextureExport::~TextureExport() = default;

u64 TextureExport::total() const
{
    return catalogue_->entries().size();
}

u64 TextureExport::done() const
{
    return catalogue_->cursor();
}

// False means that more calls are needed, also after an entry was passed over. With three entries,
// the call that finds the cursor at 3 writes the index and returns true; later calls return true
// at once.
Result<bool> TextureExport::exportNext()
{
    if (finished_)
        return true;
    if (catalogue_->cursor() >= catalogue_->entries().size()) {
        // On failure finished_ stays false, so another call tries the index again.
        if (!writeIndex())
            return failure("Cannot write the texture index.");
        finished_ = true;
        return true;
    }
    // Both are read before the capture. Index records from firstUse on are the ones that this
    // entry adds.
    const size_t entry = catalogue_->cursor();
    const size_t firstUse = catalogue_->indexRecords().size();
    const Result<std::vector<AssetPicture>> pictures = catalogue_->captureNext();
    if (pictures.failed()) {
        LogCorvath.warning("Texture export passes over %s", pictures.error().c_str());
        return false;
    }
    // Nothing captured and no new use, so no folder is made. An entry with uses but no pictures
    // goes on, as it may need shared files.
    if (pictures->empty() && catalogue_->indexRecords().size() == firstUse)
        return false;

    const std::string name = catalogue_->entryName(entry);
    const fs::path folder = entryFolder(entry);
    // Tested before create_directories, which would follow a link and make folders beyond it.
    if (const fs::path link = firstLinkBelow(root_, folder); !link.empty()) {
        warnOfLink(link);
        return failure("Cannot use the texture folder of ", name, ".");
    }
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !IsPathInsideFolder(folder / ".", root_))
        return failure("Cannot use the texture folder of ", name, ".");
    // Two separate results, so that the sheets are tried even when a lone texture failed.
    const bool lone = writeLoneTextures(folder, *pictures);
    const bool sheets = writeSheets(folder, *pictures);
    if (!lone || !sheets)
        return failure("Cannot write the textures of ", name, ".");
    // Recorded only after the writes succeeded, so no later entry links to a file that may be
    // missing. The first entry to write a key stays its owner. Named pictures are left out, having
    // no file of their own.
    for (const AssetPicture& picture : *pictures)
        if (picture.name.empty())
            writtenKeys_.try_emplace(picture.key, static_cast<u32>(entry));
    if (!shareEarlierTextures(entry, firstUse))
        return failure("Cannot write the textures of ", name, ".");
    return false;
}

fs::path TextureExport::entryFolder(size_t entry) const
{
    return output_ / catalogue_->entryName(entry);
}

bool TextureExport::writeLoneTextures(const fs::path& folder, const std::vector<AssetPicture>& pictures)
{
    std::vector<const AssetPicture*> lone;
    for (const AssetPicture& picture : pictures)
        if (picture.name.empty())
            lone.push_back(&picture);
    // Encoded side by side, each only reading the folder, the root and its own picture. Every one is tried, so that
    // one that cannot be written leaves the others written.
    std::atomic<bool> failed = false;
    writers_.parallelFor(lone.size(), [&](size_t at) {
        if (!writePicture(folder / textureFileName(lone[at]->key), root_, lone[at]->image))
            failed.exchange(true);
    });
    return !failed;
}

bool TextureExport::writeSheets(const fs::path& folder, const std::vector<AssetPicture>& pictures)
{
    // Grouped by folded name, but the file takes the first spelling met: `Face` and then `face`
    // make one sheet, `Face.png`.
    std::map<std::string, std::vector<const AssetPicture*>> groups;
    std::map<std::string, std::string> firstNames;
    for (const AssetPicture& picture : pictures) {
        if (picture.name.empty())
            continue;
        const std::string key = groupKey(picture.name);
        firstNames.try_emplace(key, picture.name);
        groups[key].push_back(&picture);
    }
    bool written = true;
    // The call stands before `&& written`, so one failed sheet does not stop the rest.
    for (const auto& [key, group] : groups)
        written = writeSheet(folder / firstNames[key], group) && written;
    return written;
}

bool TextureExport::writeSheet(const fs::path& base, const std::vector<const AssetPicture*>& group)
{
    fs::path picture = base;
    // Appended, not replaced: a name such as `a.b` must become `a.b.png`, not `a.png`.
    picture += ".png";
    // The picture marks a finished sheet. It is written last, so a run stopped after the
    // description does both again.
    if (isThere(picture))
        return true;
    std::vector<KeyedPicture> keyed;
    for (const AssetPicture* texture : group)
        keyed.push_back({texture->key, texture->image});
    const SheetDescription sheet = layOutSheet(keyed);
    const RgbaImage image = composeSheet(sheet, keyed);
    fs::path description = base;
    description += ".tsv";
    if (isLink(description)) {
        warnOfLink(description);
        return false;
    }
    const std::string text = writeSheetDescription(sheet);
    // Over an older description whose picture is missing.
    if (!writeAndSync(description, asBytes(text)))
        return false;
    return writePicture(picture, root_, image);
}

bool TextureExport::shareEarlierTextures(size_t entry, size_t firstUse)
{
    const std::vector<TextureIndexRecord>& uses = catalogue_->indexRecords();
    const fs::path folder = entryFolder(entry);
    bool shared = true;
    for (size_t use = firstUse; use < uses.size(); ++use) {
        // Skips keys with no lone file, and those whose file this entry wrote itself. If entry 2
        // wrote a key and entry 5 uses it, entry 5 gets a link or copy from entry 2's folder.
        const auto written = writtenKeys_.find(uses[use].key);
        if (written == writtenKeys_.end() || written->second == entry)
            continue;
        const std::string file = textureFileName(uses[use].key);
        shared = ShareTextureFile(entryFolder(written->second) / file, folder / file) && shared;
    }
    return shared;
}

bool TextureExport::writeIndex() const
{
    std::string text = "key\twidth\theight\tfolder\n";
    for (const TextureIndexRecord& use : catalogue_->indexRecords())
        text += formatText("%s\t%d\t%d\t%s\n", formatHexKey(use.key).c_str(), use.width, use.height,
                           catalogue_->entryName(use.entry).c_str());
    const fs::path index = output_ / "index.tsv";
    fs::path partial = index;
    partial += ".partial";
    // Both names are checked before either is touched.
    for (const fs::path& path : {index, partial})
        if (!IsPathInsideFolder(path, root_)) {
            warnOfLink(path);
            return false;
        }
    if (!writeAndSync(partial, asBytes(text)))
        return false;
    std::error_code error;
    // The rename replaces an older index in one step, so the old one stays until the new text is
    // completely written.
    fs::rename(partial, index, error);
    if (!error)
        return true;
    fs::remove(partial, error);
    return false;
}

Result<std::unique_ptr<TextureExport>> CreateTextureExport(const DiscImage& disc, const DiscFileIndex& index,
                                                           const fs::path& texturesFolder)
{
    const fs::path output = texturesFolder / "original";
    // The folders are made only where they are the player's own: not through a link, which could lead anywhere.
    if (isLink(texturesFolder) || isLink(output))
        return failure("Cannot create the texture export's folder.");
    std::error_code error;
    fs::create_directories(output, error);
    if (error)
        return failure("Cannot create the texture export's folder.");
    // The constructor is private and open to this friend, which make_unique is not.
    std::unique_ptr<TextureExport> job(new TextureExport(disc, index, output));
    job->root_ = WeaklyCanonicalPath(texturesFolder);
    if (job->root_.empty())
        return failure("Cannot resolve the texture folder.");
    // Rebuilt below the resolved root. firstLinkBelow needs both paths in the same form: between a
    // relative and an absolute path lexically_relative gives an empty path, and no folder would be
    // tested.
    job->output_ = job->root_ / "original";
    return job;
}

} // namespace corvath

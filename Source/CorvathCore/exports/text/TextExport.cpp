/*
 * Writes the text dump a few categories at a time, then a font table that depends on all of them.
 * Each category is gathered, its glyphs are counted into uses_, and its text is written below
 * "original" in the text folder. startTextExport prepares everything the steps read, so a job that
 * exists has its disc, executable, text assets and folders ready.
 */
#include "exports/text/TextExport.h"

#include "base/Strings.h"
#include "mods/AssetFolder.h"
#include "text/codec/GameText.h"
#include "text/codec/GameTextCodec.h"

#include <unordered_set>

namespace corvath {

namespace fs = std::filesystem;

namespace {

const fs::path kOriginalFolder = "original";

/// The writes refuse a folder that is not named as it resolves. Links above the folder are the player's own
/// arrangement and are resolved; the folder itself and everything below it may be no link.
Result<fs::path> resolveFolder(const fs::path& folder)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(folder, error).lexically_normal();
    // A path with a slash at its end has no file name, so the name is taken one level up: "/a/b"
    // and "/a/b/" both give the name "b" and the parent "/a".
    const fs::path name = absolute.has_filename() ? absolute.filename() : absolute.parent_path().filename();
    const fs::path parent = fs::weakly_canonical(
        absolute.has_filename() ? absolute.parent_path() : absolute.parent_path().parent_path(), error);
    // The second call may clear the error of the first, but a failed absolute() gives an empty
    // path, so the empty name still shows it. A bare root has no name either and is refused.
    if (error || parent.empty() || name.empty())
        return failure("cannot resolve asset folder");
    return parent / name;
}

Outcome writeAsset(const fs::path& root, const fs::path& relative, std::string_view text)
{
    CORVATH_CHECK(AssetFolder::writeFile(root, relative, asBytes(text)));
    return {};
}

} // namespace

Result<bool> TextExport::exportNext()
{
    for (size_t n = 0; n < kCategoriesPerCall && step_ < categories_.size(); ++n) {
        CORVATH_CHECK(exportCategory(categories_[step_]));
        ++step_;
    }
    // The font table waits for the last category, because uses_ is complete only then.
    if (step_ < categories_.size())
        return false;
    const std::string table = exportFontTable(assets_.font, listFontCells(fullTextCodec()), uses_);
    CORVATH_CHECK(writeAsset(fontFolder_, kOriginalFolder / "font.tsv", table));
    return true;
}

Outcome TextExport::exportCategory(TextDumpCategory category)
{
    const std::string name = textDumpFileName(category);
    Result<std::vector<TextCategory>> gathered = gatherTextCategory(disc_, fileIndex_, executable_, category);
    if (gathered.failed())
        return failure(name, ": ", gathered.error());
    // No tables, as with an unreadable field map, means no file and no error.
    if (gathered->empty())
        return {};
    countGlyphUses(*gathered);
    std::string text;
    writeTextDump(text, textDumpKindOf(category), *gathered);
    return writeAsset(textFolder_, kOriginalFolder / name, text);
}

void TextExport::countGlyphUses(std::span<const TextCategory> categories)
{
    // A glyph counts once for each message it appears in, however often it appears there.
    for (const TextCategory& category : categories) {
        for (const TextCategoryMessage& message : category.messages) {
            const std::vector<GlyphCode> codes = listGlyphCodes(message.bytes);
            // The set removes repeats: a message with the codes 5, 5 and 9 adds one to each of 5
            // and 9.
            for (const GlyphCode code : std::unordered_set<GlyphCode>(codes.begin(), codes.end()))
                ++uses_[code];
        }
    }
}

Result<std::unique_ptr<TextExport>> startTextExport(const DiscImage& disc, const DiscFileIndex& fileIndex,
                                                    const fs::path& textFolder, const fs::path& fontFolder)
{
    std::unique_ptr<TextExport> job(new TextExport);
    job->disc_ = disc;
    // Must come before the loads below, so that the executable and the text assets are read from
    // the plain disc.
    job->disc_.dropOverlays();
    job->fileIndex_ = fileIndex;
    CORVATH_ASSIGN(job->executable_, loadBootExecutable(job->disc_));
    CORVATH_ASSIGN(job->assets_, buildTextAssets(job->disc_, job->fileIndex_, job->executable_));
    CORVATH_ASSIGN(job->textFolder_, resolveFolder(textFolder));
    CORVATH_ASSIGN(job->fontFolder_, resolveFolder(fontFolder));
    job->fontSheet_ = drawFontSheet(job->assets_.font);
    job->categories_ = listTextDumpCategories();
    job->uses_.max_load_factor(1.0f);
    return job;
}

} // namespace corvath

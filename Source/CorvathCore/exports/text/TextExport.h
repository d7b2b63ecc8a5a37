// The export page's "text and font" job: the text dump, a few categories at each step, then font.tsv with the
// number of messages that use each glyph. It reads the plain disc, so the player's own text and font never end up
// in what it calls the original.
#pragma once

#include "disc/files/DiscFileIndex.h"
#include "disc/files/ExeImage.h"
#include "disc/image/DiscImage.h"
#include "exports/text/TextDump.h"
#include "text/TextAssets.h"
#include "text/font/FontSheet.h"

#include <filesystem>

namespace corvath {

class TextExport {
public:
    static constexpr size_t kCategoriesPerCall = 16;

    /// True once everything is written; a call after that writes nothing and is true again.
    Result<bool> exportNext();

    s32 progress() const { return static_cast<s32>(step_); }
    size_t stepCount() const { return categories_.size(); }
    /// For font.png, which the caller writes at the end.
    const FontSheet& fontSheet() const { return fontSheet_; }

private:
    friend Result<std::unique_ptr<TextExport>>
    startTextExport(const DiscImage&, const DiscFileIndex&, const std::filesystem::path&, const std::filesystem::path&);
    TextExport() = default;

    Outcome exportCategory(TextDumpCategory category);
    void countGlyphUses(std::span<const TextCategory> categories);

    DiscImage disc_;
    DiscFileIndex fileIndex_;
    ExeImage executable_;
    TextAssets assets_;
    std::filesystem::path textFolder_;
    std::filesystem::path fontFolder_;
    FontSheet fontSheet_;
    std::vector<TextDumpCategory> categories_;
    u64 step_ = 0;
    GlyphUseCounts uses_;
};

/// The files go to "original" inside each folder, which need not exist yet. Existing files are kept.
Result<std::unique_ptr<TextExport>> startTextExport(const DiscImage& disc, const DiscFileIndex& fileIndex,
                                                    const std::filesystem::path& textFolder,
                                                    const std::filesystem::path& fontFolder);

} // namespace corvath

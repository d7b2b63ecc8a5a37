/*
 * Exercises the texture pack code against real files in temporary folders: listing and ordering
 * pictures, looking them up by key, cutting sheets, and capturing textures to disk. A test writes
 * its files first and then calls `configure`, since a lookup sees only what the finished listing
 * holds. Lookups go through `find`, which starts a load, waits for it and asks again. Pictures are
 * recognised by colour: red tells which file was used, green tells which column a pixel came from.
 * Warnings are part of the expected results, and reading them also clears them for the next check.
 */
#include "Platform/Image/ImageFile.h"
#include "PlatformSupport/CapturedLog.h"
#include "Rendering/TexturePacks/TexturePacks.h"
#include "Rendering/TexturePacks/TexturePaths.h"
#include "Rendering/TexturePacks/TexturePngFiles.h"
#include "Support/ModdingGuide.h"
#include "Support/Mutation.h"
#include "Support/TestFiles.h"
#include "base/PlainFiles.h"
#include "base/Strings.h"
#include "graphics/texture/TextureDecoding.h"

#include <gmock/gmock.h>

#include <sys/resource.h>
#include <unistd.h>

namespace corvath::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr, testing::IsEmpty, testing::ElementsAre;

// The file names in the tests spell out these two keys in hexadecimal, so key and names have to
// change together.
constexpr TextureKey kKey = 0x0123456789abcdef;
constexpr TextureKey kOtherKey = 0xfedcba9876543210;

/// Every pixel is `red`, with a little green that tells the pixel's place.
Bytes pngOf(platform::Size size, u8 red)
{
    // Green and blue hold the column and row modulo 256, so column 297 of a wide sheet reads as
    // 41.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x)
            rgba.insert(rgba.end(), {red, u8(x), u8(y), 255});
    }
    return *platform::encodePng(size, rgba);
}

// The members are destroyed in reverse order, so `packs` goes first, while the folder it reads and
// the log it writes to still exist.
struct TexturePackTest : testing::Test {
    void configure(bool replacements = true, bool capture = false)
    {
        // Lists the folder anew, so files written after an earlier call are found only after
        // another one. Without the wait the index could still be empty and lookups would find
        // nothing.
        packs.Configure({folder.path(), replacements, capture, 255});
        packs.WaitForTexturePackIndex();
    }

    /// Waits for the load that the first lookup starts.
    FTexturePackLookup find(TextureKey key, u32 width = 16, u32 height = 16, u64 budget = FTexturePacks::kPixelBudget)
    {
        // An answer that is not pending is final: the picture is there, or the key is unknown,
        // refused or failed. Otherwise the first answer predates the load, and only a second
        // lookup with the same arguments can hold its result.
        const FTexturePackLookup first = packs.FindTexturePackPicture(key, width, height, budget);
        if (!first.bPending)
            return first;
        EXPECT_TRUE(packs.WaitForTexturePackLoads(-1));
        return packs.FindTexturePackPicture(key, width, height, budget);
    }

    // Takes the warnings out of the log, so a call returns only those since the previous call.
    // This is how the tests show that a repeated lookup does not warn again.
    std::vector<std::string> warnings() { return log.take(platform::LogLevel::Warning); }

    CapturedLog log;
    TemporaryFolder folder;
    FTexturePacks packs;
};

// Only the first two files count for `kKey`, hence one repeat. The third name ends in a run of
// seventeen hex digits and is not taken as a key; otherwise two repeats would be reported. The
// last three lie in the folder of originals, whose name matches in either case, in a hidden
// folder, or are hidden themselves.
TEST_F(TexturePackTest, PicturesAreNamedByTheLastSixteenHexDigitsAndTheFirstByPathWins)
{
    folder.write("a-0123456789ABCDEF.png", pngOf({16, 16}, 10));
    folder.write("b/0123456789abcdef.png", pngOf({16, 16}, 20));
    folder.write("x00123456789abcdef.png", pngOf({16, 16}, 30));
    folder.write("Original/fedcba9876543210.png", pngOf({16, 16}, 40));
    folder.write("c/.hidden/fedcba9876543210.png", pngOf({16, 16}, 50));
    folder.write(".fedcba9876543210.png", pngOf({16, 16}, 60));
    configure();
    EXPECT_THAT(warnings(), ElementsAre("1 texture replacements repeat another's key; the first by path is used"));
    EXPECT_EQ(packs.Index().Pictures.size(), 1u);
    EXPECT_EQ(find(kKey).Picture->Rgba[0], 10);
    EXPECT_EQ(find(kOtherKey).Picture, nullptr);

    // With replacements off, a lookup answers at once and nothing is pending, although the file is
    // still there.
    configure(false);
    const FTexturePackLookup off = packs.FindTexturePackPicture(kKey, 16, 16, FTexturePacks::kPixelBudget);
    EXPECT_EQ(off.Picture, nullptr);
    EXPECT_FALSE(off.bPending);
}

TEST_F(TexturePackTest, PathsAreOrderedIgnoringLetterCaseAndOtherCharactersByTheirCode)
{
    // By plain character codes "Zinc" would come first, as "Z" is below "a". Ignoring case puts it
    // after "b/A", while the accented letter lies beyond all of ASCII and stays last.
    for (const char* name : {"\u00e9t\u00e9.png", "Zinc.png", "b/A.png", "apple.png"})
        folder.write(name, "");
    // Only files are listed, also below a folder: not a folder named like a picture.
    fs::create_directories(folder / "b/folder.png");
    std::vector<std::string> names;
    for (const fs::path& file : FindTexturePackFiles(folder.path(), "original", "png"))
        names.push_back(file.lexically_relative(folder.path()).string());
    EXPECT_THAT(names, ElementsAre("apple.png", "b/A.png", "Zinc.png", "\u00e9t\u00e9.png"));

    // So of two pictures of one key, the one with a letter beyond ASCII comes after "z".
    folder.write("\u00e9-0123456789abcdef.png", pngOf({16, 16}, 10));
    folder.write("z-0123456789abcdef.png", pngOf({16, 16}, 20));
    configure();
    EXPECT_EQ(find(kKey).Picture->Rgba[0], 20);
}

TEST_F(TexturePackTest, APictureMayBeSixteenTimesItsTexturesSizeAndNoMore)
{
    // For a texture of 4 x 2 the limit is 64 x 32, which the first picture meets exactly. The
    // second has far fewer pixels in all, but is 65 wide, so each side is held to the limit on its
    // own.
    folder.write("0123456789abcdef.png", pngOf({16 * 4, 16 * 2}, 1));
    folder.write("fedcba9876543210.png", pngOf({16 * 4 + 1, 16}, 1));
    configure();
    EXPECT_EQ(find(kKey, 4, 2).Picture->Width, 64);
    EXPECT_EQ(find(kOtherKey, 4, 2).Picture, nullptr);
    EXPECT_THAT(warnings(), ElementsAre(HasSubstr("Texture replacement must be at most 16 times 4 x 2 pixels: ")));
    // A failed key is not tried again.
    EXPECT_EQ(find(kOtherKey, 4, 2).Picture, nullptr);
    EXPECT_THAT(warnings(), IsEmpty());
}

TEST_F(TexturePackTest, APictureOverTheBudgetIsNotDecodedUntilALookupAcceptsIt)
{
    // 2001 x 2000 is 4,002,000 pixels, just over the first budget of 4,000,000 and well under the
    // later 9,000,000. The texture of 256 x 256 would allow 4096 a side, so only the budget can
    // refuse it.
    folder.write("0123456789abcdef.png", pngOf({2001, 2000}, 1));
    configure();
    const FTexturePackLookup refused = find(kKey, 256, 256, 4000000);
    EXPECT_EQ(refused.Picture, nullptr);
    EXPECT_TRUE(refused.bOverBudget);
    // Counted after the first refusal: asking again with the same budget must not start another
    // load. Unlike a failed picture, a refused one is not given up, so a larger budget still gets
    // it, and no warning is logged.
    const u64 started = packs.PackLoadsStarted();
    EXPECT_TRUE(packs.FindTexturePackPicture(kKey, 256, 256, 4000000).bOverBudget);
    EXPECT_EQ(packs.PackLoadsStarted(), started);
    EXPECT_EQ(find(kKey, 256, 256, 9000000).Picture->Width, 2001);
    EXPECT_THAT(warnings(), IsEmpty());
}

TEST_F(TexturePackTest, ADamagedOrLinkedFileCostsOneWarningAndItsOwnReplacement)
{
    folder.write("0123456789abcdef.png", "not a picture");
    TemporaryFolder elsewhere;
    elsewhere.write("fedcba9876543210.png", pngOf({16, 16}, 1));
    fs::create_directory_symlink(elsewhere.path(), folder / "linked");
    folder.write("1111111111111111.png", pngOf({16, 16}, 1));
    configure();
    // The second round would double the warnings if a failed key were tried again.
    for (int time = 0; time < 2; ++time) {
        EXPECT_EQ(find(kKey).Picture, nullptr);
        EXPECT_EQ(find(kOtherKey).Picture, nullptr);
    }
    EXPECT_THAT(warnings(), ElementsAre(HasSubstr("Cannot read texture replacement: "),
                                        HasSubstr("Texture replacement inside a linked folder, which is not read")));
    EXPECT_NE(find(0x1111111111111111).Picture, nullptr);
}

TEST_F(TexturePackTest, TheFolderIsListedInTheBackgroundAndTakenInByALaterFrame)
{
    folder.write("0123456789abcdef.png", pngOf({16, 16}, 1));
    // Configured without waiting, unlike `configure`. Until the listing is taken in, a key gets
    // the same answer as an unknown one: no picture and nothing pending. The generation growing by
    // one is the sign that asking again is worthwhile.
    packs.Configure({folder.path(), true, false, 255});
    const u64 generation = packs.PackGeneration();
    EXPECT_THAT(packs.Index().Pictures, IsEmpty());
    EXPECT_FALSE(packs.FindTexturePackPicture(kKey, 16, 16, FTexturePacks::kPixelBudget).bPending);

    packs.WaitForTexturePackIndex();
    EXPECT_EQ(packs.PackGeneration(), generation + 1);
    EXPECT_NE(find(kKey).Picture, nullptr);
}

TEST_F(TexturePackTest, AFolderLinkedBackUpIsNotListedAgainBelowItself)
{
    const fs::path picture = folder.write("a/0123456789abcdef.png", pngOf({16, 16}, 1));
    // The target is relative to the link's own folder, so `a/back` leads to the root of the pack.
    // A walk that followed it would find the same picture again as `a/back/a/...`, and so on
    // without end.
    fs::create_directory_symlink("..", folder / "a/back");
    EXPECT_THAT(FindTexturePackFiles(folder.path(), "original", "png"), ElementsAre(picture));
}

/// Leaves the process only `count` more files to open, which makes a walk down a deep folder fail part of the way.
class FewFreeFiles {
public:
    // Lowers the limit, fills every free descriptor and then closes `count` of them. With 9 as the
    // highest open descriptor the limit becomes 73, so 0 to 72 may be used; `dup` takes the lowest
    // free number and thus also fills the gaps. Filling up makes the count exact, whatever the
    // process had open before.
    explicit FewFreeFiles(size_t count)
    {
        ::getrlimit(RLIMIT_NOFILE, &before_);
        int highest = 0;
        for (const fs::directory_entry& open : fs::directory_iterator("/proc/self/fd"))
            highest = std::max(highest, std::stoi(open.path().filename().string()));
        // Only the soft limit is lowered. The hard limit stays, because a process without
        // privileges could not raise it again, and the destructor has to restore the old values.
        const rlimit few{static_cast<rlim_t>(highest + 64), before_.rlim_max};
        ::setrlimit(RLIMIT_NOFILE, &few);
        for (int file; (file = ::dup(0)) >= 0;)
            held_.push_back(file);
        for (; count > 0 && !held_.empty(); --count, held_.pop_back())
            ::close(held_.back());
    }
    ~FewFreeFiles()
    {
        for (const int file : held_)
            ::close(file);
        ::setrlimit(RLIMIT_NOFILE, &before_);
    }

private:
    rlimit before_{};
    std::vector<int> held_;
};

// A walk keeps a folder open for each level it is in, so three free descriptors are enough for `a`
// but not for twelve nested folders.
TEST_F(TexturePackTest, AFolderThatCannotBeWalkedIsSkippedWithOneWarning)
{
    const fs::path picture = folder.write("a/0123456789abcdef.png", pngOf({16, 16}, 1));
    fs::path deep = folder / "deep";
    for (int depth = 0; depth < 12; ++depth)
        deep /= "d";
    folder.write(fs::relative(deep / "fedcba9876543210.png", folder.path()), pngOf({16, 16}, 2));

    // The warning names the topmost folder of the branch that is given up, not the level at which
    // opening failed.
    const std::string warning =
        concat("Texture folder cannot be walked, and is skipped: ", folder / "deep", ": Too many open files");
    std::vector<fs::path> listed;
    {
        // Held only for the walk itself; the checks after the block have their descriptors back.
        const FewFreeFiles few(3);
        listed = FindTexturePackFiles(folder.path(), "original", "png");
    }
    EXPECT_THAT(listed, ElementsAre(picture));
    EXPECT_THAT(warnings(), ElementsAre(warning));
    bool walked = true;
    {
        const FewFreeFiles few(3);
        walked = WalkTextureFolder(folder / "deep/d", [](const fs::directory_entry&) {});
    }
    EXPECT_FALSE(walked);
    EXPECT_THAT(warnings(), ElementsAre(concat("Texture folder cannot be walked, and is skipped: ", folder / "deep/d",
                                               ": Too many open files")));
    // A missing folder counts as walked: no entry is visited, the result is true, and the next
    // check of the log finds no warning for it.
    EXPECT_TRUE(WalkTextureFolder(folder / "none", [](const fs::directory_entry&) { FAIL(); }));

    // The game's own listing warns once for the pictures, the sheets and the other layout's names together, and the
    // walk of the captured textures goes on past a folder it cannot walk.
    {
        const FewFreeFiles few(3);
        // `configure` waits for the listing, so the listing ends while descriptors are still
        // scarce.
        configure();
    }
    EXPECT_THAT(warnings(), ElementsAre(warning));
    EXPECT_NE(find(0x0123456789abcdef).Picture, nullptr) << "what could be walked is used";
    // Under the name `original` the deep folder is no longer searched for replacements, so the one
    // warning comes from the walk for captured textures.
    fs::rename(folder / "deep", folder / "original");
    {
        const FewFreeFiles few(3);
        configure(false, true);
    }
    EXPECT_THAT(warnings(), ElementsAre(concat("Texture folder cannot be walked, and is skipped: ", folder / "original",
                                               ": Too many open files")));
}

/// A sheet described as 100 x 50 units, stored three times as large.
void writeSheet(const TemporaryFolder& folder, const std::string& lines)
{
    // The first line gives the size of the sheet in units; each line after it gives a key, then x,
    // y, width and height in the same units, separated by tabs.
    folder.write("sheet.tsv", "sheet\t100\t50\n" + lines);
    folder.write("sheet.png", pngOf({300, 150}, 7));
}

TEST_F(TexturePackTest, ASheetIsCutAtItsScaleAndOneDecodeServesAllItsKeys)
{
    writeSheet(folder, "0123456789abcdef\t10\t0\t5\t4\nfedcba9876543210\t99\t10\t1\t1\n");
    configure();
    // Both keys are asked for before anything is waited for, so the second lookup has to join the
    // load that the first one started.
    ASSERT_TRUE(packs.FindTexturePackPicture(kKey, 5, 4, FTexturePacks::kPixelBudget).bPending);
    EXPECT_TRUE(packs.FindTexturePackPicture(kOtherKey, 1, 1, FTexturePacks::kPixelBudget).bPending);
    EXPECT_EQ(packs.PackLoadsStarted(), 1u);
    const FTexturePicturePtr first = find(kKey, 5, 4).Picture;
    // At three pixels a unit, the 5 x 4 units at x 10 become 15 x 12 pixels from column 30. The
    // other key's unit at x 99 becomes columns 297 to 299, the last of the sheet.
    EXPECT_EQ(first->Width, 15);
    EXPECT_EQ(first->Height, 12);
    EXPECT_EQ(first->Rgba[1], 30); // Its first pixel is the sheet's pixel 30.
    const FTexturePicturePtr last = find(kOtherKey, 1, 1).Picture;
    EXPECT_EQ(last->Width, 3);
    EXPECT_EQ(last->Rgba[1], u8(297));
    EXPECT_EQ(packs.PackLoadsStarted(), 1u);
}

TEST_F(TexturePackTest, TheModdingGuidesSheetIsReadAtTwiceItsSize)
{
    // The layout is taken from the guide's own text, so a change to that example or to the reader
    // that makes them disagree fails here. The example has to keep using `kKey` and `kOtherKey`.
    folder.write("sheet.tsv", guideExamples("### Sheets").at(0));
    folder.write("sheet.png", pngOf({512, 256}, 7));
    configure();
    const FTexturePicturePtr first = find(kKey, 64, 32).Picture;
    ASSERT_TRUE(first);
    EXPECT_EQ(std::pair(first->Width, first->Height), std::pair(128, 64));
    EXPECT_EQ(first->Rgba[1], 0);
    const FTexturePicturePtr second = find(kOtherKey, 16, 16).Picture;
    ASSERT_TRUE(second);
    EXPECT_EQ(std::pair(second->Width, second->Height), std::pair(32, 32));
    EXPECT_EQ(second->Rgba[1], 128); // The sheet's pixel 128, at its unit 64.
    EXPECT_THAT(warnings(), IsEmpty());
}

TEST_F(TexturePackTest, DamagedSheetLayoutsAndPictureNamesAreReadOrLeftOut)
{
    const std::string layout = "sheet\t100\t50\n0123456789abcdef\t10\t0\t5\t4\nfedcba9876543210\t99\t10\t1\t1\n";
    folder.write("sheet.png", pngOf({300, 150}, 7));
    folder.write("0123456789abcdef.png", pngOf({16, 16}, 1));
    const fs::path lone = folder / "0123456789abcdef.png";
    const auto index = [&](ByteSpan bytes) {
        folder.write("sheet.tsv", bytes);
        configure();
        const FTexturePackLookup sheet = find(kOtherKey, 1, 1);
        // However the layout is damaged, a picture that is cut must stay within the pixel budget,
        // at four bytes a pixel.
        EXPECT_TRUE(!sheet.Picture || sheet.Picture->Rgba.size() <= FTexturePacks::kPixelBudget * 4);
        return packs.Index().SheetOf(kOtherKey) >= 0;
    };
    // The undamaged layout has to be accepted first; otherwise the mutations might exercise
    // nothing but the refusal. The fixed seed repeats the same cases on each run.
    ASSERT_TRUE(index(asBytes(layout)));
    forEachMutation(asBytes(layout), index, {.cases = 150, .seed = 7});

    // A lone picture's name, which holds its key at its end.
    const auto named = [&](ByteSpan bytes) {
        // Clears away the previous case's picture, so the index reflects the current name alone.
        fs::remove_all(folder / "pictures");
        const std::optional<std::string> name = fileNameOf(bytes);
        if (!name)
            return false;
        folder.write(fs::path("pictures") / *name, pngOf({16, 16}, 2));
        configure();
        for (const auto& [key, path] : packs.Index().Pictures)
            (void)find(key);
        return !packs.Index().Pictures.empty();
    };
    // Left in place, this picture would keep the index from ever being empty, and every name would
    // seem to be accepted.
    fs::remove(lone);
    ASSERT_TRUE(named(asBytes("a-0123456789abcdef.png")));
    forEachMutation(asBytes("a-0123456789abcdef.png"), named, {.cases = 150, .seed = 8});
    warnings();
}

TEST_F(TexturePackTest, ALonePictureKeepsItsKeyAgainstASheet)
{
    writeSheet(folder, "0123456789abcdef\t0\t0\t4\t4\nfedcba9876543210\t10\t0\t4\t4\n");
    folder.write("0123456789abcdef.png", pngOf({4, 4}, 99));
    configure();
    EXPECT_THAT(warnings(), ElementsAre("1 texture replacements repeat another's key; the first by path is used"));
    // The sheet's decode also cuts the lone picture's key, which must not take its place.
    EXPECT_NE(find(kOtherKey, 4, 4).Picture, nullptr);
    // The sheet is red 7, so 99 shows that the lone picture survived. The sheet's key is looked up
    // first on purpose, so that its cuts are already there when this lookup runs.
    EXPECT_EQ(find(kKey, 4, 4).Picture->Rgba[0], 99);
}

TEST_F(TexturePackTest, ASheetLargerThanTheBudgetIsRefusedBeforeItIsDecoded)
{
    writeSheet(folder, "0123456789abcdef\t0\t0\t4\t4\n");
    configure();
    // The sheet has 45,000 pixels, one more than the budget. The key's own cut would be only 12 x
    // 12, so it is the whole sheet that counts, as all of it has to be decoded. A lone picture
    // over the budget is refused without a warning; a sheet gets one.
    EXPECT_EQ(find(kKey, 4, 4, 300 * 150 - 1).Picture, nullptr);
    // The sheet is within sixteen times its description, so the warning names the budget.
    EXPECT_THAT(warnings(),
                ElementsAre(HasSubstr("Texture sheet is larger than the 44999 pixels that a sheet may have: ")));
}

RgbaImage capturedImage()
{
    // The second pixel is fully transparent but has a colour, so comparing the texels also shows
    // that colour under zero alpha survives the way through the file.
    return {2, 1, {1, 2, 3, 255, 4, 5, 6, 0}};
}

TEST_F(TexturePackTest, ATextureIsCapturedOnceUnderItsKey)
{
    configure(false, true);
    packs.CaptureTexture(kKey, capturedImage());
    packs.WaitForTextureCaptureWrites();
    const fs::path captured = folder / "original/captured/0123456789abcdef.png";
    const auto file = readFileIfPresent(captured);
    ASSERT_TRUE(file.ok() && *file);
    EXPECT_EQ(platform::decodeImage(**file, 2)->rgba, capturedImage().texels);

    // With the file gone, a second capture would recreate it if the key were not remembered from
    // the first.
    fs::remove(captured);
    packs.CaptureTexture(kKey, capturedImage());
    packs.WaitForTextureCaptureWrites();
    EXPECT_FALSE(fs::exists(captured));

    // After a change of settings the key is known from the picture below `original`.
    folder.write("original/exported/fedcba9876543210.png", pngOf({2, 1}, 1));
    configure(true, true);
    EXPECT_TRUE(packs.IsCaptured(kOtherKey));
}

TEST_F(TexturePackTest, ACaptureIsRefusedThroughALinkAndMakesNoFolderThere)
{
    TemporaryFolder elsewhere;
    fs::create_directory_symlink(elsewhere.path(), folder / "original");
    configure(false, true);
    packs.CaptureTexture(kKey, capturedImage());
    packs.WaitForTextureCaptureWrites();
    EXPECT_THAT(warnings(), ElementsAre(HasSubstr("Texture path contains a link or leaves its assets folder: ")));
    // Creating the folder for captures would go through the link, so the path has to be checked
    // before any folder is made.
    EXPECT_FALSE(fs::exists(elsewhere / "captured"));
}

TEST_F(TexturePackTest, ACaptureIsRefusedWhenTheTexturesOrAssetsFolderIsALink)
{
    // Either the last folder or its parent is the link, and both ways `Assets/textures` leads to a
    // folder that exists elsewhere. Looking only at the last part of the path would miss the
    // second case. Two textures are captured, yet one warning is expected for the folder.
    for (const fs::path link : {"Assets/textures", "Assets"}) {
        const TemporaryFolder player, elsewhere;
        fs::create_directories(player / link.parent_path());
        fs::create_directories(elsewhere / "textures");
        fs::create_directory_symlink(link == "Assets" ? elsewhere.path() : elsewhere / "textures", player / link);
        FTexturePacks capturing;
        capturing.Configure({player / "Assets/textures", false, true, 255});
        capturing.CaptureTexture(kKey, capturedImage());
        capturing.CaptureTexture(kOtherKey, capturedImage());
        capturing.WaitForTextureCaptureWrites();
        EXPECT_THAT(warnings(), ElementsAre(concat("Texture path contains a link or leaves its assets folder: ",
                                                   player / "Assets/textures")))
            << link;
        EXPECT_FALSE(fs::exists(elsewhere / "textures/original")) << link;
    }
}

TEST_F(TexturePackTest, AWrittenPictureNeverReplacesAFinishedFile)
{
    const fs::path path = folder.write("picture.png", "finished");
    const fs::path canonical = fs::weakly_canonical(folder.path());
    // A file that already exists counts as success and keeps its content, which the next check
    // reads back.
    EXPECT_TRUE(WriteTexturePng(path, canonical, capturedImage().texels, {2, 1}, false));
    const ByteSpan finished = asBytes("finished");
    EXPECT_EQ(**readFileIfPresent(path), Bytes(finished.begin(), finished.end()));
    EXPECT_TRUE(WriteTexturePng(folder / "new/picture.png", canonical, capturedImage().texels, {2, 1}, false));
    EXPECT_FALSE(fs::exists(folder / "new/picture.png.partial"));
    // Two pixels of texels do not fill a size of 3 x 1, so the write is refused.
    EXPECT_FALSE(WriteTexturePng(folder / "wrong.png", canonical, capturedImage().texels, {3, 1}, false));
}

} // namespace
} // namespace corvath::test

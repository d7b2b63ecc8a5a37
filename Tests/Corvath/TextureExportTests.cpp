/*
 * Exports the textures of a sample disc into a temporary folder and checks the files, the index
 * and the refusal to write through links. A job from create() is driven by run() until
 * exportNext() reports the end or an error. Every job in a test uses the same target folder, so a
 * later one meets what the earlier one left, and the tests change that folder in between. Tests
 * that need a folder or key run a full export first and take the names from its result.
 */
#include "PlatformSupport/CapturedLog.h"
#include "Shell/TextureExport.h"
#include "Support/Results.h"
#include "Support/SampleDiscs.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace corvath::test {
namespace {

namespace fs = std::filesystem;
using testing::StartsWith;

class TextureExports : public testing::Test {
protected:
    // Takes the value at once, so it suits only cases where creation succeeds; a test of a refused
    // folder calls CreateTextureExport itself.
    std::unique_ptr<TextureExport> create()
    {
        return CreateTextureExport(disc.image, disc.index, home / "textures").value();
    }

    /// The calls it took, or the sentence it stopped with.
    Result<int> run(TextureExport& job)
    {
        for (int calls = 1;; ++calls) {
            CORVATH_TRY(done, job.exportNext());
            if (done)
                return calls;
        }
    }

    struct IndexLine {
        std::string key, width, height, folder;
    };
    // Fields stay text, and one that is missing is left empty. The header is checked with EXPECT
    // because ASSERT can't be used in a function that returns a value.
    std::vector<IndexLine> readIndex()
    {
        std::istringstream text(readText(home / "textures/original/index.tsv"));
        std::string line;
        std::getline(text, line);
        EXPECT_EQ(line, "key\twidth\theight\tfolder");
        std::vector<IndexLine> lines;
        while (std::getline(text, line)) {
            IndexLine read;
            std::istringstream fields(line);
            std::getline(fields, read.key, '\t');
            std::getline(fields, read.width, '\t');
            std::getline(fields, read.height, '\t');
            std::getline(fields, read.folder, '\t');
            lines.push_back(read);
        }
        return lines;
    }

    /// The first use whose texture was written alone, not on a sheet.
    IndexLine firstLonePicture()
    {
        // A texture on a sheet has no PNG under its own key, so the existence of that file tells
        // the two kinds apart. If there is none, the test is marked as failed and an empty line is
        // returned.
        for (const IndexLine& line : readIndex())
            if (fs::exists(original / line.folder / (line.key + ".png")))
                return line;
        ADD_FAILURE() << "no picture was written alone";
        return {};
    }

    sample::OpenedDisc disc = openSampleDisc();
    TemporaryFolder home;
    const fs::path original = home / "textures/original";
};

TEST_F(TextureExports, EveryUseIsIndexedAndEveryPictureIsAPngOfItsSize)
{
    const auto job = create();
    ASSERT_GT(job->total(), 0u);
    ASSERT_OK(run(*job));
    EXPECT_EQ(job->done(), job->total());
    const std::vector<IndexLine> index = readIndex();
    ASSERT_FALSE(index.empty());
    // The keys that the sheets' descriptions list, by an outside tool.
    const std::string described = home.run("find textures/original -name '*.tsv' -exec cut -f1 {} + | sort -u");
    // Maps each key to the folders that use it. A key may come back in another folder, but the
    // same pair twice makes insert() report false.
    std::map<std::string, std::set<std::string>> foldersOf;
    for (const IndexLine& line : index) {
        EXPECT_EQ(line.key.size(), 16u);
        EXPECT_TRUE(foldersOf[line.key].insert(line.folder).second) << "once per entry";
        const fs::path picture = original / line.folder / (line.key + ".png");
        if (!fs::exists(picture)) {
            EXPECT_NE(described.find(line.key + "\n"), std::string::npos) << line.key << " is on no sheet";
            continue;
        }
        // Its size as an outside tool reads it.
        EXPECT_EQ(home.run("file -b '" + picture.string() + "' | cut -d, -f2"),
                  concat(" ", line.width, " x ", line.height, "\n"));
    }
    // A texture of several entries is one file, linked into the others' folders.
    const size_t shared = std::ranges::count_if(foldersOf, [](const auto& entry) { return entry.second.size() > 1; });
    // Without a shared texture the loop below would check nothing and still pass.
    EXPECT_GT(shared, 0u) << "the sample's pictures that two files hold";
    for (const auto& [key, folders] : foldersOf) {
        const fs::path first = original / *folders.begin() / (key + ".png");
        if (folders.size() < 2 || !fs::exists(first))
            continue;
        // Equal bytes aren't enough: fs::equivalent holds only if both paths lead to the same
        // file, so a separate copy would fail.
        for (const std::string& folder : folders)
            EXPECT_TRUE(fs::equivalent(first, original / folder / (key + ".png"))) << key;
    }
}

TEST_F(TextureExports, ASecondExportReplacesOnlyTheIndex)
{
    ASSERT_OK(run(*create()));
    const std::vector<IndexLine> index = readIndex();
    const IndexLine lone = firstLonePicture();
    const fs::path edited = original / lone.folder / (lone.key + ".png");
    home.write(fs::relative(edited, home.path()), "my own picture");
    // Taken after the edit and before the index is spoilt, so the edited picture's own time is
    // part of the comparison.
    std::map<fs::path, fs::file_time_type> times;
    for (const auto& entry : fs::recursive_directory_iterator(original))
        if (entry.is_regular_file())
            times[entry.path()] = entry.last_write_time();
    home.write("textures/original/index.tsv", "an old index");

    ASSERT_OK(run(*create()));
    EXPECT_EQ(readText(edited), "my own picture");
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(original)) {
        if (!entry.is_regular_file() || entry.path().filename() == "index.tsv")
            continue;
        ++files;
        // A file that the second export added has no entry, and at() would throw; one that it lost
        // shows in the count below, where 1 stands for the index left out here.
        EXPECT_EQ(entry.last_write_time(), times.at(entry.path())) << entry.path();
    }
    EXPECT_EQ(files + 1, times.size());
    EXPECT_EQ(readIndex().size(), index.size()) << "the index is written anew";
}

TEST_F(TextureExports, NothingIsWrittenThroughALink)
{
    fs::create_directories(home / "elsewhere");
    fs::create_directory_symlink(home / "elsewhere", home / "textures");
    EXPECT_EQ(CreateTextureExport(disc.image, disc.index, home / "textures").error(),
              "Cannot create the texture export's folder.");
    // Removes the link, not the folder it leads to, so that elsewhere can still be checked at the
    // end.
    fs::remove(home / "textures");

    // A link where an entry's folder goes.
    ASSERT_OK(run(*create()));
    const IndexLine first = firstLonePicture();
    fs::remove_all(original);
    // Creating the whole path and removing its last folder leaves the parents in place and the
    // name free for a link.
    fs::create_directories(original / first.folder);
    fs::remove(original / first.folder);
    fs::create_directory_symlink(home / "elsewhere", original / first.folder);
    const Result<int> stopped = run(*create());
    ASSERT_TRUE(stopped.failed());
    EXPECT_EQ(stopped.error(), concat("Cannot use the texture folder of ", first.folder, "."));

    // A link where a picture goes.
    fs::remove(original / first.folder);
    fs::create_directories(original / first.folder);
    // The link's target doesn't exist, so fs::exists sees nothing at this path, yet a plain write
    // would create picture.png in elsewhere. The last check covers all three links of this test.
    fs::create_symlink(home / "elsewhere/picture.png", original / first.folder / (first.key + ".png"));
    const Result<int> refused = run(*create());
    ASSERT_TRUE(refused.failed());
    EXPECT_EQ(refused.error(), concat("Cannot write the textures of ", first.folder, "."));
    EXPECT_TRUE(fs::is_empty(home / "elsewhere"));
}

TEST_F(TextureExports, TheLogSaysWhereTheLinkIsThatStopsTheExport)
{
    ASSERT_OK(run(*create()));
    fs::path sheet;
    // Any sheet's description will do; the walk keeps the last one it meets.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(original))
        if (entry.path().extension() == ".tsv" && entry.path().filename() != "index.tsv")
            sheet = entry.path();
    ASSERT_FALSE(sheet.empty()) << "the sample's sprites are written on sheets";
    const std::string folder = fs::relative(sheet.parent_path(), original).generic_string();
    home.write("elsewhere.txt", "theirs");
    const std::string warning = "Texture path contains a link or leaves its assets folder: ";
    CapturedLog log;
    // Takes the lines out of the log, so each check sees just the warnings since the one before.
    // Warnings with another beginning are dropped.
    const auto linksWarnedOf = [&] {
        std::vector<std::string> lines = log.take(platform::LogLevel::Warning);
        std::erase_if(lines, [&](const std::string& line) { return !line.starts_with(warning); });
        return lines;
    };

    // A link where a sheet's description goes, where an asset's folder goes, and where the index goes.
    fs::path picture = sheet;
    // The sheet's picture and description both go, because an export keeps the files it finds.
    // Note that replace_extension changes picture itself, which is why it is a copy of the path.
    fs::remove(picture.replace_extension(".png"));
    fs::remove(sheet);
    fs::create_symlink(home / "elsewhere.txt", sheet);
    EXPECT_EQ(run(*create()).error(), concat("Cannot write the textures of ", folder, "."));
    EXPECT_THAT(linksWarnedOf(), testing::ElementsAre(concat(warning, sheet.string())));

    // Also deletes the link made above, but not the file it leads to: remove_all doesn't follow
    // links.
    fs::remove_all(original / folder);
    fs::create_directories((original / folder).parent_path());
    fs::create_directory_symlink(home.path(), original / folder);
    EXPECT_EQ(run(*create()).error(), concat("Cannot use the texture folder of ", folder, "."));
    EXPECT_THAT(linksWarnedOf(), testing::ElementsAre(concat(warning, original / folder)));

    fs::remove(original / folder);
    fs::remove(original / "index.tsv");
    fs::create_symlink(home / "elsewhere.txt", original / "index.tsv");
    EXPECT_EQ(run(*create()).error(), "Cannot write the texture index.");
    EXPECT_THAT(linksWarnedOf(), testing::ElementsAre(concat(warning, original / "index.tsv")));
    // Two of the links led to this file, so a write through either would show here.
    EXPECT_EQ(readText(home / "elsewhere.txt"), "theirs");
}

TEST(ShareTextureFile, WhereNoLinkCanBeMadeTheFileIsCopied)
{
    TemporaryFolder home;
    // Another file system than the temporary folder's, so that no hard link reaches across.
    const fs::path other = fs::path("/dev/shm") / home.path().filename();
    fs::create_directories(other);
    // The stream is a temporary that closes at the end of this statement, so the text is on file
    // before it is shared.
    std::ofstream(other / "first.png") << "texels";
    EXPECT_TRUE(ShareTextureFile(other / "first.png", home / "copy.png"));
    EXPECT_EQ(readText(home / "copy.png"), "texels");
    EXPECT_FALSE(fs::equivalent(other / "first.png", home / "copy.png"));
    EXPECT_FALSE(fs::exists(home / "copy.png.partial"));

    home.write("linked/first.png", "texels");
    // Within one file system the result is a hard link, and both names lead to the same file.
    EXPECT_TRUE(ShareTextureFile(home / "linked/first.png", home / "linked.png"));
    EXPECT_TRUE(fs::equivalent(home / "linked/first.png", home / "linked.png"));

    home.write("mine.png", "my own");
    EXPECT_TRUE(ShareTextureFile(home / "linked/first.png", home / "mine.png")) << "a file that is there is kept";
    EXPECT_EQ(readText(home / "mine.png"), "my own");
    EXPECT_FALSE(ShareTextureFile(other / "missing.png", home / "missing.png"));

    // A link where the copy is written first leads nowhere outside.
    home.write("outside.txt", "not the export's");
    // The copy is first written under the .partial name. With a link waiting there the call has to
    // fail, leaving both the link's target and the final name alone.
    fs::create_symlink(home / "outside.txt", home / "partly.png.partial");
    EXPECT_FALSE(ShareTextureFile(other / "first.png", home / "partly.png"));
    EXPECT_EQ(readText(home / "outside.txt"), "not the export's");
    EXPECT_FALSE(fs::exists(home / "partly.png"));
    // This folder lies outside home and has to be deleted by hand. The checks above are all
    // EXPECT, so a failed one still gets here.
    fs::remove_all(other);
}

} // namespace
} // namespace corvath::test

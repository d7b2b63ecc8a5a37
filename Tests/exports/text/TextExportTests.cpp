/*
 * Checks the export of a disc's texts and font, from the list of its files and the layout of a
 * dump up to whole runs on a sample disc. The first tests build categories in memory and write
 * them to a string. The rest start jobs on the fixture's disc, step them by repeated calls and
 * then look at what lies in a temporary folder. Written text is also read back as overrides, in
 * one test to be compared with bytes taken from the disc by another route. Changes to the disc or
 * the folder have to come before the job that should meet them is started.
 */
#include "Support/ModdingGuide.h"
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "disc/overlays/ExternalAssets.h"
#include "exports/text/TextExport.h"
#include "field/map/FieldArchive.h"
#include "text/codec/GameText.h"
#include "text/codec/GameTextCodec.h"
#include "text/font/FontOverride.h"
#include "text/overrides/MessageTextFile.h"
#include "text/overrides/TextFolder.h"
#include "text/tables/MessageTable.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::StartsWith;

// Every message gets a window 40 wide and 3 lines high, which a field map's dump shows as "40 x
// 3". The encoded result is dereferenced unchecked, so the texts must be ones the full codec can
// encode.
TextCategory categoryOf(std::string key, std::string title, std::vector<std::string_view> texts, bool isField)
{
    TextCategory category;
    category.key = std::move(key);
    category.title = std::move(title);
    category.isFieldMap = isField;
    for (const std::string_view text : texts)
        category.messages.push_back({*encodeGameTextWith(text, fullTextCodec()), 40, 3});
    return category;
}

TEST(TextDump, TheCategoriesAndTheirFiles)
{
    const std::vector<TextDumpCategory> categories = listTextDumpCategories();
    // Field maps fill places 0 to 729 and the ten other kinds follow, so kind k stands at 729 + k:
    // names.txt, kind 1, at 730 and chapters.txt, kind 10, at 739.
    ASSERT_EQ(categories.size(), 740u);
    EXPECT_EQ(textDumpFileName(categories[7]), "field/007.txt");
    EXPECT_EQ(textDumpFileName(categories[729]), "field/729.txt");
    const std::vector<std::string> names{"names.txt",       "menu.txt",    "menu-help.txt",     "battle.txt",
                                         "battle-help.txt", "enemies.txt", "battle-events.txt", "worldmap.txt",
                                         "skirrow.txt",     "chapters.txt"};
    for (size_t kind = 1; kind <= 10; ++kind) {
        EXPECT_EQ(textDumpKindOf(categories[729 + kind]), kind);
        EXPECT_EQ(textDumpFileName(categories[729 + kind]), names[kind - 1]);
    }
    const sample::OpenedDisc disc = openSampleDisc();
    const ExeImage executable = *loadBootExecutable(disc.image);
    // Kind 11 is one past the last, and gathering it has to fail with a message instead of giving
    // an empty category.
    const auto other = gatherTextCategory(disc.image, disc.index, executable, 11);
    ASSERT_TRUE(other.failed());
    EXPECT_EQ(other.error(), "no such kind of text");
}

TEST(TextDump, AFieldMapsFileGivesEachMessageItsIdAndWindow)
{
    const std::vector<TextCategory> categories{categoryOf("field/12", "field map 12", {"Hello.", "", "A", "Bye"}, true),
                                               categoryOf("field/13", "field map 13", {}, true)};
    std::string out;
    writeTextDump(out, 0, categories);
    const std::string_view howToEdit =
        ".\n; Copy a message into a .txt of your own below Assets/text (not in this folder) and change its text "
        "there:\n; it replaces the message of that id. Docs/Modding.md explains the marks in braces and the windows' "
        "sizes.\n";
    EXPECT_EQ(howToEdit.size(), 216u);
    EXPECT_THAT(out, StartsWith(concat("; The game's text as the disc has it: a field map's dialogue, signs and "
                                       "prompts",
                                       howToEdit,
                                       "; After each id: the window's width and lines its table gives it (a letter "
                                       "is 2 wide, a symbol 3).\n\n; field/12: field map 12\n\n")));
    // Messages are numbered from 0 by their place in the table, and an empty one keeps its number:
    // "Bye" is the fourth text, so its id ends in 3 although the second text is empty.
    EXPECT_THAT(out, HasSubstr("message field/12/3  ; 40 x 3\n{\nBye\n}\n"));
    // A table without messages says nothing, not even its key.
    EXPECT_THAT(out, testing::Not(HasSubstr("field/13")));

    std::vector<MessageTextError> errors;
    // The whole dump is parsed, introduction and window notes included, so these must stay
    // comments to the reader. The empty message counts among the four.
    const std::vector<MessageTextEntry> read = readMessageText(out, errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[0].id, "field/12/0");
    EXPECT_EQ(read[0].text, "Hello.");
}

TEST(TextDump, OtherFilesHaveNoWindowsAndTheirOwnFirstNumber)
{
    TextCategory chapters = categoryOf("chapters", "the chapters' titles, by their numbers", {"ONE", "TWO"}, false);
    // The first message's number is added to its place, so "ONE" becomes chapters/1 and "TWO"
    // chapters/2. The opening line names the kind in words of its own, while the category's title
    // appears only above its messages.
    chapters.firstNumber = 1;
    std::string out;
    writeTextDump(out, 10, std::vector{chapters});
    EXPECT_THAT(out, StartsWith("; The game's text as the disc has it: the chapters' titles.\n"));
    EXPECT_THAT(out, testing::Not(HasSubstr("After each id")));
    EXPECT_THAT(out, HasSubstr("; chapters: the chapters' titles, by their numbers\n\nmessage chapters/1\n{\nONE\n}\n"
                               "message chapters/2\n"));
}

/// The player's own text and font, which the export must not take for the disc's.
class PlayersOverlay final : public ExternalAssets {
public:
    PlayersOverlay(std::shared_ptr<const TextOverrides> text, std::shared_ptr<const FontOverride> font)
        : text_(std::move(text)), font_(std::move(font))
    {
    }
    // Files, movies and music are answered with successful but empty results, so this overlay
    // offers nothing but text and font. Either of those may be null, as the tests below pass them.
    Result<std::optional<Bytes>> readFile(const DiscFileRecord&) const override { return std::optional<Bytes>(); }
    Result<bool> readMovieReplacement(u32, std::span<u8>) override { return false; }
    Result<std::optional<Bytes>> readMusicReplacement(u64) const override { return std::optional<Bytes>(); }
    std::shared_ptr<const TextOverrides> textOverrides() const override { return text_; }
    std::shared_ptr<const FontOverride> fontOverride() const override { return font_; }

private:
    std::shared_ptr<const TextOverrides> text_;
    std::shared_ptr<const FontOverride> font_;
};

// GoogleTest makes a new fixture object for each test, so a test may change its disc's index or
// overlay and fill its folder without preparing them for the next one.
class TextExports : public testing::Test {
protected:
    /// Gives the number of calls it took.
    int runToEnd(TextExport& job)
    {
        // Counting starts at 1 so that the call which reports the end is included. A failed call
        // is recorded and also ends the loop, since its result holds no value to read and another
        // call might never finish.
        for (int calls = 1;; ++calls) {
            const Result<bool> done = job.exportNext();
            EXPECT_OK(done);
            if (!done.ok() || *done)
                return calls;
        }
    }

    std::unique_ptr<TextExport> start()
    {
        return startTextExport(disc.image, disc.index, folder / "text", folder / "font").value();
    }

    /// The disc's own messages of a field map.
    std::vector<Bytes> discMessages(u32 map)
    {
        // This goes through the archive and its message table directly, not through the export, so
        // the expected bytes don't depend on the code under test. They are copied because a span
        // owns nothing and the archive and table end with this function.
        const FieldArchive archive = *readFieldMapArchive(disc.image, disc.index, map);
        const MessageTable table = *parseMessageTable(archive.section(MapSection::Messages));
        std::vector<Bytes> messages;
        for (s32 i = 0; i < table.count(); ++i) {
            const ByteSpan text = cutGameText(table.message(i));
            messages.emplace_back(text.begin(), text.end());
        }
        return messages;
    }

    sample::OpenedDisc disc = openSampleDisc();
    TemporaryFolder folder;
};

TEST_F(TextExports, EveryTableIsWrittenSixteenCategoriesACallAndReadsBackAsTheDiscsBytes)
{
    const auto job = start();
    EXPECT_EQ(job->stepCount(), 740u);
    // 740 categories, 16 a call: the last of 47 calls does 4 and the font's table.
    EXPECT_EQ(runToEnd(*job), 47);
    // Progress counts categories alone: writing the font's table in the last call adds no step. A
    // further call after the end reports the end again.
    EXPECT_EQ(job->progress(), 740);
    EXPECT_TRUE(*job->exportNext());

    const fs::path original = folder / "text/original";
    for (const char* name : {"names.txt", "menu.txt", "menu-help.txt", "battle.txt", "battle-help.txt",
                             "battle-events.txt", "worldmap.txt", "chapters.txt"})
        EXPECT_TRUE(fs::is_regular_file(original / name)) << name;
    EXPECT_THAT(readText(original / "chapters.txt"), HasSubstr("\nmessage chapters/1\n"));
    EXPECT_THAT(readText(folder / "font/original/font.tsv"), StartsWith("code\t"));
    // Maps the sample lacks write nothing.
    EXPECT_FALSE(fs::exists(original / "field/729.txt"));

    // Copied out of "original", the texts are read as overrides whose bytes are the disc's.
    const fs::path mine = folder / "text/mine/field.txt";
    fs::create_directories(mine.parent_path());
    fs::copy_file(original / "field/001.txt", mine);
    // The file's name plays no part here, as the ids inside it say which messages are replaced.
    // The count below also shows that "original", still full of exported files in the same folder,
    // is not loaded: only map 1's messages are found.
    const auto overrides = *loadTextOverrides(folder / "text", fullTextCodec(), {});
    const std::vector<Bytes> messages = discMessages(1);
    ASSERT_FALSE(messages.empty());
    ASSERT_EQ(overrides->count(), messages.size());
    for (size_t i = 0; i < messages.size(); ++i)
        EXPECT_EQ(encodeGameTextWith(*overrides->findText("field/1", static_cast<s32>(i)), fullTextCodec()),
                  messages[i])
            << i;
}

TEST_F(TextExports, AWorldMapEraTheDiscLacksFailsTheExport)
{
    // The second era's scene archive is file 55 of the world map's directory.
    const DiscFileRecord* archive = disc.index.find(36, 55);
    ASSERT_TRUE(archive && archive->holdsFile());
    // The index gives out a pointer to a const record, so its distance from the start of the
    // records is used to reach the same record for writing. With size 0 the export takes the file
    // as missing.
    disc.index.records[static_cast<size_t>(archive - disc.index.records.data())].size = 0;

    const auto job = start();
    Result<bool> done = false;
    // The result starts as false to enter the loop, and success is tested before the value is
    // read, so a failure ends the loop with its error still at hand.
    while (done.ok() && !*done)
        done = job->exportNext();
    ASSERT_TRUE(done.failed());
    EXPECT_EQ(done.error(), "worldmap.txt: the disc lacks world map file 55");
    EXPECT_FALSE(fs::exists(folder / "text/original/worldmap.txt"));
    // Battle events stand at place 736 and the world map at 737, so with 16 categories a call both
    // fall in the 47th. What a failing call wrote before the failure therefore stays.
    EXPECT_TRUE(fs::exists(folder / "text/original/battle-events.txt"));
}

TEST_F(TextExports, ThePlayersOverridesNeverReachTheOriginal)
{
    // Each of these tables is read through the player's overrides wherever the game reads it, the field map's only
    // where the field loads it.
    struct Case {
        const char* id;
        const char* file;
    };
    const Case cases[]{{"field/1/0", "field/001.txt"},
                       {"names/0/0", "names.txt"},
                       {"menu/0", "menu.txt"},
                       {"battle/0", "battle.txt"},
                       {"battle-events/0/0", "battle-events.txt"},
                       {"chapters/1", "chapters.txt"}};
    std::string overrides;
    for (const Case& c : cases)
        overrides += concat("message ", c.id, "\n{\nNot the disc\n}\n");
    folder.write("players/text/over.txt", overrides);
    disc.image.externalAssets =
        std::make_shared<PlayersOverlay>(*loadTextOverrides(folder / "players/text", fullTextCodec(), {}), nullptr);
    const auto job = start();
    runToEnd(*job);
    for (const Case& c : cases) {
        const std::string written = readText(folder / "text/original" / c.file);
        // The id is looked for first, as a missing message would also lack the player's words and
        // let the next check pass for nothing.
        EXPECT_THAT(written, HasSubstr(concat("message ", c.id))) << c.id;
        EXPECT_THAT(written, testing::Not(HasSubstr("Not the disc"))) << c.id;
    }
    EXPECT_THAT(readText(folder / "text/original/field/001.txt"),
                HasSubstr(decodeGameTextWith(discMessages(1)[0], fullTextCodec())));
}

TEST_F(TextExports, ThePlayersFontNeverReachesTheOriginal)
{
    runToEnd(*start());
    const fs::path discs = folder / "discs";
    // The first run, made without an overlay, gives the table to compare with. It is moved away
    // because files already present are kept, and the second run would otherwise leave the old one
    // untouched.
    fs::rename(folder / "font", discs);
    fs::remove_all(folder / "text");

    // Glyph 93 made a narrow "é": the font's table and the texts must still be written with the disc's glyph.
    disc.image.externalAssets = std::make_shared<PlayersOverlay>(nullptr, *importFont("93\t131\t8\té", nullptr, {}));
    runToEnd(*start());
    const std::string written = readText(folder / "font/original/font.tsv");
    EXPECT_THAT(written, testing::Not(HasSubstr("é")));
    // Equality with the first run's table also catches a changed number or row, which the missing
    // "é" alone would not show.
    EXPECT_EQ(written, readText(discs / "original/font.tsv"));
}

TEST_F(TextExports, FilesThatAreThereAreKept)
{
    folder.write("text/original/names.txt", "mine");
    folder.write("font/original/font.tsv", "mine too");
    runToEnd(*start());
    EXPECT_EQ(readText(folder / "text/original/names.txt"), "mine");
    EXPECT_EQ(readText(folder / "font/original/font.tsv"), "mine too");
    // A kept file does not end the run: the menu comes after the names and is still written.
    EXPECT_TRUE(fs::exists(folder / "text/original/menu.txt"));
}

TEST_F(TextExports, NothingIsWrittenThroughALink)
{
    const fs::path outside = folder / "outside";
    fs::create_directories(outside);
    // The link takes the place of the text folder itself, then of "original", then of the field
    // maps' folder. The first is refused with a sentence of its own.
    const std::pair<const char*, const char*> links[]{
        {"text", "asset folder changed its resolved location"},
        {"text/original", "asset paths cannot contain symbolic links"},
        {"text/original/field", "asset paths cannot contain symbolic links"},
    };
    for (const auto& [link, sentence] : links) {
        // Removing the tree deletes a link from the round before, not the folder it points to, so
        // each round starts with one link only.
        fs::remove_all(folder / "text");
        fs::create_directories((folder / link).parent_path());
        fs::create_directory_symlink(outside, folder / link);
        // Starting succeeds even with the link in place; the refusal comes from the first call,
        // which already deals with field maps.
        const Result<bool> done = start()->exportNext();
        ASSERT_TRUE(done.failed()) << link;
        EXPECT_THAT(done.error(), StartsWith(sentence)) << link;
        EXPECT_TRUE(fs::is_empty(outside)) << link;
    }
}

TEST_F(TextExports, TheGuidesExampleIsWhatTheExportWrites)
{
    // The first example under that heading must match the export's output character for character,
    // so a change to the dump's layout needs the same change in the guide.
    const std::string example = guideExamples("## Exports").at(0);
    runToEnd(*start());
    const std::string written = readText(folder / "text/original/field/001.txt");
    EXPECT_THAT(written, HasSubstr(example)) << written.substr(0, 1200);

    // Copied into a file of the player's own, it is read as an override of that message.
    folder.write("text/mine.txt", example);
    const auto overrides = *loadTextOverrides(folder / "text", fullTextCodec(), {});
    // The example has to hold exactly one message, number 2 of field map 1. Another choice in the
    // guide needs other numbers here.
    EXPECT_EQ(overrides->count(), 1u);
    EXPECT_TRUE(overrides->findText("field/1", 2));
}

} // namespace
} // namespace corvath::test

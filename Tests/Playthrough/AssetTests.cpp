/*
 * Checks how a game started from disc 1 takes up what a player puts below Assets and Mods. Each
 * test writes its files and settings into the game's home folder, starts the game and then reads
 * the log, the kernel and the disc image for what was applied and what was refused. The files have
 * to be in place before the start or before the setting is switched on, since that is when the
 * folders are read.
 */
#include "Platform/Image/ImageFile.h"
#include "Playthrough/Harness/Playthrough.h"
#include "base/ByteWriter.h"
#include "text/font/FontSheet.h"

namespace corvath::test {
namespace {

using namespace testing;
using platform::LogLevel;

// Does not start the game, so that a test can first write the files and settings that the start is
// to find.
class Assets : public Test {
protected:
    void setExternal(bool on)
    {
        game.changeSettings([&](PlayerSettings& settings) { settings.assets.external = on; });
    }

    // Four bytes of 255 to each pixel give an opaque white sheet, so no glyph's cell is blank.
    void writeInkedFontSheet()
    {
        const platform::Size size{kFontSheetWidth, kFontSheetHeight};
        game.home.write("Assets/font/font.png", *platform::encodePng(size, Bytes(size.area() * 4, 255)));
    }

    Playthrough game{{.discs = {1}, .window = false}};
};

TEST_F(Assets, TheTextAndTheFontTakeEffect)
{
    game.writeSettings("assets.external = true");
    game.home.write("Assets/Text/mine.txt", "message chapters/1\n{\nDawn\n}\n");
    writeInkedFontSheet();
    game.start();
    EXPECT_THAT(game.log.take(LogLevel::Log),
                IsSupersetOf({"Font sheet found: 300 glyphs drawn, 1x", "Text overrides found: 1 messages"}));
    // Message numbers count from 1 and the entries from 0, so chapters/1 is the title at index 0.
    EXPECT_EQ(game.kernel().chapters.entries.at(0).title, "Dawn");
    EXPECT_THAT(game.kernel().textAssets.font.glyph(0x20), Optional(Each(Ge(0xFC00))));
}

TEST_F(Assets, TheFoldersAreReadWhenTheSettingIsSwitchedOn)
{
    game.home.write("Assets/text/mine.txt", "message chapters/1\n{\nDawn\n}\n");
    game.home.write("Assets/font/font.png", "not a picture");
    game.home.write("Assets/music/mine 0123456789abcdef.wav", "a recording");
    game.start();
    const DiscImage& disc = *game.kernel().firstDisc().image;
    EXPECT_THAT(game.log.take(LogLevel::Warning), IsEmpty());
    EXPECT_FALSE(disc.textOverrides());

    for (int round = 0; round < 2; ++round) {
        setExternal(true);
        // The second call changes nothing and must not read the folders again, which the single
        // warning and the single music line check.
        setExternal(true);
        EXPECT_THAT(game.log.take(LogLevel::Warning),
                    ElementsAre(concat("Font sheet: cannot read ", game.home / "Assets/font/font.png")));
        EXPECT_THAT(game.log.take(LogLevel::Log), Contains("Music replacements found: 1").Times(1));
        EXPECT_TRUE(disc.textOverrides());
        // The key comes from the 16 hex digits in the file's name, and 11 is the length in bytes
        // of "a recording".
        EXPECT_THAT(*disc.musicReplacement(0x0123456789ABCDEF), Optional(SizeIs(11)));
        setExternal(false);
        EXPECT_FALSE(disc.textOverrides());
    }
}

// Lays out the Quillmark files for each test, while the translation's pack is there only if a test
// writes it; neither is applied unless the settings ask for it.
class Mods : public Assets {
protected:
    Mods()
    {
        for (const char* folder : {"script1", "bug_fix1", "bug_fix2", "items1"})
            game.home.write(concat("Mods/quillmark/gamefiles/", folder, "/0900"), "changed");
    }

    /// Its one file is for no variant, so it lacks the executable that a translation must have.
    void writeTranslationPack()
    {
        ByteWriter pack;
        pack.array<u32>(std::array<u32, 4>{1, 1, 0, 0});
        pack.write<u16>(900);
        pack.array<u32>(std::array<u32, 3>{32, 1, 63});
        pack.fill(3);
        game.home.write("Mods/Italiano/pack.xpt", pack.take());
    }

    bool discIsModded() { return game.kernel().firstDisc().image->modFiles != nullptr; }
};

TEST_F(Mods, AQuillmarkBuildIsAppliedLessWhatIsNotKnown)
{
    writeTranslationPack();
    game.writeSettings("mods.quillmark = true\nmods.quillmark.rebalanced_party = true\nmods.quillmark.arena = expert");
    game.start();
    EXPECT_TRUE(discIsModded());
    const std::vector<std::string> lines = game.log.take(LogLevel::Log);
    EXPECT_THAT(lines, Contains(MatchesRegex("Quillmark Build .* found in .*/Mods: in use")));
    EXPECT_THAT(lines, Contains("The Italian translation's patch found: Italiano (movie patches: English sound no, "
                                "Japanese sound no): not in use"));
    EXPECT_THAT(lines, Not(Contains(EndsWith("with its rules"))));
    EXPECT_THAT(game.log.take(LogLevel::Warning),
                ElementsAre(HasSubstr("gives no movie subtitles"), HasSubstr("the battle dialogue's windows"),
                            HasSubstr("rebalances the party"), HasSubstr("rebalances the Skirrow arena")));
}

TEST_F(Mods, TheTranslationShutsQuillmarkOutAndItsFailureIsOnlyLogged)
{
    writeTranslationPack();
    // Both mods are asked for: the translation takes precedence, and as its pack then fails, the
    // disc is left with no mod files at all.
    game.writeSettings("mods.quillmark = true\nmods.italian = true");
    game.start();
    EXPECT_FALSE(discIsModded());
    EXPECT_THAT(game.log.take(LogLevel::Log),
                Contains("Quillmark Build is not used with the Italian translation").Times(1));
    EXPECT_THAT(game.log.take(LogLevel::Warning), Contains(StartsWith("The mods' files are not used: ")));
}

} // namespace
} // namespace corvath::test

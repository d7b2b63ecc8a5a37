/*
 * Runs the kernel on discs, files and pad samples built in memory, and checks the new game, the
 * names, the discs chosen for movies, subtitles and battle voices, disc requests and play time.
 * The helpers make a small glyph map, a new-game file and discs without content, which the tests
 * hand to makeKernel. A GameDisc refers to an image and an index held elsewhere, so the tests keep
 * those in local variables while a kernel uses them. Disc indices count from 0, so index 1 is disc
 * 2.
 */
#include "Formats/DiscBuilder.h"
#include "Formats/LzssPacker.h"
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "base/ByteWriter.h"
#include "kernel/Kernel.h"
#include "kernel/state/NewGame.h"
#include "mods/QuillmarkFiles.h"

namespace corvath::test {
namespace {

/// Name tables whose glyph map spells index i as the single byte 100 + i.
TextAssets textAssets()
{
    std::vector<Bytes> tables(kGlyphMapTable + 1, Bytes(4));
    // The glyph map is the last table and has two bytes for a glyph. The first stays zero and the
    // second holds the letter, so glyph 3 is 103, "g", and glyph 1 is 101, "e".
    tables.back().assign(2 * kGlyphMapSize, 0);
    for (u8 i = 0; i < 20; ++i)
        tables.back()[2 * i + 1] = 100 + i;
    TextAssets assets;
    assets.nameTables = parseKernelNameTables(sample::writeSectionedFile(tables)).value();
    return assets;
}

Bytes newGameFile()
{
    // The length is the least that is accepted. Name 30 starts at 600 as 16-bit glyph numbers,
    // where 15 ends the name, so the 2 behind it must not appear in the result.
    Bytes file(9048);
    storeAt<std::array<u16, 4>>(file, 600, {3, 1, 15, 2});
    storeAt<u32>(file, 6436, 250);
    return file;
}

/// Stands for a disc where nothing is read from it.
struct UnreadDisc {
    DiscImage image;
    DiscFileIndex index;

    // Hands out the addresses of its own members, so the object must outlive each GameDisc made
    // from it. Two such discs can be told apart although both are empty.
    operator GameDisc() const { return {&image, &index}; }
};

Kernel makeKernel(GameDisc disc = {}, DiscRelease release = DiscRelease::UsaDisc1)
{
    return Kernel(disc, release, nullptr, textAssets(), {});
}

TEST(NewGame, SpellsItsNamesInGameText)
{
    const KernelNameTables tables = textAssets().nameTables;
    Bytes file = newGameFile();
    auto game = GameState::fromNewGameFile(file, tables);
    ASSERT_OK(game);
    // The length is given because the expected text contains zero bytes, at which a plain literal
    // would stop.
    EXPECT_EQ(asText(game->name(30)).substr(0, 4), std::string_view("ge\0\0", 4));
    EXPECT_EQ(game->headerKind, 6);

    EXPECT_EQ(GameState::fromNewGameFile(ByteSpan(file).first(9047), tables).error(), "the new-game file is too short");
    // A damaged file may be accepted or refused, but at least one must be accepted, or the
    // mutations would exercise nothing but the error path. The focus of 620 bytes covers the 31
    // names of 20 bytes.
    EXPECT_GT(forEachMutation(file, [&](const Bytes& bytes) { return GameState::fromNewGameFile(bytes, tables).ok(); },
                              {.cases = 100, .focusLength = 620}),
              0);
    storeAt<u16>(file, 0, 9000);
    EXPECT_EQ(GameState::fromNewGameFile(file, tables).error(), "a name uses glyph 9000, which the glyph map lacks");
}

TEST(GameStateNames, ReachToTheEndOfTheBlock)
{
    GameState game;
    game.setParty({4, 5, 6});
    const GameStateNames names(game);
    // Index 128 is the first party byte, at 7476 in the block, so index 1699 is byte 9047, the
    // last one. An index outside these two ends answers 255.
    EXPECT_EQ(names.partySlotCharacter(128), 4);
    EXPECT_EQ(names.stateByte(127), 255);
    EXPECT_EQ(names.stateByte(1699), 0);
    EXPECT_EQ(names.stateByte(1700), 255);
    // Name 452 starts at 20 * 452 = 9040, which leaves 8 of the block's 9048 bytes. Name 453 would
    // start past the end, so its text is empty.
    EXPECT_EQ(names.nameText(452).size(), 8u);
    EXPECT_TRUE(names.nameText(453).empty());
}

TEST(Kernel, ANewGameComesFromDisc1AndKeepsTheFrameCounter)
{
    const sample::OpenedDisc second = sample::DiscBuilder(2).open();
    Kernel kernel = makeKernel({&second.image, &second.index}, DiscRelease::UsaDisc2);
    kernel.gameState.frameCounter = 5000;
    kernel.gameState.startKind = StartKind::Cleared;
    EXPECT_EQ(kernel.startNewGame().error(), "the disc lacks the new-game file");
    // A failed start leaves the state as it was; changing it before the file has been read would
    // lose the running game.
    EXPECT_EQ(kernel.gameState.startKind, StartKind::Cleared);

    sample::DiscBuilder builder;
    builder.addFile(16, 3, newGameFile());
    const sample::OpenedDisc first = builder.open();
    kernel.setDisc(0, {&first.image, &first.index});
    ASSERT_OK(kernel.startNewGame());
    EXPECT_EQ(kernel.gameState.money(), 250u);
    // The counter is not taken from the file: it has to be carried over when the new state
    // replaces the old one.
    EXPECT_EQ(kernel.gameState.frameCounter, 5000u);
    EXPECT_EQ(kernel.gameState.startKind, StartKind::Ordinary);
    EXPECT_EQ(kernel.request.gameOptions, 0x02547688u);
}

TEST(Kernel, TakesMoviesAndSubtitlesFromTheVoicesInForce)
{
    UnreadDisc usa, undub;
    undub.index.movies.emplace_back();
    Kernel kernel = makeKernel(usa);
    kernel.setVoiceDisc(VoiceLanguage::Japanese, 0, undub);

    const struct {
        VoiceLanguage voices;
        SubtitleUse subtitles;
        GameDisc movies, subtitled;
    } cases[] = {
        {VoiceLanguage::Automatic, SubtitleUse::Automatic, usa, {}},
        {VoiceLanguage::Automatic, SubtitleUse::On, usa, undub},
        {VoiceLanguage::Japanese, SubtitleUse::Automatic, undub, undub},
        {VoiceLanguage::Japanese, SubtitleUse::Off, undub, {}},
    };
    for (const auto& c : cases) {
        PlayerSettings settings;
        settings.sound.voices = c.voices;
        settings.sound.subtitles = c.subtitles;
        kernel.applySettings(settings);
        EXPECT_EQ(kernel.movieDisc().value(), c.movies);
        EXPECT_EQ(kernel.subtitleSource().disc, c.subtitled);
    }
    // One step for each of the four calls of applySettings; handing over the voice disc adds none.
    EXPECT_EQ(kernel.settingsGeneration(), 4);

    // Automatic voices mean those of the booted release, so the English disc given afterwards does
    // not take over the movies.
    Kernel undubbed = makeKernel(undub, DiscRelease::UsaUndubDisc1);
    undubbed.setVoiceDisc(VoiceLanguage::English, 0, usa);
    EXPECT_EQ(undubbed.movieDisc().value(), GameDisc(undub));
}

TEST(Kernel, KeepsTheBattleStreamingFromTheVoicesInForce)
{
    UnreadDisc usa, undub, undub2;
    Kernel kernel = makeKernel(usa);
    std::array<GameDisc, 2> sources{};
    // The callback runs once at registration and again when the source changes. It writes to a
    // local array by reference, so that array must be there whenever the kernel reports a change.
    kernel.followBattleStreamSource([&](GameDisc disc) { sources.fill(disc); });
    EXPECT_EQ(sources[0], GameDisc(usa)) << "the booted disc's voices";
    EXPECT_EQ(sources[1], GameDisc(usa));

    kernel.setVoiceDisc(VoiceLanguage::Japanese, 1, undub2);
    EXPECT_EQ(sources[0], GameDisc(usa)) << "automatic voices are the booted release's";
    PlayerSettings japanese;
    japanese.sound.voices = VoiceLanguage::Japanese;
    kernel.applySettings(japanese);
    EXPECT_EQ(sources[0], GameDisc(undub2)) << "disc 2's voices, as disc 1 has none";
    kernel.setVoiceDisc(VoiceLanguage::Japanese, 0, undub);
    EXPECT_EQ(sources[0], GameDisc(undub));
    EXPECT_EQ(sources[1], GameDisc(undub));
    kernel.applySettings({});
    EXPECT_EQ(sources[1], GameDisc(usa));

    Kernel discless = makeKernel();
    std::array<GameDisc, 2> kept{GameDisc(usa), GameDisc(usa)};
    discless.followBattleStreamSource([&](GameDisc disc) { kept.fill(disc); });
    // The array is filled beforehand because an untouched value is the only sign that the callback
    // was not run.
    EXPECT_EQ(kept[0], GameDisc(usa)) << "with no disc filled nothing is stored";
}

TEST(Kernel, TakesTheContentModsSubtitlesWhenTheyAreWantedOrTheOnlyOnes)
{
    UnreadDisc usa, undub;
    undub.index.movies.emplace_back();
    const QuillmarkDiscPart mod;
    const SubtitleOrigin fromMod{.quillmark = &mod}, fromUndub{.disc = undub};
    // Where subtitles are wanted, a source named in the settings wins over modFirst, and modFirst
    // decides when the choice is automatic. A named source that is missing gives way to the other:
    // the second row asks for the undub, which was not given, and gets the mod. The first row gets
    // none, as naming a source does not turn subtitles on.
    const struct {
        bool bootsUndub, modFirst;
        SubtitleUse use;
        SubtitleSource from;
        SubtitleOrigin expected;
    } cases[] = {
        {false, true, SubtitleUse::Automatic, SubtitleSource::Quillmark, {}},
        {false, false, SubtitleUse::On, SubtitleSource::Undub, fromMod},
        {true, false, SubtitleUse::Automatic, SubtitleSource::Automatic, fromUndub},
        {true, true, SubtitleUse::Automatic, SubtitleSource::Automatic, fromMod},
        {true, true, SubtitleUse::On, SubtitleSource::Undub, fromUndub},
        {true, false, SubtitleUse::On, SubtitleSource::Quillmark, fromMod},
    };
    for (const auto& c : cases) {
        Kernel kernel = c.bootsUndub ? makeKernel(undub, DiscRelease::UsaUndubDisc1) : makeKernel(usa);
        kernel.setQuillmarkFiles(&mod, nullptr, c.modFirst);
        kernel.liveSettings().sound.subtitles = c.use;
        kernel.liveSettings().sound.subtitlesFrom = c.from;
        // The loop variable is a reference into the array, so this difference is the row's number,
        // printed on failure.
        EXPECT_EQ(kernel.subtitleSource(), c.expected) << &c - cases;
    }
}

TEST(Kernel, AsksForADiscThatItLacks)
{
    struct Provider : DiscProvider {
        void supplyDisc(u32 index) override
        {
            // Counts the calls, so the test can tell a disc the kernel already had from one it had
            // to ask for.
            ++asked;
            kernel->setDisc(index, disc);
        }
        Kernel* kernel = nullptr;
        UnreadDisc disc;
        int asked = 0;
    } provider;
    const UnreadDisc first;
    Kernel kernel = makeKernel(first);
    kernel.request.discIndex = 1;
    EXPECT_EQ(kernel.movieDisc().error(), "the game is on disc 2, which was not given");
    EXPECT_FALSE(kernel.requestDisc(1));

    provider.kernel = &kernel;
    kernel.discProvider = &provider;
    // Index 2 is refused before the provider is asked, and disc 0 is present already, so the count
    // below reaches just 1.
    EXPECT_FALSE(kernel.requestDisc(2));
    EXPECT_TRUE(kernel.requestDisc(0) && kernel.requestDisc(1));
    EXPECT_EQ(provider.asked, 1);
    EXPECT_EQ(kernel.currentDisc().value(), GameDisc(provider.disc));
}

TEST(Kernel, RepeatsTheSecondPortsLastSampleAndKeepsTimeReal)
{
    Kernel kernel = makeKernel();
    kernel.setVblanksPerFrame(2);
    const PadSample queued[] = {{PadButton::Up}, {PadButton::Down}, {PadButton::Left}};
    kernel.queuePadSamples(queued);
    using enum GameButton;
    // Three samples are queued for five blanks, so the last one, Left, is held for the remaining
    // two. With two blanks a frame, five blanks complete two frames.
    for (const GameButton expected : {Up, Down, Left, Left, Left}) {
        kernel.stepVblank({});
        EXPECT_EQ(kernel.pad.popEntry().value()[1].held, expected);
    }
    EXPECT_EQ(kernel.gameState.frameCounter, 2u);
    EXPECT_EQ(kernel.playTime.frames, 2);
}

TEST(Kernel, TakesAGivenSecondSampleInPlaceOfTheQueuedOne)
{
    Kernel kernel = makeKernel();
    const PadSample queued[] = {{PadButton::Up}, {PadButton::Down}};
    kernel.queuePadSamples(queued);
    kernel.vibration.setVibrationTimer(0, 2);
    kernel.stepVblank({}, {PadButton::Start});
    EXPECT_EQ(kernel.pad.popEntry().value()[1].held, GameButton::Start);
    EXPECT_EQ(kernel.vibration.countdowns[0], 1) << "the vibration timers count that blank too";
    kernel.stepVblank({});
    // The sample given by hand did not use up the queue: its first entry, Up, comes only now.
    EXPECT_EQ(kernel.pad.popEntry().value()[1].held, GameButton::Up) << "the queue stays where it was";
}

TEST(PlayTime, StopsAtAHundredHours)
{
    // The fields run from frames to hours, so one more step carries through all of them to 100
    // hours and sets the stop mark. The second round shows that a stopped clock no longer moves.
    PlayTime time{59, 59, 59, 99};
    for (int i = 0; i < 2; ++i) {
        stepPlayTime(time);
        EXPECT_EQ(time, (PlayTime{0, 0, 0, 100, true}));
    }
}

} // namespace
} // namespace corvath::test

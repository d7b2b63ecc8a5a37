/*
 * Holds the state that the programs share and answers questions that depend on several parts of it
 * at once: which disc to read, whose voices and subtitles to use, which expansion is in play. The
 * answers are mostly worked out afresh from the discs, the settings and `request.discIndex`, so
 * there is little cached to go stale; the battle's stream source is pushed to a sink instead. Time
 * enters through `stepVblank`, which drives the pad, the frame counter, the play time and the
 * vibration timers.
 */
#include "kernel/Kernel.h"

#include "disc/files/DiscFileIndex.h"
#include "kernel/expansions/ExpansionLookup.h"
#include "kernel/state/NewGame.h"
#include "mods/QuillmarkFiles.h"
#include "sound/GameSound.h"
#include "sound/SoundCore.h"

#include <algorithm>

namespace corvath {

Kernel::Kernel(GameDisc bootDisc, DiscRelease bootRelease, GameSound* gameSound, TextAssets assets,
               const ArctangentTable& arctangents)
    : release(bootRelease), sound(gameSound), arctangentTable(arctangents), textAssets(std::move(assets)),
      bootDisc_(bootDisc)
{
    const u32 index = discNumberOf(release) - 1u;
    setDisc(index, bootDisc);
    // The booted disc also serves as the voice disc of its own language. No sink is set yet, so
    // this tells nobody of a stream source.
    setVoiceDisc(bootLanguage(), index, bootDisc);
    notices.strict = true;
}

Outcome Kernel::startNewGame()
{
    const GameDisc disc = firstDisc();
    // Read into a separate state first, so that a failure leaves the running game as it was.
    CORVATH_TRY(fresh, readNewGameState(*disc.image, *disc.fileIndex, textAssets.nameTables));
    // The frame counter goes on because the pad's sample times are computed from it; starting
    // again at the new state's value could make them jump back.
    fresh.frameCounter = gameState.frameCounter;
    fresh.entryMode = gameState.entryMode;
    fresh.headerWord = gameState.headerWord;
    gameState = std::move(fresh);

    request.chainedBattle = 0;
    request.resetForNewGame();
    chapterCard = {};
    return {};
}

void Kernel::setDisc(u32 index, GameDisc disc)
{
    if (index < kDiscCount)
        discs_[index] = disc;
}

void Kernel::setVoiceDisc(VoiceLanguage language, u32 index, GameDisc disc)
{
    // `Automatic` names no pair of discs of its own; it is resolved to a language only when the
    // voices are looked up.
    if (language != VoiceLanguage::Automatic && index < kDiscCount)
        (language == VoiceLanguage::English ? englishDiscs_ : japaneseDiscs_)[index] = disc;
    chooseBattleStreamSource();
}

void Kernel::followBattleStreamSource(std::function<void(GameDisc)> sink)
{
    battleStreamSink_ = std::move(sink);
    chooseBattleStreamSource();
}

void Kernel::chooseBattleStreamSource()
{
    if (!battleStreamSink_)
        return;
    const DiscPair& voiced = voiceLanguage() == VoiceLanguage::English ? englishDiscs_ : japaneseDiscs_;
    // The voices matter more than the disc number: with only disc 2 voiced, that one is taken
    // before the plain disc 1.
    for (const GameDisc disc : {voiced[0], voiced[1], discs_[0], discs_[1]}) {
        if (disc) {
            battleStreamSink_(disc);
            return;
        }
    }
}

bool Kernel::requestDisc(u32 index)
{
    if (index >= kDiscCount)
        return false;
    if (!discs_[index] && discProvider)
        discProvider->supplyDisc(index);
    // Looked up again, since `supplyDisc` reports its find by calling `setDisc` and returns
    // nothing itself.
    return static_cast<bool>(discs_[index]);
}

GameDisc Kernel::firstDisc() const
{
    return discs_[0] ? discs_[0] : bootDisc_;
}

Result<GameDisc> Kernel::currentDisc() const
{
    if (request.discIndex >= kDiscCount || !discs_[request.discIndex])
        return failure("the game is on disc ", u64{request.discIndex} + 1, ", which was not given");
    return discs_[request.discIndex];
}

Result<GameDisc> Kernel::movieDisc() const
{
    // Also guards the index, which `voicedDisc` uses without a check. A voiced copy does not stand
    // in for a plain disc that is missing.
    CORVATH_CHECK(currentDisc());
    return voicedDisc(request.discIndex);
}

void Kernel::setQuillmarkFiles(const QuillmarkDiscPart* disc1, const QuillmarkDiscPart* disc2, bool subtitlesFirst)
{
    quillmarkFiles_ = {disc1, disc2};
    quillmarkSubtitlesFirst_ = subtitlesFirst;
}

SubtitleOrigin Kernel::subtitleSource() const
{
    const SoundSettings& wanted = settings_.sound;
    const u32 index = request.discIndex;
    if (wanted.subtitles == SubtitleUse::Off || index >= kDiscCount)
        return {};

    // Left to itself, the game shows subtitles only with voices that come with some.
    GameDisc disc = voicedDisc(index);
    // `voicedDisc` may have fallen back to the plain disc. When that has no movie subtitles and
    // the player asked for some, the Japanese disc of the same number is tried, whatever voices
    // are in force.
    if (!disc || disc.fileIndex->movies.empty()) {
        if (wanted.subtitles == SubtitleUse::Automatic)
            return {};
        disc = japaneseDiscs_[index];
    }
    const bool modFirst = wanted.subtitlesFrom == SubtitleSource::Quillmark ||
                          (wanted.subtitlesFrom == SubtitleSource::Automatic && quillmarkSubtitlesFirst_);
    // The mod is used when it is preferred, or when no disc was found. If it is preferred but has
    // nothing for this disc number, the disc still serves.
    if (quillmarkFiles_[index] && (modFirst || !disc))
        return {.quillmark = quillmarkFiles_[index]};
    return {.disc = disc};
}

Result<std::optional<MovieSubtitles>> Kernel::findMovieSubtitles(s32 movie) const
{
    const auto [disc, quillmark] = subtitleSource();
    std::optional<MovieSubtitles> subtitles;
    if (quillmark) {
        // A movie that the chosen source lacks yields no subtitles; the other source is not tried
        // in its place.
        if (const MovieSubtitleEntry* entry = findMovieSubtitleEntry(quillmark->movies, movie))
            CORVATH_ASSIGN(subtitles, quillmarkMovieSubtitles(*quillmark, *entry));
    } else if (disc) {
        if (const MovieSubtitleEntry* entry = findMovieSubtitleEntry(disc.fileIndex->movies, movie))
            CORVATH_ASSIGN(subtitles, loadDiscMovieSubtitles(*disc.image, disc.fileIndex->records, *entry));
    }
    return subtitles;
}

SoundCore* Kernel::soundCore() const
{
    return sound ? sound->core().get() : nullptr;
}

VoiceAndSubtitleChoices Kernel::voiceAndSubtitleChoices() const
{
    const auto hasSubtitles = [](GameDisc disc) { return disc && !disc.fileIndex->movies.empty(); };
    return {
        .englishVoices = englishDiscs_ != DiscPair{} || bootLanguage() == VoiceLanguage::English,
        .japaneseVoices = japaneseDiscs_ != DiscPair{},
        .quillmarkSubtitles = quillmarkFiles_[0] || quillmarkFiles_[1],
        .quillmarkSubtitlesFirst = quillmarkSubtitlesFirst_,
        .englishDiscSubtitles = std::ranges::any_of(englishDiscs_, hasSubtitles),
    };
}

VoiceLanguage Kernel::bootLanguage() const
{
    const bool undub = release == DiscRelease::UsaUndubDisc1 || release == DiscRelease::UsaUndubDisc2;
    return undub ? VoiceLanguage::Japanese : VoiceLanguage::English;
}

VoiceLanguage Kernel::voiceLanguage() const
{
    const VoiceLanguage chosen = settings_.sound.voices;
    return chosen == VoiceLanguage::Automatic ? bootLanguage() : chosen;
}

GameDisc Kernel::voicedDisc(u32 index) const
{
    // The index must be below `kDiscCount`; callers check it first.
    const GameDisc voiced = (voiceLanguage() == VoiceLanguage::English ? englishDiscs_ : japaneseDiscs_)[index];
    return voiced ? voiced : discs_[index];
}

s32 Kernel::currentChapter() const
{
    return chapters.chapterAt(gameState.variable(kStoryVariable));
}

std::string Kernel::chapterCardText() const
{
    const s32 chapter = chapterCard.showingChapter;
    // Chapters count from 1 and the table from 0, so with 10 entries the cards 1 to 10 have a
    // text, while 0 and 11 give an empty one.
    if (chapter < 1 || chapter > std::ssize(chapters.entries))
        return {};
    const ChapterEntry& entry = chapters.entries[chapter - 1];
    const Disc2Expansion* content = activeExpansion();
    const u16 step = static_cast<u16>(chapterCard.showingSubtitle);
    // A `fallbackExpansion` alone gives no subtitle, because the rows are looked up through
    // `expansions`.
    if (step != 0 && expansions && content) {
        const bool wanted = gameState.expansionMode == ExpansionMode::Expansion;
        if (const std::optional<ExpansionSubtitle> row = expansions->subtitleAt(*content, step, wanted))
            return chapterCardTextWithSubtitle(
                entry, expansions->subtitleOrdinal(*content, row->story, entry.firstStep), row->words);
    }
    // Qualified because the member function of the same name hides the free one here.
    return corvath::chapterCardText(entry);
}

const Disc2Expansion* Kernel::activeExpansion() const
{
    return expansions ? &expansions->activeExpansion(gameState, settings_.mods) : fallbackExpansion;
}

bool Kernel::activeExpansionChangesAnything() const
{
    const Disc2Expansion* content = activeExpansion();
    return content && expansions && expansions->changesAnything(*content);
}

bool Kernel::expansionChangesAnything(std::string_view folderName) const
{
    if (!expansions)
        return false;
    const Disc2Expansion& content =
        settings_.mods.disc2Expansions ? expansions->contentNamed(folderName) : expansions->defaultContent();
    return expansions->changesAnything(content);
}

s32 Kernel::subtitleStoryAt(u16 step) const
{
    const ChapterEntry* entry = chapters.findByProgress(step);
    const Disc2Expansion* content = activeExpansion();
    if (!entry || !content || !expansions)
        return 0;
    const bool wanted = gameState.expansionMode == ExpansionMode::Expansion;
    const std::optional<ExpansionSubtitle> row = expansions->subtitleAt(*content, step, wanted);
    // A subtitle carried over from an earlier chapter does not count: if the chapter starts at
    // 400, a row beginning at 350 gives 0 and one beginning at 420 gives 420.
    return row && row->story >= entry->firstStep ? row->story : 0;
}

void Kernel::applySettings(const PlayerSettings& newSettings)
{
    settings_ = newSettings;
    // Must follow the assignment, since the choice of disc reads the voices from `settings_`.
    chooseBattleStreamSource();
    // Raised before the check for sound, so that programs notice new settings in a silent game
    // too. Changes made through `liveSettings` do not raise it.
    ++settingsGeneration_;
    if (!sound)
        return;
    const SoundSettings& wanted = settings_.sound;
    const SoundFixes& fixes = settings_.fix.sound;
    sound->applySoundSettings(
        wanted.output,
        {wanted.masterVolume, wanted.musicVolume, wanted.effectsVolume, wanted.voicesVolume, wanted.moviesVolume},
        {fixes.panSlidesEndOnTarget, fixes.highNotesStayHigh}, fixes.silentStartOnlyForItsSong);
}

void Kernel::setVblanksPerFrame(s32 vblanks)
{
    // Setting the same speed again must not restart a frame that is partly over.
    if (vblanks == vblanksPerFrame_)
        return;
    vblanksPerFrame_ = vblanks;
    vblankPhase_ = 0;
    pad.setVblanksPerFrame(vblanks);
}

void Kernel::queuePadSamples(std::span<const PadSample> samples)
{
    // Replaces what was queued before, used or not, and drops samples beyond the eighth.
    queuedCount_ = std::min(samples.size(), kMaxQueuedSamples);
    queueCursor_ = 0;
    std::ranges::copy(samples.first(queuedCount_), queuedSamples_.begin());
}

void Kernel::stepVblank(const PadSample& first)
{
    // With two samples queued, the third blank reads index min(2, 1) = 1, the last one again. An
    // empty queue is handled apart, as `queuedCount_ - 1` would wrap around to a huge index.
    stepVblank(first, queuedCount_ > 0 ? queuedSamples_[std::min(queueCursor_++, queuedCount_ - 1)] : PadSample{});
}

void Kernel::stepVblank(const PadSample& first, const PadSample& second)
{
    stepVblankWithPorts(first, second);
    vibration.step();
}

void Kernel::stepVblankWithPorts(const PadSample& first, const PadSample& second)
{
    if (++vblankPhase_ >= vblanksPerFrame_) {
        vblankPhase_ = 0;
        ++gameState.frameCounter;
        stepPlayTime(playTime);
    }
    // The time counts blanks, not frames. At two blanks per frame and counter 10, the next blanks
    // give 2 * 10 + 1 = 21, then 2 * 11 + 0 = 22, so it must be computed after the counter and the
    // phase have moved on.
    pad.pushSamples(first, vblanksPerFrame_ * gameState.frameCounter + vblankPhase_, second);
}

} // namespace corvath

// What all the game's programs share: the discs, the resident tables, the game state, the pad, the clock and the
// word they leave for one another. One lives from a boot until play ends or the console restarts.
#pragma once

#include "base/NoticeSet.h"
#include "disc/identity/DiscRelease.h"
#include "kernel/GameDisc.h"
#include "kernel/PlayTime.h"
#include "kernel/ProgramRequest.h"
#include "kernel/chapters/ChapterCard.h"
#include "kernel/chapters/ChapterTable.h"
#include "kernel/geometry/ModelLightValues.h"
#include "kernel/geometry/Trigonometry.h"
#include "kernel/pad/Pad.h"
#include "kernel/pad/VibrationTimers.h"
#include "kernel/settings/PlayerSettings.h"
#include "kernel/state/GameState.h"
#include "kernel/state/GameStateNames.h"
#include "text/TextAssets.h"

#include <functional>

namespace corvath {

/// Held together, and with nothing else, they restart the console.
constexpr GameButtons kResetButtons{GameButton::Start, GameButton::Select, GameButton::L1, GameButton::R1};

class GameSound;
class MenuFactory;
class MessageLog;
class SaveFolder;
class SoundCore;
struct BattleData;
class ExpansionLookup;
struct Disc2Expansion;
struct FieldBootData;
struct MovieSubtitles;
struct QuillmarkDiscPart;
struct SkirrowData;

/// Where the movies' subtitles are looked up: on a disc, in the content mod, or, with neither, nowhere.
struct SubtitleOrigin {
    GameDisc disc{};
    const QuillmarkDiscPart* quillmark = nullptr;

    bool operator==(const SubtitleOrigin&) const = default;
};

/// What the options can offer with the discs and mods at hand.
struct VoiceAndSubtitleChoices {
    bool englishVoices = false;
    bool japaneseVoices = false;
    bool quillmarkSubtitles = false;
    bool quillmarkSubtitlesFirst = false;
    bool englishDiscSubtitles = false;

    bool operator==(const VoiceAndSubtitleChoices&) const = default;
};

/// The application's way to come up with a disc that the kernel lacks.
class DiscProvider {
public:
    virtual ~DiscProvider() = default;

    /// Calls `Kernel::setDisc` if it can find the disc.
    virtual void supplyDisc(u32 index) = 0;
};

class Kernel {
public:
    static constexpr u32 kDiscCount = 2;
    static constexpr size_t kMaxQueuedSamples = 8;

    Kernel(GameDisc bootDisc, DiscRelease bootRelease, GameSound* gameSound, TextAssets assets,
           const ArctangentTable& arctangents);
    Kernel(const Kernel&) = delete;
    Kernel& operator=(const Kernel&) = delete;

    /// Replaces the game state with that of the disc's new-game file. A failure changes nothing.
    Outcome startNewGame();

    // Discs, by index from 0. The setters ignore an index or language that names none.
    void setDisc(u32 index, GameDisc disc);
    /// Also chooses anew the disc that the battle streams its sounds from.
    void setVoiceDisc(VoiceLanguage language, u32 index, GameDisc disc);
    /// Told the disc that the battle reads its voices and portraits from, now and whenever it changes: the first
    /// that the voices in force have for disc 1, else for disc 2, else the plain disc 1 or 2.
    void followBattleStreamSource(std::function<void(GameDisc)> sink);
    /// Whether the disc is there, if need be after asking `discProvider`.
    bool requestDisc(u32 index);
    /// Disc 1 when it was given, and otherwise the booted one.
    GameDisc firstDisc() const;
    Result<GameDisc> currentDisc() const;
    /// The current disc's copy with the voices that the player wants, or else the disc itself.
    Result<GameDisc> movieDisc() const;
    /// The content mod's subtitles, which the application owns; null for a disc that it has none for.
    void setQuillmarkFiles(const QuillmarkDiscPart* disc1, const QuillmarkDiscPart* disc2, bool subtitlesFirst);
    SubtitleOrigin subtitleSource() const;
    /// From that source; none when it has none for the movie.
    Result<std::optional<MovieSubtitles>> findMovieSubtitles(s32 movie) const;
    VoiceAndSubtitleChoices voiceAndSubtitleChoices() const;

    /// Null when the game runs without sound.
    SoundCore* soundCore() const;

    /// By the story variable; 0 before the first.
    s32 currentChapter() const;
    /// Empty while no card is up.
    std::string chapterCardText() const;

    /// The content whose map mods, battle texts and story documents take part; see `ExpansionLookup`.
    const Disc2Expansion* activeExpansion() const;
    /// The story value at which the active expansion's subtitle in force at `step` begins, or 0 when it has none
    /// there or it lies before the step's chapter. Subtitles are the expansion's own, so only its games have them.
    s32 subtitleStoryAt(u16 step) const;
    s32 expansionSubtitleStory() const { return subtitleStoryAt(gameState.variable(kStoryVariable)); }
    /// Whether the active expansion changes the second disc at all.
    bool activeExpansionChangesAnything() const;
    /// The expansion of that folder when the settings let expansions play, else the default content.
    bool expansionChangesAnything(std::string_view folderName) const;

    const PlayerSettings& settings() const { return settings_; }
    /// For the few values that the game changes itself, such as the free view's.
    PlayerSettings& liveSettings() { return settings_; }
    void applySettings(const PlayerSettings& newSettings);
    /// Rises with every `applySettings`, so that a program notices a change.
    s32 settingsGeneration() const { return settingsGeneration_; }

    /// How many vertical blanks the frame counter, the play time and the pad's repeat count as one. It is the
    /// game's speed, which keeps those three in real time.
    void setVblanksPerFrame(s32 vblanks);
    s32 vblanksPerFrame() const { return vblanksPerFrame_; }
    /// The second port's samples for the coming frame, which the runner queues from its `runFrame`. The last one
    /// repeats once they are used up.
    void queuePadSamples(std::span<const PadSample> samples);
    /// One vertical blank: the pad takes the first port's sample and the second port's next queued one, the frame
    /// counter and the play time go on at a frame's last blank, and the vibration timers count down.
    void stepVblank(const PadSample& first);
    /// The same with the second port's sample given in place of the queued one: the field and the world map give a
    /// neutral one.
    void stepVblank(const PadSample& first, const PadSample& second);

    const DiscRelease release;
    GameSound* const sound;
    const ArctangentTable arctangentTable;
    const TextAssets textAssets;
    ChapterTable chapters;

    GameState gameState;
    const GameStateNames names{gameState};
    u32 randomSeed = 0;
    /// The light values used to light models.
    ModelLightValues modelLights;
    Pad pad;
    PlayTime playTime;
    VibrationTimers vibration;
    ProgramRequest request;
    ChapterCard chapterCard;
    NoticeSet notices;
    std::shared_ptr<const FieldBootData> fieldData; ///< Set by the boot.
    std::shared_ptr<const BattleData> battleData;   ///< Set by the boot.
    std::shared_ptr<const SkirrowData> skirrowData; ///< Set by the boot.

    // Set by the application.
    DiscProvider* discProvider = nullptr;
    MenuFactory* menuFactory = nullptr;
    MessageLog* messageLog = nullptr;
    SaveFolder* saveStore = nullptr; ///< The memory-card saves that the Menu saves into and loads from.
    /// The Disc 2 expansions found in the Mods folder; none when the application found none.
    const ExpansionLookup* expansions = nullptr;
    /// The content in play when there are no `expansions`; none plays no map mod or story document.
    const Disc2Expansion* fallbackExpansion = nullptr;

private:
    using DiscPair = std::array<GameDisc, kDiscCount>;

    VoiceLanguage bootLanguage() const;
    /// The voices in force: the setting's, or for `Automatic` the booted release's.
    VoiceLanguage voiceLanguage() const;
    /// Tells nothing when no disc is filled.
    void chooseBattleStreamSource();
    /// The voice disc of the language in force, or else the plain disc.
    GameDisc voicedDisc(u32 index) const;
    /// Without the vibration timers.
    void stepVblankWithPorts(const PadSample& first, const PadSample& second);

    GameDisc bootDisc_;
    DiscPair discs_{};
    DiscPair englishDiscs_{};
    DiscPair japaneseDiscs_{};
    std::array<const QuillmarkDiscPart*, kDiscCount> quillmarkFiles_{};
    bool quillmarkSubtitlesFirst_ = false;
    std::function<void(GameDisc)> battleStreamSink_;

    PlayerSettings settings_;
    s32 settingsGeneration_ = 0;

    s32 vblanksPerFrame_ = 1;
    s32 vblankPhase_ = 0;
    std::array<PadSample, kMaxQueuedSamples> queuedSamples_{};
    size_t queuedCount_ = 0;
    size_t queueCursor_ = 0;
};

} // namespace corvath

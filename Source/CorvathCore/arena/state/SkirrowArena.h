// The arena's one working object: the match settings, the two gears, the bout's bookkeeping, the menus' requests
// to the host, the message windows, the flame field behind the menus, the camera and the state that says what the
// arena does this frame. The program host owns it; the bout, the menus, the replay and the tutorial fill it, and
// the drawing reads it. The bout is a view of this same object.
#pragma once

#include "arena/state/SkirrowAi.h"
#include "arena/state/SkirrowArenaMenus.h"
#include "arena/state/SkirrowEffectPools.h"
#include "arena/state/SkirrowGear.h"
#include "arena/state/SkirrowText.h"
#include "arena/state/SkirrowVoices.h"
#include "arena/state/SkirrowWinnerView.h"
#include "text/window/MessageWindow.h"

#include <memory>
#include <string_view>

namespace corvath {

class MessageTable;
struct TextContext;
struct Matrix;
struct SkirrowData;

/// Every change goes through the one routine that also prepares the new state.
enum class SkirrowArenaState : u8 {
    Menus,
    Bout,
    /// The next round, or the end of the match.
    RoundDecision,
    MatchOver,
    /// The last moments before a knock-out, shown again.
    Replay,
    Demonstration,
    MatchWinner,
    Tutorial,
    RoundResult,
};

inline constexpr u8 kSkirrowArenaStates = 9;

enum class SkirrowMatchKind : u8 {
    PlayerVersusComputer = 1,
    PlayerVersusPlayer = 2,
    ComputerVersusComputer = 3,
    Practice = 4,
    Tutorial = 5,
    /// Started by the idle timer, both sides played by the computer.
    Demonstration = 6,
};

/// 0 is the game's own; 1 and 2 the content mod's arena in its basic and expert difficulty.
enum class SkirrowRules : u8 { Game, Basic, Expert };

/// What stops the arena's frame; the host reports it.
enum class SkirrowFault : u8 {
    None = 0,
    /// A position fell outside the heightfield.
    OffTheField = 1,
    /// The HUD text writer ran out of glyph entries.
    TextOverflow = 2,
};

/// The kinds of frame that the drawing builds, cleared at the start of each.
enum class SkirrowFrameKind : u8 {
    /// A 3-D frame of the bout, the replay, the round result, the tutorial or the demonstration.
    Bout = 1u << 0,
    WinnerPage = 1u << 1,
    /// The menus of state 0.
    Script = 1u << 2,
    /// Set by the menu and presentation frames.
    Menu = 1u << 3,
};

inline constexpr s32 kSkirrowScreenWidth = 320;
inline constexpr s32 kSkirrowScreenHeight = 218;
inline constexpr s32 kSkirrowBoutProjection = 192;
inline constexpr s32 kSkirrowRoundResultProjection = 512;
inline constexpr s32 kSkirrowReplayProjection = 2048;
/// The ring's centre on x and z.
inline constexpr s32 kSkirrowRingCentre = 16256;
inline constexpr s32 kSkirrowStartX0 = 16000;
inline constexpr s32 kSkirrowStartX1 = 16512;
inline constexpr s32 kSkirrowStartCountdown = 90;
/// 59'59''99 at 30 frames a second.
inline constexpr s32 kSkirrowMostElapsedFrames = 179999;

struct SkirrowMatchSettings {
    SkirrowRules rules = SkirrowRules::Game;
    SkirrowMatchKind kind = SkirrowMatchKind::PlayerVersusComputer;
    bool scriptMode = false;
    bool edgeRule = false;
    bool rubberBand = false;
    u8 winsNeeded = 0;
    u8 computerLevel = 0;
    std::array<bool, 2> computerControlled{};
    std::array<bool, 2> vibration{};
    u8 practiceFrameSkip = 0;
    /// 256, or 512 during the opening.
    s32 motionSpeedScale = 256;
    u8 practiceBehaviour = 0;
    bool rangedMovesByOwnState = false;
    bool practiceComputerAtStyleLevel = false;
    bool practiceFrameRateAsLabelled = false;
};

/// The menus' and the results' wishes, which the host reads after each frame; the gears a bout asks for are the
/// chooser's requested gears.
struct SkirrowHostRequests {
    bool portraitsAgain = false;
    /// Raised as 1 by the gear chooser once both sides are done and by the tutorial's start. It is also the menu
    /// frame's length less one, so the frame that raises it lasts two vertical blanks.
    u8 boutAfterPresentation = 0;
    bool boutAtOnce = false;
    bool leave = false;
    /// Set by the results when the bout has ended.
    bool boutEnded = false;
};

/// A line of the HUD's captions: a word of the program with up to two numbers for its "%d"s, which the HUD's text
/// writer turns into glyphs. An empty text is an empty line.
struct SkirrowCaption {
    s16 x = 0, y = 0;
    /// Centred on x, else starting there.
    bool centred = false;
    /// 256 is 1.0.
    s32 scale = 256;
    std::string_view text;
    std::array<s32, 2> numbers{};
};

/// The captions of one frame, written in order; `frameParity` says which of the writer's two lists they go to.
struct SkirrowCaptions {
    static constexpr s32 kMost = 8;
    std::array<SkirrowCaption, kMost> lines{};
    u8 count = 0;
    u8 frameParity = 0;

    void clear() { count = 0; }
    /// Drops the line when the list is full.
    void add(const SkirrowCaption& line)
    {
        if (count < kMost)
            lines[count++] = line;
    }
};

struct SkirrowRumble {
    u8 side = 0;
    u8 strength = 0;
};

inline constexpr s32 kSkirrowRumbles = 8;

/// Drawn behind the menus: 50 rows of 112 cells, of which the top 48 make an 8-bit picture.
struct SkirrowFlames {
    static constexpr s32 kColumns = 112;
    static constexpr s32 kRows = 50;
    static constexpr s32 kPictureRows = 48;
    static constexpr size_t kSnapshotBytes = 4816;

    bool running = false;
    std::array<u16, kColumns * kRows> cells{};
    std::array<u8, kColumns * kPictureRows> picture{};
    s16 fadeLevel = 0;
    bool animating = false;
    bool snapshotDue = false;
    /// What the host writes into VRAM.
    std::array<u8, kSnapshotBytes> snapshot{};
};

enum class SkirrowRoundEnd : u8 { Side1Down, Side0Down, Draw };

struct SkirrowBoutBook {
    u8 frameNumber = 0;
    u8 frameSkipCountdown = 0;
    bool fightOn = false;
    s32 countdown = 0;
    s32 boutFrames = 0;
    /// At most `kSkirrowMostElapsedFrames`.
    s32 elapsedFrames = 0;
    u8 roundNumber = 0;
    bool roundOver = false;
    s32 roundOverFrames = 0;
    SkirrowRoundEnd roundOverKind = SkirrowRoundEnd::Side1Down;
    u8 drawCount = 0;
    /// The port whose Start paused the bout; after a side-0 knock-out, 1 when side 1 is a player.
    u8 pauseOwner = 0;
    u8 result = 0;
    /// By round.
    std::array<u8, 16> rounds{};
    /// Bit n for gear n.
    u64 opponentsBeaten = 0;
    bool allBeaten = false;
    s32 distance = 0;
    s32 groundDistance = 0;
    s32 bearing = 0;
    /// Read by the drawing: 0, 1 or 2.
    u8 stageVariant = 0;
};

struct SkirrowCamera {
    bool sideFlag = false;
    s32 turnOffset = 0;
    /// 64 at a round's starting place, 100 after each fighting-camera step; the gears cut it.
    s32 lagDivisor = 0;
    LongVector position{};
    LongVector target{};
    bool winnerPageLeaves = false;
    s32 screenWidth = kSkirrowScreenWidth;
    s32 screenHeight = kSkirrowScreenHeight;
    s16 projection = kSkirrowBoutProjection;
    s32 viewDistance = 320;
    s32 distance = 0;
    s32 lift = 0;
    s32 orbitAngle = 0;
    s32 orbitSpeed = 0;
    s32 heightOffset = 0;
};

class SkirrowArena {
public:
    /// Without `sound` the arena plays nothing.
    SkirrowArena(const SkirrowData& data, u32& seed, SkirrowSound* sound = nullptr);
    SkirrowArena(const SkirrowArena&) = delete;
    SkirrowArena& operator=(const SkirrowArena&) = delete;

    const SkirrowData& data;
    const SkirrowHeightfield& heightfield;
    /// The kernel's: every draw of the arena advances it.
    u32& seed;

    SkirrowMatchSettings match;
    std::array<SkirrowGear, 2> gears{};
    /// Of each side: the special move shown, or `kSkirrowNone`, and its strength.
    std::array<std::array<u8, 2>, 2> practiceReadout{};
    /// Of each side: the first and last motion positions of the move shown.
    std::array<std::array<s16, 2>, 2> practiceFrames{};
    /// Of each side: the move whose first frame the readout holds.
    std::array<u8, 2> practiceMoveTimed{kSkirrowNone, kSkirrowNone};
    /// Taken by the coloured effects.
    std::array<u8, 3> trailColour{};
    u16 effectsFrame = 0x8000;

    SkirrowFault fault = SkirrowFault::None;

    /// The gears that the menus offer.
    std::vector<u8> offeredGears;
    bool gear22Added = false;
    SkirrowHostRequests requests;

    /// 64 units wide with 4 lines, and 28 wide with 8.
    MessageWindow lessonWindow{64, 4};
    MessageWindow listWindow{28, 8};
    const TextContext* textContext = nullptr;
    const MessageTable* messages = nullptr;

    u16 lastPad = 0;
    /// The program's, which a round changes.
    std::array<SkirrowMotionPair, kSkirrowMotions> motionPairs{};

    u32 frameCounter = 0;
    u32 vblankCounter = 0;
    Flags<SkirrowFrameKind> frameKinds{};
    u32 lastBoutVblank = 0;

    u8 frameLength = 2;
    SkirrowArenaState state = SkirrowArenaState::Bout;
    SkirrowArenaState previousState = SkirrowArenaState::Bout;
    std::array<SkirrowRumble, kSkirrowRumbles> rumbles{};
    u8 rumbleCount = 0;

    SkirrowFlames flames;
    SkirrowBoutBook bout;
    SkirrowCamera camera;
    /// The match winner page's; its leave flag is the camera's.
    SkirrowWinnerView winnerView;
    /// Hit slots that the gears' events armed in the last call of an event runner.
    s32 armedSlots = 0;
    /// The round's and the practice readout's words of this frame.
    SkirrowCaptions captions;

    SkirrowVoices voices;
    /// By side.
    std::array<SkirrowAi, 2> ai{};
    /// Sets a side's computer player afresh, as every reset of a gear ends; the bout's, lent by the program, for
    /// the resets that the arena's own screens make. None leaves the computer player as it is.
    void (*resetComputerPlayer)(SkirrowArena&, SkirrowGear&) = nullptr;
    /// The behaviour of the last practice frame, so that a change starts afresh.
    u8 lastPracticeBehaviour = 0;
    SkirrowEffectPools effects;
    /// Where the last hit landed, kept for `lastHitFrames` frames.
    LongVector lastHitPosition{};
    s32 lastHitFrames = 0;
    /// Where the last hit test's segment entered a gear's body, on x and z.
    s32 contactX = 0, contactZ = 0;

    SkirrowText text;
    SkirrowPadSummary pads;
    SkirrowMenuState menus;
    SkirrowChooser chooser;
    std::array<SkirrowPresentationEntry, kSkirrowPresentationEntries> presentation{};
    u8 presentationCount = 0;
    SkirrowIdle idle;
    SkirrowScriptState script;
    SkirrowTutorial tutorial;
    SkirrowReplay replay;
    SkirrowWinnerCamera winnerCamera;
    /// The frame's text for the drawing: the writer's glyph list of the frame's parity.
    std::vector<SkirrowGlyph> screenList;

    /// The one random draw: advances the seed and gives its bits 16 to 30.
    s32 draw();

    /// Pushes two gears whose bodies overlap apart, the slower taking more of the push. Defined with the gears'
    /// motion, in arena/gears.
    void separateGears();

    /// The ground under `point`; off the heightfield fault 1 and height 0. Defined with the gears' motion.
    SkirrowGroundPoint groundHeightAt(const LongVector& point, bool kinds);
    /// The heightfield's cell under `point`; off the heightfield fault 1 and 0.
    u32 cellAt(const LongVector& point);
    /// Asks the host to shake the gear's pad, when the gear's side may rumble.
    void queueRumble(const SkirrowGear& gear, u8 strength);

    // The bout's effects and the gears' effect sounds, defined in arena/effects.

    /// Kinds 0 to 4 at the point, 8 to 12 the same scattered about it; others nothing. A scattered kind draws its
    /// three offsets even when no slot is free.
    void spawnEffect(const LongVector& point, s32 kind);
    /// One mark of the chain that `key` names, at most one an arena frame; `index` picks its width.
    void spawnLinkedEffect(u8 side, const LongVector& point, s32 key, s32 index);
    /// The same between two points: a blade's ribbon.
    void spawnTrail(u8 side, const LongVector& from, const LongVector& to, s32 key);
    /// Kinds 17 to 19: a bolt of sparks from one point to the other, in the kind's colours. Each segment draws the
    /// x, y and z shakes of its end (none for the last), then its colour.
    void spawnBand(const LongVector& from, const LongVector& to, s32 kind);
    void addSpark(const LongVector& from, const LongVector& to, std::array<u8, 3> colour);
    /// Splashes `n` drops about the point; a drop off the heightfield sets fault 1.
    void spawnDrops(const LongVector& point, s32 n);
    /// The wake of a gear moving through water from `to` to `from`. Each drop draws its drift x, then z (when the
    /// points lie more than 15 apart on the ground: a 12-bit r scaling the unit direction, then a sign bit), its fall
    /// when the two points differ by more than 8 in height, then its x and z spread.
    void spawnWake(const LongVector& from, const LongVector& to);
    /// Once a bout frame: ages the effects, lets point effects rise and starts a new spark list.
    void stepEffectPool();
    /// Once an arena frame: moves and lists the drops and the wake when `spawn` is set, throws and moves debris.
    void stepEffects(bool spawn);
    void clearEffects();
    void clearDrops();
    void clearDebris();
    /// Starts the sound at `position` of the gear's sound list at the point, for the gear's side.
    void playGearEffect(const SkirrowGear& gear, s32 position, const LongVector& point,
                        SkirrowVoicePlacement placement);
    void stopGearEffect(const SkirrowGear& gear, s32 position);
    /// Called once after construction: the debris pieces' and the wake drops' two sizes, from draws.
    void seedDebrisSizes();
    void seedWakeDropSizes();

    /// Puts a fighter into `side` when a match is loaded: its model, taking `parts`, its flags, sound list, colour
    /// and ranged moves. The file and the table row stay their owners'. Under the content mod's rules a row without
    /// hit points is refused. Defined with the gears' motion.
    Outcome setGear(u32 side, u8 gearNumber, const SkirrowGearFile& file, const SkirrowGearTableEntry& entry,
                    std::vector<MdlPart> parts);

    /// The flames behind the menus fade out, or start again whole. Defined with the flame field.
    void stopFlames();
    void resetFlames();
    /// While the flames fade at a bout's start, the gears move at twice their speed. Defined with the bout.
    void startOpening();

    /// On the edge ground that the edge rule keeps a gear out of; off the heightfield it sets fault 1.
    bool onEdgeGround(const SkirrowGear& gear);
};

/// The diagonal that fits the 320 x 240 view into the arena's screen: (2790, 2534, 4096) for 320 x 218.
Matrix skirrowScreenScale(const SkirrowCamera& camera);

} // namespace corvath

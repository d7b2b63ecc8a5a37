// The Skirrow program of the sample: its rules' tables, its eleven scripts, its texts where its code and its name
// lists point, its menus, its font's glyphs, its roster of 49 gears and Vorrask's part, each at the place that the
// game's own program keeps it. The tables lie as tightly as the game's do: the script entries, the directions and
// the eleventh script inside the script area, and the sound pairs running into the sound lists.
#include "Game/Arena.h"

#include "Formats/MdlWriter.h"
#include "Formats/MeshBuilder.h"
#include "arena/data/SkirrowProgramTables.h"
#include "arena/menus/SkirrowScriptMachine.h"
#include "arena/state/SkirrowProjectile.h"

#include <algorithm>
#include <cstring>

namespace sample {

namespace {

constexpr SkirrowReleaseTables kPlaces{};

/// Where the texts and the menus' items go: behind the code, before the tables.
constexpr u32 kTextPool = 100000;

class TextPool {
public:
    explicit TextPool(MemoryImage& program) : program_(program) {}

    /// The console address of the text, placed with its NUL.
    u32 add(std::string_view text)
    {
        Bytes bytes(text.begin(), text.end());
        bytes.push_back(0);
        return addBytes(concat("the text \"", text, "\""), bytes);
    }

    u32 addBytes(std::string_view name, const Bytes& bytes)
    {
        const u32 address = program_.addressOf(next_);
        program_.place(name, address, bytes);
        next_ += (bytes.size() + 3) & ~size_t{3};
        return address;
    }

private:
    MemoryImage& program_;
    size_t next_ = kTextPool;
};

/// load upper immediate, then or immediate (or add immediate), into register 2.
void placeTextLoad(MemoryImage& program, u32 address, u32 text, bool add)
{
    constexpr u32 kRegister = 2;
    const u32 low = text & 0xFFFF;
    const u32 upper = (text >> 16) + (add && low >= 0x8000 ? 1 : 0);
    const std::array<u32, 2> code{0x0Fu << 26 | kRegister << 16 | upper,
                                  (add ? 0x09u : 0x0Du) << 26 | kRegister << 21 | kRegister << 16 | low};
    program.place("a text's load", address, code);
}

struct CodeText {
    SkirrowWord text;
    u32 address;
};

constexpr std::array<CodeText, 32> kCodeTexts{{
    {SkirrowWord::Winner, 0x800729EC},
    {SkirrowWord::Level, 0x80072A18},
    {SkirrowWord::Matches, 0x80072A28},
    {SkirrowWord::Time, 0x80072A38},
    {SkirrowWord::WinnerMatches, 0x80072AF4},
    {SkirrowWord::WinnerTime, 0x80083D98},
    {SkirrowWord::Ready, 0x800755BC},
    {SkirrowWord::Fight, 0x80075524},
    {SkirrowWord::Practice, 0x800755F4},
    {SkirrowWord::Start, 0x80075578},
    {SkirrowWord::Round, 0x80075640},
    {SkirrowWord::RubberBandBattle, 0x80075680},
    {SkirrowWord::RubberBandMode, 0x800755AC},
    {SkirrowWord::KnockOut, 0x80075324},
    {SkirrowWord::DrawGame, 0x8007530C},
    {SkirrowWord::Replay, 0x8007A450},
    {SkirrowWord::Victorious, 0x8007AFDC},
    {SkirrowWord::Defeated, 0x8007B054},
    {SkirrowWord::DefeatedBy, 0x8007B084},
    {SkirrowWord::FirstPlayerVictory, 0x8007AFEC},
    {SkirrowWord::SecondPlayerVictory, 0x8007B09C},
    {SkirrowWord::FirstComputerVictory, 0x8007AFFC},
    {SkirrowWord::SecondComputerVictory, 0x8007B0AC},
    {SkirrowWord::Strength, 0x80076738},
    {SkirrowWord::FrameSpan, 0x80076764},
    {SkirrowWord::FrameRate, 0x8007FA6C},
    {SkirrowWord::Hash, 0x8007FEDC},
    {SkirrowWord::On, 0x8007FF40},
    {SkirrowWord::Off, 0x8007FF30},
    {SkirrowWord::VibrationOn, 0x8007FCB4},
    {SkirrowWord::VibrationOff, 0x8007FCA0},
    {SkirrowWord::Versus, 0x8007F6D4},
}};

void placeWords(MemoryImage& program, TextPool& pool)
{
    const SkirrowWords words = makeSkirrowHudWords();
    for (size_t i = 0; i < kCodeTexts.size(); ++i)
        placeTextLoad(program, kCodeTexts[i].address, pool.add(words.text(kCodeTexts[i].text)), i % 2 == 1);
    const auto placeList = [&](u32 address, s32 first, s32 count) {
        std::vector<u32> list;
        for (s32 t = first; t < first + count; ++t)
            list.push_back(pool.add(words.text(t)));
        program.place("a list of names", address, list);
    };
    placeList(0x8009119C, static_cast<s32>(SkirrowWord::FirstMoveName) + 1, kSkirrowMoveNames - 1);
    placeList(0x800912F4, static_cast<s32>(SkirrowWord::FirstLevel), kSkirrowLevelNames);
    placeList(0x8009132C, static_cast<s32>(SkirrowWord::FirstBehaviour), kSkirrowBehaviourNames);
    // Only the first six bytes of a menu's 60 are read, so the last one's rest is the colour sets'.
    constexpr u32 kMenus = 137920;
    for (s32 k = 0; k < kSkirrowMenus; ++k) {
        Bytes items;
        for (const std::string& item : words.menus[k]) {
            std::array<u8, 20> entry{};
            const u32 text = item.empty() ? 0 : pool.add(item);
            std::memcpy(entry.data() + 4, &text, 4);
            items.insert(items.end(), entry.begin(), entry.end());
        }
        const u32 first = pool.addBytes("a menu's items", items);
        std::array<u8, 6> head{};
        std::memcpy(head.data(), &first, 4);
        head[4] = static_cast<u8>(words.menus[k].size());
        program.place("a menu", program.addressOf(kMenus + 60 * k), head);
    }
}

constexpr std::array<const char*, kSkirrowGearCount> kRosterNames{
    "BRAMBLE", "THISTLE", "NETTLE",   "BURDOCK",  "TEASEL",   "SORREL",     "YARROW",   "TANSY",  "RUSH",   "SEDGE",
    "MALLOW",  "VETCH",   "CLOVER",   "VORRASK",  "HEATHER",  "BRACKEN",    "FURZE",    "ALDER",  "HAZEL",  "ROWAN",
    "BIRCH",   "WILLOW",  "ASPEN",    "LARCH",    "ELDER",    "HOLLY",      "IVY",      "LAUREL", "MYRTLE", "SLOE",
    "DAMSON",  "QUINCE",  "MEDLAR",   "WALNUT",   "CHESTNUT", "BEECH",      "LINDEN",   "POPLAR", "SPRUCE", "CEDAR",
    "CYPRESS", "JUNIPER", "TAMARACK", "HORNBEAM", "BOXWOOD",  "BLACKTHORN", "HAWTHORN", "MAPLE",  "YEW",
};

} // namespace

const char* arenaGearName(ArenaGear gear)
{
    return kRosterNames[static_cast<size_t>(gear)];
}

namespace {

void placeRoster(MemoryImage& program, TextPool& pool)
{
    std::array<SkirrowRosterRecord, kSkirrowGearCount> roster{};
    for (s32 g = 0; g < kSkirrowGearCount; ++g)
        roster[g] = {static_cast<u32>(g), 0, pool.add(kRosterNames[g])};
    program.place("the roster", program.addressOf(kPlaces.roster), roster);
}

/// The moves A and B, and the chains of two and three that follow them: move m's name is text 23 + m.
void placeMoves(MemoryImage& program)
{
    std::array<SkirrowMoveChain, kSkirrowMoves> chains{};
    std::array<SkirrowMoveCommands, kSkirrowMoves> commands{};
    for (u8 m = 0; m < 7; ++m)
        chains[m] = {static_cast<u8>(2 * m + 1), static_cast<u8>(2 * m + 2)};
    for (u8 m = 1; m < kSkirrowMoves; ++m) {
        std::vector<u8> path;
        for (u8 at = m; at > 0; at = static_cast<u8>((at - 1) / 2))
            path.insert(path.begin(), static_cast<u8>((at - 1) % 2 + 1));
        std::copy(path.begin(), path.end(), commands[m].begin());
    }
    program.place("the move chains", program.addressOf(kPlaces.moveChains), chains);
    program.place("the special moves' commands", program.addressOf(kPlaces.specialMoveCommands), commands);
}

/// The seven kinds the gears' ranged moves launch, one for each trail and each way of flying: the special strike's
/// straight bolt in puffs, the thrown shot in half steps, then sparks that speed up, a slow homing linked ball, pale
/// sparks that home ever more, pale sparks with a linked ball, and a fast sweeping spray of sparks.
std::array<std::array<u8, 8>, kSkirrowProjectileKinds> projectileKinds()
{
    struct Kind {
        u16 turn;
        SkirrowProjectileMotion motion;
        u8 countdown, speed;
        SkirrowProjectileBehaviour behaviour;
        u8 launchSound;
    };
    using enum SkirrowProjectileMotion;
    using enum SkirrowProjectileBehaviour;
    constexpr std::array<Kind, kSkirrowProjectileKinds> kKinds{{
        {0, Puffs, 50, 96, Straight, 1},
        {256, HalfSteps, 60, 80, None, 2},
        {0, Sparks, 40, 48, Accelerating, 3},
        {512, Linked, 60, 56, None, 1},
        {0, ColouredSparks, 60, 88, EverMoreHoming, 2},
        {1024, ColouredSparksLinked, 45, 72, None, 3},
        {2048, Sparks, 30, 112, Straight, 0},
    }};
    std::array<std::array<u8, 8>, kSkirrowProjectileKinds> kinds{};
    for (size_t k = 0; k < kinds.size(); ++k) {
        const Kind& kind = kKinds[k];
        kinds[k] = {static_cast<u8>(kind.turn),
                    static_cast<u8>(kind.turn >> 8),
                    static_cast<u8>(kind.motion),
                    kind.countdown,
                    kind.speed,
                    static_cast<u8>(kind.behaviour),
                    kind.launchSound,
                    0};
    }
    return kinds;
}

void placeMotions(MemoryImage& program)
{
    std::array<SkirrowMotionPair, kSkirrowMotions> pairs{};
    for (auto& pair : pairs)
        pair = {SkirrowMotionEnd::PlayOnce, kSkirrowNone};
    // Standing and walking go round; the guard holds while its button does; a fall and a knock-out stay down.
    pairs[0] = {SkirrowMotionEnd::Chain, 0};
    pairs[1] = {SkirrowMotionEnd::Chain, 1};
    pairs[2] = {SkirrowMotionEnd::Chain, 2};
    pairs[8] = {SkirrowMotionEnd::PlayAndStop, kSkirrowNone};
    pairs[13] = {SkirrowMotionEnd::PlayAndStop, kSkirrowNone};
    pairs[17] = {SkirrowMotionEnd::HoldUntilReleased, kSkirrowNone};
    program.place("the motion pairs", program.addressOf(kPlaces.motionPairs), pairs);

    program.place("the projectile kinds", program.addressOf(kPlaces.projectileKinds), projectileKinds());
    program.place("the linked effects' values", program.addressOf(kPlaces.linkedEffects),
                  std::array<u16, 3>{24, 32, 16});
}

/// Lists 1 and 2 are also the last sixteen sound pairs, so their bytes are effect numbers too.
void placeSounds(MemoryImage& program)
{
    std::array<SkirrowSoundList, kSkirrowSoundLists> lists{};
    for (size_t list = 0; list < lists.size(); ++list)
        for (size_t position = 0; position < kSkirrowSoundPositions; ++position)
            lists[list][position] = static_cast<u8>((position + list) % 10 + 1);
    lists[0][15] = kSkirrowNone;
    lists[3][15] = kSkirrowNone;
    lists[4][15] = kSkirrowNone;
    std::array<SkirrowSoundPair, kSkirrowSoundPairs> pairs{};
    for (size_t p = 0; p < 64; ++p)
        pairs[p] = {static_cast<u8>(p % 10 + 1), static_cast<u8>(p % 7 == 0 ? 6 : 0)};
    std::memcpy(&pairs[64], lists[1].data(), 16);
    std::memcpy(&pairs[72], lists[2].data(), 16);
    program.place("the sound pairs", program.addressOf(kPlaces.soundPairs), pairs, Overlap::Declared);
    for (size_t list = 0; list < lists.size(); ++list)
        program.place("a sound list", program.addressOf(kPlaces.soundLists[list]), lists[list], Overlap::Declared);
}

using enum SkirrowOpcode;

/// A script's byte: an opcode or an operand.
struct ScriptByte {
    constexpr ScriptByte(SkirrowOpcode opcode) : value(static_cast<u8>(opcode)) {}
    constexpr ScriptByte(int operand) : value(static_cast<u8>(operand)) {}
    u8 value;
};

Bytes script(std::initializer_list<ScriptByte> bytes)
{
    Bytes out;
    for (const ScriptByte& byte : bytes)
        out.push_back(byte.value);
    return out;
}

/// Entry 0 idles while the list is up, 1 to 7 are the lessons, 8 leaves the tutorial for the arena's menus and 9
/// opens it. Each lesson takes the view it teaches from: both gears for walking, where the gears are put at the
/// ring's middle and the camera raised, and for chains; gear 0 close up for blows and (lower) for heat, gear 1 for
/// the guard against it, gear 0 from afar for the boost, gear 1's front for the specials it is shot with.
std::array<Bytes, kSkirrowEntryScripts> makeScripts()
{
    const auto lesson = [](s32 n) { return kArenaFirstLessonMessage + n; };
    return {{
        script({SelectGear0, FlushCommands, SelectGear1, FlushCommands, Wait, 30, End}),
        script({TutorialCamera, 0, HidePointer, Message, lesson(0), AwaitText, PlaceGears, 0, Special, 3, SelectGear0,
                CircleLeft, 40, CircleRight, 40, Approach, Special, 2, End}),
        script({TutorialCamera, 3, Message, lesson(1), AwaitText, SelectGear0, Approach, FirstAttack, Wait, 20,
                FirstAttack, SecondAttack, Wait, 40, Retreat, End}),
        script({TutorialCamera, 2, Message, lesson(2), PointAt, 30, 30, AwaitText, HidePointer,
                // Gear 1 swings while gear 0 guards.
                SelectGear1, Approach, FirstAttack, SelectGear0, Guard, 1, Wait, 40, Guard, 0, End}),
        script({TutorialCamera, 1, Message, lesson(3), AwaitText, SelectGear0, BoostLeft, 30, Jump, Wait, 30, End}),
        script({TutorialCamera, 4, Message, lesson(4), PointAt, 40, 20, AwaitText, HidePointer, SelectGear0, SetHeat,
                200, HeatFloor, 100, BoostLeft, 60, HeatFloor, 0, End}),
        script({TutorialCamera, 0, Message, lesson(5), AwaitText, SelectGear0, Approach, FirstAttack, FirstAttack,
                FirstAttack, Wait, 60, Retreat, End}),
        script({TutorialCamera, 5, Message, lesson(6), AwaitText, SelectGear0, Retreat,
                // The chain A, A, B is move 8, the special strike.
                FirstAttack, FirstAttack, SecondAttack, Wait, 60, DrainHitPoints, 1, Special, 1, RestoreHitPoints, 0,
                RestoreHitPoints, 1, End}),
        script({MatchOver, End}),
        // The welcome's last page asks for a lesson and stays up beside the list, which the tutorial types itself:
        // the script waits out the "more" and the page break but leaves the end unconfirmed, since confirming it
        // would empty the window. The fighting view comes in on both gears from where the bout left the camera.
        script({Special, 0, TutorialCamera, 0, Message, kArenaWelcomeMessage, AwaitPage, AwaitPage, End}),
    }};
}

void placeScripts(MemoryImage& program)
{
    const u32 start = kPlaces.scriptAreaStart;
    Bytes shared;
    std::array<u32, kSkirrowEntryScripts> entries{};
    for (const auto scripts = makeScripts(); const Bytes& script : scripts) {
        entries[static_cast<size_t>(&script - scripts.data())] = program.addressOf(start + shared.size());
        shared.insert(shared.end(), script.begin(), script.end());
    }
    if (shared.size() > kPlaces.scriptEntries - start)
        refuse("the arena's scripts outgrow their 292 bytes");
    shared.resize(kPlaces.scriptEntries - start, static_cast<u8>(End));
    program.place("the arena's scripts", program.addressOf(start), shared);
    program.place("the scripts' entries", program.addressOf(kPlaces.scriptEntries), entries);

    // The tutorial's probes: the eight directions, one byte of each u32.
    constexpr std::array<s8, 16> kDirections{1, 0, 1, 1, 0, 1, -1, 1, -1, 0, -1, -1, 0, -1, 1, -1};
    std::array<u32, 16> directions{};
    for (size_t i = 0; i < directions.size(); ++i)
        directions[i] = static_cast<u8>(kDirections[i]);
    program.place("the directions", program.addressOf(kPlaces.directionPairs), directions);

    // Explosions round gear 0, then its defeat and the fade down, with a word in the window; then the fade up.
    const Bytes sequence =
        script({SequencePhase, 11, Message, 60, Wait, 120, SequencePhase, 2, Wait, 40, SequencePhase, 4, End});
    if (sequence.size() > kPlaces.scriptAreaEnd - kPlaces.eleventhScript)
        refuse("the eleventh script outgrows its room");
    program.place("the eleventh script", program.addressOf(kPlaces.eleventhScript), sequence);
}

/// The font's glyphs in picture 14: digits, capitals, then ! : - / # space and the apostrophe, 8 by 10 texels.
void placeGlyphs(MemoryImage& program)
{
    std::array<SkirrowGlyphCell, kSkirrowGlyphs> glyphs{};
    for (size_t g = 0; g < glyphs.size(); ++g)
        glyphs[g] = {static_cast<u8>(8 * (g % 16)), static_cast<u8>(10 * (g / 16)), 6, 9};
    program.place("the arena's glyphs", program.addressOf(kPlaces.glyphTable), glyphs);
}

/// A horned crest that gear 13 wears on its joint 12.
void placeVorraskPart(MemoryImage& program)
{
    Surface horn;
    horn.colour = {200, 60, 40};
    MeshBuilder mesh;
    mesh.box({-20, -60, -20}, {20, 0, 20}, horn, horn);
    mesh.triangle({{{-30, -60, 0}, {0, -120, 0}, {30, -60, 0}}}, horn);
    const Bytes part = writeMdlPart(mesh.part());
    if (kPlaces.modelPart + part.size() > kPlaces.specialMoveCommands)
        refuse("Vorrask's part runs into the special moves' commands");
    program.place("Vorrask's part", program.addressOf(kPlaces.modelPart), part);
}

} // namespace

void addArenaProgram(DiscBuilder& disc)
{
    MemoryImage& program = disc.program(kPlaces.file);
    TextPool pool(program);
    placeWords(program, pool);
    placeRoster(program, pool);
    placeMoves(program);
    placeMotions(program);
    placeSounds(program);
    placeScripts(program);
    placeGlyphs(program);
    placeVorraskPart(program);
}

} // namespace sample

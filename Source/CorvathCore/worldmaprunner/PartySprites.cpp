// The party's six sprites on the world map: the three members and the gears they may ride. They are read when the
// loop starts and shown anew whenever the party, its riding or a character's form changes.
#include "disc/files/DiscFileIndex.h"
#include "disc/image/DiscImage.h"
#include "field/map/VelkFieldSprite.h"
#include "graphics/colour/AlternateColours.h"
#include "graphics/sprite/SpriteObject.h"
#include "kernel/state/GameState.h"
#include "kernel/state/PartyOrder.h"
#include "worldmaprunner/WorldMapRunner.h"

#include <utility>

namespace corvath {
namespace {

// A file number is the base plus the index: base character 3 is read from file 5, gear 3 from file
// 22.
constexpr s32 kCharacterSpriteBase = 2;
constexpr s32 kGearSpriteBase = 19;
constexpr u8 kNone = 255;
/// The task slots that show the members (1 to 3) and their gears (4 to 6).
constexpr s32 kFirstPartyTask = 1;
constexpr s32 kPartyTasks = 6;

// Gives the party in the order it is to be shown, which depends on the order flags and on who
// rides. loadPartySprites and refreshPartySprites both use it, so that they compare like with
// like.
PartySlots shownParty(const WorldMapRunner& runner)
{
    const WorldMapState& state = *runner.state;
    PartySlots riding{};
    for (s32 slot = 0; slot < 3; ++slot)
        riding[slot] = state.partyMemberInGear(slot) == 1;
    return reorderPartyByFlags(runner.gameState.partyOrder, runner.gameState.party(), riding);
}

u8 gearOf(const WorldMapState& state, u8 character)
{
    return state.gearOfCharacter(character).value_or(kNone);
}

// What a task's sprite needs in order to be made again once its file has been replaced.
struct RecordedSprite {
    s32 slot = 0;
    std::array<u16, 4> words{};
    s32 animation = 0;
    s16 facing = 0;
    s32 scale = 0;
};

} // namespace

Result<SpriteFile> readWorldMapSpriteFile(const WorldMapRunner& runner, s32 file)
{
    const DiscFileRecord* record = runner.fileIndex.find(kWorldMapDirectory, file);
    if (!record || !record->holdsFile())
        return failure("the disc lacks the world map's sprite file ", file);
    CORVATH_TRY(bytes, runner.discImage.readFileExact(*record));
    return readSpriteFile(bytes);
}

// Reads all sprites anew and records the order and forms they were read for, which
// refreshPartySprites compares later. Empty slots end with no sprite and with gear 255.
Outcome loadPartySprites(WorldMapRunner& runner)
{
    WorldMapState& state = *runner.state;
    const CharacterForms forms = runner.gameState.characterForms;
    const PartySlots shown = shownParty(runner);
    std::copy(shown.begin(), shown.end(), runner.partySprites.order.begin());
    runner.partySprites.forms = forms;
    runner.partySprites.extraRows = 0;
    // The drawing compares this number with the one it saw last and then writes the alternate
    // sprite's picture again.
    ++runner.partySprites.generation;
    state.partyCount = 0;

    for (s32 slot = 0; slot < 3; ++slot) {
        // The member in the slot decides whether the slot is filled; the character from the shown
        // order decides whose sprite stands there. The two can differ.
        const u8 member = state.partyMember(slot);
        const u8 character = shown[slot];
        state.partySprites[slot].reset();
        state.partySprites[3 + slot].reset();
        state.gearShown[slot] = kNone;
        if (member == kNone)
            continue;
        // The exchange comes last in the condition, so the try is marked only when the alternate
        // is really wanted. It is made once per runner, even if it fails.
        if (character == 0 && forms.zeroAlternate && !std::exchange(runner.partySprites.alternateTried, true)) {
            // Without the field's sprite of him, he shows his own.
            if (Result<VelkFieldSprite> alternate = loadVelkFieldSprite(runner.discImage, runner.fileIndex);
                alternate.ok())
                runner.partySprites.alternate = std::move(*alternate);
        }
        if (character == 0 && forms.zeroAlternate && runner.partySprites.alternate) {
            state.partySprites[slot] = runner.partySprites.alternate->sprite;
            runner.partySprites.extraRows = 1;
        } else {
            CORVATH_TRY(sprite, readWorldMapSpriteFile(runner, forms.baseCharacter(character) + kCharacterSpriteBase));
            // The recolouring changes this slot's own copy of the bytes, so it has to be done
            // again at each load.
            if (character == 1 && forms.oneRecoloured)
                recolorPaletteOranges(sprite.bytes);
            state.partySprites[slot] = std::move(sprite);
        }
        ++state.partyCount;

        // The shown character's gear goes first; if he has none, the gear of the member who holds
        // the slot is taken. With neither, the slot keeps no gear sprite.
        u8 gear = gearOf(state, character);
        if (gear == kNone)
            gear = gearOf(state, member);
        if (gear == kNone)
            continue;
        CORVATH_TRY(gearSprite, readWorldMapSpriteFile(runner, gear + kGearSpriteBase));
        // Entries 0 to 2 hold the members and 3 to 5 their gears, so slot 1 has its gear at 4.
        state.partySprites[3 + slot] = std::move(gearSprite);
        state.gearShown[slot] = gear;
    }
    return {};
}

// Does nothing while order and forms are unchanged, which makes it cheap enough to call before
// each running tick. Otherwise it records the visible sprites, reloads the files and makes the
// same sprites again in the same task slots.
Outcome refreshPartySprites(WorldMapRunner& runner)
{
    WorldMapState& state = *runner.state;
    const PartySlots shown = shownParty(runner);
    if (std::equal(shown.begin(), shown.end(), runner.partySprites.order.begin()) &&
        runner.gameState.characterForms == runner.partySprites.forms)
        return {};

    std::vector<RecordedSprite> recorded;
    for (s32 slot = kFirstPartyTask; slot < kFirstPartyTask + kPartyTasks; ++slot) {
        SpriteObject* object = state.taskSprite(state.tasks[slot]);
        // A task without a sprite, or whose sprite has no file yet, is left out and is not created
        // below.
        if (!object || !object->currentFile)
            continue;
        // This has to happen before loadPartySprites, which resets the files. The pending frame
        // change is cancelled because it belongs to the old file.
        recorded.push_back(
            {slot, state.creationWords[slot], state.taskAnimation(state.tasks[slot]), object->facing, object->scale});
        state.sprites.cancelFrameChange(*object);
    }
    CORVATH_CHECK(loadPartySprites(runner));
    for (const RecordedSprite& sprite : recorded) {
        const s32 file = sprite.slot - kFirstPartyTask; // members 0 to 2, then their gears 3 to 5
        // A task that showed a gear finds no file here if the new order gives its slot none.
        if (!state.partySprites[file])
            return failure("the world map's party lost a sprite file as its slots were shown anew");
        state.createTaskSprite(sprite.slot, *state.partySprites[file], 0, sprite.words, sprite.animation, sprite.scale);
        // The facing is no argument of createTaskSprite, so it is put back afterwards on the new
        // object.
        state.sprites.setFacing(*state.spriteObjects[sprite.slot], sprite.facing);
    }
    return {};
}

} // namespace corvath

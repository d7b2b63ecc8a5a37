// The battle effects of the sample: the flash of a blade, the snap of a bite, the ember spell, the glow of a mending
// item and the guardian's flare, each a battle sprite file in the effects' directory, its script written by name
// through the slot-script writer.
#include "Game/BattleEffects.h"

#include "Formats/BattleSpriteWriter.h"
#include "Formats/DiscBuilder.h"
#include "Formats/IndexedPicture.h"
#include "Formats/SlotScriptWriter.h"
#include "Formats/SpriteWriter.h"

namespace sample {

namespace {

constexpr u32 kEffectsDirectory = 14;
constexpr u32 kEffectsCountRecord = 1;
constexpr u32 kFirstEffectFile = 34;
/// The directory's count record holds 32 more than twice the number of effects.
constexpr u32 kCountBias = 32;
/// An image file this small holds no images.
constexpr size_t kImagelessSize = 16;

/// A burst of light: a bright core with four rays, `reach` texels long.
IndexedPicture burst(int reach, u32 core, u32 ray)
{
    const int size = 2 * reach + 1;
    IndexedPicture picture(size, size, {colourOf(core), colourOf(ray)});
    for (int d = -reach; d <= reach; ++d) {
        picture.set(reach + d, reach, std::abs(d) < 2 ? 1 : 2);
        picture.set(reach, reach + d, std::abs(d) < 2 ? 1 : 2);
    }
    return picture;
}

SpriteArt effectArt(const SlotScript& script, std::vector<IndexedPicture> frames)
{
    SpriteArt art{{{script.script()}}, {}, {{0, colourOf(0xFFF0C0), colourOf(0xFF8020)}}, {}};
    for (const IndexedPicture& picture : frames)
        art.frames.push_back(SpriteFrameArt::standing(picture));
    return art;
}

/// The blade's flash: the camera finds the target, the flash grows, the screen jolts and the numbers fly. A shake
/// trembles about its offsets until it is sent back to none, so the flash settles it before it ends.
SlotScript bladeFlash()
{
    SlotScript script;
    script.code(SlotCode::ShootTarget).wait(4).wait(3).shake(4, 2, 0, 3).op(BattleOp::ShowAllNumbers).wait(8);
    script.shake(0, 0, 0, 2).wait(4);
    return script.op(BattleOp::End);
}

/// A bite: a short snap and the numbers.
SlotScript biteSnap()
{
    SlotScript script;
    script.wait(2).op(BattleOp::ShowAllNumbers).wait(6);
    return script.op(BattleOp::End);
}

/// The ember spell: the stage dims to a warm glow around the targets, a flash of orange, the numbers, and back.
SlotScript emberSpell()
{
    SlotScript script;
    script.code(SlotCode::ShootTargets).levelFade(16, 8, 1, 255, 96, 32).wait(16);
    script.colourFade(255, 128, 48, 4, 1).wait(8).op(BattleOp::ShowAllNumbers).wait(8);
    script.colourFade(0, 0, 0, 4, 1).levelFade(0, 8, 1, 255, 96, 32).wait(16);
    return script.op(BattleOp::End);
}

/// A mending item's glow: a soft light over whoever it mends, and the numbers of what it gave back.
SlotScript mendingGlow()
{
    SlotScript script;
    script.code(SlotCode::ShootTargets).wait(6).op(BattleOp::ShowAllNumbers).wait(10);
    return script.op(BattleOp::End);
}

/// The guardian's flare: the stage goes white and back while the party's gears are made anew. It ends every
/// script of the effect, which tells the show that the gears may come back.
SlotScript guardianFlare()
{
    SlotScript script;
    script.colourFade(255, 255, 255, 4, 1).wait(12).colourFade(0, 0, 0, 4, 1).wait(8);
    return script.op(BattleOp::EndAllScripts);
}

} // namespace

void addBattleEffects(DiscBuilder& disc)
{
    // In the order of `SampleEffect`.
    std::vector<SpriteArt> effects = {
        effectArt(bladeFlash(), {burst(3, 0xFFFFFF, 0xC0E0FF), burst(6, 0xFFFFFF, 0x80B0FF)}),
        effectArt(biteSnap(), {burst(2, 0xFFE0E0, 0xC04040)}),
        effectArt(emberSpell(), {burst(5, 0xFFF0C0, 0xFF8020), burst(8, 0xFFD080, 0xE04010)}),
        effectArt(mendingGlow(), {burst(4, 0xE0FFE0, 0x60D080), burst(7, 0xF0FFF0, 0x40B060)}),
        effectArt(guardianFlare(), {burst(4, 0xFFFFFF, 0xFFE080)}),
    };
    // The flare changes the form of the whole party: each gear goes and is made again from its files. Its performer
    // goes too, so it plays in an object of its own.
    effects.back().formChange = 1;
    effects.back().spawnsObject = true;
    disc.addCount(kEffectsDirectory, kEffectsCountRecord, kCountBias + 2 * static_cast<u32>(effects.size()));
    for (u32 effect = 0; effect < effects.size(); ++effect) {
        disc.addFile(kEffectsDirectory, kFirstEffectFile + 2 * effect,
                     writeBattleSpriteFile(writeSpriteFile(effects[effect])));
        disc.addFile(kEffectsDirectory, kFirstEffectFile + 2 * effect + 1, Bytes(kImagelessSize, 0));
    }
}

} // namespace sample

// A loaded battle effect file put to use: its sprite for the scripts, its effect sets and its sound bank.
#include "battleview/BattleServices.h"
#include "battleview/files/BattleSpriteFile.h"
#include "battleview/slots/BattleSlots.h"
#include "battleview/slots/SlotModels.h"
#include "graphics/sprite/SpriteEngine.h"

namespace corvath {

namespace {

/// The fault of an effect file whose sprite section holds no sprite.
constexpr u32 kEffectFileWithoutSprite = 0xC0FA;

/// Where an effect set's number lies, from its section's start.
constexpr u32 kEffectSetNumber = 20;

/// The bank mode the sound bridge takes for an effect file's bank; the file does not say.
constexpr u8 kEffectBankMode = 0;

} // namespace

s32 installEffectFile(BattleSlots& slots, const BattleSpriteFile& file)
{
    s32 result = -1;
    const Bytes& bytes = file.sprite.bytes;
    for (size_t i = 0; i < file.sections.size(); ++i) {
        const BattleSpriteSection& section = file.sections[i];
        const BattleFileSection placed{u32(section.kind), section.offset, section.length};
        switch (section.kind) {
        case BattleSpriteSectionKind::Sprite: {
            const std::optional<SpriteFile>& sprite =
                i < file.sectionSprites.size() ? file.sectionSprites[i] : std::nullopt;
            if (!sprite || sprite->bytes.empty()) {
                slots.engine->setFault(SpriteFault::Unsupported, kEffectFileWithoutSprite);
                return result;
            }
            slots.engine->makeScriptRef(slots.otherScript, *sprite, 896, 256, 0, 500);
            break;
        }
        case BattleSpriteSectionKind::EffectSet:
            if (slots.service)
                slots.service->addEffectSetAt(bytes, placed, 0);
            result = SpriteBytes(bytes).word(u64{section.offset} + kEffectSetNumber);
            break;
        case BattleSpriteSectionKind::SoundBank:
            slots.effectMark = 0;
            slots.voiceGate = 0;
            if (slots.service)
                slots.service->loadBankAt(bytes, kEffectBankMode, placed);
            break;
        }
    }
    return result;
}

} // namespace corvath

/*
 * Lays out a gear module's polygon runs and gathers textures by the same layout.
 * `listGearTextureUses` walks the slots and gives each run its start from a running count;
 * `appendModelTextures` goes from such a list back to the module, so it needs the same module and
 * `base` that the list was made with.
 */
#include "fielddraw/gears/GearTextureUses.h"

#include "field/state/FieldState.h"
#include "gears/module/GearModule.h"

namespace corvath {

namespace {

/// A model at least this size is drawn with the care that large models take.
constexpr s16 kLargeModelSize = 512;

// An override replaces the built parts here and the source parts in `partsOf`. Both must choose
// alike, since a built part refers to its source by index.
std::span<const BuiltModelPart> builtPartsOf(const GearSlotModel& model)
{
    return model.override ? std::span(model.override->builtParts()) : std::span(model.builtParts);
}

std::span<const MdlPart> partsOf(const GearSlotModel& model)
{
    return model.override ? std::span(model.override->pack(model.slot).parts) : std::span(*model.parts);
}

} // namespace

std::vector<GearTextureUse> listGearTextureUses(const GearModule& module, s32 base)
{
    std::vector<GearTextureUse> uses;
    // A shadow and parts of 12 and 8 primitives start at 0, 1 and 13, and the next model's shadow
    // at 21.
    u32 next = 0;
    const auto add = [&](GearTextureUse use) {
        use.firstPolygon = next;
        next += use.polygonCount;
        uses.push_back(use);
    };
    for (u32 slot = 0; slot < GearModule::kSlotCount; ++slot) {
        // An empty slot still uses up its number: with base 10, models in slots 0 and 2 are 10 and
        // 12.
        const GearSlotModel* const model = module.modelIn(slot);
        if (!model)
            continue;
        const s32 number = base + static_cast<s32>(slot);
        const bool large = model->measuredSize() >= kLargeModelSize;
        add({.model = number, .shadowHalfSizes = model->headerPair, .polygonCount = 1, .large = large});
        const std::span<const MdlPart> parts = partsOf(*model);
        for (const BuiltModelPart& built : builtPartsOf(*model)) {
            const MdlPart& part = parts[built.part];
            add({.model = number,
                 .textureUse = &built,
                 .part = &part,
                 .polygonCount = static_cast<u32>(part.primitives.size()),
                 .large = large});
        }
    }
    return uses;
}

void appendModelTextures(const GearModule& module, std::span<const GearTextureUse> uses, s32 base,
                         std::vector<RegionTextureRef>& out)
{
    for (const GearTextureUse& use : uses) {
        // Each model has exactly one shadow, so its textures are added once however many parts it
        // has.
        if (!use.isShadow())
            continue;
        const GearSlotModel* const model = module.modelIn(static_cast<u32>(use.model - base));
        if (model && model->textureImages)
            out.insert(out.end(), model->textureImages->begin(), model->textureImages->end());
    }
}

void listModuleTextures(const GearModule& module, std::vector<RegionTextureRef>& out)
{
    appendModelTextures(module, listGearTextureUses(module, 0), 0, out);
}

void listFieldGearTextures(const FieldState& state, std::vector<RegionTextureRef>& out)
{
    if (const GearModule* const module = state.gearModels.gearModule.get())
        listModuleTextures(*module, out);
}

} // namespace corvath

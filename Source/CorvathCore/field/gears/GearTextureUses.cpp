/*
 * Walks the module's slots in order and cuts one flat list of polygons into runs, a model's shadow
 * followed at once by its built parts. Where a slot's model carries an override, the parts and
 * their primitives both come from it.
 */
#include "field/gears/GearTextureUses.h"

#include "gears/module/GearModule.h"

namespace corvath {

namespace {

/// A model at least this size is drawn with the care that large models take.
constexpr s16 kLargeModelSize = 512;

std::span<const BuiltModelPart> builtPartsOf(const GearSlotModel& model)
{
    return model.override ? std::span(model.override->builtParts()) : std::span(model.builtParts);
}

// Must choose the same source as `builtPartsOf`, since `built.part` indexes this array.
std::span<const MdlPart> partsOf(const GearSlotModel& model)
{
    return model.override ? std::span(model.override->pack(model.slot).parts) : std::span(*model.parts);
}

} // namespace

std::vector<GearTextureUse> listGearTextureUses(const GearModule& module, s32 base)
{
    std::vector<GearTextureUse> uses;
    u32 next = 0;
    // Gives each use the next free run: a model with parts of 3 and 5 primitives takes polygon 0
    // for its shadow, then 1 to 3 and 4 to 8, and the next model starts at 9.
    const auto add = [&](GearTextureUse use) {
        use.firstPolygon = next;
        next += use.polygonCount;
        uses.push_back(use);
    };
    for (u32 slot = 0; slot < GearModule::kSlotCount; ++slot) {
        const GearSlotModel* const model = module.modelIn(slot);
        if (!model)
            continue;
        const s32 number = base + static_cast<s32>(slot);
        const bool large = model->scale >= kLargeModelSize;
        add({.model = number, .shadowHalfSizes = model->headerPair, .polygonCount = 1, .large = large});
        const std::span<const MdlPart> parts = partsOf(*model);
        for (const BuiltModelPart& built : builtPartsOf(*model)) {
            add({.model = number,
                 .part = built.part,
                 .polygonCount = static_cast<u32>(parts[built.part].primitives.size()),
                 .large = large});
        }
    }
    return uses;
}

} // namespace corvath

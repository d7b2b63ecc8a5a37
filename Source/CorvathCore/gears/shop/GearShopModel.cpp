/*
 * Builds the shop's table by copying four parallel arrays out of the shop's code file, then puts
 * one gear of that table into a fixed slot of a module of its own. The table is read first, and a
 * failed check gives no table at all. Before a gear is shown, the holder's reset gives the module
 * its lights and channel pool; after that, advance moves the model on. Showing another gear frees
 * the slot and fills it again.
 */
#include "gears/shop/GearShopModel.h"

#include "disc/files/DiscFileIndex.h"
#include "disc/files/GameDirectories.h"
#include "disc/image/DiscImage.h"
#include "gears/packs/FieldGearModel.h"
#include "kernel/geometry/Trigonometry.h"

#include <cstring>

namespace corvath {

namespace {

constexpr s32 kShopCodeFile = 10;
// This is where the last array ends: 73,176 plus 17 scales of two bytes. Checking the file against
// it once covers every read from the four arrays.
constexpr size_t kShopCodeLength = 73'210;

/// Four arrays of one element for each gear.
constexpr size_t kModelFiles = 73'084;
constexpr size_t kScripts = 73'120;
constexpr size_t kFloorHeights = 73'140;
constexpr size_t kScales = 73'176;

constexpr u32 kShownSlot = 1;
constexpr ModelVramPlace kShownPlace{.imageX = 576, .imageY = 0, .paletteX = 0, .paletteY = 449};
/// The model is turned to face the buyer, a little from above.
constexpr s16 kShownTiltX = 32;
constexpr s16 kShownTurnY = 1024;

constexpr u16 kShopPoolSize = 64;
/// Wraps the module's frame count on every second frame, for three steps then.
constexpr u32 kQuickPaceFrames = 0x801C'B480;

// Copies the bytes, since an offset into the file need not be aligned for T. The caller must have
// checked the length.
template <typename T>
T elementOf(ByteSpan code, size_t array, size_t index)
{
    T value;
    std::memcpy(&value, code.data() + array + sizeof(T) * index, sizeof(T));
    return value;
}

/// The model's number from the first of its two files.
std::optional<s32> modelOfFile(u16 file)
{
    const s32 first = fieldGearMotionFile(0);
    const s32 last = fieldGearMotionFile(kFieldGearModelCount - 1);
    // Models take two files each and the first has an even number, so an odd one is refused; the
    // file six after the first belongs to model 3.
    if (file % 2 != 0 || file < first || file > last)
        return std::nullopt;
    return (file - first) / 2;
}

} // namespace

Result<GearShopTable> readGearShopTable(const DiscImage& disc, const DiscFileIndex& index)
{
    const DiscFileRecord* const record = index.find(kMenuDirectory, kShopCodeFile);
    if (!record)
        return failure("the gear shop's code is not on the disc");
    CORVATH_TRY(code, disc.readFileExact(*record));
    if (code.size() < kShopCodeLength)
        return failure("the gear shop's code is too short for its gears' table");

    GearShopTable table;
    for (size_t gear = 0; gear < table.size(); ++gear) {
        GearShopGear& entry = table[gear];
        // File 0 marks a gear without a model: the entry keeps kNoModel, but its other fields are
        // still read.
        if (const u16 file = elementOf<u16>(code, kModelFiles, gear); file != 0) {
            const std::optional<s32> model = modelOfFile(file);
            if (!model)
                return failure("the gear shop's gear ", gear, " reads file ", file, ", no gear model's first");
            entry.model = *model;
        }
        entry.script = elementOf<u8>(code, kScripts, gear);
        entry.floorHeight = elementOf<s16>(code, kFloorHeights, gear);
        entry.scale = elementOf<s16>(code, kScales, gear);
    }
    return table;
}

Outcome GearShopModel::reset(bool poolMayGrow, bool slowPace)
{
    poolMayGrow_ = poolMayGrow;
    slowPace_ = slowPace;
    // Both pointers must be saved before the new module replaces, and destroys, the old one.
    // References got from module() before a reset are not valid after it.
    const ArctangentTable* const arctangents = module_->arctangentTable;
    u32* const seed = module_->randomSeed;
    module_ = std::make_unique<GearModule>();
    module_->arctangentTable = arctangents;
    module_->randomSeed = seed;
    GearLighting lights{};
    // Each row gets the same first entry and the rest stay zero, so red, green and blue are lit
    // alike.
    for (MatrixRow& row : lights.colorMatrix.m)
        row[0] = 1536;
    lights.backColor = {960, 960, 960};
    module_->lights = lights;
    return module_->makeChannelPool(kShopPoolSize, poolMayGrow_);
}

Outcome GearShopModel::advance()
{
    // The constant is too large for s32 and becomes negative in the cast; the slow pace passes 0
    // instead.
    return module_->advance(slowPace_ ? 0 : static_cast<s32>(kQuickPaceFrames));
}

Outcome showGearShopModel(GearShopModel& holder, const GearShopGear& gear, LoadedGearModel files)
{
    // Checked before the slot is freed, so this failure leaves the model shown before in place.
    if (gear.model == GearShopGear::kNoModel)
        return failure("the gear shop shows a gear without a model");
    GearModule& module = holder.module();
    module.freeModelSlot(kShownSlot);
    CORVATH_CHECK(
        module.loadModelIntoSlot(kShownSlot, std::move(files.pack), std::move(files.motionPack), kShownPlace, {}));
    GearSlotModel* const model = module.modelIn(kShownSlot);
    // The root is changed below, so a model without bones has to be turned away here.
    if (!model || model->bones.empty())
        return failure("the gear shop's gear model ", gear.model, " did not load");
    model->floorY = gear.floorHeight;
    model->scale = gear.scale;
    ShortVector& angles = model->root().angles;
    // The mask wraps a negative result into one turn: an angle of 0 ends up 32 short of a full
    // turn.
    angles.x = static_cast<s16>((angles.x - kShownTiltX) & kAngleMask);
    angles.y = static_cast<s16>((angles.y - kShownTurnY) & kAngleMask);
    return module.playAnimation(kShownSlot, 0, gear.script);
}

} // namespace corvath

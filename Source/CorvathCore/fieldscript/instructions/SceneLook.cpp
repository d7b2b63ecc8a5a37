// The scene's colours, fog, sky and lights, and how its scenery drifts.
#include "field/actors/ActorPlacement.h"
#include "fieldscript/run/Instruction.h"

namespace corvath {

namespace {

// Copies script operands into state.look, the record that these handlers share, and lets the
// script move on. Light coefficients and the skybox's texture mode are checked before anything is
// written, so a refused instruction leaves the look as it was. A colour takes three operands,
// which is why the numbers after one jump by three. The skybox is filled in by three instructions,
// of which skyboxColors is the one that turns it on.
void setClearColor(Instruction& in)
{
    in.state.look.clearColor = in.colour(0);
    in.next();
}

void setAmbientColor(Instruction& in)
{
    in.state.look.ambientColor = in.colour(0);
    in.next();
}

void setDrawClip(Instruction& in)
{
    in.state.look.drawClip = {in.signedBits(0), in.signedBits(1), in.signedBits(2), in.signedBits(3)};
    in.next();
}

void setBackdropDepth(Instruction& in)
{
    in.state.look.backdropDepth = in.bits(0);
    in.next();
}

void setCullMargins(Instruction& in)
{
    in.state.look.cullMargins = in.values<2>(0);
    in.next();
}

void setFog(Instruction& in)
{
    // The two colours fill operands 0 to 5, so the signed numbers start at 6. No handler here
    // turns the fog off again.
    in.state.look.fog = {true, in.colour(0), in.colour(3), in.signedBits(6), in.signedBits(7)};
    classifyModelSlots(in.state.actorSlots, true);
    in.next();
}

/// Writes three coefficients `stride` apart. Any place inside the two matrices is accepted, their pads and
/// translations too.
void writeLightCoefficients(Instruction& in, s32 first, s32 stride)
{
    std::array<s16, 32>& matrices = in.state.look.lightMatrices;
    // The last coefficient lies two strides past the first, so with a stride of 1 a start of 29
    // ends at 31 and passes, while 30 ends at 32 and faults. The operand is signed, hence the test
    // for a negative start.
    if (first < 0 || first + 2 * stride >= std::ssize(matrices))
        return in.fault(FieldFault::IndexPastTable, in.value(0));
    for (s32 index = 0; index < 3; ++index)
        matrices[first + index * stride] = in.signedBits(1 + index);
    in.next();
}

void setLightDirection(Instruction& in)
{
    // A direction is three neighbours in a row: number 2 gives places 6, 7 and 8.
    writeLightCoefficients(in, 3 * in.value(0), 1);
}

void setLightColor(Instruction& in)
{
    // A colour is a column of its matrix: number 1 gives places 1, 4 and 7 counted from
    // kColourMatrix.
    writeLightCoefficients(in, static_cast<s32>(SceneLook::kColourMatrix) + in.value(0), 3);
}

void setSceneryScroll(Instruction& in)
{
    in.state.look.sceneryScroll = in.point(0);
    // The bit is added so that the drift mode set earlier survives.
    in.state.look.sceneryDrift |= SceneLook::kNoCulling;
    in.next();
}

void setSceneryDriftMode(Instruction& in)
{
    // The bit is turned round: it is stored when the operand lacks it and dropped when the operand
    // has it. The whole mode is replaced, including a bit that setSceneryScroll added.
    in.state.look.sceneryDrift = in.lowByte(0) ^ SceneLook::kNoCulling;
    in.next();
}

void skyboxParams(Instruction& in)
{
    constexpr size_t kTextureModes = 3;
    if (!in.requireIndex(in.word(5), kTextureModes))
        return;
    Skybox& sky = in.state.look.sky;
    sky.textureX = wrap16(in.word(0));
    sky.textureY = wrap16(in.word(1));
    // A width of 0 is stored as 1; the height is taken as it comes.
    sky.width = wrap16(in.word(2) != 0 ? in.word(2) : 1);
    sky.height = wrap16(in.word(3));
    sky.clutX = 0;
    sky.clutY = wrap16(in.word(4));
    sky.textureMode = in.word(5);
    sky.scrollFactor = wrap16(in.word(6));
    in.next();
}

void skyboxHorizon(Instruction& in)
{
    // The script gives the height last, so the order is changed on storing.
    const auto [x, z, y] = in.values<3>(0);
    in.state.look.sky.horizon = {x, y, z};
    in.next();
}

void skyboxColors(Instruction& in)
{
    Skybox& sky = in.state.look.sky;
    sky.colours = {in.colour(0), in.colour(3), in.colour(6)};
    sky.farHorizonFactor = in.signedBits(9);
    sky.fadeRange = in.signedBits(10);
    sky.fadeStart = in.signedBits(11);
    sky.enabled = true;
    in.next();
}

void setUnusedWords(Instruction& in)
{
    in.next();
}

constexpr HandlerRow kRows[] = {
    {Opcode::SetClearColor, setClearColor},
    {Opcode::SetAmbientColor, setAmbientColor},
    {Opcode::SetDrawClip, setDrawClip},
    {Opcode::SetBackdropDepth, setBackdropDepth},
    {Opcode::SetCullMargins, setCullMargins},
    {Opcode::SetFog, setFog},
    {Opcode::SetLightDirection, setLightDirection},
    {Opcode::SetLightColor, setLightColor},
    {Opcode::SetSceneryScroll, setSceneryScroll},
    {Opcode::SetSceneryDriftMode, setSceneryDriftMode},
    {Opcode::SkyboxParams, skyboxParams},
    {Opcode::SkyboxHorizon, skyboxHorizon},
    {Opcode::SkyboxColors, skyboxColors},
    {Opcode::SetUnusedWords, setUnusedWords},
};

} // namespace

HandlerRows sceneLookInstructions()
{
    return kRows;
}

} // namespace corvath

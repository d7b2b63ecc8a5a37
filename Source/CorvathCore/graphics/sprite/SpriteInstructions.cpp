// The table of sprite instructions, and those that deal with the script itself, its children and its owner.
#include "graphics/sprite/SpriteInstruction.h"

namespace corvath {

namespace {

using In = const SpriteInstruction&;

// Nothing is destroyed unless `checkObjectNamed` accepts the object for this opcode.
void destroyChildren(In in)
{
    if (in.engine.checkObjectNamed(in.object, u8(in.op)))
        in.engine.destroyChildren(in.object);
}

void animateTarget(In in)
{
    if (in.require(in.object.target))
        in.engine.startAnimation(*in.object.target, in.signedByte());
}

// `Interpreter::wait` sends only the form with the top bit set here; the other form arrives when
// the opcode is executed through `Indirect`, for instance. 0x83 makes `skipFrames` 4, while 5 adds
// a delay of `paced(6)`.
void wait(In in)
{
    if (in.signedByte() < 0)
        in.engine.skipFrames = (in.byte() & 127) + 1;
    else
        in.object.variables.addDelay(in.object.paced(in.byte() + 1));
}

void tellHost(In in)
{
    if (in.require(in.engine.host))
        in.engine.host->hostInstruction(in.object, in.byte(), in.op == SpriteOp::HostCall);
}

// The target counts from `operands.position`, which `fetch` sets to the byte after the opcode.
void spawn(In in)
{
    if (in.require(in.operands.inFile))
        in.engine.spawnFromParent(in.object, in.object.animFile, in.operands.position + in.word(), in.object.view());
}

void spawnFromHost(In in)
{
    if (!in.require(in.engine.host))
        return;
    const SpriteScriptFile& source = in.engine.host->makeModelView(SpriteKind::HostSprite, in.object.animFile);
    if (!in.require(source.file))
        return;
    // The index is looked up in the host's file, not in the object's own. If it names no
    // animation, nothing is spawned and this handler reports nothing.
    if (const std::optional<u32> header = in.engine.findAnimation(source.animationTable(), in.byte()))
        in.engine.spawnFromParent(in.object, source.file, *header, in.object.view());
}

// With a host present the instruction has no effect and is not reported as unsupported.
void setOwnerValue(In in)
{
    if (!in.engine.host)
        in.object.ownerValue = wrap16(in.op == SpriteOp::SetOwnerByte ? in.byte() : in.word());
}

void declareData(In in)
{
    in.object.hasData = true;
    // `pc` still stands on the opcode while a handler runs, so this distance counts from there: at
    // 100, a word of 20 gives 120. In `spawn` the same word would give 121.
    in.object.dataBase = in.object.pc + in.word();
}

constexpr SpriteHandler kHandlers[] = {
    {SpriteOp::DestroyChildren, destroyChildren},
    {SpriteOp::AnimateTarget, animateTarget},
    {SpriteOp::Wait, wait},
    {SpriteOp::HostCall, tellHost},
    {SpriteOp::HostSignal, tellHost},
    {SpriteOp::SetListEntry, [](In in) { in.object.state.listEntry = in.byte() & 63; }},
    {SpriteOp::Push, [](In in) { in.engine.pushStackByte(in.object, in.byte()); }},
    {SpriteOp::ReserveStack, [](In in) { in.object.variables[SpriteVariables::kStackPointer] -= in.byte(); }},
    {SpriteOp::AddCounter, [](In in) { in.object.counter += in.signedByte(); }},
    {SpriteOp::SpawnFromHost, spawnFromHost},
    {SpriteOp::SetOwnerByte, setOwnerValue},
    {SpriteOp::SetOwnerWord, setOwnerValue},
    {SpriteOp::DeclareData, declareData},
    {SpriteOp::Spawn, spawn},
    {SpriteOp::Unsupported246, [](In in) { in.require(false); }},
    {SpriteOp::Unsupported247, [](In in) { in.require(false); }},
};

using Table = std::array<void (*)(In), 256>;

// Opcodes that no group lists stay null. If two groups listed the same opcode, the later group
// would win.
Table makeTable()
{
    Table table{};
    for (const auto& group : {std::span<const SpriteHandler>(kHandlers), spriteMotionHandlers(), spriteLookHandlers(),
                              spriteArithmeticHandlers()})
        for (const SpriteHandler& handler : group)
            table[u8(handler.op)] = handler.run;
    return table;
}

} // namespace

// A code without a handler is ignored without a fault, and the interpreter still steps over it by
// its length.
void SpriteEngine::execInstruction(SpriteObject& object, u8 code, const SpriteOperands& operands)
{
    static const Table kTable = makeTable();
    if (kTable[code])
        kTable[code]({*this, object, SpriteOp(code), operands});
}

} // namespace corvath

/*
 * Builds a graph with one node for each reached instruction, numbered by ascending offset, and
 * compares two such graphs from given offsets. Instructions that are alike get the same
 * fingerprint number through a map the caller passes in, so numbers are comparable only between
 * graphs built with the same map. Jump targets stay out of the fingerprint; the comparison checks
 * them by walking the successors.
 */
#include "fieldscript/code/ScriptLabels.h"

#include "base/ByteWriter.h"
#include "field/map/EventScriptImage.h"
#include "fieldscript/code/InstructionSet.h"
#include "fieldscript/code/ScriptFlow.h"

#include <set>

namespace corvath {

namespace {

// A `Jump` chain that leads back into itself would otherwise keep `resolveJumps` going forever.
constexpr int kMaxJumpsPassed = 64;

std::string fingerprintOf(const DecodedInstruction& instruction, ByteSpan bytecode, u32 jumpTableEntries,
                          const MessageMapping& mapMessage)
{
    ByteWriter out;
    out.bytes(bytecode.subspan(instruction.offset, instruction.length));
    for (const OperandDescriptor operand : instruction.layout->operands()) {
        // Operand offsets count from the first operand, so the opcode's one or two bytes are
        // added. Zeroing the field makes two jumps to different places give the same text.
        if (operand.kind == OperandKind::Jump || operand.kind == OperandKind::Message)
            out.writeAt<u16>(opcodeLength(instruction.info->opcode) + operand.offset, 0);
    }
    // The mapped numbers go behind the instruction's bytes, so messages still count, but by what
    // they show.
    instruction.forEachOperand(OperandKind::Message,
                               [&](u32 message) { out.write<u32>(mapMessage(static_cast<u16>(message))); });
    // The table's entries lie behind the instruction, outside the copied bytes; their number keeps
    // tables of different sizes apart.
    if (instruction.info->opcode == Opcode::JumpTable)
        out.write<u32>(jumpTableEntries);
    return std::string(asText(out.data()));
}

ScriptNode nodeOf(const DecodedInstruction& instruction, ByteSpan bytecode)
{
    ScriptNode node{.offset = static_cast<u16>(instruction.offset),
                    .length = static_cast<u16>(instruction.length),
                    .isJump = instruction.info->opcode == Opcode::Jump};
    // Successors are compared by position, so this order must be the same for every graph.
    if (!instruction.info->endsFlow)
        node.successors.push_back(instruction.end());
    instruction.forEachOperand(OperandKind::Jump, [&](u32 target) { node.successors.push_back(target); });
    for (const u32 entry : jumpTableEntriesOf(instruction, bytecode)) {
        node.successors.push_back(entry);
        ++node.jumpTableEntries;
    }
    return node;
}

} // namespace

ScriptLabels ScriptLabels::build(const EventScriptImage& image, InstructionFingerprints& fingerprints,
                                 const MessageMapping& mapMessage)
{
    ScriptLabels graph;
    graph.image_ = &image;
    for (const u16 offset : checkScriptFlow(image).instructionStarts) {
        const DecodedInstruction instruction = *decodeInstruction(image.bytecode(), offset);
        ScriptNode node = nodeOf(instruction, image.bytecode());
        const std::string text = fingerprintOf(instruction, image.bytecode(), node.jumpTableEntries, mapMessage);
        // The size is read before the insertion: a new text gets the next free number, a known one
        // keeps its own.
        node.fingerprint = fingerprints.try_emplace(text, static_cast<u32>(fingerprints.size())).first->second;
        graph.nodeByOffset_[offset] = static_cast<s32>(graph.nodes_.size());
        graph.nodes_.push_back(std::move(node));
    }
    return graph;
}

s32 ScriptLabels::labelAt(u32 offset) const
{
    const auto found = nodeByOffset_.find(offset);
    return found == nodeByOffset_.end() ? kNoNode : found->second;
}

s32 ScriptLabels::resolveJumps(u32 offset) const
{
    s32 node = labelAt(offset);
    // At the limit the result is the `Jump` node reached by then, not `kNoNode`.
    for (int passed = 0; passed < kMaxJumpsPassed && node != kNoNode && nodes_[node].isJump; ++passed)
        node = labelAt(nodes_[node].successors.front());
    return node;
}

std::optional<u32> firstFlowDifference(const ScriptLabels& a, u32 offsetInA, const ScriptLabels& b, u32 offsetInB)
{
    std::vector<std::pair<u32, u32>> waiting{{offsetInA, offsetInB}};
    std::set<std::pair<s32, s32>> visited;
    while (!waiting.empty()) {
        const auto [atA, atB] = waiting.back();
        waiting.pop_back();
        const s32 inA = a.resolveJumps(atA);
        const s32 inB = b.resolveJumps(atB);
        if ((inA == kNoNode) != (inB == kNoNode))
            return atA;
        // Two flows that both arrive where no node starts count as equal here. A pair seen before
        // is not expanded again, so loops end.
        if (inA == kNoNode || !visited.emplace(inA, inB).second)
            continue;

        const ScriptNode& nodeA = a.nodes()[inA];
        const ScriptNode& nodeB = b.nodes()[inB];
        // Equal sizes are also what makes the shared index below valid for both lists.
        if (nodeA.fingerprint != nodeB.fingerprint || nodeA.successors.size() != nodeB.successors.size())
            return nodeA.offset;
        for (size_t i = 0; i < nodeA.successors.size(); ++i)
            waiting.emplace_back(nodeA.successors[i], nodeB.successors[i]);
    }
    return std::nullopt;
}

} // namespace corvath

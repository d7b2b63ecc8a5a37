/*
 * Walks a bytecode from the entry points with a stack of offsets still to visit, and notes the
 * length of each instruction it reaches. The same walk serves all chosen entries, so code they
 * share is decoded once. When the stack is empty for the last entry, a pass over the noted lengths
 * yields the instruction starts and finds overlaps.
 */
#include "fieldscript/code/ScriptFlow.h"

#include "field/map/EventScriptImage.h"
#include "fieldscript/code/InstructionSet.h"

#include <set>

namespace corvath {

namespace {

class FlowWalk {
public:
    explicit FlowWalk(ByteSpan bytecode) : bytecode_(bytecode), lengthAt_(bytecode.size()) {}

    void followFrom(u32 entryPoint)
    {
        waiting_.push_back(entryPoint);
        while (!waiting_.empty()) {
            const u32 offset = waiting_.back();
            waiting_.pop_back();
            visit(offset);
        }
    }

    ScriptFlow finish()
    {
        ScriptFlow flow;
        u32 furthestStart = 0;
        u32 furthestEnd = 0;
        for (u32 offset = 0; offset < lengthAt_.size(); ++offset) {
            if (lengthAt_[offset] == 0)
                continue;
            flow.instructionStarts.push_back(static_cast<u16>(offset));
            // With five bytes at 0010 and another instruction reached at 0012, this reports 0012,
            // since 0012 lies below the end 0015.
            if (offset < furthestEnd)
                report(offset, "reached inside the instruction at " + hexUpper(furthestStart, 4));
            // Keeping the furthest end, not the latest one, lets a long instruction still be
            // compared with what follows a short one inside it.
            if (offset + lengthAt_[offset] > furthestEnd) {
                furthestStart = offset;
                furthestEnd = offset + lengthAt_[offset];
            }
        }
        flow.problems.assign(problems_.begin(), problems_.end());
        return flow;
    }

private:
    void visit(u32 offset)
    {
        if (offset >= bytecode_.size())
            return report(offset, "a thread leaves the bytecode");
        // An offset reached before is not followed again, which is what ends the walk on loops.
        if (lengthAt_[offset] != 0)
            return;
        const std::optional<DecodedInstruction> instruction = decodeInstruction(bytecode_, offset);
        if (!instruction)
            return report(offset, "a thread reaches what is no instruction");

        lengthAt_[offset] = static_cast<u8>(instruction->length);
        instruction->forEachOperand(OperandKind::Jump, [&](u32 target) { waiting_.push_back(target); });
        for (const u32 entry : jumpTableEntriesOf(*instruction, bytecode_))
            waiting_.push_back(entry);
        if (!instruction->info->endsFlow)
            waiting_.push_back(instruction->end());
    }

    // Four hex digits in front make the set's text order the offset order for 16-bit offsets.
    void report(u32 offset, std::string_view problem) { problems_.insert(concat(hexUpper(offset, 4), ": ", problem)); }

    ByteSpan bytecode_;
    /// The length of the reached instruction at each offset; 0 where none starts.
    Bytes lengthAt_;
    std::vector<u32> waiting_;
    std::set<std::string> problems_;
};

} // namespace

ScriptFlow checkScriptFlow(const EventScriptImage& image, std::optional<size_t> onlyActor)
{
    FlowWalk walk(image.bytecode());
    for (size_t actor = 0; actor < image.actorCount(); ++actor) {
        // Without a chosen actor, `value_or` yields the loop's own actor and nothing is passed
        // over.
        if (onlyActor.value_or(actor) != actor)
            continue;
        for (size_t entry = 0; entry < kEntriesPerActor; ++entry) {
            if (image.hasEntry(actor, entry))
                walk.followFrom(image.entries[actor][entry]);
        }
    }
    return walk.finish();
}

} // namespace corvath

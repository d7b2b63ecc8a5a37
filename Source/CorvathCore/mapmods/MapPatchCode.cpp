// The code of a patch: detours from the disc's instructions into new code, entry points moved, and the new code
// itself, which goes back into the disc's code wherever the whole map's code is the disc's again.
#include "field/map/EventScriptImage.h"
#include "fieldscript/code/InstructionSet.h"
#include "fieldscript/code/ScriptMatch.h"
#include "fieldscript/text/InstructionText.h"
#include "mapmods/MapPatchParts.h"

#include <set>

namespace corvath {

namespace {

// An entry point whose code is new; `newCode` writes it as a header line in front of that code.
struct ScriptHeader {
    size_t actor = 0;
    size_t script = 0;
};

// Compares the scripts of a whole map with the disc's, node by node, and writes the difference as
// patch text. Code counts as new when the match finds no counterpart for it in the disc's. New
// code is marked if an entry point or a detour leads to it, directly or through other marked code,
// and only marked code is written out.
class CodeWriter {
public:
    CodeWriter(const MapSide& whole, const MapSide& disc, const MessagePlan& plan, const std::vector<bool>& changed)
        : whole_(whole), disc_(disc), plan_(plan), match_(matchScriptLabels(whole.labels, disc.labels, changed)),
          marked_(nodes().size()), labels_(nodes().size()), headers_(nodes().size()),
          trampolines_(disc.labels.nodes().size())
    {
        // Keeps the labels made by `nextLabel` apart from the messages' names.
        for (const std::string& name : plan.names)
            namesInUse_.insert(name);
    }

    Result<std::string> write()
    {
        // The steps depend on each other: entry points and detours give the first marks, spreading
        // needs them all, and labels are given only to marked code. The text comes last, when
        // every name it uses is known.
        CORVATH_CHECK(writeEntryPoints());
        markDetourTargets();
        CORVATH_CHECK(spreadMarks());
        nameLabels();
        return concat(detourLines(), entryLines_, newCode(), trampolineCode());
    }

private:
    const std::vector<ScriptNode>& nodes() const { return whole_.labels.nodes(); }
    const std::vector<ScriptNode>& discNodes() const { return disc_.labels.nodes(); }
    bool isNew(s32 node) const { return match_.matchOf[static_cast<size_t>(node)] == kNoNode; }

    /// Whether the instruction's first successor is the one after it, by running on.
    bool runsOn(const ScriptNode& node) const
    {
        // The nodes stand for instructions already decoded once, so the result is used without a
        // test.
        return !decodeInstruction(whole_.image.bytecode(), node.offset)->info->endsFlow;
    }

    void mark(s32 node)
    {
        // A node joins the waiting list once, the first time it is marked, so loops in the scripts
        // come to an end.
        if (!marked_[static_cast<size_t>(node)]) {
            marked_[static_cast<size_t>(node)] = true;
            waiting_.push_back(node);
        }
    }

    Outcome writeEntryPoints()
    {
        for (size_t actor = 0; actor < whole_.image.actorCount(); ++actor) {
            for (size_t script = 0; script < kEntriesPerActor; ++script)
                CORVATH_CHECK(writeEntryPoint(actor, script));
        }
        return {};
    }

    Outcome writeEntryPoint(size_t actor, size_t script)
    {
        const bool discHas = disc_.image.hasEntry(actor, script);
        if (!whole_.image.hasEntry(actor, script)) {
            // A script that only the disc has gets an entry line with offset 0: 'entry 2 5
            // @0x0000'.
            if (discHas)
                entryLines_ += concat("entry ", actor, " ", script, " ", discOffsetWord(0), "\n");
            return {};
        }
        const s32 node = whole_.labels.labelAt(whole_.image.entries[actor][script]);
        const s32 discNode = discHas ? disc_.labels.labelAt(disc_.image.entries[actor][script]) : kNoNode;
        if (node == kNoNode) {
            // Neither side's entry is at an instruction, so there is nothing to compare and the
            // disc's stays. If only the whole map's is like that, it is a failure.
            if (discHas && discNode == kNoNode)
                return {};
            return failure("actor ", actor, "'s script ", script, " begins where no instruction does");
        }
        // The disc's entry already leads to the right code, either because it is the same
        // instruction or because a detour there goes to the new one. No line is needed.
        if (discNode != kNoNode && (match_.matchOf[static_cast<size_t>(node)] == discNode ||
                                    match_.detourOf[static_cast<size_t>(discNode)] == node))
            return {};
        // The code is the disc's but begins elsewhere than the disc's entry, so only the entry
        // moves.
        if (!isNew(node)) {
            const u32 offset = discNodes()[static_cast<size_t>(match_.matchOf[static_cast<size_t>(node)])].offset;
            entryLines_ += concat("entry ", actor, " ", script, " ", discOffsetWord(offset), "\n");
            return {};
        }
        headers_[static_cast<size_t>(node)].push_back({actor, script});
        mark(node);
        return {};
    }

    void markDetourTargets()
    {
        for (const s32 node : match_.detourOf) {
            // A detour to code that the disc has needs no new code, only the trampoline that
            // `nameLabels` gives it.
            if (node != kNoNode && isNew(node))
                mark(node);
        }
    }

    Outcome spreadMarks()
    {
        while (!waiting_.empty()) {
            const ScriptNode& node = nodes()[static_cast<size_t>(waiting_.back())];
            waiting_.pop_back();
            // Jump table entries are the last successors: with 5 successors and 4 table entries,
            // the table starts at index 1.
            const size_t tableStart = node.successors.size() - node.jumpTableEntries;
            for (size_t i = 0; i < node.successors.size(); ++i) {
                const s32 next = whole_.labels.labelAt(node.successors[i]);
                if (next == kNoNode)
                    return failure("its code at ", hexUpper(node.offset, 4), " goes on into what is no instruction");
                // Spreading stops where the code is the disc's again. Jump table entries are the
                // exception: they are marked even when the disc has them, so `newCode` writes them
                // out with the rest.
                if (isNew(next) || i >= tableStart)
                    mark(next);
            }
        }
        return {};
    }

    /// Whether control comes to the node from marked code other than by running on into it.
    bool isArrivedAt(size_t target) const
    {
        for (size_t from = 0; from < nodes().size(); ++from) {
            if (!marked_[from])
                continue;
            const ScriptNode& node = nodes()[from];
            for (size_t i = 0; i < node.successors.size(); ++i) {
                // Only the first successor can be reached by running on. A branch whose target is
                // the very next instruction has it a second time, at a later index, and that one
                // counts as an arrival.
                const bool byRunningOn = i == 0 && runsOn(node);
                if (whole_.labels.labelAt(node.successors[i]) == static_cast<s32>(target) && !byRunningOn)
                    return true;
            }
        }
        return false;
    }

    std::string nextLabel()
    {
        std::string name;
        // Gives Part1, Part2 and so on, passing over any name already taken.
        do
            name = concat("Part", ++counter_);
        while (namesInUse_.contains(name));
        namesInUse_.insert(name);
        return name;
    }

    void nameLabels()
    {
        std::vector<bool> takesPlace(nodes().size());
        for (const s32 node : match_.detourOf) {
            if (node != kNoNode)
                takesPlace[static_cast<size_t>(node)] = true;
        }
        for (size_t node = 0; node < nodes().size(); ++node) {
            // A detour's target needs a label even if no marked code jumps to it. New code that is
            // only run into, or only begins a script, gets none.
            if (marked_[node] && isNew(static_cast<s32>(node)) && (takesPlace[node] || isArrivedAt(node)))
                labels_[node] = nextLabel();
        }
        // Detours to code that the disc has get a label for each site, so two sites with the same
        // target have two trampolines.
        for (size_t site = 0; site < discNodes().size(); ++site) {
            const s32 node = match_.detourOf[site];
            if (node != kNoNode && !isNew(node))
                trampolines_[site] = nextLabel();
        }
    }

    /// A label where the target is new code, else the disc's instruction that it is.
    std::string targetWord(u32 offset) const
    {
        const s32 node = whole_.labels.labelAt(offset);
        if (node == kNoNode)
            return discOffsetWord(offset);
        if (isNew(node))
            return labels_[static_cast<size_t>(node)];
        return discOffsetWord(discNodes()[static_cast<size_t>(match_.matchOf[static_cast<size_t>(node)])].offset);
    }

    std::string detourLines() const
    {
        std::string text;
        for (size_t site = 0; site < discNodes().size(); ++site) {
            const s32 node = match_.detourOf[site];
            if (node == kNoNode)
                continue;
            std::string instruction;
            // The line quotes the disc's instruction at the site, with its jump targets as the
            // disc's offsets, since that is what the patch will find there.
            formatInstruction(instruction, *decodeInstruction(disc_.image.bytecode(), discNodes()[site].offset),
                              [](u16 target) { return discOffsetWord(target); });
            const std::string& label = isNew(node) ? labels_[static_cast<size_t>(node)] : trampolines_[site];
            text += concat("detour ", discOffsetWord(discNodes()[site].offset), " to ", label, " ", trim(instruction),
                           "\n");
        }
        return text;
    }

    std::string newCode() const
    {
        std::string text;
        for (size_t index = 0; index < nodes().size(); ++index) {
            if (!marked_[index])
                continue;
            const ScriptNode& node = nodes()[index];
            // The label and the script headers come before the instruction, so that a jump and an
            // entry point both lead to it.
            if (!labels_[index].empty())
                text += labels_[index] + ":\n";
            for (const ScriptHeader& header : headers_[index])
                text += concat("actor ", header.actor, " script ", header.script, ":\n");
            formatInstruction(
                text, *decodeInstruction(whole_.image.bytecode(), node.offset),
                [this](u16 target) { return targetWord(target); },
                [this](u16 message) { return plan_.nameOf(message); });
            text += "\n";
            const u32 end = node.offset + node.length;
            const s32 next = whole_.labels.labelAt(end);
            // The instruction would run on into code that is not written here. As `spreadMarks`
            // marks every new successor, what follows must be the disc's, and a Jump goes back to
            // it.
            if (runsOn(node) && !(next != kNoNode && marked_[static_cast<size_t>(next)]))
                text += concat("    Jump ", targetWord(end), "\n");
        }
        return text;
    }

    std::string trampolineCode() const
    {
        std::string text;
        for (size_t site = 0; site < discNodes().size(); ++site) {
            if (trampolines_[site].empty())
                continue;
            const s32 node = match_.detourOf[site];
            // A detour line takes a label and not an offset, so it goes to a label of its own,
            // whose single Jump leads on to the disc's instruction. The node is no new one here,
            // so it has a match.
            const u32 offset = discNodes()[static_cast<size_t>(match_.matchOf[static_cast<size_t>(node)])].offset;
            text += concat(trampolines_[site], ":\n    Jump ", discOffsetWord(offset), "\n");
        }
        return text;
    }

    // Declared before the members built from them, because members are initialized in this order
    // and `nodes()` reads `whole_`.
    const MapSide& whole_;
    const MapSide& disc_;
    const MessagePlan& plan_;
    const ScriptMatch match_;
    std::vector<bool> marked_;
    std::vector<s32> waiting_;
    // Indexed by the whole map's nodes, like `marked_` and `headers_`, while `trampolines_` goes
    // by the disc's. An empty string means no label.
    std::vector<std::string> labels_;
    std::vector<std::vector<ScriptHeader>> headers_;
    std::vector<std::string> trampolines_;
    std::set<std::string, std::less<>> namesInUse_;
    std::string entryLines_;
    s32 counter_ = 0;
};

} // namespace

std::string discOffsetWord(u32 offset)
{
    // Four hex digits, so offset 292 is written "@0x0124".
    return "@0x" + hexUpper(offset, 4);
}

Result<std::string> writeCodeChanges(const MapSide& whole, const MapSide& disc, const MessagePlan& plan,
                                     const std::vector<bool>& changed)
{
    return CodeWriter(whole, disc, plan, changed).write();
}

} // namespace corvath

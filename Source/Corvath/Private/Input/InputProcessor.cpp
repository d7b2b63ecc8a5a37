/*
 * Keeps the processors sorted by type and offers each event down the list until one consumes it.
 */
#include "Input/InputProcessor.h"

#include <algorithm>

namespace corvath {

void FInputProcessors::RegisterInputPreProcessor(IInputProcessor& processor, EInputPreProcessorType type)
{
    // The newcomer goes behind its own type: a `PreGame` one added to `PreGame, Game` lands
    // between them.
    const auto later = std::ranges::find_if(entries_, [&](const FEntry& entry) { return entry.Type > type; });
    entries_.insert(later, {&processor, type});
}

void FInputProcessors::UnregisterInputPreProcessor(IInputProcessor& processor)
{
    std::erase_if(entries_, [&](const FEntry& entry) { return entry.Processor == &processor; });
}

// An entry removed meanwhile is still called from the copy, so its processor must live until this
// returns.
bool FInputProcessors::Process(const platform::Event& event) const
{
    // A processor may register or unregister another while it handles the event.
    for (const FEntry& entry : std::vector(entries_)) {
        if (entry.Processor->HandleEvent(event))
            return true;
    }
    return false;
}

} // namespace corvath

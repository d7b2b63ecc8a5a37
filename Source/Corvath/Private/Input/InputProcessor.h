// Watches the player's events before the game sees them. The application hands each event to its processors in the
// order of their registration, and to the player controller when none consumed it.
#pragma once

#include "Platform/Input/Event.h"

#include <vector>

namespace corvath {

class IInputProcessor {
public:
    virtual ~IInputProcessor() = default;

    /// True consumes the event: no later processor and not the game sees it.
    virtual bool HandleEvent(const platform::Event& event) = 0;
    virtual const char* GetDebugName() const = 0;
};

/// Processors of the kind `PreGame` see an event before those of the kind `Game`.
enum class EInputPreProcessorType { PreGame, Game };

class FInputProcessors {
public:
    /// The processor must stay until it is unregistered.
    void RegisterInputPreProcessor(IInputProcessor& processor, EInputPreProcessorType type);
    void UnregisterInputPreProcessor(IInputProcessor& processor);

    /// Whether a processor consumed it.
    bool Process(const platform::Event& event) const;

private:
    struct FEntry {
        IInputProcessor* Processor;
        EInputPreProcessorType Type;
    };
    std::vector<FEntry> entries_;
};

} // namespace corvath

// The player controller's input: which keys are down, where the axes stand, and the mapping of keys to the game's
// actions, with a dead zone or a sign on a mapping. The pad actions read it once a frame.
#pragma once

#include "Platform/Input/Event.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace corvath {

/// One thing the player can do, and how its value reads: as on or off, or as an amount along one axis.
struct UInputAction {
    enum class EValueType { Boolean, Axis1D };

    std::string Name;
    EValueType ValueType = EValueType::Boolean;
};

/// Below `LowerThreshold` an axis gives nothing; beyond it the value is stretched back to the full range.
struct UInputModifierDeadZone {
    float LowerThreshold = 0.2f;
    float UpperThreshold = 1.0f;
};

/// Turns the value's sign over.
struct UInputModifierNegate {};

/// A key of the action, with the modifiers of its value in the order in which they apply.
struct FEnhancedActionKeyMapping {
    const UInputAction* Action = nullptr;
    platform::Key Key;
    std::optional<UInputModifierDeadZone> DeadZone;
    std::optional<UInputModifierNegate> Negate;
};

/// A set of mappings, replaced as a whole when the bindings change.
struct UInputMappingContext {
    std::string Name;
    std::vector<FEnhancedActionKeyMapping> Mappings;

    void UnmapAll() { Mappings.clear(); }
    FEnhancedActionKeyMapping& MapKey(const UInputAction* action, platform::Key key);
};

class UEnhancedPlayerInput {
public:
    /// The context must outlive this, or be taken away first.
    void AddMappingContext(const UInputMappingContext* context) { context_ = context; }
    /// After the context has changed. Keys that are down now count for nothing until they are let go.
    void RebuildControlMappings();

    /// Events that no input processor took.
    void InputKey(const platform::Event& event);
    /// After the frame has read its input: mouse motion and the wheel count from frame to frame, and a key that went
    /// down and up in one frame is let go only now.
    void EndFrame();
    /// The application has lost the keyboard and the pads.
    void FlushPressedKeys();

    /// Down now, or went down since the last frame.
    bool IsPressed(platform::Key key) const;
    /// An axis as the device gives it; 1 for a key that is down.
    float GetRawKeyValue(platform::Key key) const;
    /// The strongest of its mappings, after their modifiers; 0 when nothing maps to it.
    float GetActionValue(const UInputAction& action) const;
    /// The wheel's notches since the last frame, away from the player positive.
    float WheelNotches() const { return wheel_; }

private:
    float KeyValue(platform::Key key) const;
    void SetDown(platform::Key key, bool down);
    void PressScrollKey(float delta);

    const UInputMappingContext* context_ = nullptr;
    std::set<platform::Key> down_;
    std::set<platform::Key> pressedThisFrame_;
    std::set<platform::Key> ignoredUntilRelease_;
    std::map<platform::Key, float> axes_;
    platform::Vec2 mouseTravel_{};
    float wheel_ = 0;
};

} // namespace corvath

// A running field in which actor 2 plays a few lines of script, while actor 1 is the player's.
#pragma once

#include "field/support/RunningField.h"

#include <gmock/gmock.h>

namespace corvath::test {

class Scene : public RunningField {
public:
    static constexpr u32 kPlayer = 2;

    /// `others` holds more actors' scripts; the map's own script is not used.
    explicit Scene(const std::string& lines, const std::string& others = "", TestMap map = {});
    /// For a disc with more files, made of `mapOf`.
    explicit Scene(const sample::DiscBuilder& disc) : RunningField(disc, 1) {}

    static TestMap mapOf(const std::string& lines, const std::string& others = "", TestMap map = {});

    /// Enters the map, lets it fade in and starts the lines, which have not run yet.
    Outcome begin();
    bool ended();

    /// Ticks of the scripts alone, so that what they ask of the frame driver stays as they leave it. It stops when
    /// the lines have ended.
    Outcome runScripts(int ticks = 20);
    /// `begin`, then `runScripts`.
    Outcome run();
    /// Whole frames until the lines have ended; gives how many.
    Result<int> play();

    FieldActor& player() { return actor(kPlayer); }
    GameState& gameState() { return kernel.gameState; }
    /// `count` variables from var[400] on.
    std::vector<s16> results(size_t count);
};

} // namespace corvath::test

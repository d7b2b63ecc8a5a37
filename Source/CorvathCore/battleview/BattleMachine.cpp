#include "battleview/BattleMachine.h"

#include "battleview/show/PartySpriteLoader.h"

namespace corvath {

BattleMachine::BattleMachine() = default;
BattleMachine::~BattleMachine() = default;

void BattleMachine::latchFirstError(StopCode code, const char* message)
{
    if (stopCode_ != StopCode::None)
        return;
    stopCode_ = code;
    stopMessage_ = message;
}

} // namespace corvath

#include "battleview/BattleMachine.h"

namespace corvath {

void BattleMachine::latchFirstError(StopCode code, const char* message)
{
    if (stopCode_ != StopCode::None)
        return;
    stopCode_ = code;
    stopMessage_ = message;
}

} // namespace corvath

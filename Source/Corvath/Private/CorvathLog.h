// The application's log category.
#pragma once

#include "Platform/System/Log.h"

namespace corvath {

inline constexpr platform::LogCategory LogCorvath{"LogCorvath", platform::LogLevel::Log};

} // namespace corvath

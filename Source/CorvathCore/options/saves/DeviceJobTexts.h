// What the pages say of a device job: the failure texts that the saves manager and the device content rows share,
// and how far a copy has come.
#pragma once

#include "menu/base/DeviceFiles.h"
#include "options/rows/OptionRow.h"

#include <optional>
#include <string_view>

namespace corvath {

/// None for the failures that show nothing; `name` is the file the job was at.
std::optional<HelpLines> deviceErrorLines(DeviceJobError error, std::string_view name);

/// Bytes done out of bytes to do, in percent; 0 while the total is not known.
u64 copyPercent(const DeviceFileStatus& status);

/// A job's name as the rows show it, cut to `limit` characters.
std::string deviceJobName(const DeviceFileStatus& status, size_t limit);

} // namespace corvath

// Where a failing sink is reported: "FatalError.txt" in the working folder,
// or standard error when even that cannot be written. Never throws and never
// goes back through Log (a failing sink must not feed itself).
#pragma once

#include <string_view>

void ReportLogFailure(std::string_view text);

// Reads the app configuration from the launch arguments: the first argument
// that begins with "AppConfig:" carries Base64 of a UTF-8 JSON text (not
// parsed here). Only the first such argument is examined.
#pragma once

#include <string>
#include <vector>

namespace launch {

// The decoded text, "" when no argument carries one or its payload does not
// decode (that failure goes to the console's exception log). Every step is
// logged as warnings, the way the first launcher reports what it was given.
std::string ReadAppConfig(const std::vector<std::string>& args);

}  // namespace launch

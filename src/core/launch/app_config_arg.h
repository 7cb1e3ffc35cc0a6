// Reads the app configuration from the launch arguments: the first argument
// that begins with "AppConfig:" carries Base64 of a UTF-8 JSON text (not
// parsed here). Only the first such argument is examined.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/app/app_platform.h"

namespace launch {

// Android form: the payload is the second ':'-separated piece; one that does
// not decode goes to the console's exception log and reads as "". Desktop
// player form: the payload runs up to a closing character; a failure there
// ends the reading (nullopt, reason in `error`). Other platforms have no
// configuration (""). Every step is logged as warnings, the way the first
// launcher reports what it was given.
std::optional<std::string> ReadAppConfig(engine::RuntimePlatform platform, const std::vector<std::string>& args,
                                         std::string& error);

}  // namespace launch

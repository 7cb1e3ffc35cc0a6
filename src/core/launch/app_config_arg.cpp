/*
 * Finds the first launch argument with the configuration prefix, cuts out its Base64 payload by
 * the platform's rule and decodes it to UTF-8 text. An empty result means that no configuration
 * was given or that an Android payload did not decode. No value at all marks a desktop failure,
 * explained in the error text.
 */
#include "core/launch/app_config_arg.h"

#include <optional>
#include <string_view>

#include "platform/codec/base64.h"
#include "platform/codec/utf.h"
#include "platform/console/console.h"

namespace launch {

namespace {

constexpr std::string_view kPrefix = "AppConfig:";

// Ill-formed UTF-8 is replaced, never refused, as the platform's decoder does.
std::optional<std::string> DecodePayload(std::string_view payload) {
  auto bytes = engine::Base64::Decode(payload);
  if (!bytes) return std::nullopt;
  return engine::Utf8FromBytes(*bytes);
}

}  // namespace

std::optional<std::string> ReadAppConfig(engine::RuntimePlatform platform, const std::vector<std::string>& args,
                                         std::string& error) {
  const bool desktop = platform == engine::RuntimePlatform::WindowsPlayer;
  if (!desktop && platform != engine::RuntimePlatform::AndroidPlayer) return std::string();
  std::string result;
  engine::Console::Warning("HotUpdateLauncher GetCommandLineArgs");
  for (const auto& arg : args) {
    engine::Console::Warning("HotUpdateLauncher GetCommandLineArgs11: " + arg);
    if (!std::string_view(arg).starts_with(kPrefix)) continue;
    engine::Console::Warning("HotUpdateLauncher AppConfig");
    if (desktop) {
      // The desktop launcher wraps the payload in one closing character.
      if (arg.size() < kPrefix.size() + 1) {
        error = "the AppConfig argument has no closing character";
        return std::nullopt;
      }
      // For "AppConfig:e30=#" the length is 15 - 10 - 1 = 4, so "e30=" is decoded to "{}". The
      // closing character is dropped whatever it is.
      auto decoded = DecodePayload(std::string_view(arg).substr(kPrefix.size(), arg.size() - kPrefix.size() - 1));
      if (!decoded) {
        error = "the AppConfig argument is not Base64";
        return std::nullopt;
      }
      result = std::move(*decoded);
    } else {
      // The payload is the second ':'-separated piece of the argument.
      std::string_view rest = std::string_view(arg).substr(kPrefix.size());
      // "AppConfig:e30=:x" yields "e30=". Without a second colon, find gives npos and substr takes
      // the rest of the argument.
      auto decoded = DecodePayload(rest.substr(0, rest.find(':')));
      if (!decoded) {
        engine::Console::Exception("HotUpdateLauncher: the AppConfig argument is not Base64");
      } else {
        result = std::move(*decoded);
      }
    }
    engine::Console::Warning("HotUpdateLauncher Cmd：" + result);
    break;
  }
  return result;
}

}  // namespace launch

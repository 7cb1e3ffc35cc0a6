#include "core/launch/app_config_arg.h"

#include <optional>
#include <string_view>

#include "platform/console/console.h"

namespace launch {

namespace {

constexpr std::string_view kPrefix = "AppConfig:";

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      char c = text[i + k];
      bool last_group = i + 4 == text.size();
      if (c == '=' && last_group && k >= 2) {
        v[k] = 0;
        ++pad;
        continue;
      }
      if (pad) return std::nullopt;
      v[k] = Base64Value(c);
      if (v[k] < 0) return std::nullopt;
    }
    uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
    out.push_back(static_cast<char>(n >> 16));
    if (pad < 2) out.push_back(static_cast<char>((n >> 8) & 0xFF));
    if (pad < 1) out.push_back(static_cast<char>(n & 0xFF));
  }
  return out;
}

// Strict form: the JSON reader downstream must never see broken sequences.
bool IsUtf8(std::string_view text) {
  static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    size_t extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 4;
    if (extra == 4 || text.size() - i <= extra) return false;
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (size_t k = 1; k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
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
      auto decoded = DecodeBase64(std::string_view(arg).substr(kPrefix.size(), arg.size() - kPrefix.size() - 1));
      if (!decoded || !IsUtf8(*decoded)) {
        error = "the AppConfig argument is not Base64 of UTF-8 text";
        return std::nullopt;
      }
      result = std::move(*decoded);
    } else {
      // The payload is the second ':'-separated piece of the argument.
      std::string_view rest = std::string_view(arg).substr(kPrefix.size());
      auto decoded = DecodeBase64(rest.substr(0, rest.find(':')));
      if (!decoded || !IsUtf8(*decoded)) {
        engine::Console::Exception("HotUpdateLauncher: the AppConfig argument is not Base64 of UTF-8 text");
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

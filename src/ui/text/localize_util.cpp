/*
 * Converts text between simplified and traditional Chinese one character at a time, with one
 * dictionary per direction. The first Get loads the table into a single State, which the other
 * functions share until Reset drops it. ToLanguageString picks the direction by language, which
 * answers the manually set value or else the saved preference, and failing that the application
 * configuration. Convert then walks the UTF-8 text, replaces the characters it finds and leaves
 * the rest as it was. SetToLauguage adds or overrides pairs in the loaded state.
 */
#include "ui/text/localize_util.h"

#include <charconv>
#include <memory>
#include <optional>

#include "core/util/qstring.h"
#include "platform/assets/resources.h"
#include "platform/assets/text_asset.h"
#include "platform/codec/utf.h"
#include "platform/console/console.h"
#include "platform/prefs/prefs.h"
#include "resources/config/resource_loader_config.h"

namespace GameEngine {
namespace {

bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// Calls `add(traditional, simplified)` per complete pair. A pair with a
// surrogate half stands for a character outside the basic plane, which one
// code unit cannot replace, so it is skipped; a last unit without a partner
// is dropped.
template <class Add>
void ForEachPair(std::string_view text, Add add) {
  const std::u16string units = engine::Utf8ToUtf16(text);
  // The text "ABCD" gives the pairs (A, B) and (C, D). Two characters outside the basic plane fill
  // four units, two whole steps, so the pairs after them stay aligned.
  for (size_t i = 0; i + 1 < units.size(); i += 2) {
    if (IsSurrogate(units[i]) || IsSurrogate(units[i + 1])) continue;
    add(units[i], units[i + 1]);
  }
}

// A whole decimal 32-bit number, spaces around it allowed.
std::optional<int> ParseInt(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  // from_chars accepts a minus sign but no plus, so the plus is removed first: " +40 " gives 40.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Leftover characters refuse the whole text, so "12a" is no number.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// One code point of well-formed UTF-8 at `i`, advancing `i`; a byte that
// starts no well-formed sequence is answered as itself with `valid` false.
char32_t NextCodePoint(std::string_view s, size_t& i, bool& valid) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  valid = true;
  if (b0 < 0x80) return ++i, b0;
  const int length = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
  if (length == 0 || i + length > s.size()) return valid = false, ++i, b0;
  // The mask keeps the payload bits of the first byte. For E4 B8 AD the length is 3 and the mask
  // 0x0F, so cp goes from 0x4 to 0x138 to 0x4E2D.
  char32_t cp = b0 & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return valid = false, ++i, b0;
    cp = (cp << 6) | (b & 0x3F);
  }
  i += length;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

LocalizeUtil::State LocalizeUtil::Load() {
  State state;
  state.ConvertFontNames = {"Arial", "W120", "W220_cu", "W220_xi", "FZBWKSJW"};
  const auto table = engine::Resources::Load<engine::TextAsset>(kTableAsset);
  if (!table) {
    engine::Console::Error(std::string("LocalizeUtil: the character table '") + kTableAsset +
                           "' is not among the built-in resources; texts pass unconverted");
    // Get keeps this state without pairs, so the load is not tried again before a Reset.
    return state;
  }
  // The first pair for a character wins.
  ForEachPair(table->text(), [&](char16_t t, char16_t s) {
    state.TraditionalDictionary.try_emplace(s, t);
    state.SimpifiedDictionary.try_emplace(t, s);
  });
  return state;
}

LocalizeUtil::State& LocalizeUtil::Get() {
  std::unique_ptr<State>& slot = Slot();
  if (!slot) slot = std::make_unique<State>(Load());
  return *slot;
}

std::unique_ptr<LocalizeUtil::State>& LocalizeUtil::Slot() {
  static std::unique_ptr<State> state;
  return state;
}

void LocalizeUtil::Reset() { Slot().reset(); }

int LocalizeUtil::language() {
  State& state = Get();
  // Without manual control the value is worked out anew on each call, so a changed preference
  // counts from the next call and a value set by hand is overwritten. A saved 0 counts as no
  // choice.
  if (!state.manual) {
    const int saved = engine::Prefs::GetInt(kLanguagePref, 0);
    state.language = saved != 0 ? saved : InnerLanguage();
  }
  return state.language;
}

void LocalizeUtil::set_language(int value) {
  State& state = Get();
  // Ignored without manual control, so IsManualControl has to be set first.
  if (state.manual) state.language = value;
}

bool LocalizeUtil::IsManualControl() { return Get().manual; }
void LocalizeUtil::set_IsManualControl(bool value) { Get().manual = value; }

int LocalizeUtil::InnerLanguage() {
  State& state = Get();
  // -1 stands for no value yet. Text that is missing or no number leaves it at -1, so the next
  // call asks the configuration again.
  if (state.appConfigLanguage == -1) {
    std::string text;
    try {
      text = ResourceLoaderConfig::GetAppConfigProperty(kLanguageProperty);
    } catch (const std::exception& e) {
      engine::Console::Error(std::string("LocalizeUtil: the app configuration cannot be read: ") + e.what());
    }
    if (const std::optional<int> value = ParseInt(text)) {
      state.appConfigLanguage = *value == 0 ? static_cast<int>(LanguageType::ChineseSimplified) : *value;
    }
  }
  return state.appConfigLanguage;
}

std::string LocalizeUtil::ToLanguageString(std::string_view text) {
  switch (language()) {
    case static_cast<int>(LanguageType::ChineseSimplified):
      return ToSimpifiedChinese(text);
    case static_cast<int>(LanguageType::ChineseTraditional):
      return ToTraditionalChinese(text);
    // A number that matches neither language gives the text back unchanged.
    default:
      return std::string(text);
  }
}

std::string LocalizeUtil::ToTraditionalChinese(std::string_view text) {
  return Convert(text, Get().TraditionalDictionary);
}

std::string LocalizeUtil::ToSimpifiedChinese(std::string_view text) { return Convert(text, Get().SimpifiedDictionary); }

std::string LocalizeUtil::Convert(std::string_view text, const std::unordered_map<char16_t, char16_t>& map) {
  std::string& builder = QString::GetShareStringBuilder();
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    bool valid = true;
    const char32_t cp = NextCodePoint(text, i, valid);
    if (!valid) {
      // A malformed byte is copied through by itself, and the walk goes on at the next byte.
      builder.push_back(text[start]);
      continue;
    }
    // The range test guards the cast: 0x14E2D would be cut to 0x4E2D and match another character.
    const auto found = cp < 0x10000 ? map.find(static_cast<char16_t>(cp)) : map.end();
    if (found == map.end()) {
      builder.append(text.substr(start, i - start));
    } else {
      AppendUtf8(builder, found->second);
    }
  }
  // The return type makes this a copy, so later use of the shared buffer does not touch the
  // result.
  return builder;
}

void LocalizeUtil::SetToLauguage(std::string_view pairs) {
  State& state = Get();
  ForEachPair(pairs, [&](char16_t t, char16_t s) {
    // Assignment lets a later pair win, unlike the table load, where the first one stays.
    state.TraditionalDictionary[s] = t;
    state.SimpifiedDictionary[t] = s;
  });
}

bool LocalizeUtil::IsCovertFontByFontName(std::string_view fontName) {
  // The names come from the fixed list set in Load.
  return Get().ConvertFontNames.contains(std::string(fontName));
}

}  // namespace GameEngine

// Simplified and traditional Chinese texts: which script the player wants
// (the saved choice, else the app configuration) and character-by-character
// conversion in either direction from one table of character pairs, the
// built-in text asset "languageCT" (see docs/ui.md for where it comes from).
//
// Main thread only: both conversions build their result in the one shared
// text builder of QString.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace GameEngine {

enum class LanguageType { ChineseSimplified = 1, ChineseTraditional = 2 };

class LocalizeUtil {
 public:
  static constexpr const char* kTableAsset = "languageCT";
  static constexpr const char* kLanguagePref = "Language_ID";
  static constexpr const char* kLanguageProperty = "Language";

  // The active script (1 or 2; any other value converts nothing). Computed
  // afresh at every read unless IsManualControl is set; a write counts only
  // while it is set.
  static int language();
  static void set_language(int value);
  static bool IsManualControl();
  static void set_IsManualControl(bool value);

  // The script the app configuration names ("Language", 0 read as 1); -1
  // while it is missing or not a number, and read again next time.
  static int InnerLanguage();

  static std::string ToLanguageString(std::string_view text);
  static std::string ToTraditionalChinese(std::string_view text);
  static std::string ToSimpifiedChinese(std::string_view text);
  // Adds or overwrites pairs given in the table's layout: traditional, then
  // simplified, without separators.
  static void SetToLauguage(std::string_view pairs);

  static bool IsChineseSimplified() { return language() == static_cast<int>(LanguageType::ChineseSimplified); }
  static bool IsChineseTraditional() { return language() == static_cast<int>(LanguageType::ChineseTraditional); }
  // Exact, case-sensitive.
  static bool IsCovertFontByFontName(std::string_view fontName);

  // Drops the loaded table and every setting, so the next use loads afresh (tests).
  static void Reset();

 private:
  struct State {
    int language = static_cast<int>(LanguageType::ChineseSimplified);
    bool manual = false;
    int appConfigLanguage = -1;
    std::unordered_map<char16_t, char16_t> TraditionalDictionary;
    std::unordered_map<char16_t, char16_t> SimpifiedDictionary;
    std::unordered_set<std::string> ConvertFontNames;
  };
  static std::unique_ptr<State>& Slot();
  static State& Get();
  static State Load();
  static std::string Convert(std::string_view text, const std::unordered_map<char16_t, char16_t>& map);
};

}  // namespace GameEngine

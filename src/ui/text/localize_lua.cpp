// The text conversion for the scripts, which call it for every text they show.
#include <string>

#include "platform/lua/lua_bind.h"
#include "ui/text/localize_util.h"
#include "ui/ui_bindings.h"

void BindLocalizeClasses() {
  using GameEngine::LocalizeUtil;
  // These are names for the scripts only; language itself is a plain int and may hold a number
  // outside these two.
  engine::lua::BindEnum<GameEngine::LanguageType>("GameEngine.LanguageType")
      .Value("ChineseSimplified", GameEngine::LanguageType::ChineseSimplified)
      .Value("ChineseTraditional", GameEngine::LanguageType::ChineseTraditional);
  // The keys are what the scripts call, odd spellings included, so renaming one breaks its
  // callers. Assigning language has an effect only while IsManualControl is true, and
  // InnerLanguage has no setter. The lambdas take the text as std::string, which stays alive for
  // the whole call.
  engine::lua::Bind<LocalizeUtil>("GameEngine.LocalizeUtil")
      .StaticProperty("language", &LocalizeUtil::language, &LocalizeUtil::set_language)
      .StaticProperty("IsManualControl", &LocalizeUtil::IsManualControl, &LocalizeUtil::set_IsManualControl)
      .StaticProperty("InnerLanguage", &LocalizeUtil::InnerLanguage)
      .Static("ToLanguageString", [](std::string text) { return LocalizeUtil::ToLanguageString(text); })
      .Static("ToTraditionalChinese", [](std::string text) { return LocalizeUtil::ToTraditionalChinese(text); })
      .Static("ToSimpifiedChinese", [](std::string text) { return LocalizeUtil::ToSimpifiedChinese(text); })
      .Static("SetToLauguage", [](std::string pairs) { LocalizeUtil::SetToLauguage(pairs); })
      .Static("IsChineseSimplified", &LocalizeUtil::IsChineseSimplified)
      .Static("IsChineseTraditional", &LocalizeUtil::IsChineseTraditional)
      .Static("IsCovertFontByFontName",
              [](std::string fontName) { return LocalizeUtil::IsCovertFontByFontName(fontName); });
}

// The scripts' view of the text helpers. QString's shared builder stays
// native (a script cannot append to a native buffer); Format takes its
// arguments as one array, as the scripts build it. GetEnum is generic and
// enumeration values reach the scripts as numbers, so it stays native too.
#include <string>
#include <vector>

#include "core/util/qstring.h"
#include "core/util/string_buff.h"
#include "core/util/string_utils.h"
#include "core/util/util_bindings.h"
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_value.h"

namespace {

using engine::lua::Bind;
using engine::lua::LuaValue;
using Nox::StringUtils;

// Script values as formatter arguments: what they print as in the scripts.
engine::FormatArg ToFormatArg(const LuaValue& v, std::vector<std::string>& texts) {
  switch (v.type()) {
    case LuaValue::Type::Boolean:
      return v.AsBool();
    case LuaValue::Type::Integer:
      return v.AsInteger();
    case LuaValue::Type::Number:
      return v.AsNumber();
    case LuaValue::Type::String:
      return std::string_view(v.AsString());
    case LuaValue::Type::Nil:
      return std::string_view();
    default:
      return std::string_view(texts.emplace_back(v.type() == LuaValue::Type::Table ? "table" : "function"));
  }
}

// Script nil is the null text, which the conversions answer with their default.
template <auto Fn, class... A>
auto NullIsEmpty(const std::optional<std::string>& s, A... rest) {
  return Fn(s ? std::string_view(*s) : std::string_view(), rest...);
}

// Null text comes back as it went in.
template <std::string (*Fn)(std::string_view)>
std::optional<std::string> NullStays(const std::optional<std::string>& s) {
  return s ? std::optional<std::string>(Fn(*s)) : std::nullopt;
}

// What the scripts hold as the buffer's instance. The singleton itself is no
// engine object: it may outlive the object table at exit. This stand-in is
// made on first use, after the table, so it is ended before it.
class ScriptStringBuff : public engine::Object {
 public:
  static ScriptStringBuff* Get() {
    static ScriptStringBuff instance;
    return &instance;
  }
  static Nox::StringBuff& Buffer() { return *Nox::StringBuff::Instance(); }
};

int32_t ToInt32(std::string_view s) { return StringUtils::ToInt32(s); }
int32_t ToInt32Base(std::string_view s, int fromBase) { return StringUtils::ToInt32(s, fromBase); }

}  // namespace

void BindStringClasses() {
  Bind<QString>("QString")
      .Static("Format",
              [](std::string_view src, const std::vector<LuaValue>& values) {
                std::vector<std::string> texts;
                texts.reserve(values.size());
                std::vector<engine::FormatArg> args;
                for (const LuaValue& v : values) args.push_back(ToFormatArg(v, texts));
                return QString::Format(src, args);
              })
      .Static("Concat", [](std::string_view a, std::string_view b) { return QString::Concat(a, b); })
      .Static("Concat",
              [](std::string_view a, std::string_view b, std::string_view c) { return QString::Concat(a, b, c); });

  using B = ScriptStringBuff;
  Bind<B>("Nox.StringBuff")
      .Base<engine::Object>()
      .StaticProperty("Instance", &B::Get)
      .Method("Clear", [](B&) { B::Buffer().Clear(); })
      .Method("Add", [](B&, std::string_view add) { B::Buffer().Add(add); })
      .Method("AddNewLine", [](B&, std::string_view add) { B::Buffer().AddNewLine(add); })
      .Method("Inert", [](B&, int index, std::string_view s) { B::Buffer().Inert(index, s); })
      .Method("ToString", [](B&) { return B::Buffer().ToString(); });

  Bind<StringUtils::RichTextStyle>("Nox.StringUtils.RichTextStyle")
      .Base<engine::Object>()
      .Constructor<std::string, std::string>()
      .Property("styleType", &StringUtils::RichTextStyle::styleType)
      .Property("styleParam", &StringUtils::RichTextStyle::styleParam);

  Bind<StringUtils>("Nox.StringUtils")
      .Static("ToInt32", &NullIsEmpty<&ToInt32>)
      .Static("ToInt32", &NullIsEmpty<&ToInt32Base, int>)
      .Static("ToUint32", &NullIsEmpty<&StringUtils::ToUint32>)
      .Static("ToInt64", &NullIsEmpty<&StringUtils::ToInt64>)
      .Static("ToDouble", &NullIsEmpty<&StringUtils::ToDouble>)
      .Static("ToFloat", &NullIsEmpty<&StringUtils::ToFloat>)
      .Static("ToBool", &NullIsEmpty<&StringUtils::ToBool, bool>)
      .Static("Wrap", &NullStays<&StringUtils::Wrap>)
      .Static("WrapSlash", &NullStays<&StringUtils::WrapSlash>)
      .Static("WrapSpace", &NullStays<&StringUtils::WrapSpace>)
      .Static("FormatStr", &NullStays<&StringUtils::FormatStr>)
      .Static("StringReplace", &StringUtils::StringReplace)
      .Static("SetRichTextBold", &StringUtils::SetRichTextBold)
      .Static("SetRichTextItalic", &StringUtils::SetRichTextItalic)
      .Static("SetRichTextSize", &StringUtils::SetRichTextSize)
      .Static("SetRichTextColor",
              [](std::string_view s, std::string_view color) { return StringUtils::SetRichTextColor(s, color); })
      .Static("SetRichTextColor",
              [](std::string_view s, float r, float g, float b, float a) {
                return StringUtils::SetRichTextColor(s, glm::vec4(r, g, b, a));
              })
      .Static("SetRichText",
              [](std::string_view s, const std::optional<std::vector<StringUtils::RichTextStyle*>>& styles) {
                std::vector<StringUtils::RichTextStyle> args;
                if (styles) {
                  for (const auto* style : *styles) {
                    if (style) args.push_back(*style);
                  }
                }
                return StringUtils::SetRichText(s, args);
              })
      .Static("CheckStringChineseReg", &StringUtils::CheckStringChineseReg)
      .Static("IsOnlyContainsChinese", &StringUtils::IsOnlyContainsChinese)
      .Static("FormatDateSize", &StringUtils::FormatDateSize)
      .Static("FormatJsonString", &StringUtils::FormatJsonString);
}

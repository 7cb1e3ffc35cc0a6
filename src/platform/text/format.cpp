/*
 * Expands composite format strings in one pass from left to right. FormatArgsTo copies literal
 * text, folds doubled braces and gives each placeholder to ReadPlaceholder, which parses it and
 * moves the shared index past its end. The chosen argument then appends itself through AppendTo,
 * and padding is added around that text. Any error throws FormatError by way of Fail or a value
 * formatter, leaving what was already appended in the output.
 */
#include "platform/text/format.h"

#include "platform/text/number_format.h"

namespace engine {
namespace {

// Beyond this an alignment is a typo, not a layout; refusing it also keeps a
// hostile format string from asking for gigabytes of padding.
constexpr long kMaxAlignment = 100000;
constexpr std::size_t kMaxIndex = 1000000;

[[noreturn]] void Fail(std::string_view format, std::size_t column, std::string_view why) {
  throw FormatError("bad format string \"" + std::string(format) + "\" at column " + std::to_string(column) + ": " +
                    std::string(why));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx), so a two-byte "é" takes one
// column of an alignment.
std::size_t CodePoints(std::string_view text) {
  std::size_t n = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// The specifier is a view into the format string and stays empty without a ':'. A negative
// alignment means left-aligned.
struct Placeholder {
  std::size_t index = 0;
  long alignment = 0;
  std::string_view specifier;
};

// Reads "{index[,alignment][:specifier]}" with format[i] == '{'; leaves i past the '}'.
Placeholder ReadPlaceholder(std::string_view format, std::size_t& i) {
  const std::size_t open = i++;
  auto skip_spaces = [&] {
    while (i < format.size() && format[i] == ' ') ++i;
  };
  Placeholder p;
  if (i >= format.size() || !IsDigit(format[i])) Fail(format, open, "a placeholder must start with an argument index");
  for (; i < format.size() && IsDigit(format[i]); ++i) {
    p.index = p.index * 10 + static_cast<std::size_t>(format[i] - '0');
    // Checked after each digit, so a long run of digits is refused before the index can overflow;
    // the alignment loop does the same.
    if (p.index > kMaxIndex) Fail(format, open, "argument index is too large");
  }
  skip_spaces();
  if (i < format.size() && format[i] == ',') {
    ++i;
    skip_spaces();
    // The sign must touch its digits, while spaces are accepted before it and after the number:
    // "{0, -10 }" gives -10.
    const bool left = i < format.size() && format[i] == '-';
    if (left) ++i;
    if (i >= format.size() || !IsDigit(format[i])) Fail(format, open, "alignment must be a number");
    for (; i < format.size() && IsDigit(format[i]); ++i) {
      p.alignment = p.alignment * 10 + (format[i] - '0');
      if (p.alignment > kMaxAlignment) Fail(format, open, "alignment is too large");
    }
    if (left) p.alignment = -p.alignment;
    skip_spaces();
  }
  if (i < format.size() && format[i] == ':') {
    // Everything up to the first '}' belongs to the specifier, spaces included, so it can't
    // contain a brace.
    const std::size_t start = ++i;
    while (i < format.size() && format[i] != '}') {
      if (format[i] == '{') Fail(format, open, "'{' inside a format specifier");
      ++i;
    }
    p.specifier = format.substr(start, i - start);
  }
  if (i >= format.size() || format[i] != '}') Fail(format, open, "placeholder is not closed with '}'");
  ++i;
  return p;
}

}  // namespace

// Bool, char and string ignore the specifier; the other kinds hand it to their own formatter.
void FormatArg::AppendTo(std::string& out, std::string_view format) const {
  switch (kind_) {
    case Kind::Bool:
      out.append(bool_ ? "True" : "False");
      break;
    case Kind::Char:
      out.push_back(char_);
      break;
    case Kind::Integer:
      AppendInteger(out, integer_.magnitude, integer_.negative, integer_.byte_width, format);
      break;
    case Kind::Float:
      AppendFloat(out, float_, format);
      break;
    case Kind::Double:
      AppendDouble(out, double_, format);
      break;
    case Kind::String:
      out.append(string_);
      break;
    case Kind::DateTime:
      AppendDateTime(out, *date_time_, format);
      break;
  }
}

void FormatArgsTo(std::string& out, std::string_view format, std::span<const FormatArg> args) {
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    // Tested before the placeholder case, so "{{0}}" prints "{0}" and uses no argument.
    if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
      out.push_back('{');
      i += 2;
    } else if (c == '}') {
      if (i + 1 >= format.size() || format[i + 1] != '}') Fail(format, i, "'}' must be doubled outside a placeholder");
      out.push_back('}');
      i += 2;
    } else if (c == '{') {
      // Saved because ReadPlaceholder advances i, and an error should point at the opening brace.
      const std::size_t column = i;
      const Placeholder p = ReadPlaceholder(format, i);
      if (p.index >= args.size())
        Fail(format, column,
             "placeholder {" + std::to_string(p.index) + "} has no argument (" + std::to_string(args.size()) + " given)");
      const std::size_t start = out.size();
      args[p.index].AppendTo(out, p.specifier);
      const std::size_t width = static_cast<std::size_t>(p.alignment < 0 ? -p.alignment : p.alignment);
      // Measures only what this argument appended. For "{0,8:F2}" and 1.5, "1.50" has length 4, so
      // four spaces go in front.
      const std::size_t length = CodePoints(std::string_view(out).substr(start));
      if (length < width) {
        if (p.alignment > 0) out.insert(start, width - length, ' ');
        else out.append(width - length, ' ');
      }
    } else {
      // The character at i is no brace here, so end lies beyond i and the loop advances.
      const std::size_t next = format.find_first_of("{}", i);
      const std::size_t end = next == std::string_view::npos ? format.size() : next;
      out.append(format.substr(i, end - i));
      i = end;
    }
  }
}

}  // namespace engine

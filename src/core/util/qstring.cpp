/*
 * Builds text in two static strings: a private one for Format and Concat, and another handed out
 * to callers. Keeping them apart means that a Format call leaves text being built in the shared
 * one intact.
 */
#include "core/util/qstring.h"

namespace {

std::string& PrivateBuilder() {
  static std::string builder;
  return builder;
}

}  // namespace

std::string& QString::GetShareStringBuilder() {
  static std::string shared;
  shared.clear();
  return shared;
}

std::string QString::Format(std::string_view src, std::span<const engine::FormatArg> args) {
  std::string& builder = PrivateBuilder();
  // Clearing first also drops partial text left by a call that threw.
  builder.clear();
  engine::FormatArgsTo(builder, src, args);
  return builder;
}

std::string QString::Concat(std::string_view s1, std::string_view s2) {
  std::string& builder = PrivateBuilder();
  builder.clear();
  builder.append(s1).append(s2);
  return builder;
}

std::string QString::Concat(std::string_view s1, std::string_view s2, std::string_view s3) {
  std::string& builder = PrivateBuilder();
  builder.clear();
  builder.append(s1).append(s2).append(s3);
  return builder;
}

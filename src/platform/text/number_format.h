// Culture-neutral numeric text in the composite formatter's notation:
// standard specifiers ("D5", "X2", "F7", "N", "E", "G", "P", "R") and custom
// patterns ("0.##", "#,##0", "000", "0.00;(0.00);zero", "0%").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// `magnitude` with `negative` is the value; `byte_width` is the type's size,
// which two's-complement hexadecimal ("X") of a negative value needs.
void AppendInteger(std::string& out, std::uint64_t magnitude, bool negative, int byte_width, std::string_view format);
void AppendDouble(std::string& out, double value, std::string_view format);
void AppendFloat(std::string& out, float value, std::string_view format);

// Decimal digits of `value`, zero-padded to at least `min_digits`.
void AppendDecimal(std::string& out, std::uint64_t value, int min_digits = 1);

}  // namespace engine

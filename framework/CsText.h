#pragma once

#include <any>
#include <cstdint>
#include <string>

namespace Orvane {

// The text a value has in the game's original runtime: "True"/"False" for a bool, the
// shortest round-trip form of a float or double ("0.1", "1E+15", "1E-05"), decimal integers,
// the characters of a string, "null" for an empty value. Values of other types give their
// type name, which points at the caller that passed them.
std::string CsText(const std::any& value);
std::string CsText(double value);
std::string CsText(float value);
inline std::string CsText(bool value) { return value ? "True" : "False"; }

// Conversion of a double to int32 that rounds half to even (as Convert.ToInt32 does);
// throws std::out_of_range outside the int32 range.
int32_t CsToInt32(double value);

}  // namespace Orvane

// The pieces of the C headers the exports write: names in upper case for
// macros, the unused attribute and the accessors of static const arrays.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pmfir::exporter {

// The text with its ASCII letters in upper case (a macro's name).
std::string upper(std::string_view text);

// The definition of MACRO_UNUSED, the unused attribute where the compiler
// has it, after an empty line.
std::string c_unused_macro(const std::string& macro);

// A static inline accessor returning a static const array: used or not, it
// draws no warning, also where the header is compiled on its own (the
// unused attribute, for compilers that warn about unused inline functions
// of the main file).
std::string c_accessor(const std::string& element, const std::string& function, const std::string& macro,
                       const std::vector<std::string>& values);

}  // namespace pmfir::exporter

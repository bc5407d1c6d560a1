/*
 * Builds pieces of C source as strings; the accessor uses the macro that c_unused_macro defines,
 * so that definition has to come first in the header.
 */
#include "formats/c_text.h"

namespace pmfir::exporter {

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string c_accessor(const std::string& element, const std::string& function, const std::string& macro,
                       const std::vector<std::string>& values) {
    std::string out = "static inline " + macro + "_UNUSED const " + element + " *" + function + "(void)\n{\n";
    // The array size is a macro ending in _LENGTH, which the header must define itself, no smaller
    // than the number of values.
    out += "    static const " + element + " values[" + macro + "_LENGTH] = {\n";
    for (std::size_t k = 0; k < values.size(); ++k)
        out += "        " + values[k] + (k + 1 < values.size() ? ",\n" : "\n");
    out += "    };\n    return values;\n}\n";
    return out;
}

std::string c_unused_macro(const std::string& macro) {
    return "\n#if defined(__GNUC__)\n#define " + macro + "_UNUSED __attribute__((unused))\n#else\n#define " + macro +
           "_UNUSED\n#endif\n";
}

}  // namespace pmfir::exporter

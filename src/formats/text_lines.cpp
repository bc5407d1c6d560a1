/*
 * Cuts the contents into lines by shortening a view from the front, copying each line.
 */
#include "formats/text_lines.h"

namespace pmfir {

std::vector<std::string> split_text_lines(std::string_view contents) {
    // Removed first, so that a Ctrl-Z after the last line end makes no extra line.
    if (!contents.empty() && contents.back() == '\x1a') contents.remove_suffix(1);
    std::vector<std::string> lines;
    while (!contents.empty()) {
        const std::size_t lf = contents.find('\n');
        std::string_view line = contents.substr(0, lf);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        if (lf == std::string_view::npos) break;
        contents.remove_prefix(lf + 1);
    }
    return lines;
}

}  // namespace pmfir

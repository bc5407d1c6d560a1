// The lines of the package's text files (the coefficient file, the
// parameter file), as the PC's programs wrote and read them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pmfir {

// The lines of a text file's contents: a line ends with CR LF or with LF
// alone; a final Ctrl-Z (0x1A) is no part of the text; a last line without a
// line end is still a line. The lines hold no line-end characters.
std::vector<std::string> split_text_lines(std::string_view contents);

}  // namespace pmfir

// The lines of a text file: CR LF or LF, a final Ctrl-Z.
#include "formats/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pmfir {
namespace {

TEST(Files, TextLines) {
    struct Case {
        std::string contents;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"A\r\nB\r\n", {"A", "B"}},
        {"A\nB\n", {"A", "B"}},
        {"A\r\nB", {"A", "B"}},  // last line without a line end
        {"A\r\nB\r\n\x1a", {"A", "B"}},
        {"A\x1a", {"A"}},
        {"\r\n\r\n", {"", ""}},
        {"A\rB\r\n", {"A\rB"}},  // a CR alone is no line end
        {"A\r", {"A"}},
        {"A\x1a" "B\n", {"A\x1a" "B"}},  // only a final Ctrl-Z ends the text
        {"", {}},
        {"\x1a", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(split_text_lines(c.contents), c.lines);
}

}  // namespace
}  // namespace pmfir

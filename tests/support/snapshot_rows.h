// The rows of a screen as snapshot mode prints it.
//
// Header-only: it needs the platform floor, so the design floor's tests
// cannot use it.
#pragma once

#include <string>
#include <vector>

#include "platform/screen.h"

namespace pmfir::test {

// The 25 rows of a snapshot text, trailing blanks removed.
inline std::vector<std::string> snapshot_rows(const std::string& snapshot) {
    std::vector<std::string> rows;
    std::size_t pos = 0;
    for (int r = 0; r < SCREEN_ROWS; ++r) {
        const std::size_t end = snapshot.find('\n', pos);
        rows.push_back(snapshot.substr(pos, end - pos));
        pos = end + 1;
    }
    return rows;
}

}  // namespace pmfir::test

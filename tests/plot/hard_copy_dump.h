// The printer's command sets as the tests know them, and a reader that turns
// a dump back into the dots it shows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace pmfir::test {

inline std::string bytes(std::initializer_list<unsigned char> list) {
    std::string out;
    for (unsigned char b : list) out.push_back(static_cast<char>(b));
    return out;
}

inline std::string line_feeds(int n) { return std::string(static_cast<std::size_t>(n), '\n'); }

// The fixed parts of each command set, byte for byte: start, band header,
// band end, end.
struct CommandSet {
    std::int32_t type;
    int bands;
    int band_rows;
    std::string start;
    std::string header;
    std::string band_end;
    std::string end;
    std::size_t total;
};

inline std::vector<CommandSet> command_sets() {
    const std::string end0 = bytes({0x00, 0x00, 0x03, 0x02, 0x1E, 0x0A, 0x0D, 0x1B, 0x25, 0x39, 0x6E}) + line_feeds(7) +
                             bytes({0x1B, 0x25, 0x39, 0x00, 0x0C});
    const std::string end12 = "\r" + line_feeds(45) + bytes({0x1B, 0x41, 0x38, 0x0A, 0x0A, 0x1B, 0x40});
    const std::string start12 = bytes({0x1B, 0x41, 0x08}) + "\r" + line_feeds(15);
    return {
        {0, 28, 7, "\r" + line_feeds(15) + bytes({0x1C, 0x0D, 0x03}), "", bytes({0x03, 0x0E}), end0,
         19 + 28 * 642 + 23},
        {1, 25, 8, start12, std::string(5, ' ') + bytes({0x1B, 0x4E, 0x80, 0x02}), "\n", end12, 19 + 25 * 650 + 53},
        {2, 25, 8, start12, std::string(13, ' ') + bytes({0x1B, 0x4C, 0x80, 0x02}), "\n", end12, 19 + 25 * 658 + 53},
    };
}

// Turns a dump back into the dots it shows; fails the test when the stream's
// frame (start, headers, band ends, end) is not the command set's.
inline Canvas decode(const std::string& dump, const CommandSet& set) {
    Canvas canvas;
    std::size_t at = 0;
    const auto expect = [&](const std::string& part, const char* what) {
        EXPECT_EQ(dump.substr(at, part.size()), part) << what << " at byte " << at;
        at += part.size();
    };
    expect(set.start, "start sequence");
    for (int band = 0; band < set.bands; ++band) {
        expect(set.header, "band header");
        for (int column = 0; column < CANVAS_WIDTH; ++column) {
            const unsigned byte = static_cast<unsigned char>(dump.at(at++));
            for (int k = 0; k < set.band_rows; ++k) {
                const bool on = set.type == 0 ? (byte >> k) & 1u : (byte >> (7 - k)) & 1u;
                canvas.set(column, band * set.band_rows + k, on ? 1 : 0);
            }
            if (set.type == 0) {
                EXPECT_TRUE(byte & 0x80u) << "band " << band << " column " << column;
            }
        }
        expect(set.band_end, "band end");
    }
    expect(set.end, "end sequence");
    EXPECT_EQ(at, dump.size());
    return canvas;
}

}  // namespace pmfir::test

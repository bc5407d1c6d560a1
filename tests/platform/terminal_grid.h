// A minimal terminal for tests: applies what terminal_update sends (cursor
// moves, SGR colours, screen clears, characters; mode switches and sixel
// images are passed over) to a grid of cells, so that a test can look at the
// whole window as a user would.
#pragma once

#include <string>
#include <vector>

namespace pmfir::test {

struct GridCell {
    char32_t glyph = U' ';
    std::string sgr;  // the SGR parameters in force when it was written ("" never written)

    // The background colour it was written with (40-47), -1 for none.
    int background() const {
        int found = -1;
        std::size_t at = 0;
        while (at < sgr.size()) {
            const std::size_t end = sgr.find(';', at);
            const std::string part = sgr.substr(at, end == std::string::npos ? std::string::npos : end - at);
            if (!part.empty() && part.size() <= 3) {
                const int n = std::stoi(part);
                if (n >= 40 && n <= 47) found = n;
                if (n == 0) found = -1;
            }
            if (end == std::string::npos) break;
            at = end + 1;
        }
        return found;
    }
};

struct TerminalGrid {
    int rows;
    int cols;
    std::vector<GridCell> cells;
    int row = 0;
    int col = 0;
    std::string sgr = "0";

    TerminalGrid(int r, int c) : rows(r), cols(c), cells(static_cast<std::size_t>(r * c)) {}

    const GridCell& at(int r, int c) const { return cells[static_cast<std::size_t>(r * cols + c)]; }

    // The characters of row r.
    std::u32string text(int r) const {
        std::u32string out;
        for (int c = 0; c < cols; ++c) out.push_back(at(r, c).glyph);
        return out;
    }

    void apply(const std::string& bytes) {
        std::size_t i = 0;
        while (i < bytes.size()) {
            const unsigned char b = static_cast<unsigned char>(bytes[i]);
            if (b == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == 'P') {  // DCS ... ST
                const std::size_t end = bytes.find("\x1b\\", i);
                i = end == std::string::npos ? bytes.size() : end + 2;
            } else if (b == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
                std::size_t j = i + 2;
                while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7e)) ++j;
                if (j >= bytes.size()) return;
                control(bytes.substr(i + 2, j - i - 2), bytes[j]);
                i = j + 1;
            } else {
                int n = b < 0x80 ? 1 : b < 0xe0 ? 2 : b < 0xf0 ? 3 : 4;
                char32_t ch = n == 1 ? b : b & (0x3f >> (n - 1));
                for (int k = 1; k < n && i + static_cast<std::size_t>(k) < bytes.size(); ++k)
                    ch = (ch << 6) | (static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]) & 0x3f);
                put(ch);
                i += static_cast<std::size_t>(n);
            }
        }
    }

private:
    void control(const std::string& params, char final_byte) {
        if (!params.empty() && params[0] == '?') return;  // modes
        if (final_byte == 'H') {
            const std::size_t semi = params.find(';');
            row = params.empty() ? 0 : std::stoi(params.substr(0, semi)) - 1;
            col = semi == std::string::npos ? 0 : std::stoi(params.substr(semi + 1)) - 1;
        } else if (final_byte == 'm') {
            sgr = params.rfind("0", 0) == 0 || params.empty() ? params : sgr + ";" + params;
        } else if (final_byte == 'J') {
            for (GridCell& cell : cells) cell = GridCell{};
        }
    }
    void put(char32_t ch) {
        if (row < 0 || row >= rows || col < 0 || col >= cols) return;
        cells[static_cast<std::size_t>(row * cols + col)] = {ch, sgr};
        if (col + 1 < cols) ++col;
    }
};

}  // namespace pmfir::test

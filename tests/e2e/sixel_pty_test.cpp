// The built program on a pseudo-terminal that answers the queries at start
// (cell size, largest image, device attributes) exactly as xterm, mlterm,
// foot, WezTerm and tmux do, at several window and cell sizes: every plot
// goes out as a sixel image that fits the window's pixels and the largest
// image the terminal takes, its last band starting no lower than the top of
// the window's last row and the cursor left beside it (so nothing scrolls),
// at a whole factor of at least one pixel a canvas column, the hard copy
// question in the image's rows; where the window has too few pixels for
// that, the plots are braille with their lettering as text and blanks
// where they have no dots.
#include <gtest/gtest.h>

#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/pty_child.h"
#include "platform/terminal_replies.h"
#include "support/support.h"

namespace pmfir::test {
namespace {

// A decoded sixel image: its raster size and its set pixels.
struct SixelPicture {
    int width = 0;
    int height = 0;
    int new_lines = 0;                      // graphics new lines: the last band starts at 6 x this
    std::vector<std::vector<bool>> pixels;  // [row][column], as far as drawn
    bool set(int x, int y) const {
        if (x < 0 || y < 0 || y >= static_cast<int>(pixels.size())) return false;
        const std::vector<bool>& line = pixels[static_cast<std::size_t>(y)];
        return x < static_cast<int>(line.size()) && line[static_cast<std::size_t>(x)];
    }
};

// Reads the body of DCS P1;P2 q ... ST: raster attributes, colour
// selections, repeats, graphics new lines and sixels.
SixelPicture decode_sixel(const std::string& body) {
    SixelPicture out;
    std::size_t i = body.find('q') + 1;
    int x = 0;
    int band = 0;
    auto number = [&body, &i]() {
        int n = 0;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') n = n * 10 + (body[i++] - '0');
        return n;
    };
    auto draw = [&out, &x, &band](char c, int n) {
        const int bits = c - '?';
        for (int k = 0; k < 6; ++k) {
            if (!(bits & (1 << k))) continue;
            const auto row = static_cast<std::size_t>(band * 6 + k);
            if (out.pixels.size() <= row) out.pixels.resize(row + 1);
            auto& line = out.pixels[row];
            if (line.size() < static_cast<std::size_t>(x + n)) line.resize(static_cast<std::size_t>(x + n));
            for (int j = 0; j < n; ++j) line[static_cast<std::size_t>(x + j)] = true;
        }
        x += n;
    };
    while (i < body.size()) {
        const char c = body[i++];
        if (c == '"') {
            number();
            ++i;
            number();
            ++i;
            out.width = number();
            ++i;
            out.height = number();
        } else if (c == '#') {
            while (i < body.size() && ((body[i] >= '0' && body[i] <= '9') || body[i] == ';')) ++i;
        } else if (c == '!') {
            const int n = number();
            draw(body[i++], n);
        } else if (c == '-') {
            ++band;
            ++out.new_lines;
            x = 0;
        } else if (c == '$') {
            x = 0;
        } else if (c >= '?' && c <= '~') {
            draw(c, 1);
        }
    }
    return out;
}

struct Terminal {
    const char* what;
    const char* attributes;  // its reply to the device attributes query
    int rows, cols;
    int cell_width, cell_height;
    bool pixels_in_window_size;  // the terminal driver knows the window's pixels
    int border;                  // pixels it adds to them (xterm: its border, 2 a side)
    bool answers_cell_size;      // it answers the cell size query
    // Its replies to the largest image query in its two forms, CSI ? 2;1;0 S
    // and CSI ? 2;1 S ("" none).
    const char* largest_image;
    const char* largest_image_two_parameters;
    int scale;  // 0: braille
};

// The replies of the terminal to the queries in what the program sent, in
// the order asked, as that terminal answers each (nothing to a query it
// does not know).
std::string replies_to(const Terminal& term, const std::string& sent) {
    std::string replies;
    for (std::size_t at = sent.find("\x1b["); at != std::string::npos; at = sent.find("\x1b[", at + 2)) {
        std::size_t end = at + 2;
        while (end < sent.size() && !(sent[end] >= 0x40 && sent[end] <= 0x7e)) ++end;
        const std::string query = sent.substr(at, end + 1 - at);
        if (query == "\x1b[16t" && term.answers_cell_size)
            replies += "\x1b[6;" + std::to_string(term.cell_height) + ";" + std::to_string(term.cell_width) + "t";
        if (query == "\x1b[?2;1;0S") replies += term.largest_image;
        if (query == "\x1b[?2;1S") replies += term.largest_image_two_parameters;
        if (query == "\x1b[c") replies += term.attributes;
    }
    return replies;
}

struct ImageSize {
    int width = 1 << 30;
    int height = 1 << 30;
};

// The size a reply CSI ? 2;0;width;height S says; no limit for any other.
ImageSize said_size(const std::string& reply) {
    const std::string head = "\x1b[?2;0;";
    ImageSize size;
    if (reply.rfind(head, 0) != 0) return size;
    const std::size_t semi = reply.find(';', head.size());
    size.width = std::stoi(reply.substr(head.size(), semi - head.size()));
    size.height = std::stoi(reply.substr(semi + 1));
    return size;
}

// The window row (0-based) of the cursor move that last comes before the
// first `text` after `from`; -1 when the text does not come.
int row_of_text(const std::string& out, std::size_t from, const std::string& text) {
    const std::size_t at = out.find(text, from);
    if (at == std::string::npos) return -1;
    for (std::size_t csi = out.rfind("\x1b[", at); csi != std::string::npos && csi > from;
         csi = out.rfind("\x1b[", csi - 1)) {
        std::size_t end = csi + 2;
        while (end < at && ((out[end] >= '0' && out[end] <= '9') || out[end] == ';')) ++end;
        if (end < at && out[end] == 'H') return end == csi + 2 ? 0 : std::stoi(out.substr(csi + 2)) - 1;
    }
    return -1;
}

// What the program sent to a terminal of that kind on the road through the
// three plots.
std::string run_plots(const Terminal& term, const std::string& folder) {
    int master = -1;
    std::string slave;
    if (!open_pty(master, slave)) {
        if (master >= 0) close(master);
        return {};
    }
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(term.rows);
    ws.ws_col = static_cast<unsigned short>(term.cols);
    if (term.pixels_in_window_size) {
        ws.ws_xpixel = static_cast<unsigned short>(term.cols * term.cell_width + term.border);
        ws.ws_ypixel = static_cast<unsigned short>(term.rows * term.cell_height + term.border);
    }
    ioctl(master, TIOCSWINSZ, &ws);
    const pid_t pid = fork();
    if (pid == 0) {
        attach_to_pty(slave, master);
        if (chdir(folder.c_str()) != 0) _exit(127);
        alarm(60);
        execl(PMFIR_BINARY, PMFIR_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    fcntl(master, F_SETFL, O_NONBLOCK);
    std::string output;
    bool answered = false;
    bool exited = false;
    int status = 0;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!exited && std::chrono::steady_clock::now() < limit) {
        read_pty(master, output, 50);
        // The queries end with the device attributes.
        const std::size_t queries_end = output.find("\x1b[c");
        if (!answered && queries_end != std::string::npos) {
            answered = true;
            write_pty(master, replies_to(term, output.substr(0, queries_end + 3)));
            // A lowpass design, then the magnitude, log magnitude and unit
            // sample pictures (no hard copies), back and quit.
            for (const char* line : {"", "1", "8", "1", "1.5", ".01", ".001", "44", "n", "n", "n", "2", "1", "N",
                                     "N", "2", "N", "N", "3", "N", "4", "8"})
                write_pty(master, std::string(line) + "\r");
        }
        if (waitpid(pid, &status, WNOHANG) == pid) exited = true;
    }
    read_pty(master, output, 0);
    kill_child(pid, exited, status);
    close(master);
    return output;
}

TEST(SixelTerminal, EveryPlotFitsTheWindowAtAWholeFactorOrIsBrailleWithItsLettering) {
    // The device attributes as xterm (started as a VT340), mlterm, foot,
    // WezTerm and tmux built with sixel answer them.
    const char* xterm = "\x1b[?63;1;2;4;6;9;15;16;22;28c";
    const char* mlterm = "\x1b[?63;1;2;3;4;7;29c";
    const char* foot = "\x1b[?62;4;22c";
    const char* wezterm = "\x1b[?65;4;6;18;22c";
    const char* tmux = "\x1b[?1;2;4c";
    // The largest sixel image as xterm 379 (started with -ti vt340) says it:
    // only to the three-parameter query, the smaller of the window's text
    // area and its maxGraphicSize (by default 1000x1000). foot 1.13 answers
    // both forms with its window, mlterm 3.9 both with a failure status for
    // item 1.
    const char* none = "";
    const char* mlterm_largest = "\x1b[?1;3;0S";
    const Terminal terminals[] = {
        {"xterm, 80x25 of 8x16 cells", xterm, 25, 80, 8, 16, true, 4, false, "\x1b[?2;0;640;400S", none, 1},
        {"xterm, 80x25 of 16x32 cells, maxGraphicSize 2000x2000: twice", xterm, 25, 80, 16, 32, true, 4, false,
         "\x1b[?2;0;1280;800S", none, 2},
        {"xterm, 80x25 of 16x32 cells, its default limit", xterm, 25, 80, 16, 32, true, 4, false,
         "\x1b[?2;0;1000;800S", none, 1},
        {"mlterm, 80x25 of 9x18 cells", mlterm, 25, 80, 9, 18, false, 0, true, mlterm_largest, mlterm_largest, 1},
        {"foot, 80x25 of 8x17 cells: a picture exactly its window's width", foot, 25, 80, 8, 17, true, 0, true,
         "\x1b[?2;0;640;425S", "\x1b[?2;0;640;425S", 1},
        {"foot, 80x25 of 10x20 cells", foot, 25, 80, 10, 20, true, 0, true, "\x1b[?2;0;800;500S",
         "\x1b[?2;0;800;500S", 1},
        {"xterm, 80x25 of 6x13 cells: 480 pixels across", xterm, 25, 80, 6, 13, true, 4, false, "\x1b[?2;0;480;325S",
         none, 0},
        {"xterm, 107x31 of 6x13 cells", xterm, 31, 107, 6, 13, true, 4, false, "\x1b[?2;0;642;403S", none, 1},
        {"xterm, 160x50 of 8x16 cells: its largest image holds one pixel a dot", xterm, 50, 160, 8, 16, true, 4, false,
         "\x1b[?2;0;1000;800S", none, 1},
        {"foot, 160x50 of 8x16 cells: twice", foot, 50, 160, 8, 16, true, 0, true, "\x1b[?2;0;1280;800S",
         "\x1b[?2;0;1280;800S", 2},
        {"WezTerm, 160x50 of 8x16 cells, not saying its largest image", wezterm, 50, 160, 8, 16, true, 0, true, none,
         none, 1},
        {"tmux, 80x25 of cells it does not report (8x16 taken)", tmux, 25, 80, 8, 16, false, 0, false, none, none, 1},
        {"a terminal without sixel, 160x50", "\x1b[?64;1;2;6;22c", 50, 160, 8, 16, true, 0, true, none, none, 0},
    };
    for (const Terminal& term : terminals) {
        SCOPED_TRACE(term.what);
        TempDir ws;
        write_file(ws.file("VORL.PAR"), DEFAULT_PARAMETER_FILE);
        write_file(ws.file("SELECT.EXE"), "");
        const std::string out = run_plots(term, ws.path);
        ASSERT_NE(out.find("TERMINATE PLOTTING"), std::string::npos) << "the road did not reach the plot menu";
        ASSERT_NE(out.find("\x1b[?1049l"), std::string::npos) << "the terminal was not restored";

        std::vector<SixelPicture> images;
        std::vector<std::pair<int, int>> starts;  // the cell (row, column) each image starts in
        std::vector<int> prompt_rows;             // the row of the hard copy question over each image
        for (std::size_t at = out.find("\x1bP"); at != std::string::npos; at = out.find("\x1bP", at + 2)) {
            const std::size_t end = out.find("\x1b\\", at);
            ASSERT_NE(end, std::string::npos);
            prompt_rows.push_back(row_of_text(out, end, "HARD"));
            // The cursor is left beside the image, and put where it starts.
            const std::size_t mode = out.rfind("\x1b[?8452h\x1b[", at);
            ASSERT_NE(mode, std::string::npos);
            const std::string move = out.substr(mode + 10, at - mode - 10);
            ASSERT_EQ(move.back(), 'H') << testing::PrintToString(move);
            const std::size_t semi = move.find(';');
            starts.emplace_back(semi == std::string::npos ? 0 : std::stoi(move.substr(0, semi)) - 1,
                                semi == std::string::npos ? 0 : std::stoi(move.substr(semi + 1)) - 1);
            EXPECT_EQ(out.substr(end + 2, 8), "\x1b[?8452l");
            images.push_back(decode_sixel(out.substr(at + 2, end - at - 2)));
        }
        if (term.scale == 0) {
            EXPECT_TRUE(images.empty());
            EXPECT_NE(out.find("\u28C0"), std::string::npos);  // braille
            EXPECT_EQ(out.find("\u2800"), std::string::npos);  // cells without dots are blanks
            EXPECT_NE(out.find("FREQUENCY IN KILOHERTZ"), std::string::npos);
            EXPECT_NE(out.find("MAGNITUDE RESPONSE"), std::string::npos);
            EXPECT_NE(out.find("TIME IN MILLISECONDS"), std::string::npos);
            continue;
        }
        EXPECT_GE(images.size(), 3u);
        const int window_width = term.cols * term.cell_width;
        const int window_height = term.rows * term.cell_height;
        for (std::size_t k = 0; k < images.size(); ++k) {
            const SixelPicture& image = images[k];
            const int top = starts[k].first * term.cell_height;
            const int left = starts[k].second * term.cell_width;
            EXPECT_LE(left + image.width, window_width);
            EXPECT_LE(top + image.height, window_height);
            const ImageSize said = said_size(term.largest_image);
            EXPECT_LE(image.width, said.width);
            EXPECT_LE(image.height, said.height);
            // The prompt stands in the image's rows, not above them.
            EXPECT_GE(prompt_rows[k], starts[k].first);
            EXPECT_LE(static_cast<int>(image.pixels.size()), image.height);
            // Terminals that scroll (or stop drawing) at a graphics new line
            // once the band before it reaches the last row never get one.
            EXPECT_LE(top + 6 * image.new_lines, (term.rows - 1) * term.cell_height);
            // The frame of the picture (canvas columns 146 to 498, rows 38 to
            // 182) is its longest line across and down: as many pixels as
            // the scale makes of each canvas column, twice that of each row.
            int across = 0;
            int down = 0;
            for (int y = 0; y < image.height; ++y) {
                for (int x = 0; x < image.width; ++x) {
                    if (!image.set(x, y)) continue;
                    if (!image.set(x - 1, y)) {
                        int n = 0;
                        while (image.set(x + n, y)) ++n;
                        across = std::max(across, n);
                    }
                    if (y == 0 || !image.set(x, y - 1)) {
                        int n = 0;
                        while (image.set(x, y + n)) ++n;
                        down = std::max(down, n);
                    }
                }
            }
            EXPECT_EQ(across, (498 - 146 + 1) * term.scale);
            EXPECT_EQ(down, (182 - 38 + 1) * 2 * term.scale);
        }
    }
}

}  // namespace
}  // namespace pmfir::test

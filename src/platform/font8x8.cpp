// The console's 8x8 character set, used when console text is written on the
// graphics screen. Upper case, digits and punctuation are the plot lettering's
// 5x7 shapes set into the cell; lower case and the other ASCII signs have
// shapes of their own, a few of the PC's block and line characters are built
// from their parts, and every other code shows as an empty box.
#include <string_view>

#include "platform/font8x8.h"
#include "platform/screen.h"

namespace pmfir {

namespace {

// Shapes five dots wide, eight rows top first, '#' a dot; set into the cell
// at the same columns as the 5x7 shapes.
struct DrawnGlyph {
    unsigned char code;
    std::string_view rows;  // eight groups of five, separated by blanks
};

constexpr DrawnGlyph DRAWN_GLYPHS[] = {
    {'`', ".#... ..#.. ...#. ..... ..... ..... ..... ....."},
    {'a', "..... ..... .###. ....# .#### #...# .#### ....."},
    {'b', "#.... #.... #.##. ##..# #...# #...# ####. ....."},
    {'c', "..... ..... .###. #.... #.... #...# .###. ....."},
    {'d', "....# ....# .##.# #..## #...# #...# .#### ....."},
    {'e', "..... ..... .###. #...# ##### #.... .###. ....."},
    {'f', "..##. .#..# .#... ###.. .#... .#... .#... ....."},
    {'g', "..... ..... .#### #...# #...# .#### ....# .###."},
    {'h', "#.... #.... #.##. ##..# #...# #...# #...# ....."},
    {'i', "..#.. ..... .##.. ..#.. ..#.. ..#.. .###. ....."},
    {'j', "...#. ..... ..##. ...#. ...#. ...#. #..#. .##.."},
    {'k', "#.... #.... #..#. #.#.. ##... #.#.. #..#. ....."},
    {'l', ".##.. ..#.. ..#.. ..#.. ..#.. ..#.. .###. ....."},
    {'m', "..... ..... ##.#. #.#.# #.#.# #.#.# #.#.# ....."},
    {'n', "..... ..... #.##. ##..# #...# #...# #...# ....."},
    {'o', "..... ..... .###. #...# #...# #...# .###. ....."},
    {'p', "..... ..... ####. #...# #...# ####. #.... #...."},
    {'q', "..... ..... .#### #...# #...# .#### ....# ....#"},
    {'r', "..... ..... #.##. ##..# #.... #.... #.... ....."},
    {'s', "..... ..... .###. #.... .###. ....# ####. ....."},
    {'t', ".#... .#... ###.. .#... .#... .#..# ..##. ....."},
    {'u', "..... ..... #...# #...# #...# #..## .##.# ....."},
    {'v', "..... ..... #...# #...# #...# .#.#. ..#.. ....."},
    {'w', "..... ..... #...# #...# #.#.# #.#.# .#.#. ....."},
    {'x', "..... ..... #...# .#.#. ..#.. .#.#. #...# ....."},
    {'y', "..... ..... #...# #...# #...# .#### ....# .###."},
    {'z', "..... ..... ##### ...#. ..#.. .#... ##### ....."},
    {'{', "...#. ..#.. ..#.. .#... ..#.. ..#.. ...#. ....."},
    {'|', "..#.. ..#.. ..#.. ..#.. ..#.. ..#.. ..#.. ....."},
    {'}', ".#... ..#.. ..#.. ...#. ..#.. ..#.. .#... ....."},
    {'~', "..... ..... .#... #.#.# ...#. ..... ..... ....."},
    {0x7F, "..... ..#.. .#.#. #...# #...# #...# ##### ....."},  // house
    {0xF8, ".##.. #..#. #..#. .##.. ..... ..... ..... ....."},  // degree
    {0xF1, "..#.. ..#.. ##### ..#.. ..#.. ..... ##### ....."},  // plus-minus
    {0xF6, "..... ..#.. ..... ##### ..... ..#.. ..... ....."},  // division
    {0xFA, "..... ..... ..... ..#.. ..... ..... ..... ....."},  // middle dot
    {0xFE, "..... ..... .###. .###. .###. ..... ..... ....."},  // small square
};

// Where the five glyph columns sit in the eight of the cell.
constexpr int GLYPH_LEFT = 1;

constexpr ConsoleGlyph from_rows(std::string_view rows) {
    ConsoleGlyph g{};
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 5; ++c)
            if (rows[static_cast<std::size_t>(r * 6 + c)] == '#')
                g[static_cast<std::size_t>(r)] |= static_cast<std::uint8_t>(0x80 >> (GLYPH_LEFT + c));
    return g;
}

// A 5x7 plot glyph in the cell: its top row on the cell's top row, the
// cell's bottom row left blank between lines.
constexpr ConsoleGlyph from_dot_matrix(int code) {
    ConsoleGlyph g{};
    const int base = 5 * (code - DOT_MATRIX_FIRST_CODE);
    for (int c = 0; c < 5; ++c) {
        const std::uint8_t column = DOT_MATRIX_5X7[static_cast<std::size_t>(base + c)];
        for (int bit = 0; bit < 7; ++bit)
            if (column & (1u << bit))
                g[static_cast<std::size_t>(6 - bit)] |= static_cast<std::uint8_t>(0x80 >> (GLYPH_LEFT + c));
    }
    return g;
}

// Line characters: arms from the cell's centre (column 3, row 3) to its
// edges, single lines.
enum Arm : unsigned { UP = 1, DOWN = 2, LEFT = 4, RIGHT = 8 };

constexpr ConsoleGlyph from_arms(unsigned arms) {
    ConsoleGlyph g{};
    constexpr std::uint8_t centre = 0x10;
    for (int r = 0; r < 8; ++r) {
        if (r < 3 && (arms & UP)) g[static_cast<std::size_t>(r)] |= centre;
        if (r > 3 && (arms & DOWN)) g[static_cast<std::size_t>(r)] |= centre;
    }
    std::uint8_t middle = centre;
    if (arms & LEFT) middle |= 0xF0;
    if (arms & RIGHT) middle |= 0x1F;
    if (arms & (UP | DOWN | LEFT | RIGHT)) g[3] = middle;
    return g;
}

constexpr ConsoleGlyph filled(std::uint8_t even_rows, std::uint8_t odd_rows, int first_row = 0, int end_row = 8) {
    ConsoleGlyph g{};
    for (int r = first_row; r < end_row; ++r) g[static_cast<std::size_t>(r)] = (r % 2 == 0) ? even_rows : odd_rows;
    return g;
}

constexpr ConsoleGlyph BOX = {0x00, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x00};

struct ArmGlyph {
    unsigned char code;
    unsigned arms;
};

constexpr ArmGlyph LINE_GLYPHS[] = {
    {0xB3, UP | DOWN},        {0xC4, LEFT | RIGHT},        {0xDA, DOWN | RIGHT},       {0xBF, DOWN | LEFT},
    {0xC0, UP | RIGHT},       {0xD9, UP | LEFT},           {0xC3, UP | DOWN | RIGHT},  {0xB4, UP | DOWN | LEFT},
    {0xC2, LEFT | RIGHT | DOWN}, {0xC1, LEFT | RIGHT | UP}, {0xC5, UP | DOWN | LEFT | RIGHT},
};

constexpr std::array<ConsoleGlyph, 256> build_font() {
    std::array<ConsoleGlyph, 256> font{};
    for (auto& g : font) g = BOX;
    font[0] = ConsoleGlyph{};
    font[0xFF] = ConsoleGlyph{};
    for (int code = DOT_MATRIX_FIRST_CODE; code <= DOT_MATRIX_LAST_CODE; ++code)
        font[static_cast<std::size_t>(code)] = from_dot_matrix(code);
    for (const DrawnGlyph& d : DRAWN_GLYPHS) font[d.code] = from_rows(d.rows);
    for (const ArmGlyph& a : LINE_GLYPHS) font[a.code] = from_arms(a.arms);
    font[0xB0] = filled(0x22, 0x88);  // light, medium and dark shade
    font[0xB1] = filled(0x55, 0xAA);
    font[0xB2] = filled(0xDD, 0x77);
    font[0xDB] = filled(0xFF, 0xFF);  // full block and its halves
    font[0xDC] = filled(0xFF, 0xFF, 4, 8);
    font[0xDD] = filled(0xF0, 0xF0);
    font[0xDE] = filled(0x0F, 0x0F);
    font[0xDF] = filled(0xFF, 0xFF, 0, 4);
    return font;
}

constexpr std::array<ConsoleGlyph, 256> CONSOLE_FONT = build_font();

}  // namespace

ConsoleGlyph console_glyph(unsigned char c) { return CONSOLE_FONT[c]; }

void draw_console_glyph(Canvas& canvas, int row, int col, unsigned char c) {
    if (row < 0 || row >= SCREEN_ROWS || col < 0 || col >= SCREEN_COLS) return;
    const ConsoleGlyph& g = CONSOLE_FONT[c];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            canvas.set(col * 8 + x, row * 8 + y, (g[static_cast<std::size_t>(y)] & (0x80 >> x)) ? 1 : 0);
}

}  // namespace pmfir

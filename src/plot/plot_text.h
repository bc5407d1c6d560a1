// Lettering inside a plot: a 5x7 dot-matrix font drawn into the canvas,
// magnified by whole factors and turned in quarter turns, plus the placement
// of numbers and of the response plots' titles.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "session/session.h"
#include "platform/font8x8.h"

namespace pmfir {

// Glyphs of the codes 32..95, five column bytes each (left to right; bit 0 the
// bottom row, bit 6 the top row, bit 7 never drawn). The glyph of code c
// starts at byte 5 * (c - 32).
inline constexpr const std::array<std::uint8_t, 320>& GLYPH_TABLE = DOT_MATRIX_5X7;

enum TitleKind : std::int32_t {
    TITLE_TOP = 1,
    TITLE_X_AXIS = 2,
    TITLE_Y_AXIS = 3,
};

// Draws the first count characters of text from the current point, (dx, dy)
// being the step between dots: its size is the magnification, its direction
// the orientation ((0, m) upright, (-m, 0) reading upwards, (0, -m) upside
// down, (m, 0) reading downwards). Codes outside 32..95 (after modulo 128)
// leave a blank. The current point ends where the next character would start.
void draw_text(Session& session, std::string_view text, std::int32_t count, std::int32_t dx, std::int32_t dy);

// The quarter turn of an angle in degrees: 1 upright, 2 a quarter turn
// counter-clockwise, 3 upside down, 4 three quarters; negative and odd angles
// fall back as the pen library always did (see plot_text.cpp).
std::int32_t text_quadrant(float angle);

// Text at (X, Y) plot units (the integer pen moves there), size the step.
void plot_label(Session& session, std::int32_t X, std::int32_t Y, std::int32_t size, std::string_view text,
                float angle, std::int32_t count);

// Text at (X, Y) inches with a character height in inches (0.07 is size 1).
void plot_symbol(Session& session, float X, float Y, float height, std::string_view text, float angle,
                 std::int32_t count);

// The text plot_number draws for value with decimals digits after the point
// (no point at all when decimals < 0); nothing when |value| > 1000000, for NaN,
// or when the text would be longer than 18 characters.
std::optional<std::string> format_plot_number(float value, std::int32_t decimals);

// A number at (X, Y) inches, character height |height|.
void plot_number(Session& session, float X, float Y, float height, float value, float angle,
                 std::int32_t decimals);

// A response plot title (a prompt text: the characters before the backslash)
// at the fixed place of its kind; other kinds draw nothing.
void plot_title(Session& session, std::string_view text, std::int32_t kind);

}  // namespace pmfir

// The bottom of the plotting library: the 640x200 one-bit canvas of the
// graphics screen, single dots, straight lines and the pen.
//
// Two coordinate systems share the canvas: the screen position (column, row),
// row 0 at the top, used for reading dots back; and the pixel position (x, y)
// with y counted up from the bottom (row = 199 - y), used by every drawing
// operation. The pen is driven in plot units (about a hundredth of an inch)
// or in inches and converts them to pixels.
#pragma once

#include <cstdint>

#include "session/session.h"

namespace pmfir {

// Plot units to pixels: pixel = trunc(unit * factor), the factor a float
// widened to double for the product.
constexpr float PLOT_X_FACTOR = 0.586f;
constexpr float PLOT_Y_FACTOR = 0.24f;

// Inches to pixels: pixel = trunc((inches + INCH_ROUNDING) * INCH_X_PIXELS)
// (and likewise for y), in double.
constexpr float INCH_ROUNDING = 0.005f;
constexpr double INCH_X_PIXELS = 58.0;
constexpr double INCH_Y_PIXELS = 24.0;

// plot_pen codes.
constexpr std::int32_t PEN_RESET = 0;  // same effect as a move; starts an XY plot at (0, 0)
constexpr std::int32_t PEN_DRAW = 1;   // line from the pen's last point
constexpr std::int32_t PEN_MOVE = 2;

struct PixelPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// Selects the graphics screen (which clears the canvas). The pen is left as it
// was.
void begin_plot(Session& session);

// The current point becomes (x, y); the dot is set when it lies on the canvas.
void draw_dot(Session& session, std::int32_t x, std::int32_t y);

// Sets the dots of the line from (x1, y1) to (x2, y2), both ends included.
// The current point is not touched. The direction matters: the line is
// stepped from the first point, ties keeping the minor coordinate.
void draw_line(Session& session, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

// The dot at a screen position: 0 or 1 (0 off the canvas).
std::int32_t read_dot(const Session& session, std::int32_t column, std::int32_t row);

void set_current_point(Session& session, std::int32_t x, std::int32_t y);
PixelPoint get_current_point(const Session& session);

// The conversions the pen uses (saturating at the 32-bit limits).
PixelPoint plot_units_to_pixels(std::int32_t X, std::int32_t Y);
PixelPoint inches_to_pixels(float X, float Y);

// Pen move (PEN_MOVE, PEN_RESET) or draw (PEN_DRAW) to (X, Y) in plot units.
// Both the pen's last point and the current point end at the new point. Any
// other code moves like PEN_MOVE.
void plot_pen(Session& session, std::int32_t X, std::int32_t Y, std::int32_t code);

// The current point becomes the pixel position of (X, Y) inches; the integer
// pen's last point is not changed.
void plot_pen_inches(Session& session, float X, float Y);

// Places the text cursor on the character cell nearest the pen's last point
// (columns spaced 9 pixels, rows 8), clamped to the screen.
void cursor_to_pen(Session& session);

}  // namespace pmfir

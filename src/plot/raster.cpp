#include "plot/raster.h"

#include <algorithm>
#include <cstdlib>

#include "console/console.h"
#include "design/numbers.h"

namespace pmfir {

namespace {

Canvas& canvas_of(Session& session) { return session.console.screen.canvas; }

// Sets the dot at pixel (x, y) when it lies on the canvas.
void set_pixel(Canvas& canvas, std::int64_t x, std::int64_t y) {
    if (x < 0 || x >= CANVAS_WIDTH || y < 0 || y >= CANVAS_HEIGHT) return;
    canvas.set(static_cast<int>(x), CANVAS_HEIGHT - 1 - static_cast<int>(y), 1);
}

// The steps k (0 <= k <= n) at which start + step * k lies in [0, limit).
// Returns false when there are none.
bool steps_inside(std::int64_t start, std::int64_t step, std::int64_t n, std::int64_t limit,
                  std::int64_t& first, std::int64_t& last) {
    std::int64_t lo = 0;
    std::int64_t hi = n;
    if (step > 0) {
        if (start < 0) lo = -start;
        hi = std::min(hi, limit - 1 - start);
    } else {
        if (start >= limit) lo = start - (limit - 1);
        hi = std::min(hi, start);
    }
    first = lo;
    last = hi;
    return lo <= hi;
}

// Steps the line along its major axis. Only the part whose major coordinate
// lies on the canvas is walked; the error term at the first such step is
// found in closed form, so a line of any length costs at most the canvas
// width or height.
//
// With e0 = major / 2 and every step doing "e -= minor, and if that went
// negative add major and move the minor coordinate", e stays in
// [0, major), so after k steps the minor coordinate has moved
// m(k) = ceil((k * minor - e0) / major) times (0 while that is not positive)
// and e = e0 - k * minor + m(k) * major.
void walk_line(Canvas& canvas, std::int64_t major_start, std::int64_t major_step, std::int64_t minor_start,
               std::int64_t minor_step, std::uint64_t major, std::uint64_t minor, std::int64_t major_limit,
               bool x_major) {
    std::int64_t first = 0;
    std::int64_t last = 0;
    if (!steps_inside(major_start, major_step, static_cast<std::int64_t>(major), major_limit, first, last)) return;

    const std::uint64_t e0 = major / 2;
    // Moves of the minor coordinate and the error after `first` steps. All
    // products stay below 2^64: first <= major < 2^32 and minor <= major.
    const std::uint64_t k = static_cast<std::uint64_t>(first);
    const std::uint64_t spent = k * minor;
    std::uint64_t moves = 0;
    if (spent > e0) moves = (spent - e0 + major - 1) / major;
    std::uint64_t e = moves * major + e0 - spent;

    std::int64_t a = major_start + major_step * first;
    std::int64_t b = minor_start + minor_step * static_cast<std::int64_t>(moves);
    for (std::int64_t step = first;; ++step) {
        if (x_major) set_pixel(canvas, a, b);
        else set_pixel(canvas, b, a);
        if (step == last) break;
        if (e >= minor) {
            e -= minor;
        } else {
            e = e + major - minor;
            b += minor_step;
        }
        a += major_step;
    }
}

}  // namespace

void begin_plot(Session& session) { set_screen_mode(session.console, GRAPHICS_SCREEN); }

void draw_dot(Session& session, std::int32_t x, std::int32_t y) {
    set_current_point(session, x, y);
    set_pixel(canvas_of(session), x, y);
}

void draw_line(Session& session, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    const std::int64_t dx = std::abs(std::int64_t{x2} - x1);
    const std::int64_t dy = std::abs(std::int64_t{y2} - y1);
    const std::int64_t sx = x1 < x2 ? 1 : -1;
    const std::int64_t sy = y1 < y2 ? 1 : -1;
    Canvas& canvas = canvas_of(session);
    if (dx >= dy) {
        walk_line(canvas, x1, sx, y1, sy, static_cast<std::uint64_t>(dx), static_cast<std::uint64_t>(dy),
                  CANVAS_WIDTH, true);
    } else {
        walk_line(canvas, y1, sy, x1, sx, static_cast<std::uint64_t>(dy), static_cast<std::uint64_t>(dx),
                  CANVAS_HEIGHT, false);
    }
}

std::int32_t read_dot(const Session& session, std::int32_t column, std::int32_t row) {
    if (column < 0 || column >= CANVAS_WIDTH || row < 0 || row >= CANVAS_HEIGHT) return 0;
    return session.console.screen.canvas.get(column, row) != 0 ? 1 : 0;
}

void set_current_point(Session& session, std::int32_t x, std::int32_t y) {
    session.pen.current_x = x;
    session.pen.current_y = y;
}

PixelPoint get_current_point(const Session& session) { return {session.pen.current_x, session.pen.current_y}; }

PixelPoint plot_units_to_pixels(std::int32_t X, std::int32_t Y) {
    return {to_int32(static_cast<double>(X) * static_cast<double>(PLOT_X_FACTOR)),
            to_int32(static_cast<double>(Y) * static_cast<double>(PLOT_Y_FACTOR))};
}

PixelPoint inches_to_pixels(float X, float Y) {
    const double rounding = static_cast<double>(INCH_ROUNDING);
    return {to_int32((static_cast<double>(X) + rounding) * INCH_X_PIXELS),
            to_int32((static_cast<double>(Y) + rounding) * INCH_Y_PIXELS)};
}

void plot_pen(Session& session, std::int32_t X, std::int32_t Y, std::int32_t code) {
    const PixelPoint p = plot_units_to_pixels(X, Y);
    PenState& pen = session.pen;
    if (code == PEN_DRAW) draw_line(session, pen.last_x, pen.last_y, p.x, p.y);
    pen.last_x = p.x;
    pen.last_y = p.y;
    set_current_point(session, p.x, p.y);
}

void plot_pen_inches(Session& session, float X, float Y) {
    const PixelPoint p = inches_to_pixels(X, Y);
    set_current_point(session, p.x, p.y);
}

void cursor_to_pen(Session& session) {
    const PenState& pen = session.pen;
    const std::int64_t column = to_int32(pen.last_x / 9.0 + 0.5);
    const std::int64_t row = SCREEN_ROWS - 1 - std::int64_t{to_int32(pen.last_y / 8.0 + 0.5)};
    move_cursor(session.console, static_cast<int>(std::clamp<std::int64_t>(row, 0, SCREEN_ROWS - 1)),
                static_cast<int>(std::clamp<std::int64_t>(column, 0, SCREEN_COLS - 1)));
}

}  // namespace pmfir

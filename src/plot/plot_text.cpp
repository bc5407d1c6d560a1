#include "plot/plot_text.h"

#include <algorithm>
#include <cmath>

#include "console/console.h"
#include "design/numbers.h"
#include "plot/raster.h"

namespace pmfir {

namespace {

// Far enough off the canvas for any position: keeps the text walk's sums
// small whatever the magnification and the length of the text.
constexpr std::int64_t FAR_AWAY = std::int64_t{1} << 40;

// The m x m block of dots whose lower-left corner is pixel (x, y), clipped to
// the canvas.
void draw_block(Session& session, std::int64_t x, std::int64_t y, std::int64_t m) {
    const std::int64_t x0 = std::max<std::int64_t>(x, 0);
    const std::int64_t x1 = std::min<std::int64_t>(x + m, CANVAS_WIDTH);
    const std::int64_t y0 = std::max<std::int64_t>(y, 0);
    const std::int64_t y1 = std::min<std::int64_t>(y + m, CANVAS_HEIGHT);
    for (std::int64_t yy = y0; yy < y1; ++yy)
        for (std::int64_t xx = x0; xx < x1; ++xx)
            draw_dot(session, static_cast<std::int32_t>(xx), static_cast<std::int32_t>(yy));
}

// The step vector of a quarter turn for vertical and horizontal sizes.
void quadrant_step(std::int32_t quadrant, std::int32_t vertical, std::int32_t horizontal, std::int32_t& dx,
                   std::int32_t& dy) {
    dx = 0;
    dy = 0;
    switch (quadrant) {
        case 2: dx = saturate(-std::int64_t{horizontal}); break;
        case 3: dy = saturate(-std::int64_t{vertical}); break;
        case 4: dx = horizontal; break;
        default: dy = vertical; break;
    }
}

float power_of_ten(std::int32_t k) {
    float t = 1.0f;
    for (std::int32_t i = 0; i < k; ++i) t *= 10.0f;
    return t;
}

// One printed digit: v / t truncated (kept to 0..9 against rounding at the
// ends of the range).
std::int32_t digit_of(float v, float t) { return std::clamp<std::int32_t>(to_int32(v / t), 0, 9); }

constexpr std::size_t NUMBER_TEXT_LIMIT = 18;

// The extent of the block positions a text walk visits, in pixels.
struct TextBox {
    bool any = false;
    std::int64_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    void take(std::int64_t x, std::int64_t y) {
        x0 = any ? std::min(x0, x) : x;
        x1 = any ? std::max(x1, x) : x;
        y0 = any ? std::min(y0, y) : y;
        y1 = any ? std::max(y1, y) : y;
        any = true;
    }
};

// Tells the screen model where the lettering stands: the box's m x m blocks
// in canvas columns and rows (row = 199 - y), read across when upright or
// upside down, else up or down.
void note_lettering(Session& session, const std::string& text, const TextBox& box, std::int64_t m, bool across) {
    auto to_int = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -1, CANVAS_WIDTH + 1)); };
    Lettering l;
    l.text = text;
    l.left = to_int(box.x0);
    l.right = to_int(box.x1 + m);
    l.top = to_int(CANVAS_HEIGHT - (box.y1 + m));
    l.bottom = to_int(CANVAS_HEIGHT - box.y0);
    l.vertical = !across;
    add_lettering(session.console.screen, std::move(l));
}

}  // namespace

void draw_text(Session& session, std::string_view text, std::int32_t count, std::int32_t dx, std::int32_t dy) {
    const PixelPoint start = get_current_point(session);
    std::int64_t x = start.x;
    std::int64_t y = start.y;
    const std::int64_t sx = dx;
    const std::int64_t sy = dy;
    const std::int64_t m = std::max(std::abs(sx), std::abs(sy));
    const std::size_t n = count > 0 ? std::min<std::size_t>(static_cast<std::size_t>(count), text.size()) : 0;

    // The pixel box of every block position the text steps over, set or not:
    // where its character cells lie.
    TextBox box;
    std::string shown;
    for (std::size_t i = 0; i < n; ++i) {
        const int c = static_cast<unsigned char>(text[i]) % 128;
        const bool has_glyph = c >= DOT_MATRIX_FIRST_CODE && c <= DOT_MATRIX_LAST_CODE;
        shown.push_back(has_glyph ? static_cast<char>(c) : ' ');
        for (int column = 0; column < 5; ++column) {
            const unsigned bits =
                has_glyph ? GLYPH_TABLE[static_cast<std::size_t>(5 * (c - DOT_MATRIX_FIRST_CODE) + column)] : 0u;
            for (int bit = 0; bit < 7; ++bit) {
                box.take(x, y);
                if (bits & (1u << bit)) draw_block(session, x, y, m);
                if (sx == 0) y += sy;
                if (sy == 0) x += sx;
            }
            // Back to the foot of the column, then one column on.
            if (sx == 0) {
                y -= 7 * sy;
                x += sy;
            }
            if (sy == 0) {
                x -= 7 * sx;
                y -= sx;
            }
        }
        // Two empty columns between characters.
        if (sx == 0) x += 2 * sy;
        if (sy == 0) y -= 2 * sx;
        x = std::clamp(x, -FAR_AWAY, FAR_AWAY);
        y = std::clamp(y, -FAR_AWAY, FAR_AWAY);
    }
    set_current_point(session, saturate(x), saturate(y));
    if (m > 0 && box.any) note_lettering(session, shown, box, m, sx == 0);
}

std::int32_t text_quadrant(float angle) {
    // The remainder keeps the sign of the angle, so negative angles give
    // quadrants of 0 or less and are drawn upright, like any angle that does
    // not give 1 to 4 (NaN and infinities included).
    const float r = std::fmod(angle, 360.0f);
    const std::int32_t q = to_int32(static_cast<double>(r) / 90.0) + 1;
    return (q >= 1 && q <= 4) ? q : 1;
}

void plot_label(Session& session, std::int32_t X, std::int32_t Y, std::int32_t size, std::string_view text,
                float angle, std::int32_t count) {
    plot_pen(session, X, Y, PEN_MOVE);
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    quadrant_step(text_quadrant(angle), size, size, dx, dy);
    draw_text(session, text, count, dx, dy);
}

void plot_symbol(Session& session, float X, float Y, float height, std::string_view text, float angle,
                 std::int32_t count) {
    plot_pen_inches(session, X, Y);
    const std::int32_t sv = std::max<std::int32_t>(1, to_int32(height * 0.24f / 0.07f));
    const std::int32_t sh = std::max<std::int32_t>(1, to_int32(height * 0.58f / 0.07f));
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    quadrant_step(text_quadrant(angle), sv, sh, dx, dy);
    draw_text(session, text, count, dx, dy);
}

std::optional<std::string> format_plot_number(float value, std::int32_t decimals) {
    if (std::isnan(value) || std::fabs(value) > 1000000.0f) return std::nullopt;
    // At least one character stands before the point, so with 17 decimals or
    // more the text is longer than the limit.
    if (decimals >= 17) return std::nullopt;

    // Half a unit of the last printed digit, so that truncation rounds.
    float v = std::fabs(value) + 5.0f * (1.0f / power_of_ten(std::max(0, decimals) + 1));

    std::string text;
    auto append = [&text](char ch) {
        if (text.size() >= NUMBER_TEXT_LIMIT) return false;
        text.push_back(ch);
        return true;
    };
    if (value < 0.0f) append('-');
    if (v < 1.0f) append('0');

    bool digits_started = false;
    for (std::int32_t p = 6; p >= 0; --p) {
        const float t = power_of_ten(p);
        if (!(t <= v || digits_started)) continue;
        const std::int32_t d = digit_of(v, t);
        if (!append(static_cast<char>('0' + d))) return std::nullopt;
        v = v - static_cast<float>(d) * t;
        digits_started = true;
    }
    if (decimals < 0) return text;

    if (!append('.')) return std::nullopt;
    for (std::int32_t p = 1; p <= decimals; ++p) {
        const float t = 1.0f / power_of_ten(p);
        const std::int32_t d = digit_of(v, t);
        if (!append(static_cast<char>('0' + d))) return std::nullopt;
        v = v - static_cast<float>(d) * t;
    }
    return text;
}

void plot_number(Session& session, float X, float Y, float height, float value, float angle,
                 std::int32_t decimals) {
    const std::optional<std::string> text = format_plot_number(value, decimals);
    if (!text) return;
    plot_symbol(session, X, Y, std::fabs(height), *text, angle, static_cast<std::int32_t>(text->size()));
}

void plot_title(Session& session, std::string_view text, std::int32_t kind) {
    const double n = prompt_length(text);
    // Character advances (14 pixels at size 2, 7 at size 1) back in plot
    // units, to centre the title on the frame.
    const double x_factor = static_cast<double>(0.58f);
    const double y_factor = static_cast<double>(0.24f);
    const std::int32_t count = prompt_length(text);
    switch (kind) {
        case TITLE_TOP:
            plot_label(session, to_int32(300.0 - (14.0 / x_factor) * n / 2.0 + 250.0), 700, 2, text, 0.0f, count);
            break;
        case TITLE_X_AXIS:
            plot_label(session, to_int32(300.0 - (7.0 / x_factor) * n / 2.0 + 250.0), 1, 1, text, 0.0f, count);
            break;
        case TITLE_Y_AXIS:
            plot_label(session, 110, to_int32(299.0 - (7.0 / y_factor) * n / 2.0 + 74.0), 1, text, 90.0f, count);
            break;
        default:
            break;
    }
}

}  // namespace pmfir

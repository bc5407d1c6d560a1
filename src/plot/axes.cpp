#include "plot/axes.h"

#include <algorithm>
#include <cmath>

#include "design/single_math.h"
#include "design/numbers.h"
#include "plot/plot_text.h"
#include "plot/raster.h"

namespace pmfir {

namespace {

std::int32_t add_saturating(std::int32_t a, std::int32_t b) { return saturate(std::int64_t{a} + b); }

// 10^k in single precision by repeated multiplication, the reciprocal for a
// negative k. Once the product is infinite it stays so, which bounds the
// loop for any k.
float power_of_ten(std::int32_t k) {
    const std::int64_t count = k < 0 ? -std::int64_t{k} : std::int64_t{k};
    float p = 1.0f;
    for (std::int64_t j = 0; j < count && std::isfinite(p); ++j) p *= 10.0f;
    return k < 0 ? 1.0f / p : p;
}

// Plot-unit positions beyond these cannot land on the canvas (pixel x =
// trunc(X * 0.586) in 0..639, pixel y = trunc(Y * 0.24) in 0..199), with a
// margin to spare.
constexpr std::int64_t VISIBLE_X_LOW = -2;
constexpr std::int64_t VISIBLE_X_HIGH = 1100;
constexpr std::int64_t VISIBLE_Y_LOW = -8;
constexpr std::int64_t VISIBLE_Y_HIGH = 840;

std::int64_t floor_div(std::int64_t a, std::int64_t b) {  // b > 0
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

std::int64_t ceil_div(std::int64_t a, std::int64_t b) {  // b > 0
    const std::int64_t q = a / b;
    return (a % b != 0 && a > 0) ? q + 1 : q;
}

struct IndexRange {
    std::int64_t first = 0;
    std::int64_t last = -1;
};

// The indices i of 0 .. count - 1 whose position start + i * step lies in
// [low, high]. Positions that coincide (step 0) are one index: a dot drawn
// twice is the same dot.
IndexRange indices_inside(std::int64_t start, std::int64_t step, std::int64_t count, std::int64_t low,
                          std::int64_t high) {
    if (count <= 0) return {};
    if (step == 0) {
        if (start >= low && start <= high) return {count - 1, count - 1};
        return {};
    }
    if (step < 0) return indices_inside(-start, -step, count, -high, -low);
    return {std::max<std::int64_t>(0, ceil_div(low - start, step)),
            std::min<std::int64_t>(count - 1, floor_div(high - start, step))};
}

// A grid dot: a pen move and a draw to the same point.
void grid_dot(Session& session, std::int64_t X, std::int64_t Y) {
    plot_pen(session, saturate(X), saturate(Y), PEN_MOVE);
    plot_pen(session, saturate(X), saturate(Y), PEN_DRAW);
}

// The number of dots from a to b (inclusive) every 15 units.
std::int64_t dots_between(std::int64_t a, std::int64_t b) { return b >= a ? (b - a) / 15 + 1 : 0; }

void draw_constant_notice(Session& session, float& y_max, float& y_min) {
    plot_label(session, 350, 512, 2, "DATA IS CONSTANT !", 0.0f, 18);
    y_max = 0.0f;
    y_min = 0.0f;
}

}  // namespace

NiceScale nice_scale(float xmin, float xmax, std::int32_t n) {
    static constexpr float INTERVALS[4] = {1.0f, 2.0f, 5.0f, 10.0f};
    static constexpr float THRESHOLDS[3] = {1.414214f, 3.162278f, 7.071068f};
    constexpr float TOLERANCE = 0.00002f;

    NiceScale out;
    if (!(xmin < xmax && n > 0)) {
        out.error = 1;
        return out;
    }

    const float a = (xmax - xmin) / static_cast<float>(n);
    std::int32_t nal = to_int32(single_log10(a));
    if (a < 1.0f) nal = add_saturating(nal, -1);

    const float power = power_of_ten(nal);
    const float b = a / power;
    int i = 3;
    for (int t = 0; t < 3; ++t) {
        if (b < THRESHOLDS[t]) {
            i = t;
            break;
        }
    }
    const float dist = power * INTERVALS[i];

    const float fm1 = xmin / dist;
    std::int32_t m1 = to_int32(fm1);
    if (fm1 < 0.0f) m1 = add_saturating(m1, -1);
    if (std::fabs(static_cast<float>(m1) - fm1 + 1.0f) < TOLERANCE) m1 = add_saturating(m1, 1);
    float xminp = dist * static_cast<float>(m1);

    const float fm2 = xmax / dist;
    std::int32_t m2 = to_int32(fm2 + 1.0f);
    if (fm2 < -1.0f) m2 = add_saturating(m2, -1);
    if (std::fabs(fm2 + 1.0f - static_cast<float>(m2)) < TOLERANCE) m2 = add_saturating(m2, -1);
    float xmaxp = dist * static_cast<float>(m2);

    if (xminp > xmin) xminp = xmin;
    if (xmax > xmaxp) xmaxp = xmax;

    out.xminp = xminp;
    out.xmaxp = xmaxp;
    out.dist = dist;
    return out;
}

void draw_box(Session& session, std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
    plot_pen(session, X1, Y1, PEN_MOVE);
    plot_pen(session, X1, Y2, PEN_DRAW);
    plot_pen(session, X2, Y2, PEN_DRAW);
    plot_pen(session, X2, Y1, PEN_DRAW);
    plot_pen(session, X1, Y1, PEN_DRAW);
}

void draw_grid(Session& session, std::int32_t XL, std::int32_t YB, std::int32_t XR, std::int32_t YT, std::int32_t NX,
               std::int32_t NY) {
    if (NX <= 0 || NY <= 0) return;
    const std::int64_t xstep = (std::int64_t{XR} - XL) / NX;
    const std::int64_t ystep = to_int32(static_cast<float>(std::int64_t{YT} - YB) / static_cast<float>(NY));
    const std::int64_t column_dots = dots_between(YB, YT);  // dots of a vertical line
    const std::int64_t row_dots = dots_between(XL, XR);     // dots of a horizontal line

    // Only the dots that can land on the canvas are drawn; the rest would
    // leave no mark. The pen still ends on the grid's last dot, as if every
    // dot had been drawn in order.
    const IndexRange vertical = indices_inside(std::int64_t{XL} + xstep, xstep, NX - 1, VISIBLE_X_LOW, VISIBLE_X_HIGH);
    const IndexRange down_column = indices_inside(YB, 15, column_dots, VISIBLE_Y_LOW, VISIBLE_Y_HIGH);
    for (std::int64_t k = vertical.first; k <= vertical.last; ++k) {
        const std::int64_t X = std::int64_t{XL} + (k + 1) * xstep;
        for (std::int64_t j = down_column.first; j <= down_column.last; ++j) grid_dot(session, X, YB + 15 * j);
    }

    const IndexRange horizontal = indices_inside(std::int64_t{YB} + ystep, ystep, NY - 1, VISIBLE_Y_LOW, VISIBLE_Y_HIGH);
    const IndexRange along_row = indices_inside(XL, 15, row_dots, VISIBLE_X_LOW, VISIBLE_X_HIGH);
    for (std::int64_t k = horizontal.first; k <= horizontal.last; ++k) {
        const std::int64_t Y = std::int64_t{YB} + (k + 1) * ystep;
        for (std::int64_t j = along_row.first; j <= along_row.last; ++j) grid_dot(session, XL + 15 * j, Y);
    }

    if (NY > 1 && row_dots > 0) {
        grid_dot(session, std::int64_t{XL} + 15 * (row_dots - 1), std::int64_t{YB} + std::int64_t{NY - 1} * ystep);
    } else if (NX > 1 && column_dots > 0) {
        grid_dot(session, std::int64_t{XL} + std::int64_t{NX - 1} * xstep, std::int64_t{YB} + 15 * (column_dots - 1));
    }
}

namespace {

// The samples first .. last of the caller's array, counted 1 .. count.
struct Samples {
    std::span<float> values;
    std::int32_t first;
    std::int32_t count;
    float& operator()(std::int32_t i) const {
        return values[static_cast<std::size_t>(first) + static_cast<std::size_t>(i) - 1];
    }
};

// The y range of the samples, widened to whole multiples of the label
// distance, and the number of y intervals. False (the range 0.0 and 0.0 when
// it cannot be divided) when no curve is drawn; "DATA IS CONSTANT !" is drawn
// for constant data.
bool scale_to_samples(Session& session, const Samples& sample, float& y_max, float& y_min, float& dist) {
    PlotState& plot = session.plot;
    float high = sample(1);
    float low = high;
    for (std::int32_t i = 2; i <= sample.count; ++i) {
        const float v = sample(i);
        if (v > high) high = v;
        if (v < low) low = v;
    }
    y_max = high;
    y_min = low;
    const NiceScale scale = nice_scale(y_min, y_max, plot.ny);
    if (scale.error != 0) {
        draw_constant_notice(session, y_max, y_min);
        return false;
    }
    y_min = scale.xminp;
    y_max = scale.xmaxp;
    dist = scale.dist;
    const float intervals = (y_max - y_min) / dist + 0.1f;
    plot.ny = to_int32(intervals);
    // Infinite samples, or a range that overflows or underflows single
    // precision, give no usable division of the axis.
    const bool usable = std::isfinite(y_min) && std::isfinite(y_max) && std::isfinite(dist) && dist > 0.0f &&
                        plot.ny >= 1 && plot.ny <= MAX_Y_INTERVALS;
    if (!usable) {
        y_max = 0.0f;
        y_min = 0.0f;
    }
    return usable;
}

// The curve through the samples, each clamped to the curve's rows.
void draw_curve(Session& session, const Samples& sample, float y_max, float y_min) {
    const float ys = 600.0f / (y_max - y_min);
    const std::int32_t yoff = to_int32(674.0f - y_max * ys);
    const auto height = [&](float v) {
        return std::clamp(to_int32(v * ys + static_cast<float>(yoff)), CURVE_LOWEST, CURVE_HIGHEST);
    };
    plot_pen(session, PLOT_FRAME.left, height(sample(1)), PEN_MOVE);
    for (std::int32_t i = 2; i <= sample.count; ++i) {
        const std::int32_t X =
            to_int32(static_cast<float>(i - 1) * 600.0f / static_cast<float>(sample.count - 1) + 250.0f);
        plot_pen(session, X, height(sample(i)), PEN_DRAW);
    }
}

// The numbers along both axes of a new picture.
void draw_axis_labels(Session& session, float dist, float y_max, float x_left, float x_right) {
    // y labels from y_max at the top down to y_min, both R and V stepping by
    // repeated subtraction.
    const std::int32_t ny = session.plot.ny;
    const std::int32_t decimals = to_int32(std::fabs(single_log10(dist)) + 1.0f);
    const float label_height = 0.07f / 0.36f;
    const float label_x = 150.0f / 102.4f;
    const float r_step = 600.0f / static_cast<float>(ny);
    float r = 670.0f;
    float v = y_max;
    for (std::int32_t k = 0; k <= ny; ++k) {
        plot_number(session, label_x, r / 102.4f, label_height, v, 0.0f, decimals);
        v -= dist;
        r -= r_step;
    }

    // Six x labels, the first with three decimals and the others with four.
    const float x0 = 236.0f / 102.4f;
    const float label_y = 34.0f / 102.4f;
    const float dx = (846.0f / 102.4f - x0) / 5.0f;
    const float dv = (x_right - x_left) / 5.0f;
    plot_number(session, x0, label_y, label_height, x_left, 0.0f, 3);
    float x = x0;
    float value = x_left;
    for (int k = 0; k < 5; ++k) {
        x += dx;
        value += dv;
        plot_number(session, x, label_y, label_height, value, 0.0f, 4);
    }
}

}  // namespace

void xy_plot(Session& session, std::span<float> values, std::int32_t first, std::int32_t last, float x_left,
             float x_right, float& y_max, float& y_min, std::int32_t auto_scale, std::int32_t overlay) {
    PlotState& plot = session.plot;
    const bool new_picture = overlay != 1;
    if (new_picture) {
        // Every new picture is scaled from its data.
        y_max = 1.0f;
        y_min = 1.0f;
        begin_plot(session);
        draw_box(session, PLOT_FRAME.left, PLOT_FRAME.bottom, PLOT_FRAME.right, PLOT_FRAME.top);
        plot.nx = 5;
        plot.ny = 5;
    }
    // A picture without a range (constant data) takes no further curves.
    if (y_max == 0.0f && y_min == 0.0f) return;

    const bool samples_inside = first >= 1 && first <= last && static_cast<std::size_t>(last) < values.size();
    if (!samples_inside || (new_picture && auto_scale == 0)) {
        // Nothing to scale the picture by: it keeps its frame alone.
        if (new_picture) {
            y_max = 0.0f;
            y_min = 0.0f;
        }
        return;
    }
    const Samples sample{values, first, last - first + 1};

    plot_pen(session, 0, 0, PEN_RESET);

    float dist = 0.0f;
    if (auto_scale != 0) {
        if (!scale_to_samples(session, sample, y_max, y_min, dist)) return;
    } else {
        for (std::int32_t i = 1; i <= sample.count; ++i) {
            float& v = sample(i);
            if (v > y_max) v = y_max;
            if (v < y_min) v = y_min;
        }
    }

    draw_curve(session, sample, y_max, y_min);
    if (!new_picture) return;

    draw_grid(session, PLOT_FRAME.left, PLOT_FRAME.bottom, PLOT_FRAME.right, PLOT_FRAME.top, plot.nx, plot.ny);
    draw_axis_labels(session, dist, y_max, x_left, x_right);
}

}  // namespace pmfir

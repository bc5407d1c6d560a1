// Axes and the XY plot: a fixed frame, an autoscaled y range whose limits are
// whole multiples of 1, 2 or 5 times a power of ten, a dotted grid, numeric
// labels on both axes, and curves of equally spaced samples drawn into it.
#pragma once

#include <cstdint>
#include <span>

#include "session/session.h"

namespace pmfir {

// The frame of every XY plot, in plot units.
struct PlotFrame {
    std::int32_t left;
    std::int32_t bottom;
    std::int32_t right;
    std::int32_t top;
};

inline constexpr PlotFrame PLOT_FRAME{250, 74, 850, 674};

// Curve heights are limited to two units below and one above the frame.
inline constexpr std::int32_t CURVE_LOWEST = 72;
inline constexpr std::int32_t CURVE_HIGHEST = 675;

// The most y intervals a picture can be divided into: one per plot unit of
// the frame's height. Only a range that underflows or overflows single
// precision asks for more.
inline constexpr std::int32_t MAX_Y_INTERVALS = 600;

// The outcome of nice_scale. When error is 1 the three limits are not set
// (they keep their zero start values).
struct NiceScale {
    float xminp = 0.0f;
    float xmaxp = 0.0f;
    float dist = 0.0f;
    std::int32_t error = 0;
};

// Widens [xmin, xmax] to limits that are whole multiples of an interval of 1,
// 2 or 5 times a power of ten, giving about n intervals. Error 1 unless
// xmin < xmax and n > 0. Single precision throughout.
NiceScale nice_scale(float xmin, float xmax, std::int32_t n);

// A rectangle in plot units: a pen move to (X1, Y1), then draws to (X1, Y2),
// (X2, Y2), (X2, Y1) and back to (X1, Y1).
void draw_box(Session& session, std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2);

// The interior division lines of a rectangle as single dots every 15 plot
// units: NX - 1 vertical lines spaced (XR - XL) / NX (integer division),
// NY - 1 horizontal lines spaced trunc((YT - YB) / NY) up from the bottom.
// Nothing is drawn when NX <= 0 or NY <= 0.
void draw_grid(Session& session, std::int32_t XL, std::int32_t YB, std::int32_t XR, std::int32_t YT, std::int32_t NX,
               std::int32_t NY);

// One curve of the samples values[first .. last] (values is indexed from 1;
// entry 0 is never read), spread evenly over the frame width.
//
// overlay != 1 starts a new picture: the graphics screen is cleared, the
// frame drawn, the y range found from the data (auto_scale must be non-zero),
// then the curve, the grid and the labels of both axes (x_left and x_right
// label the first and last sample). overlay == 1 adds a curve to the picture
// on the screen: with auto_scale 0 in the range y_max, y_min as passed, the
// samples outside it clipped in the caller's array; with auto_scale != 0 in a
// range of its own, found from its data.
//
// y_max and y_min come back as the range used. They come back 0.0 and 0.0
// after data that is constant ("DATA IS CONSTANT !" is drawn), and after a
// picture that could not be scaled: a new picture with auto_scale 0, samples
// outside the array, or data whose range is not finite or too small for
// single precision to divide (only the frame is drawn). An overlay onto a
// picture whose range is 0.0 and 0.0 draws nothing.
void xy_plot(Session& session, std::span<float> values, std::int32_t first, std::int32_t last, float x_left,
             float x_right, float& y_max, float& y_min, std::int32_t auto_scale, std::int32_t overlay);

}  // namespace pmfir

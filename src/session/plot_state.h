// The plotting library's state that lives for the whole run.
#pragma once

#include <cstdint>

namespace pmfir {

struct PenState {
    std::int32_t current_x = 0;  // current point, pixels
    std::int32_t current_y = 0;
    std::int32_t last_x = 0;     // last point of the integer pen, pixels
    std::int32_t last_y = 0;
};

struct PlotState {
    std::int32_t ny = 5;  // y intervals of the picture
    std::int32_t nx = 5;  // x intervals, always 5
    float range_left = 0.0f;   // PlotRange
    float range_right = 0.0f;
    float y_max = 0.0f;
    float y_min = 0.0f;
    std::int32_t option = 0;   // the plot menu's current picture kind
};

}  // namespace pmfir

#include "design/single_math.h"

namespace pmfir {

namespace {

// The constants of the arc cosine, as single-precision decimals.
constexpr float HALF_PI_SINGLE = 1.570796f;
constexpr float PI_SINGLE = 3.141593f;

}  // namespace

float arc_cosine(float x) {
    if (x == 0.0f) return HALF_PI_SINGLE;
    const float s = 1.0f - x * x;
    const float angle = single_atan(std::sqrt(s) / x);
    return x > 0.0f ? angle : angle + PI_SINGLE;
}

}  // namespace pmfir

#include "design/length_estimate.h"

#include <algorithm>

#include "design/numbers.h"
#include "design/single_math.h"

namespace pmfir {

namespace {

// The estimate's constants, all single precision.
constexpr float ATTENUATION_SCALE = 20.0f;
constexpr float ATTENUATION_OFFSET = 13.0f;
constexpr float WIDTH_SCALE = 14.36f;
constexpr float LENGTH_OFFSET = 3.5f;
constexpr float TWO = 2.0f;
constexpr float FULL_BAND_SCALE = 0.187f;

// Raises an even length by 1.
std::int32_t make_odd(std::int32_t length) {
    return length % 2 == 0 ? saturate(std::int64_t{length} + 1) : length;
}

LengthEstimate estimate_piecewise_constant(const FilterSpec& spec) {
    const std::int32_t bands = std::clamp<std::int32_t>(spec.band_count, 1, MAX_BANDS);
    float width = spec.nyquist_khz;
    float log_sum = single_log10(spec.ripples[bands]);
    float largest_gain = spec.values[bands];
    for (std::int32_t b = 1; b <= bands - 1; ++b) {
        log_sum = log_sum + single_log10(spec.ripples[b]);
        if (spec.values[b] > largest_gain) largest_gain = spec.values[b];
        const float gap = spec.edges[2 * b + 1] - spec.edges[2 * b];
        if (gap < width) width = gap;
    }
    const float count = static_cast<float>(bands);
    // -20 log10 of the geometric mean ripple relative to the largest gain.
    const float attenuation = -ATTENUATION_SCALE * (log_sum - count * single_log10(largest_gain)) / count;
    width = width / spec.sampling_khz;

    std::int32_t length = to_int32(
        quotient(double{attenuation} - double{ATTENUATION_OFFSET}, double{WIDTH_SCALE} * double{width}) +
        double{LENGTH_OFFSET});
    if (length <= 0) length = 1;
    // An even length leaves a zero at half the sampling frequency: allowed
    // only when the last band is a stopband that reaches it.
    const bool stop_at_nyquist = spec.values[bands] == 0.0f && spec.edges[2 * bands] == spec.nyquist_khz;
    if (!stop_at_nyquist) length = make_odd(length);
    return {std::max(length, LENGTH_MIN), false};
}

LengthEstimate estimate_differentiator(const FilterSpec& spec) {
    const float width = TWO * (spec.nyquist_khz - spec.edges[2]);
    if (width == 0.0f) {
        // The band reaches the Nyquist frequency: an even length.
        std::int32_t length =
            to_int32(quotient(double{FULL_BAND_SCALE}, double{spec.ripples[1]}) + double{TWO});
        if (length % 2 != 0) length = saturate(std::int64_t{length} + 1);
        length = std::max(length, 4);
        return {std::max(length, LENGTH_MIN), false};
    }
    const float log_ripple = single_log10(spec.ripples[1] / TWO);
    std::int32_t length = to_int32(
        quotient((-double{ATTENUATION_SCALE} * double{log_ripple} - double{ATTENUATION_OFFSET}) *
                     double{spec.sampling_khz},
                 double{WIDTH_SCALE} * double{width}) +
        double{LENGTH_OFFSET});
    // Odd by the remainder's rule (it takes the sign of the length), and not
    // raised to the least length: the estimate is shown as it comes.
    length = saturate(std::int64_t{length} - length % 2 + 1);
    return {length, true};
}

LengthEstimate estimate_hilbert(const FilterSpec& spec) {
    const float log_ripple = single_log10(spec.ripples[1] / TWO);
    const bool to_nyquist = spec.edges[2] == spec.nyquist_khz;
    float width = spec.edges[1];
    if (!to_nyquist) {
        const float gap = spec.nyquist_khz - spec.edges[2];
        if (gap < width) width = gap;
    }
    width = TWO * width;
    std::int32_t length = to_int32(
        quotient((-double{ATTENUATION_SCALE} * double{log_ripple} - double{ATTENUATION_OFFSET}) *
                     double{spec.sampling_khz},
                 double{WIDTH_SCALE} * double{width}) +
        double{LENGTH_OFFSET});
    if (to_nyquist) length = saturate(std::int64_t{length} + length % 2);
    return {std::max(length, LENGTH_MIN), false};
}

}  // namespace

LengthEstimate compute_length_estimate(const FilterSpec& spec) {
    switch (spec.response_kind) {
    case RESPONSE_DIFFERENTIATOR: return estimate_differentiator(spec);
    case RESPONSE_HILBERT: return estimate_hilbert(spec);
    default: return estimate_piecewise_constant(spec);
    }
}

}  // namespace pmfir

/*
 * Turns a checked specification into a finished design by choosing the length and the engine.
 * design_request estimates the length, picks the package's engine or the long-filter engine, then
 * makes one design or starts the search for the shortest length. Each design is built from a copy
 * of the specification, so trials share no state. Failures come back as entries in the problem
 * list with false, and the estimate is recorded on the design.
 */
#include "designer/design_run.h"

#include <algorithm>
#include <string>

#include "design/design.h"
#include "design/length_estimate.h"
#include "design/quantize.h"
#include "design/response.h"
#include "formats/report_text.h"

namespace pmfir::designer {

// The order matters: quantization changes the coefficients in place, so the response table and the
// band deviations are measured afterwards and describe the quantized filter. The specification
// test runs last, on those measurements.
Designed design_at_length(const FilterSpec& spec, std::int32_t length, std::int32_t bits) {
    Designed d;
    d.spec = spec;
    d.spec.length = length;
    d.spec.quantize_requested = bits != 0;
    take_design(design_filter(d.spec), d.spec, d.result, d.pi);
    if (bits != 0) apply_quantization(d.result, length, bits);
    evaluate_response_table(d.spec, d.result, d.pi);
    measure_band_deviation(d.spec, d.result, d.pi);
    // The coefficient file's half length, as the menus put it down.
    d.result.half_length = (length + 1) / 2;
    d.meets = satisfies_specifications(d.spec, d.result);
    d.designs = 1;
    return d;
}

// Taps and band errors are multiplied by the same scale, so that the errors can be compared
// directly with the ripples of the specification.
Designed design_long_at_length(const FilterSpec& spec, std::int32_t length, std::int32_t threads) {
    Designed d;
    d.spec = spec;
    d.spec.length = length;
    d.long_engine = true;
    longfir::LongSpec long_spec = longfir::long_spec_from_filter_spec(d.spec);
    long_spec.threads = threads;
    d.long_result = longfir::design_long(long_spec);
    const double scale = longfir::long_tap_scale(d.spec);
    for (double& h : d.long_result.taps) h *= scale;
    for (double& e : d.long_result.band_errors) e *= scale;
    d.designs = 1;
    d.meets = true;
    if (spec.response_kind != RESPONSE_DIFFERENTIATOR) {
        const auto& errors = d.long_result.band_errors;
        // Ripples are indexed from 1 and the engine's errors from 0. A band for which the engine
        // returned no error counts as failed.
        for (std::int32_t b = 1; b <= spec.band_count; ++b) {
            const auto k = static_cast<std::size_t>(b - 1);
            d.meets = d.meets && k < errors.size() && errors[k] <= static_cast<double>(spec.ripples[b]);
        }
    }
    return d;
}

// Each pass keeps one parity by stepping in twos. With an estimate of 20, the first pass tries 20,
// 18, 16 while they pass, or 22, 24 until one does; the second pass starts at 21.
bool shortest_meeting(const FilterSpec& spec, std::int32_t estimate, std::int32_t longest, std::int32_t bits,
                      Designed& out) {
    std::int32_t designs = 0;
    bool found = false;
    Designed best;
    Designed last;
    const auto try_length = [&](std::int32_t n) {
        last = design_at_length(spec, n, bits);
        ++designs;
        return last;
    };
    const std::int32_t start = std::clamp(estimate, LENGTH_MIN, longest);
    for (const std::int32_t first : {start, start + 1}) {
        // Only a length below the best found so far can improve on it.
        const std::int32_t limit = found ? best.spec.length - 1 : longest;
        std::int32_t n = first;
        // Brings the start under the limit without changing its parity: when 14 has been found,
        // the limit is 13, and a first length of 21 starts at 13.
        if (n > limit) n = (limit - first) % 2 == 0 ? limit : limit - 1;
        if (n < LENGTH_MIN) continue;
        Designed d = try_length(n);
        if (d.meets) {
            Designed shortest = d;
            // Stops at the first failure, so a still shorter length beyond a failing one is not
            // looked for.
            for (n -= 2; n >= LENGTH_MIN; n -= 2) {
                d = try_length(n);
                if (!d.meets) break;
                shortest = d;
            }
            if (!found || shortest.spec.length < best.spec.length) best = shortest;
            found = true;
            continue;
        }
        for (n += 2; n <= limit; n += 2) {
            d = try_length(n);
            if (d.meets) {
                best = d;
                found = true;
                break;
            }
        }
    }
    // The count covers both passes and replaces the 1 that each single design carries.
    out = found ? best : last;
    out.designs = designs;
    return found;
}

bool design_request(const BuiltSpec& built, Designed& out, Problems& problems, std::int32_t long_threads) {
    const LengthEstimate estimate = compute_length_estimate(built.spec);
    FilterSpec spec = built.spec;
    spec.estimated_length = estimate.length;
    // Only the automatic length is raised to the minimum; the estimate itself is reported
    // unchanged.
    const std::int32_t auto_length = std::max(estimate.length, LENGTH_MIN);
    // Beyond the package's engine's lengths the long-filter engine designs,
    // unless the package's engine was asked for by name.
    const bool long_engine =
        built.engine == Engine::Double || (!built.engine_given && built.length_mode == LengthMode::Auto &&
                                           auto_length > SINGLE_ENGINE_LENGTH_MAX);
    if (long_engine && built.bits != 0) {
        problems.push_back({"--bits", "the long-filter engine's designs are not quantized"});
        return false;
    }
    const auto design = [&](std::int32_t length) {
        return long_engine ? design_long_at_length(spec, length, long_threads)
                           : design_at_length(spec, length, built.bits);
    };
    switch (built.length_mode) {
    case LengthMode::Fixed: out = design(spec.length); break;
    case LengthMode::Auto:
        if (auto_length > (long_engine ? LONG_LENGTH_MAX : SINGLE_ENGINE_LENGTH_MAX)) {
            problems.push_back({"--length auto", "the estimated length " + std::to_string(estimate.length) +
                                                     " is beyond the engine's lengths: give a length"});
            return false;
        }
        out = design(auto_length);
        break;
    case LengthMode::Min:
        if (!shortest_meeting(spec, estimate.length, SINGLE_ENGINE_LENGTH_MAX, built.bits, out)) {
            problems.push_back({"--length min", "no length up to 130 meets the specification (" +
                                                    std::to_string(out.designs) + " designs tried)"});
            // Set here as well because this return skips the common assignment below.
            out.estimate = estimate.length;
            return false;
        }
        break;
    }
    out.estimate = estimate.length;
    // A long design without taps (a degenerate layout, or no trial with
    // finite taps) has nothing to write.
    if (out.long_engine && out.long_result.taps.empty()) {
        problems.push_back({"", std::string("the long-filter engine: ") +
                                    longfir::long_status_name(out.long_result.status) + ": " +
                                    out.long_result.reason});
        return false;
    }
    return true;
}

}  // namespace pmfir::designer

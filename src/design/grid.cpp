#include "design/grid.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "design/single_math.h"

namespace pmfir {

std::int32_t design_band_count(const FilterSpec& spec) {
    return std::clamp<std::int32_t>(spec.band_count, 1, MAX_BANDS);
}

std::int32_t design_length(const FilterSpec& spec) {
    return std::clamp<std::int32_t>(spec.length, LENGTH_MIN, LENGTH_MAX);
}

float desired_value(const FilterSpec& spec, float f, std::int32_t b, std::int32_t kind) {
    if (kind == RESPONSE_DIFFERENTIATOR) return spec.values[b] * f;
    return spec.values[b];
}

float weight_value(const FilterSpec& spec, float f, std::int32_t b, std::int32_t kind) {
    if (kind == RESPONSE_HILBERT) return 1.0f;
    if (kind == RESPONSE_DIFFERENTIATOR) {
        if (spec.values[b] < SLOPE_THRESHOLD) return spec.ripples[b];
        return spec.ripples[b] / f;
    }
    return 1.0f / spec.ripples[b];
}

namespace {

// Room in f, D and W for index j and the slot behind it, grown up to size.
void make_room(DenseGrid& g, std::int32_t j, std::size_t size) {
    const auto needed = static_cast<std::size_t>(j) + 2;
    if (needed <= g.f.size()) return;
    const std::size_t grown = std::min(size, std::max(needed, 2 * g.f.size()));
    g.f.resize(grown, 0.0f);
    g.D.resize(grown, 0.0f);
    g.W.resize(grown, 0.0f);
}

// Places points sum, sum + delta, ... of band b from index j on into f, D
// and W, at least one, while the sum stays at or below upper and j short of
// limit and of end: returns the next index, sum left at the running sum.
// (Kept out of line, with no call in it, so that the running sum stays in a
// register rather than going through memory from point to point.)
[[gnu::noinline]] std::int32_t place_run(const FilterSpec& spec, float* f, float* D, float* W, std::int32_t b,
                                         float delta, float& sum_io, float upper, std::int32_t j,
                                         std::int32_t end) {
    const std::int32_t kind = spec.response_kind;
    float sum = sum_io;
    do {
        f[j] = sum;
        D[j] = desired_value(spec, sum, b, kind);
        W[j] = weight_value(spec, sum, b, kind);
        ++j;
        sum = sum + delta;
    } while (sum <= upper && j < end);
    sum_io = sum;
    return j;
}

// The points t, t + delta, ... of band b from index j on, at least one,
// while the sum stays at or below upper and j short of limit: returns the
// next index, t left at the running sum. The arrays grow between runs.
std::int32_t place_points(const FilterSpec& spec, DenseGrid& g, std::int32_t b, float& t, float upper,
                          std::int32_t j, std::int32_t limit, std::size_t size) {
    do {
        make_room(g, j, size);
        const std::int32_t room = static_cast<std::int32_t>(g.f.size()) - 2;
        j = place_run(spec, g.f.data(), g.D.data(), g.W.data(), b, g.delta, t, upper, j, std::min(limit, room + 1));
    } while (t <= upper && j < limit);
    return j;
}

// Places the grid points of every band, g.delta apart from the band's lower
// edge, the last one moved onto the upper edge, with their desired values
// and weights; a band stops taking points at `limit`, for which the arrays
// grow up to `size`. Returns the point count. The running sum of each band
// is single precision and is left in the slot behind the band's last point.
std::int32_t fill_bands(const FilterSpec& spec, DenseGrid& g, std::int32_t limit, std::size_t size) {
    const auto& e = spec.edges;
    const std::int32_t bands = design_band_count(spec);
    const std::int32_t kind = spec.response_kind;
    const float delta = g.delta;
    float t = g.antisymmetric == 1 && e[1] < delta ? delta : e[1];

    std::int32_t j = 1;
    std::int32_t l = 1;
    for (std::int32_t b = 1;; ++b) {
        const float upper = e[l + 1];
        j = place_points(spec, g, b, t, upper, j, limit, size);
        g.f[j] = t;
        g.f[j - 1] = upper;
        g.D[j - 1] = desired_value(spec, upper, b, kind);
        g.W[j - 1] = weight_value(spec, upper, b, kind);
        l += 2;
        if (b + 1 > bands) break;
        t = e[l];
    }
    return j - 1;
}

// Cases 2, 3 and 4: D / Q(f) and W * Q(f) at every point, with Q(f) in
// double precision rounded to single.
void convert_for_case(DenseGrid& g) {
    const auto count = static_cast<std::size_t>(std::max(g.npoints, 0));
    std::vector<double> angle(count);
    std::vector<float> q(count);
    const double scale = g.symmetry_case == 3 ? g.two_pi : g.pi;
    for (std::size_t i = 0; i < count; ++i) angle[i] = scale * static_cast<double>(g.f[i + 1]);
    if (g.symmetry_case == 2) {
        rounded_cos_many(angle.data(), q.data(), count);
    } else {
        rounded_sin_many(angle.data(), q.data(), count);
    }
    for (std::size_t i = 0; i < count; ++i) {
        g.D[i + 1] = g.D[i + 1] / q[i];
        g.W[i + 1] = g.W[i + 1] * q[i];
    }
}

DenseGrid build_at_density(const FilterSpec& spec, std::int32_t density) {
    DenseGrid g;
    g.two_pi = TWO_PI;
    g.pi = g.two_pi / 2.0;

    const std::int32_t n = design_length(spec);
    const std::int32_t bands = design_band_count(spec);
    const std::int32_t kind = spec.response_kind;

    g.antisymmetric = antisymmetric_kind(kind) ? 1 : 0;
    g.odd_length = n - 2 * (n / 2);
    g.r = n / 2;
    if (g.odd_length == 1 && g.antisymmetric == 0) g.r += 1;
    if (g.antisymmetric == 0) {
        g.symmetry_case = g.odd_length == 1 ? 1 : 2;
    } else {
        g.symmetry_case = g.odd_length == 1 ? 3 : 4;
    }
    g.density = density;

    // Room for every point with generous slack for the rounding of the running
    // sum. A band stops taking points at `limit` (only a spacing that does
    // not advance the sum, from edges no dialogue accepts, gets there); every
    // band still places its first point, hence the room for one per band and
    // the scratch slot behind.
    // The arrays start at the room the density asks for and grow towards
    // the full size only for such a spacing.
    const std::int32_t expected = g.density * g.r + 4 * bands + 16;
    const std::int32_t limit = std::max(GRID_CAPACITY, expected);
    const auto size = static_cast<std::size_t>(limit + bands + 2);
    const auto start = static_cast<std::size_t>(std::min(limit, expected) + bands + 2);
    g.f.assign(start, 0.0f);
    g.D.assign(start, 0.0f);
    g.W.assign(start, 0.0f);

    const auto& e = spec.edges;
    g.delta = (e[2 * bands] - e[1]) / static_cast<float>(g.density * g.r);
    g.npoints = fill_bands(spec, g, limit, size);

    // Cases 2 and 3 have a zero of the amplitude at one half: the point next
    // to it is dropped.
    if (g.antisymmetric == g.odd_length) {
        if (g.f[g.npoints] > 0.5f - g.delta) g.npoints -= 1;
    }

    if (g.symmetry_case != 1) convert_for_case(g);
    return g;
}

}  // namespace

DenseGrid build_dense_grid(const FilterSpec& spec) {
    std::int32_t density = std::clamp(spec.grid_density, GRID_DENSITY_MIN, GRID_DENSITY_MAX);
    DenseGrid g = build_at_density(spec, density);
    // The exchange needs r+1 distinct points. Bands that cover little of the
    // span, or a very coarse density, can leave fewer; such a grid is made
    // just as much finer as it takes.
    while (g.npoints < g.r + 1 && density < GRID_DENSITY_REFINED_MAX) {
        density = density < GRID_DENSITY_MAX ? density + 1 : 2 * density;
        g = build_at_density(spec, density);
    }
    return g;
}

}  // namespace pmfir

#include "design/impulse.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "design/double_cos.h"
#include "design/single_math.h"
#include "design/weighted_error.h"

namespace pmfir {

bool abscissa_mapping_on(const DenseGrid& grid, const FilterSpec& spec, AbscissaMapping mode) {
    // The conversion back from the mapped variable needs at least three
    // series terms; shorter series are sampled without the mapping.
    if (grid.r <= 2) return false;
    if (mode == AbscissaMapping::OFF) return false;
    if (mode == AbscissaMapping::ON) return true;
    const std::int32_t bands = design_band_count(spec);
    const bool whole_band = spec.edges[1] <= ABSCISSA_TOLERANCE &&
                            std::fabs(spec.edges[2 * bands] - 0.5f) <= ABSCISSA_TOLERANCE;
    return !whole_band;
}

TransformCosines::TransformCosines(std::int32_t r, double omega0) {
    const auto row = static_cast<std::size_t>(r);
    from.assign(row * row, 0);
    cosines.assign(row * row, 0.0);
    // By product m, the place of its first angle in `cosines` (NONE where
    // none yet), which holds the angles until they are all in. The angles
    // are stored without a branch on whether they are new (which would be
    // hard to predict): each is written at the end, which moves on only for
    // a new one.
    constexpr std::int32_t NONE = -1;
    std::vector<std::int32_t> first(row * row + 1, NONE);
    std::int32_t count = 0;
    for (std::int32_t j = 1; j <= r; ++j) {
        const double phase = static_cast<double>(j - 1) * omega0;
        std::int32_t* f = &from[static_cast<std::size_t>(j - 1) * row];
        const std::int32_t* doubled = &from[static_cast<std::size_t>((j - 1) / 2) * row];
        const bool even = (j - 1) % 2 == 0 && j > 1;
        for (std::int32_t k = 1; k <= r - 1; ++k) {
            if (even && 2 * k <= r - 1) {
                f[k - 1] = doubled[2 * k - 1];
                continue;
            }
            std::int32_t& known = first[static_cast<std::size_t>(k * (j - 1))];
            const double x = static_cast<double>(k) * phase;
            const bool seen = known != NONE && cosines[static_cast<std::size_t>(known != NONE ? known : 0)] == x;
            cosines[static_cast<std::size_t>(count)] = x;
            f[k - 1] = seen ? known : count;
            known = known == NONE ? count : known;
            count += seen ? 0 : 1;
        }
    }
    cosines.resize(static_cast<std::size_t>(count));
    double_cos_many(cosines.data(), cosines.data(), cosines.size());
}

namespace {

// The map y = sigma*x + tau that sends the grid's abscissae [x_b, x_a] onto
// [-1, 1], when it is used.
struct Mapping {
    bool on = false;
    float sigma = 0.0f;
    float tau = 0.0f;
};

Mapping abscissa_map(const DenseGrid& grid, bool on) {
    Mapping m;
    m.on = on;
    if (on) {
        const double xa = double_cos(grid.two_pi * static_cast<double>(grid.f[1]));
        const double xb = double_cos(grid.two_pi * static_cast<double>(grid.f[grid.npoints]));
        m.sigma = static_cast<float>(2.0 / (xa - xb));
        m.tau = static_cast<float>(-(xb + xa) / (xa - xb));
    }
    return m;
}

// The reference point whose value a sample of abscissa xs (single) takes:
// one within ABSCISSA_TOLERANCE of it, found by the cursor l walking down the
// reference (whose abscissae fall as their frequencies rise, down to the
// sentinel x(r+2)); 0 where the sample takes the interpolated value.
std::int32_t matching_reference(const std::vector<double>& x, std::int32_t r, std::int32_t& l, float xs) {
    for (;;) {
        const float xr = static_cast<float>(x[l]);
        if (xs > xr) return xs - xr < ABSCISSA_TOLERANCE ? l : 0;
        if (xr - xs < ABSCISSA_TOLERANCE) return l;
        // Only a sample that is not a number gets past the sentinel.
        if (l >= r + 2) return 0;
        ++l;
    }
}

// Sampling: the polynomial at r points a(1..r) equally spaced in the
// (mapped) abscissa, 1/nc apart in frequency before the mapping; the samples
// between reference points are interpolated together at the end, each at the
// abscissa of its frequency in double precision.
std::vector<double> sample_polynomial(const DenseGrid& grid, const ReferenceSet& ref, const Mapping& map, float nc) {
    const std::int32_t r = grid.r;
    const double two_pi = grid.two_pi;
    const float ds = 1.0f / nc;
    std::vector<double> x(ref.x.begin(), ref.x.end());
    x.resize(static_cast<std::size_t>(r) + 3, 0.0);
    x[r + 2] = -2.0;
    std::vector<double> a(static_cast<std::size_t>(r) + 1, 0.0);
    std::vector<std::int32_t> pending;  // samples to interpolate
    std::vector<double> at;             // and their abscissae (their angles, until the end)
    pending.reserve(static_cast<std::size_t>(r));
    at.reserve(static_cast<std::size_t>(r));
    std::vector<double> unmapped(static_cast<std::size_t>(r) + 1, 0.0);
    for (std::int32_t j = 1; j <= r; ++j) unmapped[j] = two_pi * static_cast<double>(static_cast<float>(j - 1) * ds);
    double_cos_many(unmapped.data() + 1, unmapped.data() + 1, static_cast<std::size_t>(r));
    std::int32_t l = 1;
    for (std::int32_t j = 1; j <= r; ++j) {
        float fs = static_cast<float>(j - 1) * ds;
        float xs = static_cast<float>(unmapped[j]);
        if (map.on) {
            // The frequency whose mapped abscissa is the j-th equally spaced
            // point.
            xs = (xs - map.tau) / map.sigma;
            fs = static_cast<float>(static_cast<double>(arc_cosine(xs)) / two_pi);
        }
        const std::int32_t match = matching_reference(x, r, l, xs);
        if (match > 0) {
            a[j] = ref.y[match];
        } else {
            pending.push_back(j);
            at.push_back(map.on ? two_pi * static_cast<double>(fs) : unmapped[j]);
        }
        if (l > 1) --l;
    }
    if (map.on) double_cos_many(at.data(), at.data(), at.size());
    std::vector<double> quotient(at.size());
    interpolate_many(ref, r + 1, at.data(), quotient.data(), at.size());
    for (std::size_t p = 0; p < pending.size(); ++p) {
        a[static_cast<std::size_t>(pending[p])] = static_cast<float>(quotient[p]);
    }
    return a;
}

// Inverse cosine transform of the samples a(1..r) into the series alpha(1..r)
// (alpha(r+1), alpha(r+2) left 0).
std::vector<float> inverse_cosine_transform(const std::vector<double>& a, std::int32_t r, float nc, double two_pi) {
    std::vector<float> alpha(static_cast<std::size_t>(r) + 3, 0.0f);
    const TransformCosines cosines(r, two_pi / static_cast<double>(nc));
    const auto row = static_cast<std::size_t>(r);
    // Each row's sum in order, four rows side by side (their additions do
    // not wait on each other).
    std::int32_t j = 1;
    for (; j + 3 <= r; j += 4) {
        const std::size_t entry = static_cast<std::size_t>(j - 1) * row;
        double s[4] = {0.0, 0.0, 0.0, 0.0};
        for (std::int32_t k = 1; k <= r - 1; ++k) {
            const std::size_t e = entry + static_cast<std::size_t>(k - 1);
            for (std::size_t v = 0; v < 4; ++v) s[v] += cosines.of(e + v * row) * a[k + 1];
        }
        for (std::int32_t v = 0; v < 4; ++v) alpha[j + v] = static_cast<float>(2.0 * s[v] + a[1]);
    }
    for (; j <= r; ++j) {
        const std::size_t entry = static_cast<std::size_t>(j - 1) * row;
        double s = 0.0;
        for (std::int32_t k = 1; k <= r - 1; ++k) s += cosines.of(entry + static_cast<std::size_t>(k - 1)) * a[k + 1];
        alpha[j] = static_cast<float>(2.0 * s + a[1]);
    }
    for (std::int32_t j = 2; j <= r; ++j) alpha[j] = 2.0f * alpha[j] / nc;
    alpha[1] = alpha[1] / nc;
    return alpha;
}

// Unmapping: rewrites the series alpha(1..r) in the mapped variable as a
// series in cos(2*pi*f), for r >= 3.
void unmap_series(std::vector<float>& alpha, std::int32_t r, Mapping map) {
    const std::int32_t m = r - 1;
    const auto size = static_cast<std::size_t>(r) + 2;
    std::vector<double> p(size, 0.0);
    std::vector<double> q(size, 0.0);
    std::vector<double> t(size, 0.0);
    p[1] = static_cast<double>(alpha[r]) * map.tau * 2.0 + alpha[r - 1];
    p[2] = static_cast<double>(alpha[r]) * map.sigma * 2.0;
    q[1] = static_cast<double>(alpha[r - 2]) - alpha[r];
    for (std::int32_t j = 2; j <= m; ++j) {
        if (j == m) {
            map.sigma = 0.5f * map.sigma;
            map.tau = 0.5f * map.tau;
        }
        p[j + 1] = 0.0;
        for (std::int32_t k = 1; k <= j; ++k) {
            t[k] = p[k];
            p[k] = static_cast<double>(map.tau) * 2.0 * t[k];
        }
        p[2] = static_cast<double>(map.sigma) * 2.0 * t[1] + p[2];
        for (std::int32_t k = 1; k <= j - 1; ++k) p[k] = map.sigma * t[k + 1] + p[k] + q[k];
        for (std::int32_t k = 3; k <= j + 1; ++k) p[k] = map.sigma * t[k - 1] + p[k];
        if (j != m) {
            for (std::int32_t k = 1; k <= j; ++k) q[k] = -t[k];
            q[1] = alpha[r - 1 - j] + q[1];
        }
    }
    for (std::int32_t j = 1; j <= r; ++j) alpha[j] = static_cast<float>(p[j]);
}

// Half of the impulse response, H(1..r), from the series by symmetry case.
// For small r a later entry overwrites an earlier one.
std::vector<float> half_response(std::vector<float>& alpha, std::int32_t r, std::int32_t symmetry_case) {
    if (r <= 3) {
        alpha[r + 1] = 0.0f;
        alpha[r + 2] = 0.0f;
    }
    std::vector<float> H(static_cast<std::size_t>(r) + 2, 0.0f);
    switch (symmetry_case) {
    case 1:
        for (std::int32_t i = 1; i <= r - 1; ++i) H[i] = 0.5f * alpha[r + 1 - i];
        H[r] = alpha[1];
        break;
    case 2:
        H[1] = 0.25f * alpha[r];
        for (std::int32_t i = 2; i <= r - 1; ++i) H[i] = 0.25f * (alpha[r + 2 - i] + alpha[r + 1 - i]);
        H[r] = 0.5f * alpha[1] + 0.25f * alpha[2];
        break;
    case 3:
        H[1] = 0.25f * alpha[r];
        if (r >= 2) H[2] = 0.25f * alpha[r - 1];
        for (std::int32_t i = 3; i <= r - 1; ++i) H[i] = 0.25f * (alpha[r + 1 - i] - alpha[r + 3 - i]);
        H[r] = 0.5f * alpha[1] - 0.25f * alpha[3];
        break;
    default:
        H[1] = 0.25f * alpha[r];
        for (std::int32_t i = 2; i <= r - 1; ++i) H[i] = 0.25f * (alpha[r + 1 - i] - alpha[r + 2 - i]);
        H[r] = 0.5f * alpha[1] - 0.25f * alpha[2];
        break;
    }
    return H;
}

// Unfolding: the full impulse response h(1..n) from its half H, mirrored
// (negated in the first half for an antisymmetric kind), into
// result.coefficients and result.unquantized_coefficients.
void unfold(std::vector<float>& H, const FilterSpec& spec, DesignResult& result) {
    const std::int32_t n = design_length(spec);
    const std::int32_t kind = spec.response_kind;
    const std::int32_t half = (n + 1) / 2;
    result.half_length = half;
    const bool antisymmetric = antisymmetric_kind(kind);
    if (antisymmetric && n % 2 == 1) H[half] = 0.0f;

    // The differentiator was designed for the slope times the normalised
    // frequency; the sampling frequency turns it into the slope per kilohertz.
    const float scale = kind == RESPONSE_DIFFERENTIATOR ? spec.sampling_khz : 1.0f;
    auto& h = result.coefficients;
    h.fill(0.0f);
    for (std::int32_t i = 1; i <= half; ++i) {
        h[n + 1 - i] = H[i] * scale;
        h[i] = H[i] * scale;
        if (antisymmetric) h[i] = -h[i];
    }
    // The centre tap of an odd antisymmetric filter is +0, not the negated 0.
    if (antisymmetric && n % 2 == 1) h[half] = 0.0f;
    result.unquantized_coefficients = h;
}

}  // namespace

bool recover_impulse_response(const DenseGrid& grid, const ExchangeResult& exchange, const FilterSpec& spec,
                              DesignResult& result, AbscissaMapping mode) {
    const std::int32_t r = grid.r;
    const float nc = static_cast<float>(2 * r - 1);
    const Mapping map = abscissa_map(grid, abscissa_mapping_on(grid, spec, mode));

    const std::vector<double> a = sample_polynomial(grid, exchange.ref, map, nc);
    std::vector<float> alpha = inverse_cosine_transform(a, r, nc, grid.two_pi);
    if (map.on) unmap_series(alpha, r, map);
    std::vector<float> H = half_response(alpha, r, grid.symmetry_case);
    unfold(H, spec, result);

    result.deviation = exchange.deviation;
    result.warning = exchange.warning;
    return map.on;
}

}  // namespace pmfir

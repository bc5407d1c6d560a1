// The engine's double-precision cosine: the fast evaluation against the
// correctly rounded values of an arbitrary-precision library (MPFR), and the
// batch against the C library's cos, bit for bit, on the arguments the
// engine meets (the grid's abscissae, the transform's angles) and on
// arguments drawn over its whole range and beyond.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "design/double_cos.h"
#include "design/weighted_error.h"
#include "support/seeded.h"

namespace pmfir {
namespace {

using test::Seeded;

#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t RANDOM_ARGUMENTS = 40000;
#else
constexpr std::size_t RANDOM_ARGUMENTS = 600000;
#endif

std::uint64_t bits(double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

bool same(double a, double b) { return bits(a) == bits(b) || (std::isnan(a) && std::isnan(b)); }

// A double in [0, 1) with all 53 bits drawn.
double unit53(Seeded& g) { return static_cast<double>(g.next() >> 11) * 0x1p-53; }

std::vector<double> uniform(std::uint64_t seed, double lo, double hi) {
    Seeded g{seed};
    std::vector<double> v(RANDOM_ARGUMENTS);
    for (double& x : v) x = lo + (hi - lo) * unit53(g);
    return v;
}

// 2*pi*f for single-precision grid frequencies f in [0, 0.5].
std::vector<double> grid_angles(std::uint64_t seed) {
    Seeded g{seed};
    const double two_pi = 8.0 * std::atan(1.0);
    std::vector<double> v(RANDOM_ARGUMENTS);
    for (double& x : v) x = two_pi * static_cast<double>(static_cast<float>(0.5 * unit53(g)));
    return v;
}

// k*((j-1)*w0), w0 = 2*pi/(2r-1), of the inverse transform of every length.
std::vector<double> transform_angles() {
    const double two_pi = 8.0 * std::atan(1.0);
    std::vector<double> v;
    for (std::int32_t r = 2; r <= 66; ++r) {
        const double omega0 = two_pi / static_cast<double>(static_cast<float>(2 * r - 1));
        for (std::int32_t j = 1; j <= r; ++j) {
            const double phase = static_cast<double>(j - 1) * omega0;
            for (std::int32_t k = 1; k <= r - 1; ++k) v.push_back(static_cast<double>(k) * phase);
        }
    }
    return v;
}

// The arguments at which the fast evaluation is certain of a value other
// than the correctly rounded one; and how many it is certain of.
struct Checked {
    std::vector<double> wrong;
    std::size_t certain = 0;
};

Checked check_certain(const std::vector<double>& args) {
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<Checked> found(threads);
    std::vector<std::thread> workers;
    for (std::size_t t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            mpfr_t in;
            mpfr_t out;
            mpfr_init2(in, 53);
            mpfr_init2(out, 53);
            for (std::size_t i = t; i < args.size(); i += threads) {
                double value = 0.0;
                if (!certain_cos(args[i], value)) continue;
                ++found[t].certain;
                mpfr_set_d(in, args[i], MPFR_RNDN);
                mpfr_cos(out, in, MPFR_RNDN);
                if (!same(value, mpfr_get_d(out, MPFR_RNDN))) found[t].wrong.push_back(args[i]);
            }
            mpfr_clear(in);
            mpfr_clear(out);
            mpfr_free_cache();
        });
    }
    for (std::thread& w : workers) w.join();
    Checked all;
    for (const Checked& f : found) {
        all.wrong.insert(all.wrong.end(), f.wrong.begin(), f.wrong.end());
        all.certain += f.certain;
    }
    return all;
}

// The arguments where the batch differs from the C library's cos, computed
// apart and in place.
std::vector<double> differing_from_library(const std::vector<double>& args) {
    std::vector<double> apart(args.size(), 0.0);
    std::vector<double> in_place = args;
    double_cos_many(args.data(), apart.data(), args.size());
    double_cos_many(in_place.data(), in_place.data(), in_place.size());
    std::vector<double> differ;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const double expected = std::cos(args[i]);
        if (!same(apart[i], expected) || !same(in_place[i], expected)) differ.push_back(args[i]);
    }
    return differ;
}

struct Range {
    const char* name;
    std::vector<double> args;
};

std::vector<Range> ranges() {
    return {
        {"grid abscissae", grid_angles(11)},
        {"transform angles", transform_angles()},
        {"0 to pi", uniform(12, 0.0, 3.14159265358979)},
        {"near pi/2", uniform(13, 1.55, 1.59)},
        {"near 2*pi", uniform(14, 6.27, 6.30)},
        {"small", uniform(15, -0.001, 0.001)},
        {"whole fast range", uniform(16, -FAST_COS_LIMIT, FAST_COS_LIMIT)},
    };
}

TEST(DoubleCos, FastValuesAreTheCorrectlyRoundedOnes) {
    if (!four_lanes_available()) GTEST_SKIP() << "no AVX2: the batch takes the C library's cosine throughout";
    for (const Range& range : ranges()) {
        const Checked checked = check_certain(range.args);
        EXPECT_TRUE(checked.wrong.empty()) << range.name << ": " << checked.wrong.size() << " wrong, the first at "
                                           << (checked.wrong.empty() ? 0.0 : checked.wrong.front());
        // The fast evaluation decides most arguments; near pi/2, where the
        // cosine is small against the evaluation's error, fewer.
        const double share = static_cast<double>(checked.certain) / static_cast<double>(range.args.size());
        EXPECT_GT(share, std::string(range.name) == "near pi/2" ? 0.5 : 0.8) << range.name;
    }
}

TEST(DoubleCos, BatchIsTheCLibrarysCosineBitForBit) {
    for (const Range& range : ranges()) {
        const std::vector<double> differ = differing_from_library(range.args);
        EXPECT_TRUE(differ.empty()) << range.name << ": " << differ.size() << " differ, the first at "
                                    << (differ.empty() ? 0.0 : differ.front());
    }
    // Beyond the fast range, non-finite arguments, signed zeros and every
    // count of a batch's tail.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> odd = {0.0,  -0.0, 1e-300, FAST_COS_LIMIT, -FAST_COS_LIMIT, std::nextafter(FAST_COS_LIMIT, inf),
                               1e6,  1e300, inf, -inf, nan, 3.0, 3.14159265358979, 1.5707963267948966};
    for (std::size_t count = 0; count <= odd.size(); ++count) {
        const std::vector<double> prefix(odd.begin(), odd.begin() + static_cast<std::ptrdiff_t>(count));
        EXPECT_TRUE(differing_from_library(prefix).empty()) << count;
    }
}

}  // namespace
}  // namespace pmfir

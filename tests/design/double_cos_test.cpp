// The engine's double-precision cosine: the fast evaluation, the batch and
// the single argument against the correctly rounded values of an
// arbitrary-precision library (MPFR), on the arguments the engine meets (the
// grid's abscissae, the transform's angles) and on arguments drawn over its
// whole range and beyond.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "cos_reference.h"
#include "design/double_cos.h"
#include "design/grid.h"
#include "support/seeded.h"
#include "vector_units.h"

namespace pmfir {
namespace {

using test::correctly_rounded_cos;
using test::not_correctly_rounded;
using test::same_bits;

constexpr std::size_t RANDOM_ARGUMENTS = test::random_cases(600000, 40000);

std::vector<double> uniform(std::uint64_t seed, double lo, double hi) {
    return test::uniform_doubles(seed, RANDOM_ARGUMENTS, lo, hi);
}

// 2*pi*f for single-precision grid frequencies f in [0, 0.5].
std::vector<double> grid_angles(std::uint64_t seed) {
    std::vector<double> v = test::uniform_doubles(seed, RANDOM_ARGUMENTS, 0.0, 0.5);
    for (double& x : v) x = TWO_PI * static_cast<double>(static_cast<float>(x));
    return v;
}

// k*((j-1)*w0), w0 = 2*pi/(2r-1), of the inverse transform of every length.
std::vector<double> transform_angles() {
    std::vector<double> v;
    for (std::int32_t r = 2; r <= 66; ++r) {
        const double omega0 = TWO_PI / static_cast<double>(static_cast<float>(2 * r - 1));
        for (std::int32_t j = 1; j <= r; ++j) {
            const double phase = static_cast<double>(j - 1) * omega0;
            for (std::int32_t k = 1; k <= r - 1; ++k) v.push_back(static_cast<double>(k) * phase);
        }
    }
    return v;
}

// The doubles nearest pi/2, whose cosines are the smallest of any argument
// below pi (from 6e-17).
std::vector<double> nearest_half_pi() {
    std::vector<double> v;
    double up = 1.5707963267948966;
    double down = up;
    for (int i = 0; i < 20000; ++i) {
        v.push_back(up);
        v.push_back(down);
        up = std::nextafter(up, 2.0);
        down = std::nextafter(down, 1.0);
    }
    return v;
}

struct Range {
    const char* name;
    std::vector<double> args;
    // The least share the fast evaluation decides: nearly all (99 in 100
    // over the grid's abscissae), fewer where the cosine is small against
    // its error, none next to pi/2.
    double fast_share = 0.95;
};

std::vector<Range> ranges() {
    return {
        {"grid abscissae", grid_angles(11)},
        {"transform angles", transform_angles()},
        {"0 to pi", uniform(12, 0.0, 3.14159265358979)},
        {"near pi/2", uniform(13, 1.55, 1.59), 0.6},
        {"nearest pi/2", nearest_half_pi(), 0.0},
        {"near 2*pi", uniform(14, 6.27, 6.30)},
        {"small", uniform(15, -0.001, 0.001)},
        {"whole range", uniform(16, -FAST_COS_LIMIT, FAST_COS_LIMIT)},
    };
}

TEST(DoubleCos, FastValuesAreTheCorrectlyRoundedOnes) {
    for (const Range& range : ranges()) {
        std::vector<double> args;
        std::vector<double> values;
        for (double a : range.args) {
            double value = 0.0;
            if (!certain_cos(a, value)) continue;
            args.push_back(a);
            values.push_back(value);
        }
        const std::vector<double> wrong = not_correctly_rounded(args, values);
        EXPECT_TRUE(wrong.empty()) << range.name << ": " << wrong.size() << " wrong, the first at "
                                   << (wrong.empty() ? 0.0 : wrong.front());
        const double share = static_cast<double>(args.size()) / static_cast<double>(range.args.size());
        EXPECT_GE(share, range.fast_share) << range.name;
    }
}

// The batch computed apart and in place on unit, and one argument at a
// time: the arguments where any of them is not the correctly rounded
// cosine.
std::vector<double> wrong_anywhere(const std::vector<double>& args, VectorUnit unit) {
    const std::vector<double> expected = correctly_rounded_cos(args);
    std::vector<bool> right(args.size(), true);
    for (std::size_t i = 0; i < args.size(); ++i) right[i] = same_bits(double_cos(args[i]), expected[i]);
    std::vector<double> apart(args.size(), 0.0);
    std::vector<double> in_place = args;
    double_cos_many(args.data(), apart.data(), args.size(), unit);
    double_cos_many(in_place.data(), in_place.data(), in_place.size(), unit);
    for (std::size_t i = 0; i < args.size(); ++i) {
        right[i] = right[i] && same_bits(apart[i], expected[i]) && same_bits(in_place[i], expected[i]);
    }
    std::vector<double> wrong;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!right[i]) wrong.push_back(args[i]);
    }
    return wrong;
}

// Each vector unit in turn; those the processor lacks are skipped.
class DoubleCosOnEachUnit : public testing::TestWithParam<VectorUnit> {};

TEST_P(DoubleCosOnEachUnit, EveryValueIsTheCorrectlyRoundedCosine) {
    SKIP_UNLESS_PROCESSOR_HAS(GetParam());
    for (const Range& range : ranges()) {
        const std::vector<double> wrong = wrong_anywhere(range.args, GetParam());
        EXPECT_TRUE(wrong.empty()) << range.name << ": " << wrong.size() << " wrong, the first at "
                                   << (wrong.empty() ? 0.0 : wrong.front());
    }
    // Signed zeros, the ends of the range, pi and the double nearest pi/2
    // (whose cosine is about 6e-17), and every count of a batch's tail.
    const std::vector<double> odd = {0.0,  -0.0, 1e-300, 0x1p-27, -0x1p-27, FAST_COS_LIMIT, -FAST_COS_LIMIT, 3.0,
                                     3.14159265358979, 1.5707963267948966, 4.71238898038469, 1e-8};
    for (std::size_t count = 0; count <= odd.size(); ++count) {
        const std::vector<double> prefix(odd.begin(), odd.begin() + static_cast<std::ptrdiff_t>(count));
        EXPECT_TRUE(wrong_anywhere(prefix, GetParam()).empty()) << count;
    }
}

INSTANTIATE_TEST_SUITE_P(Units, DoubleCosOnEachUnit, testing::ValuesIn(ALL_VECTOR_UNITS), test::unit_test_name);

TEST(DoubleCos, BeyondTheRangeTheCLibraryDecides) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> beyond = {std::nextafter(FAST_COS_LIMIT, inf), -1e6, 1e300, inf, -inf,
                                        std::numeric_limits<double>::quiet_NaN()};
    std::vector<double> batch(beyond.size());
    double_cos_many(beyond.data(), batch.data(), beyond.size());
    for (std::size_t i = 0; i < beyond.size(); ++i) {
        EXPECT_TRUE(same_bits(batch[i], std::cos(beyond[i]))) << beyond[i];
        EXPECT_TRUE(same_bits(double_cos(beyond[i]), std::cos(beyond[i]))) << beyond[i];
    }
}

}  // namespace
}  // namespace pmfir

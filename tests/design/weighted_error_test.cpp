// The weighted error's barycentric quotient many at a time against the same
// quotient one at a time, on each vector unit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

#include "design/exchange.h"
#include "design/weighted_error.h"
#include "vector_units.h"

namespace pmfir {
namespace {

std::uint64_t bits(double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

// On each unit in turn (those the processor lacks skipped), for every count
// of a batch up to three blocks of four with every tail, and references of
// 1 to 66 points: each quotient is the one computed alone (a batch of one
// takes no lanes).
class InterpolateManyOnEachUnit : public testing::TestWithParam<VectorUnit> {};

TEST_P(InterpolateManyOnEachUnit, ManyAtATimeEqualOneAtATime) {
    SKIP_UNLESS_PROCESSOR_HAS(GetParam());
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (std::int32_t n = 1; n <= 66; n += 5) {
        ReferenceSet ref;
        ref.x.assign(static_cast<std::size_t>(n) + 2, 0.0);
        ref.gamma.assign(ref.x.size(), 0.0);
        ref.y.assign(ref.x.size(), 0.0);
        for (std::int32_t i = 1; i <= n; ++i) {
            ref.x[i] = std::cos(std::numbers::pi * (i - 0.5) / n);
            ref.y[i] = value(rng);
        }
        for (std::int32_t i = 1; i <= n; ++i) ref.gamma[i] = barycentric_weight(ref.x, i, n, weight_stride(n - 1));
        std::vector<double> xi(13);
        for (double& v : xi) v = value(rng);
        for (std::size_t count = 0; count <= xi.size(); ++count) {
            std::vector<double> out(count, 0.0);
            interpolate_many(ref, n, xi.data(), out.data(), count, GetParam());
            for (std::size_t p = 0; p < count; ++p) {
                double alone = 0.0;
                interpolate_many(ref, n, &xi[p], &alone, 1, GetParam());
                EXPECT_EQ(bits(out[p]), bits(alone)) << "n " << n << " count " << count << " at " << p;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Units, InterpolateManyOnEachUnit, testing::ValuesIn(ALL_VECTOR_UNITS),
                         test::unit_test_name);

}  // namespace
}  // namespace pmfir

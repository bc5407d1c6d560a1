// The length estimate where its arithmetic saturates: estimates beyond a
// 32-bit integer, and a transition width that underflows to zero, come out
// as the largest length rather than wrapping.
#include <gtest/gtest.h>

#include <climits>

#include "design/length_estimate.h"
#include "support/spec_builder.h"

namespace pmfir {
namespace {

using test::make_spec;

TEST(LengthEstimate, SaturatedValues) {
    // The estimate before its parity step is the largest 32-bit integer; the
    // parity steps saturate as well.
    EXPECT_EQ(compute_length_estimate(make_spec(DIFFERENTIATOR, 10, {0, 5}, {1}, {1e-38f})).length, INT_MAX);
    EXPECT_EQ(compute_length_estimate(make_spec(HILBERT_TRANSFORMER, 1e38f, {1, 5e37f}, {1}, {1e-38f})).length,
              INT_MAX);
    // A transition width that underflows to zero.
    EXPECT_EQ(compute_length_estimate(make_spec(LOWPASS, 1e38f, {0, 1, 1.0000001f, 5e37f}, {1, 0}, {.01f, .001f})).length,
              INT_MAX);
}

}  // namespace
}  // namespace pmfir

// The slow, accurate cosine against MPFR's correctly rounded values: on
// arguments over its whole range, on the doubles nearest every multiple of
// pi/2 in it (where the cosine is smallest and the reduction has the most to
// get right), and at the edges of its special cases.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "cos_reference.h"
#include "design/accurate_cos.h"
#include "support/seeded.h"

namespace pmfir {
namespace {

using test::not_correctly_rounded;

constexpr std::size_t RANDOM_ARGUMENTS = test::random_cases(100000, 5000);

std::vector<double> uniform(std::uint64_t seed, double lo, double hi) {
    return test::uniform_doubles(seed, RANDOM_ARGUMENTS, lo, hi);
}

// The doubles nearest k*pi/2 for every k the range holds, with their
// neighbours a few units either side.
std::vector<double> near_multiples_of_half_pi() {
    mpfr_t half_pi;
    mpfr_t multiple;
    mpfr_init2(half_pi, 300);
    mpfr_init2(multiple, 300);
    mpfr_const_pi(half_pi, MPFR_RNDN);
    mpfr_div_2ui(half_pi, half_pi, 1, MPFR_RNDN);
    std::vector<double> v;
    for (unsigned long k = 1; mpfr_mul_ui(multiple, half_pi, k, MPFR_RNDN), mpfr_get_d(multiple, MPFR_RNDN) <=
                                                                               ACCURATE_COS_LIMIT;
         ++k) {
        double x = mpfr_get_d(multiple, MPFR_RNDN);
        for (int step = 0; step < 3; ++step) x = std::nextafter(x, 0.0);
        for (int step = 0; step < 7; ++step, x = std::nextafter(x, ACCURATE_COS_LIMIT)) {
            v.push_back(x);
            v.push_back(-x);
        }
    }
    mpfr_clear(half_pi);
    mpfr_clear(multiple);
    mpfr_free_cache();
    return v;
}

std::vector<double> wrong(const std::vector<double>& args) {
    std::vector<double> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) values[i] = accurate_cos(args[i]);
    return not_correctly_rounded(args, values);
}

TEST(AccurateCos, IsTheCorrectlyRoundedCosine) {
    struct Case {
        const char* name;
        std::vector<double> args;
    };
    const double limit = ACCURATE_COS_LIMIT;
    const std::vector<Case> cases = {
        {"whole range", uniform(21, -limit, limit)},
        {"0 to pi", uniform(22, 0.0, 3.2)},
        {"below 2^-20", uniform(23, 0.0, 0x1p-20)},
        {"near multiples of pi/2", near_multiples_of_half_pi()},
        {"special cases' edges",
         {0.0, -0.0, 1e-300, std::nextafter(0x1p-27, 0.0), 0x1p-27, std::nextafter(0x1p-27, 1.0), 0.785398163397448,
          0.7853981633974484, 2.356194490192345, limit, -limit, 1.0, 2.0, 1e-5}},
    };
    for (const Case& c : cases) {
        const std::vector<double> w = wrong(c.args);
        EXPECT_TRUE(w.empty()) << c.name << ": " << w.size() << " wrong, the first at "
                               << (w.empty() ? 0.0 : w.front());
    }
}

TEST(AccurateCos, OutsideItsRangeIsNaN) {
    const double inf = std::numeric_limits<double>::infinity();
    for (double a : {std::nextafter(ACCURATE_COS_LIMIT, inf), -2048.0, inf, -inf, std::nan("")}) {
        EXPECT_TRUE(std::isnan(accurate_cos(a))) << a;
    }
}

}  // namespace
}  // namespace pmfir

// The single-precision elementary functions against the correctly rounded
// values of an arbitrary-precision library (MPFR), on a few million
// arguments per function: the ranges the engine and the report really use,
// and bit patterns drawn from the whole single-precision range.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <ios>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "design/single_math.h"
#include "support/seeded.h"
#include "vector_units.h"

namespace pmfir {
namespace {

using test::Seeded;

constexpr std::size_t RANDOM_ARGUMENTS = test::random_cases(1000000, 60000);

using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// f(x) rounded once to the nearest single, subnormals and overflow included;
// in and out are numbers of 24 bits.
float correctly_rounded(MpfrFunction f, float x, mpfr_t in, mpfr_t out) {
    mpfr_set_flt(in, x, MPFR_RNDN);
    const int inexact = f(out, in, MPFR_RNDN);
    mpfr_subnormalize(out, mpfr_check_range(out, inexact, MPFR_RNDN), MPFR_RNDN);
    return mpfr_get_flt(out, MPFR_RNDN);
}

std::uint32_t bits(float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

float from_bits(std::uint32_t u) {
    float v;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

bool same(float a, float b) { return bits(a) == bits(b) || (std::isnan(a) && std::isnan(b)); }

// The arguments at which the engine's value differs from the correctly
// rounded one, checked on a few threads (each with the exponent range of
// single precision, which MPFR keeps per thread).
std::vector<float> mismatches(const std::function<float(float)>& engine, MpfrFunction reference,
                              const std::vector<float>& args) {
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<std::vector<float>> found(threads);
    std::vector<std::thread> workers;
    for (std::size_t t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            mpfr_set_emin(-148);
            mpfr_set_emax(128);
            mpfr_t in;
            mpfr_t out;
            mpfr_init2(in, 24);
            mpfr_init2(out, 24);
            for (std::size_t i = t; i < args.size(); i += threads) {
                const float expected = correctly_rounded(reference, args[i], in, out);
                if (!same(engine(args[i]), expected)) found[t].push_back(args[i]);
            }
            mpfr_clear(in);
            mpfr_clear(out);
            mpfr_free_cache();
        });
    }
    for (std::thread& w : workers) w.join();
    std::vector<float> all;
    for (const auto& f : found) all.insert(all.end(), f.begin(), f.end());
    return all;
}


// Bit patterns drawn evenly, so every binade of both signs is met as often
// (infinities and NaNs included).
std::vector<float> whole_range(std::uint64_t seed) {
    Seeded g{seed};
    std::vector<float> v(RANDOM_ARGUMENTS);
    for (float& x : v) x = from_bits(static_cast<std::uint32_t>(g.next()));
    return v;
}

// Every single in [lo, hi) of a binade, drawn evenly.
std::vector<float> uniform(std::uint64_t seed, float lo, float hi) {
    Seeded g{seed};
    std::vector<float> v(RANDOM_ARGUMENTS);
    for (float& x : v) x = lo + (hi - lo) * g.unit();
    return v;
}

// Positive singles between 2^lo and 2^hi, every binade alike.
std::vector<float> binades(std::uint64_t seed, int lo, int hi) {
    Seeded g{seed};
    std::vector<float> v(RANDOM_ARGUMENTS);
    for (float& x : v) {
        const auto e = static_cast<std::uint32_t>(lo + 127 + static_cast<int>(g.next() % (hi - lo)));
        x = from_bits((e << 23) | static_cast<std::uint32_t>(g.next() & 0x7FFFFF));
    }
    return v;
}

// The angles of the response table and of the band measurement: omega*phi
// for every table frequency and every term of every length, and the half
// frequencies of the even lengths.
std::vector<float> response_angles() {
    std::vector<float> v;
    const double pi = 4.0 * std::atan(1.0);
    for (std::int32_t i = 1; i <= 501; ++i) {
        const auto omega = static_cast<float>(static_cast<double>(i - 1) * pi / 500.0);
        v.push_back(omega / 2.0f);
        for (std::int32_t k = 1; k <= 65; ++k) {
            v.push_back(omega * static_cast<float>(k));
            v.push_back(omega * (static_cast<float>(k) + 0.5f));
        }
    }
    return v;
}

// The arguments of the arc tangent in the arc cosine: sqrt(1 - x*x)/x over
// the abscissae -1..1.
std::vector<float> arc_cosine_ratios(std::uint64_t seed) {
    std::vector<float> v = uniform(seed, -1.0f, 1.0f);
    for (float& x : v) x = std::sqrt(1.0f - x * x) / x;
    return v;
}

// Every power of ten a single can hold exactly, and its neighbours.
std::vector<float> powers_of_ten() {
    std::vector<float> v;
    float p = 1.0f;
    for (int k = 0; k <= 10; ++k, p *= 10.0f) {
        for (float x : {p, std::nextafter(p, 0.0f), std::nextafter(p, 1e30f)}) v.push_back(x);
    }
    for (float x : {0.0f, -0.0f, -1.0f, 1e-45f, 0.1f, 0.01f, 0.001f, 0.0001f, 0.00001f}) v.push_back(x);
    return v;
}

struct Case {
    const char* name;
    float (*engine)(float);
    MpfrFunction reference;
    std::vector<float> (*arguments)();
};

void expect_correctly_rounded(const Case& c) {
    const std::vector<float> args = c.arguments();
    const std::vector<float> wrong = mismatches(c.engine, c.reference, args);
    EXPECT_TRUE(wrong.empty()) << c.name << ": " << wrong.size() << " of " << args.size()
                               << " not correctly rounded, e.g. at " << std::hexfloat << wrong.front();
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SingleMath : public ::testing::TestWithParam<Case> {};

TEST_P(SingleMath, EveryArgumentGivesTheCorrectlyRoundedValue) { expect_correctly_rounded(GetParam()); }

const Case CASES[] = {
    {"cos_response_angles", single_cos, mpfr_cos, response_angles},
    {"cos_terms", single_cos, mpfr_cos, [] { return uniform(1, -210.0f, 210.0f); }},
    {"cos_whole_range", single_cos, mpfr_cos, [] { return whole_range(2); }},
    {"sin_response_angles", single_sin, mpfr_sin, response_angles},
    {"sin_terms", single_sin, mpfr_sin, [] { return uniform(3, -210.0f, 210.0f); }},
    {"sin_whole_range", single_sin, mpfr_sin, [] { return whole_range(4); }},
    {"atan_arc_cosine_ratios", single_atan, mpfr_atan, [] { return arc_cosine_ratios(5); }},
    {"atan_whole_range", single_atan, mpfr_atan, [] { return whole_range(6); }},
    {"log10_magnitudes", single_log10, mpfr_log10, [] { return binades(7, -20, 12); }},
    {"log10_powers_of_ten", single_log10, mpfr_log10, powers_of_ten},
    {"log10_whole_range", single_log10, mpfr_log10, [] { return whole_range(8); }},
};

INSTANTIATE_TEST_SUITE_P(AgainstMpfr, SingleMath, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The fast cosine and sine against their definition, the double-precision
// function rounded once, on many more arguments than MPFR could check: the
// singles of the response and the doubles of the grid's conversion factors.
TEST(FastCosineAndSine, EqualTheDoubleFunctionRoundedOnce) {
    Seeded g{9};
    std::int64_t wrong = 0;
    const double pi = 4.0 * std::atan(1.0);
    for (std::size_t i = 0; i < 8 * RANDOM_ARGUMENTS; ++i) {
        const float f = 0.5f * g.unit();
        const float x = i % 2 == 0 ? 210.0f * (g.unit() - 0.5f) : from_bits(static_cast<std::uint32_t>(g.next()));
        for (const double a : {static_cast<double>(x), 2.0 * pi * f, pi * f}) {
            wrong += !same(rounded_cos(a), static_cast<float>(std::cos(a)));
            wrong += !same(rounded_sin(a), static_cast<float>(std::sin(a)));
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Many at a time on each vector unit in turn (those the processor lacks
// skipped), each lane as one at a time, for every count and alignment.
class FastCosineAndSineOnEachUnit : public testing::TestWithParam<VectorUnit> {};

TEST_P(FastCosineAndSineOnEachUnit, ManyAtATimeEqualOneAtATime) {
    const VectorUnit unit = GetParam();
    SKIP_UNLESS_PROCESSOR_HAS(unit);
    std::vector<float> x = uniform(10, -210.0f, 210.0f);
    x.resize(4096);
    const float specials[] = {0.0f, -0.0f, 1e-40f, 2000.0f, -1e30f, std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN(), 1.5707964f, 3.1415927f};
    for (std::size_t i = 0; i < sizeof specials / sizeof specials[0]; ++i) x[7 * i + 3] = specials[i];
    std::vector<float> cosines(x.size());
    std::vector<float> sines(x.size());
    for (std::size_t offset : {0, 1, 3}) {
        for (std::size_t count : {0, 1, 3, 4, 5, 8, 13, 1000, 4093}) {
            SCOPED_TRACE(testing::Message() << "count " << count);
            single_cos_many(x.data() + offset, cosines.data(), count, unit);
            single_sin_many(x.data() + offset, sines.data(), count, unit);
            for (std::size_t i = 0; i < count; ++i) {
                ASSERT_TRUE(same(cosines[i], single_cos(x[offset + i]))) << x[offset + i];
                ASSERT_TRUE(same(sines[i], single_sin(x[offset + i]))) << x[offset + i];
            }
            // The same from double arguments, as the grid's factors take them.
            std::vector<double> a(x.begin() + static_cast<std::ptrdiff_t>(offset), x.end());
            for (double& v : a) v *= 1.0 + 0x1p-30;
            rounded_cos_many(a.data(), cosines.data(), count, unit);
            rounded_sin_many(a.data(), sines.data(), count, unit);
            for (std::size_t i = 0; i < count; ++i) {
                ASSERT_TRUE(same(cosines[i], rounded_cos(a[i]))) << a[i];
                ASSERT_TRUE(same(sines[i], rounded_sin(a[i]))) << a[i];
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Units, FastCosineAndSineOnEachUnit, testing::ValuesIn(ALL_VECTOR_UNITS),
                         test::unit_test_name);

}  // namespace
}  // namespace pmfir

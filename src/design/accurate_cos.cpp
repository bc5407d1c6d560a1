#include "design/accurate_cos.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "design/pi_parts.h"

namespace pmfir {

namespace {

__extension__ typedef unsigned __int128 Wide;

// A number in [0, 1) as a 256-bit binary fraction, most significant limb
// first: the sum of limb[i] * 2^(-64*(i+1)).
constexpr std::size_t LIMBS = 4;
using Fraction = std::array<std::uint64_t, LIMBS>;

constexpr std::uint64_t low_half(Wide v) { return static_cast<std::uint64_t>(v); }
constexpr std::uint64_t high_half(Wide v) { return static_cast<std::uint64_t>(v >> 64); }

// x*y to 256 bits, short of the product by less than 2^-252: the partial
// products below the last limb are left out.
constexpr Fraction multiply(const Fraction& x, const Fraction& y) {
    std::array<std::uint64_t, LIMBS + 1> product{};
    for (std::size_t i = LIMBS; i-- > 0;) {
        std::uint64_t carry = 0;
        for (std::size_t j = LIMBS - i; j-- > 0;) {
            const Wide t = Wide{x[i]} * y[j] + product[i + j + 1] + carry;
            product[i + j + 1] = low_half(t);
            carry = high_half(t);
        }
        product[i] = carry;
    }
    return {product[0], product[1], product[2], product[3]};
}

// x*k as its integer part (into whole) and fraction.
constexpr Fraction multiply_small(const Fraction& x, std::uint64_t k, std::uint64_t& whole) {
    Fraction out{};
    std::uint64_t carry = 0;
    for (std::size_t i = LIMBS; i-- > 0;) {
        const Wide t = Wide{x[i]} * k + carry;
        out[i] = low_half(t);
        carry = high_half(t);
    }
    whole = carry;
    return out;
}

// x/d, truncated.
constexpr Fraction divide_small(const Fraction& x, std::uint64_t d) {
    Fraction out{};
    Wide remainder = 0;
    for (std::size_t i = 0; i < LIMBS; ++i) {
        const Wide t = remainder << 64 | x[i];
        out[i] = low_half(t / d);
        remainder = t % d;
    }
    return out;
}

// x - y for x >= y.
constexpr Fraction subtract(const Fraction& x, const Fraction& y) {
    Fraction out{};
    std::uint64_t borrow = 0;
    for (std::size_t i = LIMBS; i-- > 0;) {
        const std::uint64_t d = x[i] - y[i];
        out[i] = d - borrow;
        borrow = (x[i] < y[i] || d < borrow) ? 1 : 0;
    }
    return out;
}

constexpr bool is_zero(const Fraction& x) { return (x[0] | x[1] | x[2] | x[3]) == 0; }

// 1 - x for 0 < x < 1: the two's complement of x's 256 bits.
constexpr Fraction one_minus(const Fraction& x) {
    constexpr Fraction ZERO{};
    return subtract(ZERO, x);
}

// The fraction of pi/2 (pi/2 - 1) to 256 bits, short of it by less than
// 2^-256 (computed with an arbitrary-precision library; the tests check it).
constexpr Fraction HALF_PI_FRACTION = {0x921fb54442d18469, 0x898cc51701b839a2, 0x52049c1114cf98e8,
                                       0x04177d4c76273644};

// The series: cos r = 1 - z*(c1 - z*(c2 - z*(c3 - ...))) with c_n = 1/(2n)!,
// sin r = r - r*z*(s1 - z*(s2 - ...)) with s_n = 1/(2n+1)!, z = r*r, to
// the first power of z whose term is below SERIES_END (SERIES_TERMS at the
// most, enough for |r| <= pi/4 and a hair). Each term is far below the one
// before and every partial sum stays in (0, 1).
constexpr std::size_t SERIES_TERMS = 22;
constexpr double SERIES_END = 0x1p-200;
using Coefficients = std::array<Fraction, SERIES_TERMS + 1>;

// 1/(first)!, 1/(first+2)!, ... as coefficients 1, 2, ...
constexpr Coefficients factorial_reciprocals(std::uint64_t first) {
    Coefficients c{};
    constexpr Fraction HALF = {std::uint64_t{1} << 63, 0, 0, 0};
    c[1] = first == 2 ? HALF : divide_small(HALF, 3);
    for (std::size_t n = 2; n <= SERIES_TERMS; ++n) {
        const std::uint64_t m = first + 2 * (n - 1);
        c[n] = divide_small(c[n - 1], (m - 1) * m);
    }
    return c;
}
constexpr Coefficients COSINE_COEFFICIENTS = factorial_reciprocals(2);
constexpr Coefficients SINE_COEFFICIENTS = factorial_reciprocals(3);

// How many terms the series of z needs: the first n with z^n/(2n)! below
// SERIES_END (z near enough as a double).
std::size_t terms_needed(const Fraction& z) {
    const double zd = static_cast<double>(z[0]) * 0x1p-64 + static_cast<double>(z[1]) * 0x1p-128;
    double term = 1.0;
    std::size_t n = 0;
    while (term >= SERIES_END && n < SERIES_TERMS) {
        ++n;
        term *= zd / static_cast<double>((2 * n - 1) * (2 * n));
    }
    return std::max<std::size_t>(n, 1);
}

// z*(c1 - z*(c2 - ... z*c_N)): 1 - cos r or (r - sin r)/r.
Fraction series_deficit(const Fraction& z, const Coefficients& c, std::size_t terms) {
    Fraction t = c[terms];
    for (std::size_t n = terms - 1; n >= 1; --n) t = subtract(c[n], multiply(z, t));
    return multiply(z, t);
}

// Below this, cos a is within half a unit of 1 below it: 1 correctly rounded.
constexpr double TINY_ARGUMENT = 0x1p-27;

// A double in [0, 1) whose lowest bit is at least 2^-256, exactly.
Fraction fraction_of(double v) {
    Fraction out{};
    if (v == 0.0) return out;
    int exponent = 0;
    const double mantissa = std::frexp(v, &exponent);  // v = mantissa * 2^exponent, exactly
    const auto m = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
    // m's lowest bit sits at 2^(exponent-53), bit 256 + exponent - 53 from
    // the bottom of the 256.
    const int place = 256 + exponent - 53;
    const auto limb = static_cast<std::size_t>(LIMBS - 1 - static_cast<std::size_t>(place / 64));
    const int shift = place % 64;
    out[limb] = m << shift;
    if (shift > 11 && limb > 0) out[limb - 1] = m >> (64 - shift);
    return out;
}

// The reduced argument: |a| = k*pi/2 + r, k the nearest integer to
// |a|*2/pi (or one off at a tie, which leaves |r| a hair past pi/4),
// magnitude |r| and its sign.
struct Reduction {
    std::uint64_t k = 0;
    Fraction magnitude{};
    bool negative = false;
};

Reduction reduce(double a) {
    Reduction out;
    out.k = static_cast<std::uint64_t>(a * TWO_OVER_PI + 0.5);
    const auto whole = static_cast<std::uint64_t>(a);
    const Fraction a_fraction = fraction_of(a - static_cast<double>(whole));
    // k*pi/2 = k + k*(pi/2 - 1), its integer part and fraction.
    std::uint64_t carry = 0;
    const Fraction k_fraction = multiply_small(HALF_PI_FRACTION, out.k, carry);
    const std::uint64_t k_whole = out.k + carry;
    // The integer parts differ by at most one, which the fractions' borrow
    // takes up: |r| < 1.
    out.negative = whole < k_whole || (whole == k_whole && a_fraction < k_fraction);
    out.magnitude = out.negative ? subtract(k_fraction, a_fraction) : subtract(a_fraction, k_fraction);
    return out;
}

// x rounded to the nearest double (x > 0).
double rounded(const Fraction& x) {
    if (is_zero(x)) return 0.0;
    std::size_t i = 0;
    while (x[i] == 0) ++i;
    const int lead = std::countl_zero(x[i]);
    // The 64 bits from x's leading one, and whether any below them are set.
    const std::uint64_t next = i + 1 < LIMBS ? x[i + 1] : 0;
    const std::uint64_t window = lead == 0 ? x[i] : (x[i] << lead | next >> (64 - lead));
    bool sticky = (lead == 0 ? next : next << lead) != 0;
    for (std::size_t j = i + 2; j < LIMBS; ++j) sticky = sticky || x[j] != 0;
    constexpr int DROPPED = 64 - 53;
    constexpr std::uint64_t HALF_UNIT = std::uint64_t{1} << (DROPPED - 1);
    const std::uint64_t below = window & ((std::uint64_t{1} << DROPPED) - 1);
    std::uint64_t m = window >> DROPPED;
    if (below > HALF_UNIT || (below == HALF_UNIT && (sticky || (m & 1) != 0))) ++m;
    // The leading one is worth 2^-(64*i + lead + 1), m's lowest bit 52 places below.
    return std::ldexp(static_cast<double>(m), -static_cast<int>(64 * i) - lead - 53);
}

}  // namespace

double accurate_cos(double a) {
    a = std::fabs(a);
    if (!(a <= ACCURATE_COS_LIMIT)) return std::numeric_limits<double>::quiet_NaN();
    if (a < TINY_ARGUMENT) return 1.0;
    const Reduction reduced = reduce(a);
    const Fraction& r = reduced.magnitude;
    const Fraction z = multiply(r, r);
    const std::size_t terms = terms_needed(z);
    // cos(k*pi/2 + r) for k = 0, 1, 2, 3 (mod 4): cos r, -sin r, -cos r, sin r.
    const std::uint64_t quadrant = reduced.k % 4;
    double magnitude = 0.0;
    bool negative = false;
    if (quadrant % 2 == 0) {
        const Fraction deficit = series_deficit(z, COSINE_COEFFICIENTS, terms);
        magnitude = is_zero(deficit) ? 1.0 : rounded(one_minus(deficit));
        negative = quadrant == 2;
    } else {
        const Fraction sine = subtract(r, multiply(r, series_deficit(z, SINE_COEFFICIENTS, terms)));
        magnitude = rounded(sine);
        negative = (quadrant == 1) != reduced.negative;
    }
    return negative ? -magnitude : magnitude;
}

}  // namespace pmfir

// The correctly rounded double-precision cosine from an arbitrary-precision
// library (MPFR), the reference for the engine's own, the comparison of a
// list of values with it, and arguments drawn for it.
#pragma once

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "support/seeded.h"

namespace pmfir::test {

// count doubles drawn uniformly from [lo, hi), all 53 bits of the step drawn.
inline std::vector<double> uniform_doubles(std::uint64_t seed, std::size_t count, double lo, double hi) {
    Seeded g{seed};
    std::vector<double> v(count);
    for (double& x : v) x = lo + (hi - lo) * (static_cast<double>(g.next() >> 11) * 0x1p-53);
    return v;
}

inline bool same_bits(double a, double b) {
    std::uint64_t ua;
    std::uint64_t ub;
    std::memcpy(&ua, &a, sizeof ua);
    std::memcpy(&ub, &b, sizeof ub);
    return ua == ub || (std::isnan(a) && std::isnan(b));
}

// cos(args(i)) correctly rounded, computed on a few threads.
inline std::vector<double> correctly_rounded_cos(const std::vector<double>& args) {
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<double> out(args.size(), 0.0);
    std::vector<std::thread> workers;
    for (std::size_t t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            mpfr_t in;
            mpfr_t value;
            mpfr_init2(in, 53);
            mpfr_init2(value, 53);
            for (std::size_t i = t; i < args.size(); i += threads) {
                mpfr_set_d(in, args[i], MPFR_RNDN);
                mpfr_cos(value, in, MPFR_RNDN);
                out[i] = mpfr_get_d(value, MPFR_RNDN);
            }
            mpfr_clear(in);
            mpfr_clear(value);
            mpfr_free_cache();
        });
    }
    for (std::thread& w : workers) w.join();
    return out;
}

// The arguments whose value differs from the correctly rounded cosine.
inline std::vector<double> not_correctly_rounded(const std::vector<double>& args, const std::vector<double>& values) {
    const std::vector<double> expected = correctly_rounded_cos(args);
    std::vector<double> wrong;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!same_bits(values[i], expected[i])) wrong.push_back(args[i]);
    }
    return wrong;
}

}  // namespace pmfir::test

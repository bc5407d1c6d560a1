#include "design/long/long_fft.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "design/lanes.h"

namespace pmfir::longfir {

#define LONG_KERNELS "design/long/long_fft_lanes.inc"
#include "design/long/unit_kernels.inc"
#undef LONG_KERNELS

namespace {

// Transforms of at least this length run on the workers, in this many
// parts (a power of two): the parts' own stages, then every wider stage
// split into as many runs of butterflies. Each butterfly is the same
// arithmetic wherever it runs, so the bits do not depend on the threads.
constexpr std::int32_t PARALLEL_FFT_MIN = 1 << 14;
constexpr std::int32_t FFT_PARTS = 64;

// Butterflies k = 0..count-1 of one block, on the widest unit that takes
// the count.
void butterflies(double* ar, double* ai, std::int32_t half, const double* wr, const double* wi, std::int32_t count,
                 VectorUnit unit) {
#if defined(PMFIR_X86_VECTOR_UNITS)
    if (unit == VectorUnit::AVX512 && count % 8 == 0) return avx512::butterfly_run(ar, ai, half, wr, wi, count);
    if (unit >= VectorUnit::AVX2 && count % 4 == 0) return avx2::butterfly_run(ar, ai, half, wr, wi, count);
#else
    (void)unit;
#endif
    baseline::butterfly_run(ar, ai, half, wr, wi, count);
}

// One stage of span 2 * half, on the widest unit the block takes.
void stage(double* re, double* im, std::int32_t n, std::int32_t half, const double* wr, const double* wi,
           VectorUnit unit) {
#if defined(PMFIR_X86_VECTOR_UNITS)
    if (unit == VectorUnit::AVX512 && half % 8 == 0) return avx512::butterfly_stage(re, im, n, half, wr, wi);
    if (unit >= VectorUnit::AVX2 && half % 4 == 0) return avx2::butterfly_stage(re, im, n, half, wr, wi);
#else
    (void)unit;
#endif
    baseline::butterfly_stage(re, im, n, half, wr, wi);
}

// The bit-reversal swaps of the indices [begin, end) (each pair swapped
// from its lower index, so that parts touch disjoint pairs).
void reverse_bits(const Radix2Plan& plan, double* re, double* im, std::int32_t begin, std::int32_t end) {
    for (std::int32_t i = begin; i < end; ++i) {
        const std::int32_t j = plan.reversed[static_cast<std::size_t>(i)];
        if (j > i) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
    }
}

// Every stage of span at most n on the n values at re, im (bit-reversed).
void local_stages(const Radix2Plan& plan, double* re, double* im, std::int32_t n, VectorUnit unit) {
    // The first stage has no twiddle.
    for (std::int32_t s = 0; s + 1 < n; s += 2) {
        const double ar = re[s], ai = im[s];
        re[s] = ar + re[s + 1];
        im[s] = ai + im[s + 1];
        re[s + 1] = ar - re[s + 1];
        im[s + 1] = ai - im[s + 1];
    }
    for (std::int32_t len = 4; len <= n; len *= 2) {
        const std::int32_t half = len / 2;
        stage(re, im, n, half, plan.cos_w.data() + (half - 1), plan.sin_w.data() + (half - 1), unit);
    }
}

// f(begin, end) over [0, n) in the parts the workers take (all at once
// without them).
template <class F>
void for_ranges(Workers* workers, std::int32_t n, F&& f) {
    if (workers == nullptr || n < PARALLEL_FFT_MIN) {
        f(0, n);
        return;
    }
    auto part = [&](std::int32_t t) {
        const auto begin = static_cast<std::int32_t>(static_cast<std::int64_t>(n) * t / FFT_PARTS);
        const auto end = static_cast<std::int32_t>(static_cast<std::int64_t>(n) * (t + 1) / FFT_PARTS);
        f(begin, end);
    };
    for_tasks(workers, FFT_PARTS, part);
}

}  // namespace

std::int32_t power_of_two_at_least(std::int64_t n) {
    std::int64_t p = 1;
    while (p < n) p *= 2;
    return static_cast<std::int32_t>(p);
}

void make_radix2_plan(Radix2Plan& plan, std::int32_t n) {
    plan.n = n;
    const auto size = static_cast<std::size_t>(std::max(n - 1, 1));
    plan.cos_w.assign(size, 1.0);
    plan.sin_w.assign(size, 0.0);
    for (std::int32_t len = 2; len <= n; len *= 2) {
        const std::int32_t half = len / 2;
        for (std::int32_t k = 0; k < half; ++k) {
            const double a = 2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(len);
            plan.cos_w[static_cast<std::size_t>(half - 1 + k)] = std::cos(a);
            plan.sin_w[static_cast<std::size_t>(half - 1 + k)] = -std::sin(a);
        }
    }
    plan.reversed.resize(static_cast<std::size_t>(n));
    std::int32_t bits = 0;
    while ((1 << bits) < n) ++bits;
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t r = 0;
        for (std::int32_t b = 0; b < bits; ++b) r |= ((i >> b) & 1) << (bits - 1 - b);
        plan.reversed[static_cast<std::size_t>(i)] = r;
    }
}

void radix2_forward(const Radix2Plan& plan, double* re, double* im, Workers* workers) {
    const std::int32_t n = plan.n;
    const VectorUnit unit = usable_unit(plan.unit);
    const std::int32_t parts = workers != nullptr && n >= PARALLEL_FFT_MIN ? FFT_PARTS : 1;
    if (parts == 1) {
        reverse_bits(plan, re, im, 0, n);
        local_stages(plan, re, im, n, unit);
        return;
    }
    const std::int32_t size = n / parts;
    auto reverse = [&](std::int32_t t) { reverse_bits(plan, re, im, t * size, (t + 1) * size); };
    for_tasks(workers, parts, reverse);
    auto local = [&](std::int32_t t) { local_stages(plan, re + t * size, im + t * size, size, unit); };
    for_tasks(workers, parts, local);
    // The wider stages: blocks of span len, each in parts / blocks runs.
    for (std::int32_t len = 2 * size; len <= n; len *= 2) {
        const std::int32_t half = len / 2;
        const std::int32_t runs = parts / (n / len);
        const std::int32_t count = half / runs;
        const double* wr = plan.cos_w.data() + (half - 1);
        const double* wi = plan.sin_w.data() + (half - 1);
        auto wide = [&](std::int32_t t) {
            const std::int32_t k = (t % runs) * count;
            const std::int32_t at = (t / runs) * len + k;
            butterflies(re + at, im + at, half, wr + k, wi + k, count, unit);
        };
        for_tasks(workers, parts, wide);
    }
}

void make_chirp_plan(ChirpPlan& plan, std::int32_t m) {
    plan.m = m;
    const std::int32_t big = power_of_two_at_least(2 * static_cast<std::int64_t>(m) - 1);
    make_radix2_plan(plan.inner, big);
    const auto mm = static_cast<std::size_t>(m);
    plan.chirp_re.resize(mm);
    plan.chirp_im.resize(mm);
    // The angle pi j^2 / m reduced exactly: j^2 mod 2m.
    for (std::size_t j = 0; j < mm; ++j) {
        const auto sq = static_cast<std::int64_t>(j) * static_cast<std::int64_t>(j) % (2 * static_cast<std::int64_t>(m));
        const double a = std::numbers::pi * static_cast<double>(sq) / static_cast<double>(m);
        plan.chirp_re[j] = std::cos(a);
        plan.chirp_im[j] = -std::sin(a);
    }
    const auto bb = static_cast<std::size_t>(big);
    plan.kernel_re.assign(bb, 0.0);
    plan.kernel_im.assign(bb, 0.0);
    for (std::size_t j = 0; j < mm; ++j) {
        plan.kernel_re[j] = plan.chirp_re[j];
        plan.kernel_im[j] = -plan.chirp_im[j];
        if (j > 0) {
            plan.kernel_re[bb - j] = plan.chirp_re[j];
            plan.kernel_im[bb - j] = -plan.chirp_im[j];
        }
    }
    radix2_forward(plan.inner, plan.kernel_re.data(), plan.kernel_im.data());
    plan.work_re.assign(bb, 0.0);
    plan.work_im.assign(bb, 0.0);
}

void chirp_forward(ChirpPlan& plan, double* re, double* im, Workers* workers) {
    const std::int32_t m = plan.m;
    const std::int32_t big = plan.inner.n;
    double* wr = plan.work_re.data();
    double* wi = plan.work_im.data();
    for_ranges(workers, big, [&](std::int32_t begin, std::int32_t end) {
        for (std::int32_t j = begin; j < std::min(end, m); ++j) {
            const double cr = plan.chirp_re[static_cast<std::size_t>(j)];
            const double ci = plan.chirp_im[static_cast<std::size_t>(j)];
            wr[j] = re[j] * cr - im[j] * ci;
            wi[j] = re[j] * ci + im[j] * cr;
        }
        for (std::int32_t j = std::max(begin, m); j < end; ++j) wr[j] = wi[j] = 0.0;
    });
    radix2_forward(plan.inner, wr, wi, workers);
    // Product with the kernel, conjugated so that a forward transform
    // inverts it.
    for_ranges(workers, big, [&](std::int32_t begin, std::int32_t end) {
        for (std::int32_t j = begin; j < end; ++j) {
            const double kr = plan.kernel_re[static_cast<std::size_t>(j)];
            const double ki = plan.kernel_im[static_cast<std::size_t>(j)];
            const double pr = wr[j] * kr - wi[j] * ki;
            const double pi = wr[j] * ki + wi[j] * kr;
            wr[j] = pr;
            wi[j] = -pi;
        }
    });
    radix2_forward(plan.inner, wr, wi, workers);
    const double scale = 1.0 / static_cast<double>(big);
    for_ranges(workers, m, [&](std::int32_t begin, std::int32_t end) {
        for (std::int32_t k = begin; k < end; ++k) {
            const double cr = wr[k] * scale;
            const double ci = -wi[k] * scale;
            const double ar = plan.chirp_re[static_cast<std::size_t>(k)];
            const double ai = plan.chirp_im[static_cast<std::size_t>(k)];
            re[k] = cr * ar - ci * ai;
            im[k] = cr * ai + ci * ar;
        }
    });
}

namespace {

// cos and sin of pi k / n for k = 0..n.
void half_turn_table(std::int32_t n, std::vector<double>& c, std::vector<double>& s) {
    c.resize(static_cast<std::size_t>(n) + 1);
    s.resize(static_cast<std::size_t>(n) + 1);
    for (std::int32_t k = 0; k <= n; ++k) {
        const double a = std::numbers::pi * static_cast<double>(k) / static_cast<double>(n);
        c[static_cast<std::size_t>(k)] = std::cos(a);
        s[static_cast<std::size_t>(k)] = std::sin(a);
    }
}

// Z(k), k = 0..n: the real part of the transform of length 2n of a real
// sequence z, from the transform Y of length n of y(m) = z(2m) + i z(2m+1).
void unpack_real(const double* yr, const double* yi, std::int32_t n, const double* ct, const double* st, double* z,
                 std::int32_t begin, std::int32_t end) {
    for (std::int32_t k = begin; k < end; ++k) {
        const std::int32_t a = k % n;
        const std::int32_t b = (n - k) % n;
        const double even = 0.5 * (yr[a] + yr[b]);
        const double odd_re = 0.5 * (yi[a] + yi[b]);
        const double odd_im = -0.5 * (yr[a] - yr[b]);
        z[k] = even + ct[k] * odd_re + st[k] * odd_im;
    }
}

}  // namespace

void make_series_from_values_plan(SeriesFromValuesPlan& plan, std::int32_t L) {
    plan.L = L;
    make_chirp_plan(plan.dft, L);
    plan.re.assign(static_cast<std::size_t>(L) + 1, 0.0);
    plan.im.assign(static_cast<std::size_t>(L) + 1, 0.0);
    half_turn_table(L, plan.cos_t, plan.sin_t);
}

void series_from_values(SeriesFromValuesPlan& plan, const double* v, double* c, Workers* workers) {
    const std::int32_t L = plan.L;
    // The even extension z(j) = v(j), z(2L - j) = v(j), packed in pairs.
    auto z = [&](std::int32_t j) { return j <= L ? v[j] : v[2 * L - j]; };
    for_ranges(workers, L, [&](std::int32_t begin, std::int32_t end) {
        for (std::int32_t m = begin; m < end; ++m) {
            plan.re[static_cast<std::size_t>(m)] = z(2 * m);
            plan.im[static_cast<std::size_t>(m)] = z(2 * m + 1);
        }
    });
    chirp_forward(plan.dft, plan.re.data(), plan.im.data(), workers);
    const double inv = 1.0 / static_cast<double>(L);
    for_ranges(workers, L + 1, [&](std::int32_t begin, std::int32_t end) {
        unpack_real(plan.re.data(), plan.im.data(), L, plan.cos_t.data(), plan.sin_t.data(), c, begin, end);
        for (std::int32_t k = begin; k < end; ++k) c[k] *= inv;
    });
    c[0] *= 0.5;
    c[L] *= 0.5;
}

void make_series_on_grid_plan(SeriesOnGridPlan& plan, std::int32_t K) {
    plan.K = K;
    make_radix2_plan(plan.half, K);
    plan.re.assign(static_cast<std::size_t>(K), 0.0);
    plan.im.assign(static_cast<std::size_t>(K), 0.0);
    half_turn_table(K, plan.cos_t, plan.sin_t);
}

void series_on_grid(SeriesOnGridPlan& plan, const double* c, std::int32_t terms, double* u, Workers* workers) {
    const std::int32_t K = plan.K;
    // z(k) = c(k) for k < terms, z(2K - k) = c(k), zero elsewhere.
    auto z = [&](std::int32_t k) {
        const std::int32_t j = k <= K ? k : 2 * K - k;
        return j < terms ? c[j] : 0.0;
    };
    for_ranges(workers, K, [&](std::int32_t begin, std::int32_t end) {
        for (std::int32_t m = begin; m < end; ++m) {
            plan.re[static_cast<std::size_t>(m)] = z(2 * m);
            plan.im[static_cast<std::size_t>(m)] = z(2 * m + 1);
        }
    });
    radix2_forward(plan.half, plan.re.data(), plan.im.data(), workers);
    // Z(i) = c(0) + 2 sum_{k>=1} c(k) cos(pi i k / K).
    for_ranges(workers, K + 1, [&](std::int32_t begin, std::int32_t end) {
        unpack_real(plan.re.data(), plan.im.data(), K, plan.cos_t.data(), plan.sin_t.data(), u, begin, end);
        for (std::int32_t i = begin; i < end; ++i) u[i] = 0.5 * (u[i] + c[0]);
    });
}

}  // namespace pmfir::longfir

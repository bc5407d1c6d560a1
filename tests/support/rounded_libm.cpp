// A C library whose cos, sin, atan and log10 round every result correctly
// (MPFR's values), linked in place of the system's with the linker's --wrap:
// pmfir_dump built with it must dump the same bits as with the system's,
// which rounds a few results in a thousand the other way. (The engine calls
// no other inexact function of the C library.) How many calls each took goes
// to standard error at exit, so that a build in which the wrapping did not
// take is seen.
#include <mpfr.h>

#include <atomic>
#include <cstdio>

namespace {

using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

std::atomic<unsigned long> cos_calls{0};
std::atomic<unsigned long> sin_calls{0};
std::atomic<unsigned long> atan_calls{0};
std::atomic<unsigned long> log10_calls{0};

double correctly_rounded(MpfrFunction f, double x, std::atomic<unsigned long>& calls) {
    ++calls;
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    mpfr_t in;
    mpfr_t out;
    mpfr_init2(in, 53);
    mpfr_init2(out, 53);
    mpfr_set_d(in, x, MPFR_RNDN);
    const int inexact = f(out, in, MPFR_RNDN);
    mpfr_subnormalize(out, mpfr_check_range(out, inexact, MPFR_RNDN), MPFR_RNDN);
    const double value = mpfr_get_d(out, MPFR_RNDN);
    mpfr_clear(in);
    mpfr_clear(out);
    return value;
}

struct Report {
    ~Report() {
        std::fprintf(stderr, "rounded_libm: cos %lu sin %lu atan %lu log10 %lu\n", cos_calls.load(), sin_calls.load(),
                     atan_calls.load(), log10_calls.load());
    }
} report;

}  // namespace

extern "C" {
double __wrap_cos(double x) { return correctly_rounded(mpfr_cos, x, cos_calls); }
double __wrap_sin(double x) { return correctly_rounded(mpfr_sin, x, sin_calls); }
double __wrap_atan(double x) { return correctly_rounded(mpfr_atan, x, atan_calls); }
double __wrap_log10(double x) { return correctly_rounded(mpfr_log10, x, log10_calls); }
}

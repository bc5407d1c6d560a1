// Every result bit of a few thousand seeded designs, one line per design, for
// comparing the engine before and after a change that must not alter them:
// the grid (as a digest of its bits), the exchange's final reference and
// interpolation data, the stop reason and counts, the coefficients, a
// quantization, the response table and the band deviations, all floating
// values as the hexadecimal of their bits.
//
//   pmfir_dump [FILE]       writes the dump to FILE (standard output without)
//
// A summary of what the designs went through (stop reasons, mappings,
// densities) goes to standard error.
#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "design/design.h"
#include "design/edges.h"
#include "design/exchange.h"
#include "design/grid.h"
#include "design/quantize.h"
#include "design/response.h"
#include "support/seeded.h"
#include "support/spec_builder.h"

namespace {

using namespace pmfir;

using test::Seeded;

// The sampling frequencies and densities the specifications are drawn from.
constexpr float SAMPLING_KHZ[] = {1.0f, 2.0f, 8.0f, 10.0f, 44.1f, 0.3f};
// 15 fills four of the fourteen places, so it is drawn in about two of seven specifications.
// seeded_spec draws the index with below(14), which must follow the length of this list.
constexpr std::int32_t DENSITIES[] = {15, 15, 15, 15, 1, 2, 4, 8, 16, 24, 32, 64, 0, 100};

// n increasing edges as fractions strictly between lo and hi.
std::vector<float> increasing_edges(Seeded& g, std::int32_t n, float lo, float hi) {
    std::vector<float> e(static_cast<std::size_t>(n));
    float sum = 0.0f;
    // There is one more gap than there are edges. The last gap is counted in the sum but not
    // walked, which keeps the last edge below hi. Gaps of 0.5, 0.25 and 0.25 between 0 and 0.5
    // give the edges 0.25 and 0.375.
    std::vector<float> gaps(static_cast<std::size_t>(n) + 1);
    for (float& gap : gaps) {
        // The added 0.02 keeps a gap from being zero when the draw is, so that neighbouring edges
        // stay apart.
        gap = 0.02f + g.unit();
        sum += gap;
    }
    float at = lo;
    for (std::int32_t i = 0; i < n; ++i) {
        at += gaps[static_cast<std::size_t>(i)] / sum * (hi - lo);
        e[static_cast<std::size_t>(i)] = at;
    }
    return e;
}

// Takes fractions of the sampling frequency to kHz: 0.2 at 8 kHz becomes 1.6. The vector is passed
// by value, so the caller's fractions are unchanged.
std::vector<float> scaled(std::vector<float> e, float fs) {
    for (float& v : e) v *= fs;
    return e;
}

float ripple(Seeded& g) {
    constexpr float RIPPLES[] = {0.1f, 0.05f, 0.01f, 0.005f, 0.001f, 0.0001f, 0.02f};
    // A base value is spread by half either way, so 0.01 gives ripples from 0.005 to 0.015.
    return RIPPLES[g.below(7)] * g.between(0.5f, 1.5f);
}

// A specification of the given type with seeded edges, gains and ripples.
FilterSpec seeded_spec(Seeded& g, std::int32_t type, std::int32_t length) {
    const float fs = SAMPLING_KHZ[g.below(6)];
    FilterSpec s;
    switch (type) {
    case LOWPASS:
    case HIGHPASS: {
        const std::vector<float> e = increasing_edges(g, 2, 0.0f, 0.5f);
        const bool low = type == LOWPASS;
        s = test::make_spec(type, fs, scaled({0.0f, e[0], e[1], 0.5f}, fs), {low ? 1.0f : 0.0f, low ? 0.0f : 1.0f},
                            {ripple(g), ripple(g)});
        break;
    }
    case BANDPASS:
    case BANDSTOP: {
        const std::vector<float> e = increasing_edges(g, 4, 0.0f, 0.5f);
        // The middle gain is the complement of the outer one: 0, 1, 0 for a bandpass and 1, 0, 1
        // for a bandstop.
        const float outer = type == BANDPASS ? 0.0f : 1.0f;
        s = test::make_spec(type, fs, scaled({0.0f, e[0], e[1], e[2], e[3], 0.5f}, fs), {outer, 1.0f - outer, outer},
                            {ripple(g), ripple(g), ripple(g)});
        break;
    }
    case MULTIBAND: {
        const std::int32_t bands = 2 + g.below(9);
        // Half of them span 0 to one half, the others start above 0, end
        // below one half, or both.
        const std::int32_t span = g.below(4);
        // Span 0 keeps both ends at 0 and 0.5, 1 raises the lower end, 2 lowers the upper end and
        // 3 does both.
        const float lo = (span == 1 || span == 3) ? g.between(0.005f, 0.1f) : 0.0f;
        const float hi = (span == 2 || span == 3) ? g.between(0.4f, 0.495f) : 0.5f;
        // lo and hi are themselves the outermost edges, so only the inner ones are drawn: three
        // bands take four inner edges, six in all.
        std::vector<float> e = increasing_edges(g, 2 * bands - 2, lo, hi);
        e.insert(e.begin(), lo);
        e.push_back(hi);
        std::vector<float> values;
        std::vector<float> ripples;
        for (std::int32_t b = 0; b < bands; ++b) {
            // Two gains in three are exactly 0 or 1; the remaining third fall anywhere in the unit
            // range.
            values.push_back(g.below(3) == 0 ? g.unit() : static_cast<float>(g.below(2)));
            ripples.push_back(ripple(g));
        }
        s = test::make_spec(type, fs, scaled(e, fs), values, ripples);
        // The record counts bands from 1, so this is the first band. With gains so often drawn as
        // 0, a specification could otherwise have no band with a gain other than 0.
        if (span == 0) s.values[1] = 1.0f;
        break;
    }
    case DIFFERENTIATOR: {
        // The lower edge is at most 0.2 and the upper at least 0.3, so the two draws need no
        // ordering. Each sits at its extreme, 0 or 0.5, in about half the specifications.
        const float lo = g.below(2) == 0 ? 0.0f : g.between(0.0f, 0.2f);
        const float hi = g.below(2) == 0 ? 0.5f : g.between(0.3f, 0.5f);
        const float slope = g.below(8) == 0 ? 0.00005f : g.between(0.1f, 4.0f);
        s = test::make_spec(type, fs, scaled({lo, hi}, fs), {slope}, {ripple(g)});
        break;
    }
    default: {
        // The band starts at 0.001 or above, never at 0; a Hilbert transformer from 0 is among the
        // hostile specifications instead.
        const float lo = g.between(0.001f, 0.2f);
        const float hi = g.below(3) == 0 ? 0.5f : g.between(0.3f, 0.5f);
        s = test::make_spec(HILBERT_TRANSFORMER, fs, scaled({lo, hi}, fs), {1.0f}, {ripple(g)});
        break;
    }
    }
    // Set after the switch because each case replaces the whole record with what make_spec
    // returns.
    s.length = length;
    s.grid_density = DENSITIES[g.below(14)];
    return s;
}

// Specifications no dialogue accepts but a coefficient file can carry.
std::vector<FilterSpec> hostile_specs() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const FilterSpec base = test::make_spec(LOWPASS, 1.0f, {0, 0.2f, 0.25f, 0.5f}, {1, 0}, {0.01f, 0.001f}, 31);
    std::vector<FilterSpec> specs;
    // Each copy differs from the base in one field. These lengths lie outside the 3 to 130 taps of
    // the engine, 2 and 131 just past its ends.
    for (std::int32_t n : {-5, 0, 1, 2, 131}) {
        specs.push_back(base);
        specs.back().length = n;
    }
    for (float fs : {0.0f, -1.0f, nan, inf}) {
        specs.push_back(base);
        specs.back().sampling_khz = fs;
    }
    FilterSpec s = base;
    // The upper edge of the last band, six times the Nyquist frequency of 0.5 kHz.
    s.edges[4] = 3.0f;
    specs.push_back(s);
    s = base;
    s.ripples[1] = 0.0f;
    specs.push_back(s);
    specs.push_back(test::make_spec(DIFFERENTIATOR, 10.0f, {0, 5}, {-1}, {0.01f}, 20));
    // An antisymmetric filter of odd length has no response at 0 or at half the sampling
    // frequency, and this band includes both.
    specs.push_back(test::make_spec(HILBERT_TRANSFORMER, 10.0f, {0, 5}, {1}, {0.01f}, 31));
    specs.push_back(test::make_spec(MULTIBAND, 1.0f, {0, 0.01f, 0.49f, 0.5f}, {1, 0}, {0.01f, 0.01f}, 129));
    // Bands about a ten-millionth of the sampling frequency wide: near 0.4 that is only a few
    // steps of a single.
    specs.push_back(
        test::make_spec(MULTIBAND, 1.0f, {0.1f, 0.1000001f, 0.4f, 0.4000001f}, {1, 0}, {0.01f, 0.01f}, 130));
    return specs;
}

// Gathers one design's line in memory. Each field is a space, a label and an equals sign, followed
// by values that each end in a comma, so two dumps can be compared line by line as text.
struct Line {
    std::string text;
    void put(const char* label) {
        text += ' ';
        text += label;
        text += '=';
    }
    // The bits are copied, not printed as a decimal, so that results differing in the last place,
    // 0 and -0, or two different NaNs stay distinct. 1.0f gives 3f800000.
    void hex(float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, sizeof u);
        char buf[12];
        std::snprintf(buf, sizeof buf, "%08" PRIx32 ",", u);
        text += buf;
    }
    // The overload follows the type of the value, so a double appears with sixteen digits where a
    // single has eight.
    void hex(double v) {
        std::uint64_t u;
        std::memcpy(&u, &v, sizeof u);
        char buf[20];
        std::snprintf(buf, sizeof buf, "%016" PRIx64 ",", u);
        text += buf;
    }
    void integer(std::int64_t v) {
        text += std::to_string(v);
        text += ',';
    }
    template <typename Array>
    void floats(const char* label, const Array& a, std::int32_t from, std::int32_t to) {
        put(label);
        for (std::int32_t i = from; i <= to; ++i) hex(a[static_cast<std::size_t>(i)]);
    }
};

// FNV-1a over the bits of v(from..to).
template <typename T>
std::uint64_t digest(const std::vector<T>& v, std::int32_t from, std::int32_t to) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    // The size check ends the loop early when the vector is shorter than the range; an empty one
    // yields the starting value. Bytes are taken in memory order, so digests compare only between
    // machines of the same byte order.
    for (std::int32_t i = from; i <= to && static_cast<std::size_t>(i) < v.size(); ++i) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v[static_cast<std::size_t>(i)], sizeof(T));
        for (unsigned char b : bytes) h = (h ^ b) * 0x100000001b3ull;
    }
    return h;
}

// Shared by all designs of a run and printed at its end. The map keeps its keys sorted, so the
// summary's order does not depend on which outcome came first.
struct Tally {
    std::map<std::string, std::int32_t> counts;
    void count(const std::string& what) { ++counts[what]; }
};

const char* stop_name(ExchangeStop stop) {
    switch (stop) {
    case ExchangeStop::CONVERGED: return "converged";
    case ExchangeStop::FALLING_DEVIATION: return "falling_deviation";
    default: return "iteration_limit";
    }
}

// The grid and exchange on their own, as the design runs them.
void dump_phases(const FilterSpec& entered, Line& line) {
    // normalise_edges works in place and has to run before the grid is built, so it gets a copy;
    // dump_design then starts from the specification as entered.
    FilterSpec spec = entered;
    normalise_edges(spec);
    const DenseGrid grid = build_dense_grid(spec);
    line.put("grid");
    line.integer(grid.symmetry_case);
    line.integer(grid.r);
    line.integer(grid.density);
    line.integer(grid.npoints);
    line.hex(grid.delta);
    // The shift clears the top bit, so the unsigned digest fits the signed integer() and does not
    // print as negative. It costs the digest's lowest bit.
    line.integer(static_cast<std::int64_t>(digest(grid.f, 1, grid.npoints) >> 1));
    line.integer(static_cast<std::int64_t>(digest(grid.D, 1, grid.npoints) >> 1));
    line.integer(static_cast<std::int64_t>(digest(grid.W, 1, grid.npoints) >> 1));
    const ExchangeResult ex = remez_exchange(grid);
    line.put("exchange");
    line.integer(static_cast<std::int32_t>(ex.stop));
    line.integer(ex.iterations);
    line.integer(ex.nu);
    line.integer(ex.warning);
    line.hex(ex.deviation);
    const std::int32_t size = grid.r + 1;
    line.put("k");
    // k is written one entry further than x, gamma and y: with r = 8, size is 9, k runs from 1 to
    // 10 and the others from 1 to 9. The size check cuts the list short when the vector is.
    for (std::int32_t i = 1; i <= size + 1 && static_cast<std::size_t>(i) < ex.ref.k.size(); ++i) {
        line.integer(ex.ref.k[static_cast<std::size_t>(i)]);
    }
    // When x is too short for the range, all three labels are left off the line. Only x is
    // measured, so gamma and y must be at least as long.
    if (static_cast<std::size_t>(size) < ex.ref.x.size()) {
        line.floats("x", ex.ref.x, 1, size);
        line.floats("gamma", ex.ref.gamma, 1, size);
        line.floats("y", ex.ref.y, 1, size);
    }
}

// The whole design as the program runs it, with its report evaluation; every
// third design is also quantized and evaluated again.
void dump_design(const FilterSpec& entered, std::int32_t index, Line& line, Tally& tally) {
    const Design design = design_filter(entered);
    FilterSpec spec = entered;
    // The response and the deviations are evaluated at the edges the design reports, not at those
    // entered, which dump_one has already written as edges_in.
    spec.edges = design.edges;
    // A copy that can be changed, as the evaluations and the quantization below write into it.
    DesignResult result = design.result;
    const double pi = design.pi;
    const DesignDiagnostics& diag = design.diagnostics;
    tally.count(std::string("stop ") + stop_name(diag.stop));
    tally.count(std::string("mapping ") + (diag.mapping ? "on" : "off"));
    tally.count(std::string("finite ") + (diag.finite ? "yes" : "no"));
    line.put("design");
    line.integer(static_cast<std::int32_t>(diag.stop));
    line.integer(diag.iterations);
    line.integer(diag.npoints);
    line.integer(diag.symmetry_case);
    line.integer(diag.mapping);
    line.integer(diag.finite);
    line.hex(pi);
    line.floats("edges", spec.edges, 1, MAX_EDGES);
    // Hostile lengths reach this point. The clamp turns -5 into 0, which lists no coefficients,
    // and 131 into LENGTH_MAX, so the indices stay within the range of regular lengths.
    const std::int32_t n = std::clamp(spec.length, 0, LENGTH_MAX);
    line.put("result");
    for (std::int32_t v : {result.half_length, result.antisymmetric, result.odd_length, result.function_count,
                           result.extremal_count, result.warning, result.is_quantized}) {
        line.integer(v);
    }
    line.hex(result.deviation);
    line.floats("h", result.coefficients, 1, n);
    line.floats("unquantized", result.unquantized_coefficients, 1, n);
    // Both evaluations must come before the lines that write magnitude, db and band, since these
    // are the fields they fill in.
    evaluate_response_table(spec, result, pi);
    measure_band_deviation(spec, result, pi);
    line.floats("magnitude", result.magnitude, 1, RESPONSE_POINTS);
    line.floats("db", result.magnitude_db, 1, RESPONSE_POINTS);
    line.floats("band", result.band_deviation, 1, MAX_BANDS);
    if (index % 3 == 0) {
        // The bits run from 4 to 16, the range build_spec accepts. As 3 and 13 share no factor,
        // every third index still reaches all thirteen widths: index 3 gives 7 bits, 12 gives 16
        // and 39 gives 4.
        apply_quantization(result, n, 4 + index % 13);
        line.put("quantized");
        line.integer(result.quantization_bits);
        line.integer(result.quantization_exponent);
        for (std::int32_t i = 1; i <= n; ++i) line.integer(result.quantized_values[static_cast<std::size_t>(i)]);
        line.floats("qh", result.coefficients, 1, n);
        // Evaluated again for the quantized coefficients; without this the q fields would repeat
        // the tables of the unquantized design.
        evaluate_response_table(spec, result, pi);
        measure_band_deviation(spec, result, pi);
        line.floats("qmagnitude", result.magnitude, 1, RESPONSE_POINTS);
        line.floats("qdb", result.magnitude_db, 1, RESPONSE_POINTS);
        line.floats("qband", result.band_deviation, 1, MAX_BANDS);
    }
}

// The input goes first on the line, so a difference in the results can be told from a difference
// in the specification. The line is written in one piece once the design is finished.
void dump_one(std::FILE* out, const FilterSpec& spec, std::int32_t index, Tally& tally) {
    Line line;
    line.text = "#" + std::to_string(index);
    line.put("spec");
    for (std::int32_t v : {spec.type, spec.response_kind, spec.band_count, spec.length, spec.grid_density}) {
        line.integer(v);
    }
    line.hex(spec.sampling_khz);
    line.floats("edges_in", spec.edges, 1, MAX_EDGES);
    line.floats("values", spec.values, 1, MAX_BANDS);
    line.floats("ripples", spec.ripples, 1, MAX_BANDS);
    dump_phases(spec, line);
    dump_design(spec, index, line, tally);
    line.text += '\n';
    std::fputs(line.text.c_str(), out);
    tally.count("type " + std::to_string(spec.type));
    tally.count("density " + std::to_string(spec.grid_density));
}

// Designs per type and length.
constexpr std::int32_t SPECS_PER_LENGTH = 4;

}  // namespace

int main(int argc, char** argv) {
    std::FILE* out = argc > 1 ? std::fopen(argv[1], "w") : stdout;
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    // One generator with a fixed seed runs through all the seeded designs. A draw added, removed
    // or moved in the functions above shifts the specifications after it, and dumps from before
    // and after then no longer describe the same designs.
    Seeded g{20261223};
    Tally tally;
    std::int32_t index = 0;
    for (std::int32_t type = LOWPASS; type <= HILBERT_TRANSFORMER; ++type) {
        // With seven types, lengths 3 to 130 and four specifications each, this makes 3584
        // designs, numbered from 1.
        for (std::int32_t n = LENGTH_MIN; n <= LENGTH_MAX; ++n) {
            for (std::int32_t k = 0; k < SPECS_PER_LENGTH; ++k) dump_one(out, seeded_spec(g, type, n), ++index, tally);
        }
    }
    // These draw nothing from the generator and come last, so adding one at the end of
    // hostile_specs leaves the earlier lines and their numbers as they were.
    for (const FilterSpec& spec : hostile_specs()) dump_one(out, spec, ++index, tally);
    if (out != stdout) std::fclose(out);
    std::fprintf(stderr, "%d designs\n", index);
    for (const auto& [what, count] : tally.counts) std::fprintf(stderr, "  %-24s %d\n", what.c_str(), count);
    return 0;
}

#include "designer/spec_build.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "checks/spec_checks.h"
#include "design/numbers.h"

namespace pmfir::designer {

namespace {

constexpr std::string_view TYPE_NAMES[] = {"lowpass",   "highpass",       "bandpass",           "bandstop",
                                           "multiband", "differentiator", "Hilbert transformer"};

// A typed value as the console keeps it: the double rounded to single,
// magnitudes beyond the single range at its largest value.
float single(double v) {
    if (v > static_cast<double>(FLT_MAX)) return FLT_MAX;
    if (v < -static_cast<double>(FLT_MAX)) return -FLT_MAX;
    return static_cast<float>(v);
}

// The shortest decimal of a single.
std::string shown(float v) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "?";
}

std::string type_name(std::int32_t type) { return std::string(TYPE_NAMES[type - LOWPASS]); }

// The dialogue's message without its request to type again.
std::string dialogue_words(std::string_view message) {
    for (const std::string_view tail : {", PLEASE RE-ENTER", ", RE-ENTER", ",RE-ENTER", ": RE-ENTER"}) {
        if (message.size() > tail.size() && message.substr(message.size() - tail.size()) == tail)
            return std::string(message.substr(0, message.size() - tail.size()));
    }
    return std::string(message);
}

// The edge in kHz to design with for an edge a design left in its record:
// the engine divides the edge by the sampling frequency and the record holds
// that fraction times the sampling frequency, which divided again need not
// give the same fraction. The fraction whose product is the recorded edge is
// found among the neighbours of the quotient, then an edge near the recorded
// one whose quotient it is.
float edge_designed_as(float recorded, float fs) {
    constexpr int NEIGHBOURS = 4;
    const auto stepped = [](float x, int steps, float toward) {
        for (int k = 0; k < steps; ++k) x = std::nextafter(x, toward);
        return x;
    };
    float fraction = recorded / fs;
    bool found = fraction * fs == recorded;
    for (int k = 1; k <= NEIGHBOURS && !found; ++k) {
        for (const float toward : {FLT_MAX, -FLT_MAX}) {
            const float u = stepped(recorded / fs, k, toward);
            if (!found && u * fs == recorded) {
                fraction = u;
                found = true;
            }
        }
    }
    if (!found || recorded / fs == fraction) return recorded;
    for (int k = 1; k <= 2 * NEIGHBOURS; ++k) {
        for (const float toward : {FLT_MAX, -FLT_MAX}) {
            const float x = stepped(recorded, k, toward);
            if (x / fs == fraction) return x;
        }
    }
    return recorded;
}

struct Builder {
    const DesignRequest& request;
    Problems& problems;
    FilterSpec spec;

    void problem(const std::string& where, std::string_view message, const std::string& detail = {}) {
        problems.push_back({where, dialogue_words(message) + (detail.empty() ? "" : " (" + detail + ")")});
    }

    // An edge as typed, or as the engine designed with it.
    float edge(const Value& v) const {
        const float e = single(v.number);
        return request.edges_as_designed ? edge_designed_as(e, spec.sampling_khz) : e;
    }

    const BandRequest& band(std::int32_t b) const { return request.bands[static_cast<std::size_t>(b - 1)]; }

    bool band_count(std::size_t low, std::size_t high) {
        const std::size_t n = request.bands.size();
        if (n >= low && n <= high) return true;
        std::string wanted = std::to_string(low);
        if (high != low) wanted += " to " + std::to_string(high);
        const std::string given = n == 0 ? "none" : std::to_string(n);
        problems.push_back({request.bands_where, std::string(n == 0 ? "missing band" : "wrong number of bands") +
                                                     " (a " + type_name(request.type) + " takes " + wanted + ", " +
                                                     given + " given)"});
        return false;
    }

    // The Nyquist frequency as a user types it: the decimal of half the
    // sampling frequency, which may come out one unit in the last place
    // away from half of the single sampling frequency.
    bool nyquist_typed(float v) const {
        const float nyq = spec.nyquist_khz;
        return v == nyq || v == std::nextafter(nyq, 0.0f) || v == std::nextafter(nyq, FLT_MAX);
    }

    // What the menus fix for the classical types and a user still types on
    // the command line: the outer edges 0 and the Nyquist frequency, the
    // gains the type's own.
    void classical(std::int32_t bands, const float (&gains)[3]) {
        const BandRequest& first = request.bands.front();
        const BandRequest& last = request.bands.back();
        if (single(first.lower.number) != 0.0f)
            problem(first.lower.where, MESSAGE_INCONSISTENT_FREQUENCY,
                    "the first band of a " + type_name(request.type) + " starts at 0 kHz");
        if (!nyquist_typed(single(last.upper.number)))
            problem(last.upper.where, MESSAGE_INCONSISTENT_FREQUENCY,
                    "the last band of a " + type_name(request.type) + " ends at the Nyquist frequency " +
                        shown(spec.nyquist_khz) + " kHz");
        for (std::int32_t b = 1; b <= bands; ++b) {
            spec.values[b] = gains[b - 1];
            if (band(b).value && single(band(b).value->number) != gains[b - 1])
                problems.push_back({band(b).value->where, "wrong gain (band " + std::to_string(b) + " of a " +
                                                              type_name(request.type) + " has the gain " +
                                                              shown(gains[b - 1]) + ")"});
        }
    }

    // The bands into the record as the entry of the type leaves it.
    void fill_bands() {
        spec.band_count = static_cast<std::int32_t>(request.bands.size());
        spec.edge_count = 2 * spec.band_count;
        for (std::int32_t b = 1; b <= spec.band_count; ++b) {
            spec.edges[2 * b - 1] = edge(band(b).lower);
            spec.edges[2 * b] = edge(band(b).upper);
            if (band(b).value) spec.values[b] = single(band(b).value->number);
            const float ripple = single(band(b).ripple.number);
            spec.ripples[b] = band(b).ripple_in_percent ? ripple_from_percent(ripple) : ripple;
        }
    }

    bool bands() {
        static constexpr float LOWPASS_GAINS[3] = {1.0f, 0.0f, 0.0f};
        static constexpr float HIGHPASS_GAINS[3] = {0.0f, 1.0f, 0.0f};
        static constexpr float BANDSTOP_GAINS[3] = {1.0f, 0.0f, 1.0f};
        switch (request.type) {
        case LOWPASS:
        case HIGHPASS:
            if (!band_count(2, 2)) return false;
            fill_bands();
            classical(2, request.type == LOWPASS ? LOWPASS_GAINS : HIGHPASS_GAINS);
            break;
        case BANDPASS:
        case BANDSTOP:
            if (!band_count(3, 3)) return false;
            fill_bands();
            classical(3, request.type == BANDPASS ? HIGHPASS_GAINS : BANDSTOP_GAINS);
            break;
        case MULTIBAND:
            if (!band_count(2, MAX_BANDS)) return false;
            fill_bands();
            for (std::int32_t b = 1; b <= spec.band_count; ++b)
                if (!band(b).value) problems.push_back({band(b).where, "missing gain (LOWER:UPPER:GAIN:RIPPLE)"});
            break;
        case DIFFERENTIATOR:
            if (!band_count(1, 1)) return false;
            fill_bands();
            if (!band(1).value) problems.push_back({band(1).where, "missing slope (LOWER:UPPER:SLOPE:PERCENT_RIPPLE)"});
            break;
        default:
            if (!band_count(1, 1)) return false;
            fill_bands();
            spec.values[1] = 1.0f;
            if (band(1).value && single(band(1).value->number) != 1.0f)
                problems.push_back({band(1).value->where, "wrong gain (a Hilbert transformer's gain is 1)"});
            break;
        }
        // The outer edges and gains the entry of a classical type sets.
        if (request.type <= BANDSTOP) {
            spec.edges[1] = 0.0f;
            spec.edges[spec.edge_count] = spec.nyquist_khz;
        }
        return true;
    }

    // Where a problem of the checks is, in the request's terms.
    std::string where(const SpecProblem& p) const {
        const auto in_band = [&](std::int32_t b) { return b >= 1 && b <= spec.band_count; };
        switch (p.field) {
        case SpecField::FILTER_TYPE: return request.type_where;
        case SpecField::SAMPLING_FREQUENCY: return request.sampling.where;
        case SpecField::GRID_DENSITY: return request.grid_density ? request.grid_density->where : "grid_density";
        case SpecField::BAND_COUNT: return request.bands_where;
        case SpecField::EDGE: {
            const std::int32_t b = (p.index + 1) / 2;
            if (!in_band(b)) return request.bands_where;
            return p.index % 2 == 1 ? band(b).lower.where : band(b).upper.where;
        }
        case SpecField::GAIN:
            if (!in_band(p.index)) return request.bands_where;
            return band(p.index).value ? band(p.index).value->where : band(p.index).where;
        case SpecField::RIPPLE: return in_band(p.index) ? band(p.index).ripple.where : request.bands_where;
        case SpecField::LENGTH: return request.length.fixed.where;
        case SpecField::QUANTIZATION_BITS: return request.bits ? request.bits->where : "bits";
        }
        return {};
    }

    // What the checks' bounds of an edge were, for the message.
    std::string edge_detail(const SpecProblem& p) const {
        if (p.field != SpecField::EDGE || p.message != MESSAGE_INCONSISTENT_FREQUENCY) return {};
        const EdgeBounds b = edge_bounds(spec, p.index);
        return shown(spec.edges[p.index]) + " kHz is not " + (b.lower_closed ? "from " : "above ") + shown(b.lower) +
               (b.upper_closed ? " up to " : " and below ") + shown(b.upper) + " kHz";
    }
};

}  // namespace

std::string problems_text(const Problems& problems) {
    std::string out;
    for (const Problem& p : problems) out += (p.where.empty() ? "" : p.where + ": ") + p.message + "\n";
    return out;
}

BuiltSpec build_spec(const DesignRequest& request, Problems& problems) {
    BuiltSpec built;
    Problems own;
    Builder b{request, own, FilterSpec{}};
    FilterSpec& spec = b.spec;
    spec.type = request.type;
    spec.grid_density = GRID_DENSITY;
    if (request.grid_density && request.grid_density->number != GRID_DENSITY)
        b.problem(request.grid_density->where, "wrong grid density", "the program designs on a grid of density 15");
    if (request.type < LOWPASS || request.type > HILBERT_TRANSFORMER) {
        own.push_back({request.type_where, "unknown filter type"});
        problems.insert(problems.end(), own.begin(), own.end());
        return built;
    }
    spec.response_kind = request.type == DIFFERENTIATOR        ? RESPONSE_DIFFERENTIATOR
                         : request.type == HILBERT_TRANSFORMER ? RESPONSE_HILBERT
                                                               : RESPONSE_PIECEWISE_CONSTANT;
    spec.sampling_khz = single(request.sampling.number);
    spec.nyquist_khz = spec.sampling_khz / 2.0f;

    // The engine and the length.
    built.length_mode = request.length.mode;
    built.engine = request.engine.value_or(Engine::Single);
    built.engine_given = request.engine.has_value();
    const std::int32_t length = to_int32(single(request.length.fixed.number));
    const bool fixed = request.length.mode == LengthMode::Fixed;
    if (fixed && length > SINGLE_ENGINE_LENGTH_MAX && !request.engine && LONG_ENGINE_AVAILABLE)
        built.engine = Engine::Double;
    if (built.engine == Engine::Double && !LONG_ENGINE_AVAILABLE) {
        own.push_back({"--engine", "no long-filter engine in this build: the package's engine designs 3 to 130 taps"});
        built.engine = Engine::Single;
    }
    const std::int32_t longest = built.engine == Engine::Double ? LONG_LENGTH_MAX : SINGLE_ENGINE_LENGTH_MAX;
    // The checks see a length they pass when the engine's own bounds apply
    // or no length is given.
    spec.length = fixed && length >= LENGTH_MIN && length <= SINGLE_ENGINE_LENGTH_MAX ? length : LENGTH_MIN;

    // The opening asks for the sampling frequency before anything else and
    // again until it is one.
    if (const SpecCheck c = check_sampling_frequency(spec.sampling_khz)) {
        b.problem(request.sampling.where, c->message, "the sampling frequency must be above 0 kHz");
    } else if (b.bands()) {
        for (const SpecProblem& p : specification_problems(spec)) b.problem(b.where(p), p.message, b.edge_detail(p));
    }
    if (fixed && (length < LENGTH_MIN || length > longest)) {
        std::string detail = "the length must be from 3 to " + std::to_string(longest);
        if (length > longest && request.engine == Engine::Single)
            detail += " with the package's engine (--engine single)";
        else if (length > longest && !LONG_ENGINE_AVAILABLE)
            detail += "; longer filters need the long-filter engine, which this build does not have";
        b.problem(request.length.fixed.where, MESSAGE_INVALID_INPUT, detail);
    }
    spec.length = fixed ? length : 0;
    if (request.bits) {
        built.bits = to_int32(single(request.bits->number));
        if (const SpecCheck c = check_quantization_bits(built.bits))
            b.problem(request.bits->where, c->message, "the bits must be from 4 to 16");
        if (built.engine == Engine::Double)
            own.push_back({request.bits->where, "the long-filter engine's designs are not quantized"});
    }
    if (built.engine == Engine::Double && request.length.mode == LengthMode::Min)
        own.push_back({"--length min", "with the package's engine only (3 to 130 taps)"});
    built.spec = spec;
    problems.insert(problems.end(), own.begin(), own.end());
    return built;
}

}  // namespace pmfir::designer

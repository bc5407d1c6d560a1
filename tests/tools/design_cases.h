// Specifications for the tests of pmfir-design, each written three ways: as
// the answers a user types at the menus, as pmfir-design's command line and
// as a JSON specification line. All values are decimals typed the same way
// in each, so that the menus and the command read the same numbers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "design/records.h"
#include "support/seeded.h"
#include "support/support.h"

namespace pmfir::test {

struct BandText {
    std::string lower, upper, value, ripple;  // value: gain or slope; ripple: a differentiator's in percent
};

struct DesignCase {
    std::int32_t type = LOWPASS;
    std::string fs;
    std::vector<BandText> bands;
    std::int32_t length = 0;
    std::int32_t bits = 0;  // 0: not quantized
};

inline const char* const DESIGN_TYPE_NAMES[] = {"", "lowpass", "highpass", "bandpass", "bandstop",
                                               "multiband", "differentiator", "hilbert"};

// The answers of a whole design at the menus, from the main menu back to it,
// writing the coefficient file NAME.FLT. A convergence warning adds a pause
// before the printer offer: the empty answer is that pause or declines the
// offer, and the N then either declines it or is refused by the post-design
// menu, which asks again.
inline std::string menu_answers(const DesignCase& c, const std::string& name) {
    std::string in;
    const auto line = [&in](const std::string& s) { in += s + "\n"; };
    line(std::to_string(c.type));
    line(c.fs);
    const auto& b = c.bands;
    switch (c.type) {
    case LOWPASS:
    case HIGHPASS:
        line(b[0].upper);
        line(b[1].lower);
        line(b[0].ripple);
        line(b[1].ripple);
        break;
    case BANDPASS:
    case BANDSTOP:
        line(b[0].upper);
        line(b[1].lower);
        line(b[1].upper);
        line(b[2].lower);
        line(b[1].ripple);
        line(b[0].ripple);
        line(b[2].ripple);
        break;
    case MULTIBAND:
        line(std::to_string(b.size()));
        for (const BandText& band : b) {
            line(band.lower);
            line(band.upper);
            line(band.value);
            line(band.ripple);
        }
        break;
    default:  // the differentiator (slope, percent ripple) and the Hilbert transformer
        line(b[0].lower);
        line(b[0].upper);
        if (c.type == DIFFERENTIATOR) line(b[0].value);
        line(b[0].ripple);
        break;
    }
    line(std::to_string(c.length));
    line("n");
    line(c.bits != 0 ? "y" : "n");
    if (c.bits != 0) line(std::to_string(c.bits));
    line("");
    line("n");
    line("4");
    line(name);
    line("");
    line("6");
    return in;
}

// pmfir-design's arguments for the same design (output options not
// included).
inline std::vector<std::string> command_arguments(const DesignCase& c) {
    std::vector<std::string> args = {DESIGN_TYPE_NAMES[c.type], "--fs", c.fs};
    for (const BandText& b : c.bands) {
        args.push_back("--band");
        args.push_back(c.type == HILBERT_TRANSFORMER ? b.lower + ":" + b.upper + ":" + b.ripple
                                                     : b.lower + ":" + b.upper + ":" + b.value + ":" + b.ripple);
    }
    args.push_back("--length");
    args.push_back(std::to_string(c.length));
    if (c.bits != 0) {
        args.push_back("--bits");
        args.push_back(std::to_string(c.bits));
    }
    return args;
}

// The case as one JSON specification line (a differentiator's ripple as the
// fraction the file holds: the percent times 0.01 in single precision).
inline std::string json_line(const DesignCase& c) {
    std::string bands;
    for (const BandText& b : c.bands) {
        if (!bands.empty()) bands += ",";
        std::string ripple = b.ripple;
        if (c.type == DIFFERENTIATOR) {
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(std::stof(b.ripple) * 0.01f));
            ripple = buf;
        }
        bands += "{\"lower_edge_khz\":" + b.lower + ",\"upper_edge_khz\":" + b.upper;
        if (c.type != HILBERT_TRANSFORMER) bands += std::string(c.type == DIFFERENTIATOR ? ",\"slope\":" : ",\"gain\":") + b.value;
        bands += ",\"ripple\":" + ripple + "}";
    }
    std::string line = "{\"specification\":{\"type\":\"" + std::string(DESIGN_TYPE_NAMES[c.type]) +
                       "\",\"sampling_khz\":" + c.fs + ",\"bands\":[" + bands + "]},\"length\":" +
                       std::to_string(c.length);
    if (c.bits != 0) line += ",\"bits\":" + std::to_string(c.bits);
    return line + "}";
}

// A decimal of `units` ten-thousandths.
inline std::string ten_thousandths(std::int64_t units) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%lld.%04lld", static_cast<long long>(units / 10000),
                  static_cast<long long>(units % 10000));
    return buf;
}

// count increasing positions in [lo, hi], at least `gap` apart.
inline std::vector<std::int64_t> spread(Seeded& r, int count, std::int64_t lo, std::int64_t hi, std::int64_t gap) {
    std::vector<double> weights(static_cast<std::size_t>(count) + 1);
    double sum = 0.0;
    for (double& w : weights) sum += (w = 0.2 + r.unit());
    const double room = static_cast<double>(hi - lo - gap * (count - 1));
    std::vector<std::int64_t> at;
    double position = static_cast<double>(lo);
    for (int k = 0; k < count; ++k) {
        position += weights[static_cast<std::size_t>(k)] / sum * room;
        at.push_back(static_cast<std::int64_t>(position) + gap * k);
    }
    return at;
}

// The k-th seeded case: types in turn, every length from 3 to 130 in turn,
// every third one quantized with 4 to 16 bits.
inline DesignCase seeded_case(std::uint64_t k) {
    Seeded r{0x5EED0000u + k};
    DesignCase c;
    c.type = static_cast<std::int32_t>(k % 7) + 1;
    c.length = 3 + static_cast<std::int32_t>(k % 128);
    c.bits = k % 3 == 0 ? 4 + static_cast<std::int32_t>(k % 13) : 0;
    const std::int64_t fs_milli = 500 + r.below(99500);
    char fs[32];
    std::snprintf(fs, sizeof fs, "%lld.%03lld", static_cast<long long>(fs_milli / 1000),
                  static_cast<long long>(fs_milli % 1000));
    c.fs = fs;
    const std::int64_t nyq = fs_milli * 5;  // ten-thousandths of a kHz
    const auto ripple = [&] { return ten_thousandths(10 + r.below(1990)); };
    const std::int64_t gap = nyq / 25 + 2;
    static const char* const CLASSICAL_GAINS[5][3] = {
        {}, {"1", "0", ""}, {"0", "1", ""}, {"0", "1", "0"}, {"1", "0", "1"}};
    if (c.type <= BANDSTOP) {
        const int bands = c.type <= HIGHPASS ? 2 : 3;
        const std::vector<std::int64_t> inner = spread(r, 2 * bands - 2, 0, nyq, gap);
        for (int b = 0; b < bands; ++b) {
            BandText band;
            band.lower = b == 0 ? "0" : ten_thousandths(inner[static_cast<std::size_t>(2 * b - 1)]);
            band.upper = b == bands - 1 ? ten_thousandths(nyq) : ten_thousandths(inner[static_cast<std::size_t>(2 * b)]);
            band.value = CLASSICAL_GAINS[c.type][b];
            band.ripple = ripple();
            c.bands.push_back(band);
        }
        return c;
    }
    const int bands = c.type == MULTIBAND ? 2 + r.below(4) : 1;
    const bool from_zero = c.type != HILBERT_TRANSFORMER && r.below(2) == 0;
    const bool to_nyquist = r.below(2) == 0;
    std::vector<std::int64_t> edges = spread(r, 2 * bands, from_zero ? 0 : 1, nyq, gap);
    if (from_zero) edges.front() = 0;
    if (to_nyquist) edges.back() = nyq;
    static const char* const GAINS[] = {"0", "0.5", "1", "1.5", "2"};
    for (int b = 0; b < bands; ++b) {
        BandText band;
        band.lower = ten_thousandths(edges[static_cast<std::size_t>(2 * b)]);
        band.upper = ten_thousandths(edges[static_cast<std::size_t>(2 * b + 1)]);
        if (c.type == MULTIBAND) band.value = GAINS[r.below(5)];
        if (c.type == DIFFERENTIATOR) band.value = ten_thousandths(1000 + r.below(29000));
        if (c.type == HILBERT_TRANSFORMER) band.value = "1";
        band.ripple = c.type == DIFFERENTIATOR ? ten_thousandths(5000 + r.below(395000)) : ripple();
        c.bands.push_back(band);
    }
    if (c.type == MULTIBAND && c.bands[0].value == c.bands[1].value) c.bands[1].value = c.bands[0].value == "0" ? "1" : "0";
    return c;
}

// The case of a reference design of tests/data.
inline DesignCase reference_case(const ReferenceDesign& ref) {
    const auto text = [](double v) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.9g", v);
        return std::string(buf);
    };
    DesignCase c;
    c.type = ref.type;
    c.fs = text(ref.sampling_khz);
    c.length = ref.length;
    for (int b = 0; b < ref.band_count; ++b) {
        BandText band;
        band.lower = text(ref.edges[static_cast<std::size_t>(2 * b)]);
        band.upper = text(ref.edges[static_cast<std::size_t>(2 * b + 1)]);
        band.value = text(ref.values[static_cast<std::size_t>(b)]);
        const double r = ref.ripples[static_cast<std::size_t>(b)];
        band.ripple = text(ref.type == DIFFERENTIATOR ? r * 100.0 : r);
        c.bands.push_back(band);
    }
    return c;
}

}  // namespace pmfir::test

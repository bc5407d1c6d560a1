/*
 * Builds the JSON object of a specification and gives the reals of a document their exact text. A
 * real enters as a numbered marker through one ExactReals, and replaced() swaps the markers for
 * texts after the dump, so the same object must serve both steps.
 */
#include "formats/exact_json.h"

#include <cmath>
#include <string_view>

#include "formats/export_formats.h"

namespace pmfir::exporter {

namespace {

constexpr const char* TYPE_NAMES[] = {"lowpass",   "highpass",       "bandpass",           "bandstop",
                                      "multiband", "differentiator", "hilbert_transformer"};

std::size_t at(int i) { return static_cast<std::size_t>(i); }

}  // namespace

nlohmann::ordered_json ExactReals::operator()(double value) {
    // A null needs no marker, so it takes no place in texts.
    if (!std::isfinite(value)) return nullptr;
    texts.push_back(real_text(value));
    return std::string(1, MARKER) + std::to_string(texts.size() - 1);
}

std::string ExactReals::replaced(const std::string& dumped) const {
    // The dump writes the marker character escaped, so the opening quote and the escape are
    // searched for together.
    static constexpr std::string_view WRITTEN = "\"\\u0001";
    std::string out;
    std::size_t from = 0;
    for (std::size_t found; (found = dumped.find(WRITTEN, from)) != std::string::npos;) {
        const std::size_t digits = found + WRITTEN.size();
        const std::size_t end = dumped.find('"', digits);
        out.append(dumped, from, found - from);
        out += texts.at(std::stoul(dumped.substr(digits, end - digits)));
        // Skipping the closing quote as well leaves a bare JSON number: marker 0 with text 0.5
        // becomes 0.5, not "0.5".
        from = end + 1;
    }
    out.append(dumped, from, std::string::npos);
    return out;
}

// The table is indexed unchecked, so type must lie in LOWPASS..HILBERT_TRANSFORMER.
const char* type_json_name(std::int32_t type) { return TYPE_NAMES[type - LOWPASS]; }

nlohmann::ordered_json specification_json(const FilterSpec& spec, ExactReals& json_real) {
    nlohmann::ordered_json bands = nlohmann::ordered_json::array();
    const char* value_name = spec.response_kind == RESPONSE_DIFFERENTIATOR ? "slope" : "gain";
    for (int j = 1; j <= spec.band_count; ++j) {
        nlohmann::ordered_json band;
        // Edges count from 1, two to a band: band 2 has edges 3 and 4.
        band["lower_edge_khz"] = json_real(spec.edges[at(2 * j - 1)]);
        band["upper_edge_khz"] = json_real(spec.edges[at(2 * j)]);
        band[value_name] = json_real(spec.values[at(j)]);
        band["ripple"] = json_real(spec.ripples[at(j)]);
        bands.push_back(band);
    }
    nlohmann::ordered_json j;
    j["type"] = type_json_name(spec.type);
    j["sampling_khz"] = json_real(spec.sampling_khz);
    j["nyquist_khz"] = json_real(spec.nyquist_khz);
    j["grid_density"] = spec.grid_density;
    j["bands"] = bands;
    return j;
}

}  // namespace pmfir::exporter

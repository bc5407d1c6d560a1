// The JSON documents of the exports hold every real with the digits of the
// other formats (real_text): the reals go into the document as markers that
// the dump's text then has replaced. And the specification's object, which
// every JSON export of a design starts with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "design/records.h"

namespace pmfir::exporter {

// The JSON library writes a double with the digits of its own shortest-form
// search, which for about one single in 210 (widened to double) gives a
// digit more than the shortest decimal that reads back, and of two shortest
// decimals as near as each other not always the one real_text takes. So
// that the JSON holds the very digits of the other formats, each real goes
// into the document as a marker string, which the library writes as
// "\u0001" and the marker's number, and the dump's markers are replaced by
// the reals' texts: every other byte of the document is the library's.
struct ExactReals {
    std::vector<std::string> texts;

    // A real, or null for one that is no finite number (a band deviation
    // that could not be measured).
    nlohmann::ordered_json operator()(double value);

    // The dumped document with every marker replaced by its real's text.
    std::string replaced(const std::string& dumped) const;

    static constexpr char MARKER = '\x01';
};

// The filter type's name in the JSON: lowpass ... hilbert_transformer.
const char* type_json_name(std::int32_t type);

// The specification: type by name, sampling and Nyquist frequency, grid
// density and the bands (edges in kHz, gain or slope, ripple).
nlohmann::ordered_json specification_json(const FilterSpec& spec, ExactReals& json_real);

}  // namespace pmfir::exporter

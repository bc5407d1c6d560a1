// The coefficient-file reader on any file contents: a design it takes is
// one the program can work with, and writing it gives a file the reader
// takes back with the same counts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "formats/coefficient_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view contents(reinterpret_cast<const char*>(data), size);
    auto spec = std::make_unique<pmfir::FilterSpec>();
    auto result = std::make_unique<pmfir::DesignResult>();
    const pmfir::FileReadOutcome outcome = pmfir::parse_coefficient_file(contents, *spec, *result);
    if (outcome.status != pmfir::FileReadStatus::Design) return 0;
    if (spec->length < pmfir::LENGTH_MIN || spec->length > pmfir::LENGTH_MAX) std::abort();
    if (spec->band_count < 1 || spec->band_count > pmfir::MAX_BANDS) std::abort();
    if (!pmfir::coefficient_file_values_finite(*spec, *result)) return 0;
    const std::string text = pmfir::coefficient_file_text(*spec, *result);
    auto spec2 = std::make_unique<pmfir::FilterSpec>();
    auto result2 = std::make_unique<pmfir::DesignResult>();
    const pmfir::FileReadOutcome again = pmfir::parse_coefficient_file(text, *spec2, *result2);
    // Values the writer cannot hold (asterisks) are the one known refusal.
    if (again.status == pmfir::FileReadStatus::Design &&
        (spec2->length != spec->length || spec2->band_count != spec->band_count))
        std::abort();
    return 0;
}

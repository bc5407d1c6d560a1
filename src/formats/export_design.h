// A design taken in for export, from a coefficient file (the record exactly
// as pmfir's own reader makes it) or from memory: the taps an implementation
// uses and, for a quantized design, the integer codes and the power-of-two
// scale they are multiplied by. export_formats.h writes it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "design/records.h"

namespace pmfir::exporter {

struct ExportDesign {
    FilterSpec spec;
    DesignResult result;  // as read; band_deviation measured on `taps`
    bool quantized = false;
    // The filter's taps 1..N: for a quantized design code(n) * scale, exact;
    // otherwise the coefficients as read.
    std::array<float, LENGTH_MAX + 1> taps{};
    float scale = 0.0f;               // 2^(1 - bits - exponent) when quantized, else 0
    std::int32_t scale_exponent = 0;  // 1 - bits - exponent when quantized, else 0
};

struct LoadOutcome {
    bool ok = false;
    std::string problem;  // upper case, the reader's words when it refused the file
    ExportDesign design;
};

// Takes a coefficient file's contents through pmfir's reader, starting from
// the fields of a fresh run. Refused are what the reader refuses, a file of
// another program of the package, and a design marked quantized whose
// quantization cannot be exact: a bit count outside 4..16, an integer beyond
// +-(2^(bits-1) - 1), a scale outside the normal single-precision range, or
// a coefficient that is neither code * scale nor that value as the file's
// seven significant digits give it back. The band deviations of the record
// are measured on the taps, as pmfir measures a design.
LoadOutcome load_export_design(std::string_view contents);

// The same for a design in memory (a program that designs and exports
// without a file between): its taps as they are, not as seven digits of a
// file give them back; the same checks of a quantized design.
LoadOutcome design_for_export(const FilterSpec& spec, const DesignResult& result);

}  // namespace pmfir::exporter

// Specifications and designs for the tests, built directly as the dialogue
// would leave them (edges in kilohertz), and field-by-field comparisons of
// the two records.
//
// Header-only and made of the shared records alone, so that the tests of
// every floor can use it, the design floor's included.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "design/records.h"
#include "support/spec_builder.h"
#include "support/support.h"

namespace pmfir::test {

// The specification of an independent reference design (tests/data/*.txt).
inline FilterSpec spec_of(const ReferenceDesign& ref) {
    auto to_float = [](const std::vector<double>& v) { return std::vector<float>(v.begin(), v.end()); };
    return make_spec(ref.type, static_cast<float>(ref.sampling_khz), to_float(ref.edges), to_float(ref.values),
                     to_float(ref.ripples), ref.length);
}

// The record of tests/data/files/lowpass_4_quantized.flt: a made-up
// quantized lowpass of length 4 with two bands.
inline void lowpass_4_quantized(FilterSpec& spec, DesignResult& result) {
    spec = make_spec(LOWPASS, 8.0f, {0.0f, 1.0f, 1.5f, 4.0f}, {1.0f, 0.0f}, {0.01f, 0.001f}, 4);
    result = DesignResult{};
    result.quantized_values = {0, 3, -7, -7, 3};
    result.quantization_exponent = 2;
    result.is_quantized = 1;
    result.quantization_bits = 4;
    result.unquantized_coefficients = {0, 0.1f, -0.45f, -0.45f, 0.1f};
    result.coefficients = {0, 3.0f / 32, -7.0f / 32, -7.0f / 32, 3.0f / 32};
    result.warning = 0;
    result.function_count = 2;
    result.antisymmetric = 0;
    result.odd_length = 0;
    result.extremal_count = 3;
    result.deviation = 0.0123456f;
    result.reserved = -12345670.0f;
    result.half_length = 2;
}

// The text of that file.
inline std::string lowpass_4_quantized_file() { return read_file(data_path("files/lowpass_4_quantized.flt")); }

// Every field of the specification but the estimated length and the
// quantization request.
inline void expect_same_spec(const FilterSpec& a, const FilterSpec& b) {
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.sampling_khz, b.sampling_khz);
    EXPECT_EQ(a.nyquist_khz, b.nyquist_khz);
    EXPECT_EQ(a.response_kind, b.response_kind);
    EXPECT_EQ(a.band_count, b.band_count);
    EXPECT_EQ(a.edge_count, b.edge_count);
    EXPECT_EQ(a.edges, b.edges);
    EXPECT_EQ(a.values, b.values);
    EXPECT_EQ(a.ripples, b.ripples);
    EXPECT_EQ(a.grid_density, b.grid_density);
    EXPECT_EQ(a.length, b.length);
}

// The integer fields of the design result.
inline void expect_same_integers(const DesignResult& a, const DesignResult& b) {
    EXPECT_EQ(a.half_length, b.half_length);
    EXPECT_EQ(a.antisymmetric, b.antisymmetric);
    EXPECT_EQ(a.odd_length, b.odd_length);
    EXPECT_EQ(a.function_count, b.function_count);
    EXPECT_EQ(a.extremal_count, b.extremal_count);
    EXPECT_EQ(a.warning, b.warning);
    EXPECT_EQ(a.is_quantized, b.is_quantized);
    EXPECT_EQ(a.quantization_bits, b.quantization_bits);
    EXPECT_EQ(a.quantization_exponent, b.quantization_exponent);
    EXPECT_EQ(a.quantized_values, b.quantized_values);
}

}  // namespace pmfir::test

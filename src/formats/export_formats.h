// The export formats of a design: plain taps, CSV, JSON, a C header and the
// coefficient file of FPGA FIR cores.
#pragma once

#include <string>
#include <string_view>

#include "formats/export_design.h"

namespace pmfir::exporter {

enum class ExportFormat { Text, Csv, Json, CHeader, Coe };

// The format of a command-line name: txt, csv, json, c or coe; false for any
// other name.
bool export_format_named(std::string_view name, ExportFormat& format);

// A real as text: the shortest decimal that reads back in double precision
// (strtod, numpy's float64, a JSON library) as exactly this value; of two
// such decimals the nearer. A whole number gets ".0", so that every reader
// takes it for a real: 0.5 -> "0.5", 2^-12 -> "0.000244140625", 1 -> "1.0",
// 1e-05 -> "1e-05". Every real of every export is written so.
std::string real_text(double value);

// A tap as text: real_text of the single widened to double, so that a
// reader in double precision gets the very bits of the single (0.1f ->
// "0.10000000149011612", not "0.1").
std::string tap_text(float tap);

// The sign convention of the design's taps h(1..N) and what it means for
// its response H(f) at f kHz (fs the sampling frequency): h(k) = h(N+1-k)
// with H(f) = A(f) exp(-j pi f (N-1) / fs) for the gains; h(k) =
// -h(N+1-k) with H(f) = -j A(f) exp(-j pi f (N-1) / fs) for the Hilbert
// transformer (A near 1: a cosine comes out as a sine) and the
// differentiator (A near slope * f: a sine comes out as minus the scaled
// cosine, the negative of a differentiator). One line of text, for the JSON
// and the C header.
std::string sign_convention(const FilterSpec& spec);

// One tap per line, nothing else: for numpy.loadtxt and Octave's load.
std::string taps_text(const ExportDesign& design);

// RFC 4180: a header line, then index (1..N), tap and for a quantized design
// the integer code; CR LF line ends.
std::string taps_csv(const ExportDesign& design);

// The specification, the design with its measured band deviations, the taps
// before quantization and the design's taps, and the quantization (null for
// a design that is not quantized).
std::string design_json(const ExportDesign& design);

// A header for C99 and C++ that defines nothing a translation unit could
// leave unused with a warning: the length and scale as macros, the taps and
// the codes as static const arrays inside static inline accessors
// name_taps() and name_codes(). name must be a C identifier (c_identifier).
std::string c_header(const ExportDesign& design, std::string_view name);

// True for a name the header can use: a letter, then letters, digits and
// underscores, no two underscores in a row (those are reserved in C++).
bool c_identifier(std::string_view name);

// The header's default name for an input file: its base name without the
// extension, in lower case, other characters as underscores, with "fir" in
// front when it would not start with a letter.
std::string c_name_for_file(std::string_view path);

// radix=10; and coefdata= the integer codes, comma-separated, ended by a
// semicolon. Only a quantized design has codes: otherwise false, with the
// problem in problem.
bool coe_codes(const ExportDesign& design, std::string& text, std::string& problem);

// The design in a format; false with the problem when the format cannot hold
// it. c_name names the C header's definitions.
bool export_design(const ExportDesign& design, ExportFormat format, std::string_view c_name, std::string& text,
                   std::string& problem);

}  // namespace pmfir::exporter

// The text of a design's report, without a console: the band
// characteristics (desired and designed), the impulse response listing, the
// specification test's warning, the convergence warning and the whole
// printer copy.
//
// Every function gives lines as they stand on paper: no line ends, no
// record control characters, no printer control bytes (the page eject and
// the form feed after the closing rule are the printer copy's, in
// report/report_output.h). The dialogue writes these same lines to the
// screen and the printer, so a program that prints them shows what pmfir's
// printer copy holds.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "design/records.h"

namespace pmfir {

using ReportLines = std::vector<std::string>;

enum class BandTableMode { DESIRED, DESIGNED };

constexpr int BANDS_PER_ROW = 4;

// Per-band deviations, indexed from 1 like the records.
using BandDeviations = std::array<double, MAX_BANDS + 1>;

// ---------------------------------------------------------------------------
// The band characteristics

// The line naming the filter: selector 1 to 4 the type's name and " FILTER",
// 5 MULTIBAND FILTER, 6 DIFFERENTIATOR, 7 HILBERT TRANSFORMER, each centred
// by leading blanks; an empty line for any other selector.
std::string type_name_line(std::int32_t selector);

// The selector the full report names the filter by: the type for types 1 to
// 5, otherwise the response kind (2 differentiator, 3 Hilbert transformer);
// the type itself when the response kind is neither.
std::int32_t report_name_selector(const FilterSpec& spec);

// The nominal ripples widened to double precision: the deviations of the
// DESIRED table.
BandDeviations nominal_deviations(const FilterSpec& spec);

// The head the screen shows above the table: the name line of the type, an
// empty line, the filter length, the sampling frequency, an empty line.
ReportLines band_table_head(const FilterSpec& spec);

// The table itself in blocks of four bands: the BAND headings, an empty line,
// the edges, then the gains, the nominal ripples, the measured ones (DESIGNED
// only) and the ripples in decibels, or for a differentiator (response kind
// 2) the slopes and the single nominal and measured percentage rows.
ReportLines band_table(const FilterSpec& spec, BandTableMode mode, const BandDeviations& deviations);

// Two empty lines, "*** CHARACTERISTICS OF DESIGNED FILTER ***", two empty
// lines.
ReportLines designed_filter_title();

// ---------------------------------------------------------------------------
// The full report

// Its head: the rule of asterisks, the program's title, the filter's name,
// length and sampling frequency, and the heading of the listing (quantized
// with its bits, or unquantized), each block followed by an empty line.
ReportLines full_report_head(const FilterSpec& spec, const DesignResult& result);

// The number of lines of the impulse response listing: the half length,
// kept within 0 .. (LENGTH_MAX + 1) / 2.
int impulse_response_line_count(const DesignResult& result);

// Line i (1-based) of the listing: h(i) in exponent form and the tap of the
// other half that equals it, or for an antisymmetric filter its negative:
// "H(  1) = .123457E-01 = H(  31)" or "= -H(".
std::string impulse_response_line(const FilterSpec& spec, const DesignResult& result, int i);

// True when every band's measured deviation (result.band_deviation) is
// within its nominal ripple; a deviation equal to the ripple passes, one
// that is not a number fails.
bool satisfies_specifications(const FilterSpec& spec, const DesignResult& result);

// The warning of a design that fails the specification test, as the
// printer has it: "    YOUR FILTER DOES NOT SATISFY THE SPECIFICATIONS     ".
std::string specification_failure_line();

// The printer copy's whole text for a design whose band deviations are
// measured: the head, the listing, the designed filter's title and table,
// the failure line when it fails the test, an empty line and the closing
// rule of 79 asterisks. Framed as the printer gets it, each line is preceded
// by CR LF, the copy starts with CR LF FF and ends with FF.
ReportLines design_report(const FilterSpec& spec, const DesignResult& result);

// ---------------------------------------------------------------------------
// The convergence warning

// The notice shown before the report when the exchange did not converge:
// "*** ATTENTION ***" (22 blanks before it), two empty lines and the two
// lines of explanation.
ReportLines convergence_warning();

// The lines joined, each ended by a line feed.
std::string report_text(const ReportLines& lines);

}  // namespace pmfir

/*
 * Conducts the entries of the multiband, differentiator and Hilbert transformer types, each
 * filling session.spec and reporting how it ended. Edges are asked in rising order, because
 * edge_bounds works from what the record already holds. Most answers are asked again until their
 * check returns no problem. Many are stored before they are checked, so after an outcome other
 * than Done the record can hold a rejected or incomplete specification.
 */
#include "entry/special.h"

#include <string>
#include <string_view>

#include "design/numbers.h"
#include "entry/layout.h"
#include "entry/checked_reads.h"

namespace pmfir {

namespace {

// Edge i of the specification entered so far, within its bounds
// (edge_bounds: the first lower edge may stand at zero frequency, the upper
// edge of a band may reach the Nyquist frequency).
SpecCheck check_edge_at(const FilterSpec& spec, std::int32_t i) {
    // Edge i must already be stored, as must the edges before it, since both the value and its
    // bounds come from the record.
    return check_edge(spec.edges[i], edge_bounds(spec, i), i);
}

// "ENTER -1 TO RESTART" in 19 magenta cells, on a fresh line or after one
// more blank on a line left open.
void show_restart_hint(Console& c) {
    // The line is left open so that the painted cells follow this blank on the same line.
    write_record(c, " ", RecordEnd::LEAVE_OPEN);
    paint_line(c, STYLE_ON_MAGENTA);
    write_record(c, "ENTER -1 TO RESTART");
    paint_line(c, STYLE_NORMAL);
}

}  // namespace

Outcome enter_multiband_spec(Session& session) {
    Console& c = session.console;
    FilterSpec& spec = session.spec;
    spec.response_kind = RESPONSE_PIECEWISE_CONSTANT;
    show_restart_hint(c);

    for (;;) {
        show_ripple_separator(c);
        const std::int32_t n = to_int32(read_real(c, "NUMBER OF BANDS = \\", "multiband.band_count"));
        if (c.end_of_input) return Outcome::EndOfInput;
        // The answer is already an integer here, so the restart value is converted to match. It is
        // tested before the band count check, which would otherwise have the first say on it.
        if (n == static_cast<std::int32_t>(RESTART_VALUE)) return Outcome::Abandoned;
        // The count is kept only once it passes, so the band loop below never runs on a rejected
        // number.
        if (!check_band_count(n)) {
            spec.band_count = n;
            spec.edge_count = 2 * n;
            break;
        }
        show_invalid_input(c);
    }

    for (std::int32_t b = 1; b <= spec.band_count; ++b) {
        // Bands and edges both count from 1, with two edges to a band: band 1 has edges 1 and 2,
        // band 3 has edges 5 and 6.
        const std::int32_t j = 2 * b - 1;
        const std::int32_t k = 2 * b;
        print_prompt_and_integer(c, " BAND\\", b);

        for (;;) {
            spec.edges[j] = read_real(c, "     LOWER BAND EDGE (KHZ) = \\", "multiband.lower_edge");
            if (c.end_of_input) return Outcome::EndOfInput;
            // For a lower edge the restart value is tested ahead of the check, so it ends the
            // entry without a message.
            if (spec.edges[j] == RESTART_VALUE) return Outcome::Abandoned;
            const SpecCheck problem = check_edge_at(spec, j);
            if (!problem) break;
            write_line(c, problem->message);
        }

        for (;;) {
            spec.edges[k] = read_real(c, "     UPPER BAND EDGE (KHZ) = \\", "multiband.upper_edge");
            if (c.end_of_input) return Outcome::EndOfInput;
            const SpecCheck problem = check_edge_at(spec, k);
            if (!problem) break;
            // Here the restart value counts only once the check has rejected it, and it is tested
            // before the message is written, so a restart shows none. The ripple loop below uses
            // the same order.
            if (spec.edges[k] == RESTART_VALUE) return Outcome::Abandoned;
            write_line(c, problem->message);
        }

        print_prompt(c, ONE_BLANK_PROMPT);
        spec.values[b] = read_real(c, "     GAIN = \\", "multiband.gain");
        if (c.end_of_input) return Outcome::EndOfInput;
        print_prompt(c, ONE_BLANK_PROMPT);
        // The gain has no range check in this loop, so any number but the restart value leads on
        // to the ripple. The blank prompt comes before this test, so a restart also leaves the
        // line open.
        if (spec.values[b] == RESTART_VALUE) return Outcome::Abandoned;

        for (;;) {
            spec.ripples[b] = read_real(c, "     DESIRED RIPPLE = \\", "multiband.ripple");
            if (c.end_of_input) return Outcome::EndOfInput;
            const SpecCheck problem = check_ripple(spec.ripples[b], b);
            if (!problem) break;
            if (spec.ripples[b] == RESTART_VALUE) return Outcome::Abandoned;
            write_line(c, problem->message);
        }
    }

    // The gains can be compared only when every band has been entered, so a failure here sends the
    // whole specification back and not a single answer.
    if (const SpecCheck problem = check_gains_differ(spec)) {
        write_line(c, problem->message);
        return Outcome::EnterAgain;
    }
    return Outcome::Done;
}

Outcome enter_differentiator_spec(Session& session) {
    Console& c = session.console;
    FilterSpec& spec = session.spec;
    spec.response_kind = RESPONSE_DIFFERENTIATOR;
    spec.band_count = 1;
    spec.edge_count = 2;

    spec.edges[1] = read_edge(c, "LOWER BAND EDGE OF DIFFERENTIATOR (KHZ) = \\", "differentiator.lower_edge",
                              edge_bounds(spec, 1), 1);
    if (c.end_of_input) return Outcome::EndOfInput;
    // Edge 1 must be stored before this call, because the bounds of edge 2 are computed from the
    // record as the argument is passed.
    spec.edges[2] = read_edge(c, "UPPER BAND EDGE OF DIFFERENTIATOR (KHZ) = \\", "differentiator.upper_edge",
                              edge_bounds(spec, 2), 2);
    if (c.end_of_input) return Outcome::EndOfInput;

    for (;;) {
        spec.values[1] = read_real(c, "DIFFERENTIATOR SLOPE = \\", "differentiator.slope");
        if (c.end_of_input) return Outcome::EndOfInput;
        const SpecCheck problem = check_slope(spec.values[1]);
        if (!problem) break;
        // The message, two blanks and the repeated prompt share one line.
        print_prompt(c, std::string(problem->message) + "\\");
        print_prompt(c, ONE_BLANK_PROMPT);
    }

    // The ripple is typed in percent and kept as a fraction.
    for (;;) {
        const float percent = read_real(c, "DESIRED PERCENT RIPPLE = \\", "differentiator.percent_ripple");
        if (c.end_of_input) return Outcome::EndOfInput;
        // The check sees the fraction, so the limits are those of the other filter types: an
        // answer of 1 percent is checked and kept as 0.01.
        spec.ripples[1] = ripple_from_percent(percent);
        const SpecCheck problem = check_ripple(spec.ripples[1], 1);
        if (!problem) break;
        write_line(c, problem->message);
    }
    return Outcome::Done;
}

Outcome enter_hilbert_spec(Session& session) {
    Console& c = session.console;
    FilterSpec& spec = session.spec;
    spec.band_count = 1;
    spec.edge_count = 2;
    spec.response_kind = RESPONSE_HILBERT;
    // The gain of the single band is fixed, so this entry asks for no gain or slope.
    spec.values[1] = 1.0f;

    show_cutoff_header(c);
    spec.edges[1] = read_edge(c, "LOWER BAND EDGE (KHZ) = \\", "hilbert.lower_edge", edge_bounds(spec, 1), 1);
    if (c.end_of_input) return Outcome::EndOfInput;
    // The general bounds let a first lower edge stand at zero frequency, so this type adds a check
    // of its own. Failing it ends the entry with EnterAgain, before the upper edge is asked.
    if (const SpecCheck problem = check_hilbert_lower_edge(spec.edges[1])) {
        write_line(c, problem->message);
        return Outcome::EnterAgain;
    }
    spec.edges[2] = read_edge(c, "UPPER BAND EDGE (KHZ) = \\", "hilbert.upper_edge", edge_bounds(spec, 2), 2);
    if (c.end_of_input) return Outcome::EndOfInput;

    show_ripple_separator(c);
    spec.ripples[1] = read_ripple(c, "DESIRED PASSBAND RIPPLE = \\", "hilbert.passband_ripple", 1);
    if (c.end_of_input) return Outcome::EndOfInput;
    return Outcome::Done;
}

}  // namespace pmfir

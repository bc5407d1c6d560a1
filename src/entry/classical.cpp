/*
 * Fills session.spec for the four classical types from fixed question tables. The two public
 * functions first set what follows from the type: the counts, the response kind, the gains and the
 * two outer edges. They then pass the type's tables to enter_classical, which asks for the inner
 * edges in rising order and for the ripples after them. End of input stops the dialogue at once
 * and leaves the record partly filled.
 */
#include "entry/classical.h"

#include <array>
#include <span>
#include <string_view>

#include "entry/layout.h"
#include "entry/checked_reads.h"

namespace pmfir {

namespace {

// The ending of memory_key matters: spec_prompt_hint chooses the hint from it, so edge keys end in
// _cutoff and ripple keys in ripple.
struct Question {
    std::string_view prompt;
    std::string_view memory_key;
};

// The band is stored with the question because the asking order need not be the band order.
struct RippleQuestion {
    Question question;
    int band;  // the band the answer belongs to
};

// Reads the inner edges edges[2..] in order, each above the previous edge and
// below the Nyquist frequency, then the ripples into their bands.
Outcome enter_classical(Session& session, std::span<const Question> edge_questions,
                      std::span<const RippleQuestion> ripple_questions) {
    Console& c = session.console;
    FilterSpec& spec = session.spec;

    show_cutoff_header(c);
    // Edges count from 1 and the caller has set edge 1. Four questions take i from 2 to 5, which
    // leaves edge 6 at the Nyquist frequency.
    int i = 2;
    for (const Question& q : edge_questions) {
        // Each edge leaves room below the Nyquist frequency for the edges
        // still to come, so that every later question has an answer.
        spec.edges[i] = read_edge(c, q.prompt, q.memory_key, edge_bounds(spec, i), i);
        if (c.end_of_input) return Outcome::EndOfInput;
        ++i;
    }
    show_ripple_separator(c);
    for (const RippleQuestion& r : ripple_questions) {
        spec.ripples[r.band] = read_ripple(c, r.question.prompt, r.question.memory_key, r.band);
        if (c.end_of_input) return Outcome::EndOfInput;
    }
    return Outcome::Done;
}

// In the edge tables, entry k (from 0) fills edges[k + 2], so the entries must stand in order of
// rising frequency.
constexpr std::array<Question, 2> LOWPASS_EDGES{{
    {"PASSBAND CUTOFF FREQUENCY (KHZ) = \\", "lowpass.passband_cutoff"},
    {"STOPBAND CUTOFF FREQUENCY (KHZ) = \\", "lowpass.stopband_cutoff"},
}};
constexpr std::array<RippleQuestion, 2> LOWPASS_RIPPLES{{
    {{"DESIRED PASSBAND RIPPLE = \\", "lowpass.passband_ripple"}, 1},
    {{"DESIRED STOPBAND RIPPLE = \\", "lowpass.stopband_ripple"}, 2},
}};

constexpr std::array<Question, 2> HIGHPASS_EDGES{{
    {"STOPBAND CUTOFF FREQUENCY (KHZ) = \\", "highpass.stopband_cutoff"},
    {"PASSBAND CUTOFF FREQUENCY (KHZ) = \\", "highpass.passband_cutoff"},
}};
constexpr std::array<RippleQuestion, 2> HIGHPASS_RIPPLES{{
    {{"DESIRED STOPBAND RIPPLE = \\", "highpass.stopband_ripple"}, 1},
    {{"DESIRED PASSBAND RIPPLE = \\", "highpass.passband_ripple"}, 2},
}};

constexpr std::array<Question, 4> BANDPASS_EDGES{{
    {"LOWER STOPBAND CUTOFF FREQUENCY (KHZ) = \\", "bandpass.lower_stopband_cutoff"},
    {"LOWER PASSBAND CUTOFF FREQUENCY (KHZ) = \\", "bandpass.lower_passband_cutoff"},
    {"UPPER PASSBAND CUTOFF FREQUENCY (KHZ) = \\", "bandpass.upper_passband_cutoff"},
    {"UPPER STOPBAND CUTOFF FREQUENCY (KHZ) = \\", "bandpass.upper_stopband_cutoff"},
}};
// The middle band is asked first: the answers go to ripples[2], ripples[1] and ripples[3].
constexpr std::array<RippleQuestion, 3> BANDPASS_RIPPLES{{
    {{"DESIRED PASSBAND RIPPLE  = \\", "bandpass.passband_ripple"}, 2},
    {{"DESIRED LOWER STOPBAND RIPPLE = \\", "bandpass.lower_stopband_ripple"}, 1},
    {{"DESIRED UPPER STOPBAND RIPPLE = \\", "bandpass.upper_stopband_ripple"}, 3},
}};

constexpr std::array<Question, 4> BANDSTOP_EDGES{{
    {"LOWER PASSBAND CUTOFF FREQUENCY (KHZ) = \\", "bandstop.lower_passband_cutoff"},
    {"LOWER STOPBAND CUTOFF FREQUENCY (KHZ) = \\", "bandstop.lower_stopband_cutoff"},
    {"UPPER STOPBAND CUTOFF FREQUENCY (KHZ) = \\", "bandstop.upper_stopband_cutoff"},
    {"UPPER PASSBAND CUTOFF FREQUENCY (KHZ) = \\", "bandstop.upper_passband_cutoff"},
}};
constexpr std::array<RippleQuestion, 3> BANDSTOP_RIPPLES{{
    {{"DESIRED STOPBAND RIPPLE = \\", "bandstop.stopband_ripple"}, 2},
    {{"DESIRED LOWER PASSBAND RIPPLE = \\", "bandstop.lower_passband_ripple"}, 1},
    {{"DESIRED UPPER PASSBAND RIPPLE = \\", "bandstop.upper_passband_ripple"}, 3},
}};

}  // namespace

Outcome enter_two_band_spec(Session& session) {
    FilterSpec& spec = session.spec;
    // Any type other than LOWPASS is entered as a highpass here, so the caller must dispatch
    // correctly.
    const bool lowpass = spec.type == LOWPASS;
    spec.band_count = 2;
    spec.edge_count = 4;
    spec.response_kind = RESPONSE_PIECEWISE_CONSTANT;
    // The outer edges and the edge count go in before the questions, because edge_bounds takes the
    // limits of each inner edge from this record.
    spec.edges[1] = 0.0f;
    spec.edges[4] = spec.nyquist_khz;
    // The gain is 1 in the passband and 0 in the stopband. The length stage reads the last band's
    // gain: a highpass, with 1 in band 2, gets the odd-length note and a lowpass gets none.
    spec.values[1] = lowpass ? 1.0f : 0.0f;
    spec.values[2] = lowpass ? 0.0f : 1.0f;
    if (lowpass) return enter_classical(session, LOWPASS_EDGES, LOWPASS_RIPPLES);
    return enter_classical(session, HIGHPASS_EDGES, HIGHPASS_RIPPLES);
}

Outcome enter_three_band_spec(Session& session) {
    FilterSpec& spec = session.spec;
    const bool bandpass = spec.type == BANDPASS;
    spec.band_count = 3;
    spec.edge_count = 6;
    spec.response_kind = RESPONSE_PIECEWISE_CONSTANT;
    spec.values[1] = bandpass ? 0.0f : 1.0f;
    spec.values[2] = bandpass ? 1.0f : 0.0f;
    // Band 3 repeats band 1, which gives gains 0, 1, 0 for a bandpass and 1, 0, 1 for a bandstop.
    spec.values[3] = spec.values[1];
    spec.edges[1] = 0.0f;
    spec.edges[6] = spec.nyquist_khz;
    if (bandpass) return enter_classical(session, BANDPASS_EDGES, BANDPASS_RIPPLES);
    return enter_classical(session, BANDSTOP_EDGES, BANDSTOP_RIPPLES);
}

}  // namespace pmfir

/*
 * Reads the sampling frequency into the session's specification, and separately hands that
 * specification to the entry function of its filter type.
 */
#include "entry/opening.h"

#include "entry/classical.h"
#include "entry/layout.h"
#include "entry/special.h"

namespace pmfir {

Outcome spec_opening(Session& session) {
    Console& c = session.console;
    FilterSpec& spec = session.spec;

    set_screen_mode(c, TEXT_SCREEN);
    write_line(c, "ALL FREQUENCIES MUST BE ENTERED IN KILOHERTZ");
    write_empty_line(c);
    for (;;) {
        spec.sampling_khz = read_real(c, "ENTER SAMPLING FREQUENCY (KHZ) = \\", "opening.sampling_frequency");
        if (c.end_of_input) return Outcome::EndOfInput;
        // Set before the check, so a rejected answer stays in both fields until the next one
        // replaces it; 8 kHz gives 4 kHz here.
        spec.nyquist_khz = spec.sampling_khz / 2.0f;
        if (!check_sampling_frequency(spec.sampling_khz)) break;
        show_invalid_input(c);
    }
    return Outcome::Done;
}

Outcome entry_start(Session& session) {
    // Set before the dispatch, so every type and every restarted entry begins with the same
    // density.
    session.spec.grid_density = GRID_DENSITY;
    switch (session.spec.type) {
    case LOWPASS:
    case HIGHPASS: return enter_two_band_spec(session);
    case BANDPASS:
    case BANDSTOP: return enter_three_band_spec(session);
    case MULTIBAND: return enter_multiband_spec(session);
    case DIFFERENTIATOR: return enter_differentiator_spec(session);
    case HILBERT_TRANSFORMER: return enter_hilbert_spec(session);
    default: return Outcome::Abandoned;
    }
}

}  // namespace pmfir

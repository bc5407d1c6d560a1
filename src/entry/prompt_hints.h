// The hints a newcomer needs at the specification prompts: the units and
// ranges the screens do not state. A terminal shows them on its last row
// while the prompt waits; the screens themselves stay as they are.
#pragma once

#include <string>
#include <string_view>

#include "session/session.h"

namespace pmfir {

// The hint of the prompt with this memory key: a band edge (its unit and
// the Nyquist frequency of the filter being entered), a ripple (a linear
// fraction, its range and what it is in decibels) or the differentiator's
// ripple (in percent); empty for every other prompt.
std::string spec_prompt_hint(const FilterSpec& spec, std::string_view memory_key);

// Gives the session's console these hints, for the filter the session holds
// at each prompt.
void install_prompt_hints(Session& session);

}  // namespace pmfir

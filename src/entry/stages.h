// The stages of specification entry, length entry and design, as the main
// loop runs them.
#pragma once

#include "session/session.h"
#include "session/stage.h"

namespace pmfir {

// True for the stages run_spec_stage runs: SpecOpening, EntryStart,
// FinalCheck, EstimateLength, EnterLength, ChangeLength and Design.
bool is_spec_stage(Stage stage);

// Runs one of those stages and returns the next; any other stage is
// returned unchanged.
Stage run_spec_stage(Session& session, Stage stage);

}  // namespace pmfir

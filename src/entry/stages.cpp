/*
 * Links each stage of specification, length entry and design to the function that carries it out
 * and passes on the stage that function returns. Both switches list the same seven stages and have
 * to be changed together.
 */
#include "entry/stages.h"

#include "entry/length.h"
#include "entry/opening.h"

namespace pmfir {

bool is_spec_stage(Stage stage) {
    switch (stage) {
    case Stage::SpecOpening:
    case Stage::EntryStart:
    case Stage::FinalCheck:
    case Stage::EstimateLength:
    case Stage::EnterLength:
    case Stage::ChangeLength:
    case Stage::Design: return true;
    default: return false;
    }
}

Stage run_spec_stage(Session& session, Stage stage) {
    switch (stage) {
    case Stage::SpecOpening: return spec_opening(session);
    case Stage::EntryStart: return entry_start(session);
    case Stage::FinalCheck: return final_spec_check(session);
    case Stage::EstimateLength: return estimate_length(session);
    case Stage::EnterLength: return enter_length(session, LengthMode::FIRST_PASS);
    // Shares its routine with EnterLength; the mode alone tells the two apart.
    case Stage::ChangeLength: return enter_length(session, LengthMode::CHANGE_LENGTH);
    case Stage::Design: return run_design(session);
    default: return stage;
    }
}

}  // namespace pmfir

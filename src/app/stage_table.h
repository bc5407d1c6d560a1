// Which stage follows a subsystem's stage, by what happened in it. The one
// place where the dialogue's road is decided: the subsystems only say what
// happened (an Outcome). An end of input ends the run after any stage and
// has no row here.
#pragma once

#include <optional>

#include "app/stage.h"
#include "session/outcome.h"

namespace pmfir {

struct StageStep {
    Stage stage;
    Outcome outcome;
    Stage next;
};

inline constexpr StageStep STAGE_TABLE[] = {
    {Stage::SpecOpening, Outcome::Done, Stage::EntryStart},
    {Stage::EntryStart, Outcome::Done, Stage::FinalCheck},
    // The multiband gains were all equal, the Hilbert transformer had no
    // transition band at DC: the same type's entry again.
    {Stage::EntryStart, Outcome::EnterAgain, Stage::EntryStart},
    // The restart value typed at a multiband prompt, or no entry for the type.
    {Stage::EntryStart, Outcome::Abandoned, Stage::MainMenu},
    {Stage::FinalCheck, Outcome::Done, Stage::EstimateLength},
    {Stage::FinalCheck, Outcome::CheckFailed, Stage::EntryStart},
    {Stage::EstimateLength, Outcome::Done, Stage::EnterLength},
    {Stage::EnterLength, Outcome::Done, Stage::Design},
    {Stage::EnterLength, Outcome::SpecsToChange, Stage::MainMenu},
    {Stage::ChangeLength, Outcome::Done, Stage::Design},
    // The quantization dialogue comes before the evaluation when it was
    // asked for.
    {Stage::Design, Outcome::Done, Stage::Evaluate},
    {Stage::Design, Outcome::QuantizationAsked, Stage::Quantize},
    {Stage::Quantize, Outcome::Done, Stage::Evaluate},
    {Stage::Evaluate, Outcome::Done, Stage::Report},
    {Stage::Report, Outcome::Done, Stage::SpecTest},
    {Stage::SpecTest, Outcome::Done, Stage::PrinterOffer},
    {Stage::SpecTest, Outcome::CopyEnded, Stage::PostDesignMenu},
    {Stage::PrinterOffer, Outcome::CopyAsked, Stage::FullReport},
    {Stage::PrinterOffer, Outcome::NoCopy, Stage::PostDesignMenu},
    {Stage::FullReport, Outcome::Done, Stage::SpecTest},
    {Stage::WriteFile, Outcome::Done, Stage::PostDesignMenu},
    {Stage::ReadFile, Outcome::Done, Stage::Evaluate},
    {Stage::ReadFile, Outcome::NothingRead, Stage::MainMenu},
    {Stage::PlotMenu, Outcome::Done, Stage::PostDesignMenu},
};

// The stage after `stage` ended with `outcome`: Exit at the end of input,
// nothing when the table has no such step.
constexpr std::optional<Stage> next_stage(Stage stage, Outcome outcome) {
    if (outcome == Outcome::EndOfInput) return Stage::Exit;
    for (const StageStep& step : STAGE_TABLE)
        if (step.stage == stage && step.outcome == outcome) return step.next;
    return std::nullopt;
}

}  // namespace pmfir

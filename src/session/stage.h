// The stages of the dialogue. Every stage does its work and returns the stage
// that comes next; the main loop runs them one after the other.
#pragma once

namespace pmfir {

enum class Stage {
    Exit,             // the run ends (end of input, a fatal error or a menu exit)
    Banner,           // start-up screen
    MainMenu,
    SpecOpening,      // sampling frequency
    EntryStart,       // grid density, then the type's own entry
    FinalCheck,
    EstimateLength,
    EnterLength,      // first pass: notes, length, summary, change-specs question
    ChangeLength,     // post-design option 1
    Design,           // edges normalised, quantize answer taken: run the engine
    Quantize,         // request_quantization
    Evaluate,         // response table, band deviations, warning screen
    Report,           // report_designed_filter
    PostDesignMenu,
    FullReport,       // post-design option 3
    WriteFile,        // post-design option 4
    ReadFile,         // main-menu option 8
    PlotMenu,
    LeaveToSelection, // main-menu 9, post-design 7
    Quit,             // main-menu 10, post-design 8
};

}  // namespace pmfir

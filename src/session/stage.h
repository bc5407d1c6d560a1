// The stages of the dialogue. Every stage does its work and returns the stage
// that comes next; the main loop (app/app.cpp) runs them one after the other.
// Each stage below names the function that runs it and the stages it can
// lead to. Every stage that reads input can also lead to Exit, at end of
// input or after a fatal file error; that successor is not repeated.
#pragma once

namespace pmfir {

enum class Stage {
    Exit,             // the run ends (end of input, a fatal error or a menu exit)
    Banner,           // show_banner: start-up screen -> MainMenu
    MainMenu,         // main_menu -> SpecOpening (1-7), ReadFile (8),
                      //   LeaveToSelection (9), Quit (10), MainMenu (anything else)
    SpecOpening,      // spec_opening: sampling frequency -> EntryStart
    EntryStart,       // entry_start: grid density, then the type's own entry
                      //   -> FinalCheck; EntryStart (multiband band count
                      //   restart, Hilbert transformer DC restart); MainMenu
                      //   (a multiband restart value, an unknown type)
    FinalCheck,       // final_spec_check -> EstimateLength, or EntryStart
                      //   when a check fails
    EstimateLength,   // estimate_length -> EnterLength
    EnterLength,      // enter_length, first pass: notes, length, summary,
                      //   change-specs question -> Design, or MainMenu
                      //   when the specs are to change
    ChangeLength,     // enter_length, post-design option 1 -> Design
    Design,           // run_design: edges normalised, quantize answer taken,
                      //   the engine run -> Quantize when asked for, Evaluate
    Quantize,         // request_quantization -> Evaluate
    Evaluate,         // evaluate_design: response table, band deviations,
                      //   warning screen -> Report
    Report,           // report_designed_filter -> SpecTest
    SpecTest,         // test_specifications -> PrinterOffer on the screen;
                      //   PostDesignMenu at the end of a printer copy
    PrinterOffer,     // offer_printer_copy -> FullReport (to the printer) on
                      //   a Y; PostDesignMenu otherwise or when there is no
                      //   printer
    PostDesignMenu,   // post_design_menu -> ChangeLength (1), PlotMenu (2),
                      //   FullReport (3), WriteFile (4), Quantize (5),
                      //   MainMenu (6), LeaveToSelection (7), Quit (8),
                      //   PostDesignMenu (anything else)
    FullReport,       // show_full_report (screen or printer) -> SpecTest
    WriteFile,        // write_coefficient_file, post-design option 4
                      //   -> PostDesignMenu
    ReadFile,         // read_coefficient_file, main-menu option 8
                      //   -> Evaluate, or MainMenu when no file is read
    PlotMenu,         // plot_menu -> PostDesignMenu
    LeaveToSelection, // leave, main-menu 9 and post-design 7 -> Exit
    Quit,             // leave, main-menu 10 and post-design 8 -> Exit
};

}  // namespace pmfir

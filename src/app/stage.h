// The stages of the dialogue. The main loop (app/app.cpp) runs one stage at a
// time. The app's own stages (the banner, the two menus, the leaving) return
// the stage that comes next; the subsystems' stages return an Outcome, what
// happened, and the stage table (app/stage_table.h) gives the stage that
// follows it. An end of input (or a fatal error) ends the run after any
// stage; the table does not repeat it.
#pragma once

namespace pmfir {

enum class Stage {
    Exit,              // the run ends (end of input, a fatal error or a menu exit)
    Banner,            // show_banner: the start-up screen and its pause
    MainMenu,          // main_menu: the choice of a filter type or an action
    SpecOpening,       // spec_opening: the sampling frequency
    EntryStart,        // entry_start: grid density, then the type's own entry
    FinalCheck,        // final_spec_check: the whole specification checked
    EstimateLength,    // estimate_length: the estimated length shown
    EnterLength,       // enter_length, first pass: notes, length, summary,
                       //   change-specs question, quantize question
    ChangeLength,      // enter_length, post-design option 1: the length,
                       //   quantize question
    Design,            // run_design: the engine run (it normalises the
                       //   edges itself) and its design kept
    Quantize,          // request_quantization: the bits, the quantization
    Evaluate,          // evaluate_design: response table, band deviations,
                       //   warning screen
    Report,            // report_designed_filter
    SpecTest,          // test_specifications (ends a printer copy)
    PrinterOffer,      // offer_printer_copy
    PostDesignMenu,    // post_design_menu: the choice of what follows a design
    FullReport,        // show_full_report, on the screen or the printer
    WriteFile,         // write_coefficient_file, post-design option 4
    ReadFile,          // read_coefficient_file, main-menu option 8
    PlotMenu,          // plot_menu
    LeaveToSelection,  // leave, main-menu 9 and post-design 7
    Quit,              // leave, main-menu 10 and post-design 8
};

}  // namespace pmfir

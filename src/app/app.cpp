/*
 * Runs an interactive filter design session as a chain of stages. main_loop starts the session up
 * and then passes the current stage to run, which gives back the next one, until a stage is Exit
 * or a fatal message is set. The banner and the menus name their successor themselves, while a
 * subsystem's stage reports an Outcome that next_stage turns into the following stage. What the
 * stages share lies in the Session, and its end_of_input, fatal_message and exit_status decide
 * when the loop stops and what it returns.
 */
#include "app/app.h"

#include <cstring>
#include <string>

#include "app/post_design.h"
#include "app/quantize_dialogue.h"
#include "app/stage_table.h"
#include "formats/fields.h"
#include "files/coefficient_file.h"
#include "files/package_link.h"
#include "design/numbers.h"
#include "plot/plot_menu.h"
#include "entry/final_check.h"
#include "entry/length.h"
#include "entry/opening.h"
#include "entry/prompt_hints.h"
#include "report/design_report.h"

namespace pmfir {

namespace {

constexpr const char* END_OF_INPUT_MESSAGE = "pmfir: end of console input";

// The run stops as at the end of input; why it stopped goes to standard
// error.
void note_end_of_input(Session& session) {
    // The output error is looked at first because a lost output also shows up as an end of input,
    // and would otherwise be reported as a plain one. Either way fatal_message is filled, which
    // stops main_loop.
    if (const int err = session.console.io.out_error; err != 0) {
        session.fatal_message = output_lost_message(err);
        session.exit_status = EXIT_STATUS_OUTPUT_LOST;
    } else {
        session.fatal_message = END_OF_INPUT_MESSAGE;
        session.exit_status = EXIT_STATUS_END_OF_INPUT;
    }
}

}  // namespace

// strerror may reuse its buffer on a later call, so the text is copied into a string at once.
std::string output_lost_message(int error) {
    return std::string("pmfir: standard output lost: ") + std::strerror(error);
}

Stage start_up(Session& session) {
    // These values are set before the package link runs; setting them afterwards would overwrite
    // anything the link had stored in them.
    session.pi = STARTUP_PI;
    session.result.quantization_bits = 0;
    session.result.quantized_values.fill(0);
    session.result.quantization_exponent = 0;
    session.settings.title = std::string(TITLE_WIDTH, ' ');

    // Exit alone does not say why the run stops. main_loop still looks for an end of input before
    // it leaves, and sets the message and status then.
    if (!start_package_link(session)) return Stage::Exit;
    session.spec.quantize_requested = false;
    return Stage::Banner;
}

Stage show_banner(Session& session) {
    Console& c = session.console;
    const std::string title = blank_filled(session.settings.title, TITLE_WIDTH);

    set_screen_mode(c, TEXT_SCREEN);
    write_empty_line(c, 3);
    write_record(c, " " + std::string(14, ' ') + "  ** Quenbrook **");
    write_empty_line(c);
    write_record(c, " " + std::string(13, ' ') + "PARKS-McCLELLAN FIR FILTER DESIGN PROGRAM ");
    write_empty_line(c, 2);
    write_record(c, " VERSION 1.021");
    write_record(c, " " + std::string(14, ' ') + title);
    write_empty_line(c);
    write_record(c, " THIS FILTER DESIGN PROGRAM DESIGNS LINEAR-PHASE FIR DIGITAL");
    write_record(c, " FILTERS USING THE PARKS-McCLELLAN ALGORITHM");
    write_empty_line(c, 2);
    // An end of input during this pause is not tested here; main_loop notices it before it would
    // run the main menu.
    wait_for_return(c);
    return Stage::MainMenu;
}

Stage main_menu(Session& session) {
    Console& c = session.console;
    set_screen_mode(c, TEXT_SCREEN);
    write_empty_line(c);
    write_record(c, "     ***  PARKS-McCLELLAN MAIN MENU  ***");
    write_empty_line(c);
    write_record(c, " ENTER THE NUMBER CORRESPONDING TO THE FILTER TYPE DESIRED");
    write_empty_line(c);
    write_record(c, "     1: LOWPASS");
    write_record(c, "     2: HIGHPASS");
    write_record(c, "     3: BANDPASS");
    write_record(c, "     4: BANDSTOP");
    write_record(c, "     5: MULTIBAND");
    write_record(c, "     6: DIFFERENTIATOR");
    write_record(c, "     7: HILBERT TRANSFORMER");
    write_empty_line(c);
    write_record(c, " OR TAKE THE FOLLOWING ACTION");
    write_empty_line(c);
    write_record(c, "     8: READ SAVED FILE");
    write_record(c, "     9: RETURN TO PROGRAM SELECTION MENU");
    write_record(c, "    10: QUIT (RETURN TO DOS)");
    write_empty_line(c, 2);

    const float choice = read_real(c, "OPTION DESIRED = \\", "main_menu.option");
    // Must come before the choice is used: without input the number read means nothing, and
    // spec.type keeps its old value.
    if (c.end_of_input) return Stage::Exit;
    // The choice is stored before it is judged, so spec.type also takes 8, 9, 10 or a number that
    // is not on the menu.
    session.spec.type = to_int32(choice);
    return main_menu_stage(session.spec.type);
}

Stage main_menu_stage(std::int32_t choice) {
    // The range test relies on the filter types being numbered without gaps in the menu's order. 5
    // goes on to the specification with the type already stored; 0 or 11 falls to the default and
    // shows the menu again.
    if (choice >= LOWPASS && choice <= HILBERT_TRANSFORMER) return Stage::SpecOpening;
    switch (choice) {
    case 8: return Stage::ReadFile;
    case 9: return Stage::LeaveToSelection;
    case 10: return Stage::Quit;
    default: return Stage::MainMenu;
    }
}

Stage leave(Session& session, int mode) {
    // When leaving through the link fails, the run still ends, but exit_status is not set to the
    // menu's value and the screen mode is left alone.
    if (!leave_program(session, mode)) return Stage::Exit;
    set_screen_mode(session.console, TEXT_SCREEN);
    session.exit_status = EXIT_STATUS_MENU_EXIT;
    return Stage::Exit;
}

namespace {

// Runs a subsystem's stage; what happened in it.
Outcome run_subsystem_stage(Session& session, Stage stage) {
    switch (stage) {
    case Stage::SpecOpening: return spec_opening(session);
    case Stage::EntryStart: return entry_start(session);
    case Stage::FinalCheck: return final_spec_check(session);
    case Stage::EstimateLength: return estimate_length(session);
    // First entry and later change of the length share one function; the mode is the only
    // difference between the two stages.
    case Stage::EnterLength: return enter_length(session, LengthMode::FIRST_PASS);
    case Stage::ChangeLength: return enter_length(session, LengthMode::CHANGE_LENGTH);
    case Stage::Design: return run_design(session);

    case Stage::Quantize: return request_quantization(session);
    case Stage::Evaluate: return evaluate_design(session);
    case Stage::Report: return report_designed_filter(session);
    case Stage::SpecTest: return test_specifications(session);
    case Stage::PrinterOffer: return offer_printer_copy(session);
    case Stage::FullReport: return show_full_report(session);
    case Stage::PlotMenu: return plot_menu(session);

    case Stage::WriteFile: return write_coefficient_file(session);
    case Stage::ReadFile: return read_coefficient_file(session);
    default: return Outcome::Abandoned;  // not a subsystem's stage
    }
}

}  // namespace

Stage run(Session& session, Stage stage) {
    // These stages return their successor directly and skip the stage table. The rest fall through
    // the default to the Outcome way below.
    switch (stage) {
    case Stage::Exit: return Stage::Exit;
    case Stage::Banner: return show_banner(session);
    case Stage::MainMenu: return main_menu(session);
    case Stage::PostDesignMenu: return post_design_menu(session);
    case Stage::LeaveToSelection: return leave(session, BATCH_RETURN_TO_SELECTION);
    case Stage::Quit: return leave(session, BATCH_QUIT);
    default: break;
    }
    // A step the table lacks goes back to the main menu, as an unknown stage
    // always did (no session of the tests, random ones included, meets one).
    const Outcome outcome = run_subsystem_stage(session, stage);
    return next_stage(stage, outcome).value_or(Stage::MainMenu);
}

int main_loop(Session& session) {
    // Done before start_up, so the hints are in place for input read during start-up too.
    install_prompt_hints(session);
    Stage stage = start_up(session);
    for (;;) {
        // Tested before Exit is acted on, so a stage that returned Exit because the input ended
        // still gets its message and status. The test for an empty message keeps an earlier fatal
        // error from being replaced.
        if (session.console.end_of_input && session.fatal_message.empty()) note_end_of_input(session);
        if (!session.fatal_message.empty() || stage == Stage::Exit) break;
        stage = run(session, stage);
    }
    // The fatal message is not written here; it stays in the session for the caller.
    return session.exit_status;
}

}  // namespace pmfir

/*
 * Asks for a bit count until one passes the check, then quantizes the current design with it.
 */
#include "app/quantize_dialogue.h"

#include <string>

#include "checks/spec_checks.h"
#include "console/console.h"
#include "design/quantize.h"
#include "design/numbers.h"

namespace pmfir {

Outcome request_quantization(Session& session) {
    Console& c = session.console;
    std::int32_t bits = 0;
    for (;;) {
        write_record(c, " ", RecordEnd::LEAVE_OPEN);
        paint_line(c, STYLE_NORMAL);
        write_record(c, "NUMBER OF BITS FOR QUANTIZATION (4-16) =", RecordEnd::LEAVE_OPEN);
        // The prompt of one blank: the answer follows the text after a blank.
        bits = to_int32(read_real(c, " \\", "quantize.bits"));
        // Tested before the range check: read_real returns 0 from now on, which would be refused
        // and asked for again without end.
        if (c.end_of_input) return Outcome::EndOfInput;
        const SpecCheck problem = check_quantization_bits(bits);
        if (!problem) break;
        // The leading blank is the record's control character and is not shown.
        write_record(c, " " + std::string(problem->message));
    }
    set_screen_mode(c, TEXT_SCREEN);
    show_working(c);
    apply_quantization(session.result, session.spec.length, bits);
    return Outcome::Done;
}

}  // namespace pmfir

// The report of a design on the screen and the printer: the band
// characteristics of the designed filter, the full report with the impulse
// response listing, the specification test (satisfies_specifications) and
// the printer copy. Their text is formats/report_text.h's.
#pragma once

#include "formats/report_text.h"
#include "session/session.h"
#include "session/outcome.h"

namespace pmfir {

// The response table, the band deviations and the warning screen of the
// current design result (after a design, a quantization or a loaded file);
// the ReportUnit is the console afterwards. Done (EndOfInput when input
// ends at the warning's pause).
Outcome evaluate_design(Session& session);

// After a design or a loaded one: the characteristics of the designed filter
// on a cleared screen. Done.
Outcome report_designed_filter(Session& session);

// The full report to the current ReportUnit: the framed header, the impulse
// response listing (paged on the screen), the characteristics of the designed
// filter. Done (EndOfInput when input ends at a pause of the listing); the
// specification test follows, which offers the printer after a report on
// the screen and ends the copy after one on the printer.
Outcome show_full_report(Session& session);

// The specification test with its warning line. On the printer it ends the
// copy: CopyEnded; on the screen: Done.
Outcome test_specifications(Session& session);

// "DO YOU WANT RESULTS SENT TO LINE PRINTER ?": Y (or y) starts the printer
// copy and clears the screen: CopyAsked (the full report then goes to the
// printer); any other answer: NoCopy. A printer that cannot be opened is
// reported on the console: NoCopy.
Outcome offer_printer_copy(Session& session);

// The paging rule of the listing on the screen: the listing pauses after
// line i when i is 6, 28, 50, ... (and after the last line in any case).
bool is_page_line(int i);

}  // namespace pmfir

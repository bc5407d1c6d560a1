// The report of a design on the screen and the printer: the band
// characteristics of the designed filter, the full report with the impulse
// response listing, the specification test (satisfies_specifications) and
// the printer copy. Their text is formats/report_text.h's.
#pragma once

#include "formats/report_text.h"
#include "session/session.h"
#include "session/stage.h"

namespace pmfir {

// The response table, the band deviations and the warning screen of the
// current design result (after a design, a quantization or a loaded file);
// the ReportUnit is the console afterwards. Leads to the report.
Stage evaluate_design(Session& session);

// After a design or a loaded one: the characteristics of the designed filter
// on a cleared screen. Leads to the specification test.
Stage report_designed_filter(Session& session);

// The full report to the current ReportUnit: the framed header, the impulse
// response listing (paged on the screen), the characteristics of the designed
// filter. Leads to the specification test, which offers the printer after a
// report on the screen and ends the copy after one on the printer.
Stage show_full_report(Session& session);

// The specification test with its warning line. On the printer it ends the
// copy and leads to the post-design menu; on the screen it leads to the
// printer offer.
Stage test_specifications(Session& session);

// "DO YOU WANT RESULTS SENT TO LINE PRINTER ?": Y (or y) starts the printer
// copy, clears the screen and leads to the full report, which then goes to the
// printer; any other answer leads straight to the post-design menu. A printer
// that cannot be opened is reported on the console, and the dialogue goes on
// at the post-design menu.
Stage offer_printer_copy(Session& session);

// The paging rule of the listing on the screen: the listing pauses after
// line i when i is 6, 28, 50, ... (and after the last line in any case).
bool is_page_line(int i);

}  // namespace pmfir

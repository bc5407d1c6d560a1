/*
 * Passes ready-made report lines for the filter name and band table to write_report_lines, which
 * sends them to the screen or printer.
 */
#include "report/band_table.h"

#include "report/report_output.h"

namespace pmfir {

void write_type_name_line(Session& session, std::int32_t selector) {
    write_report_lines(session, {type_name_line(selector), ""});
}

void print_band_table(Session& session, BandTableMode mode, const BandDeviations& deviations) {
    // On the printer the table starts directly with its blocks.
    if (session.unit == ReportUnit::CONSOLE) write_report_lines(session, band_table_head(session.spec));
    write_report_lines(session, band_table(session.spec, mode, deviations));
}

}  // namespace pmfir

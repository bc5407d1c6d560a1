// The built program on the road of a design through its report: a lowpass
// design, its report, the full report with the paged listing, an 8-bit
// quantization with its report and printer copy, back to the main menu and
// quit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "e2e/run_binary.h"
#include "e2e/screen_match.h"
#include "support/support.h"

namespace pmfir::test {
namespace {

TEST(ReportRoad, DesignReportListingQuantizationAndPrinterCopy) {
    const TempDir dir;
    write_file(dir.file("VORL.PAR"), DEFAULT_PARAMETER_FILE);
    write_file(dir.file("SELECT.EXE"), "");
    // The specification of the reference design lowpass_44; then: no printer
    // copy, option 3 (two pauses, no copy), option 5 with 8 bits, a printer
    // copy of the quantized design, option 6, quit.
    const std::string input = "\n1\n8\n1\n1.5\n.01\n.001\n44\nn\nn\n"
                              "n\n3\n\n\nn\n5\n8\ny\n6\n10\n";
    const ProcessResult r = run_binary(PMFIR_BINARY, dir.path, input);
    EXPECT_EQ(r.status, EXIT_STATUS_MENU_EXIT);
    EXPECT_EQ(r.err, "");

    // The unquantized listing holds this program's own design, which agrees
    // with the reference to about single precision.
    const ReferenceDesign ref = load_reference("lowpass_44");
    double largest = 0.0;
    for (double h : ref.coefficients) largest = std::max(largest, std::fabs(h));
    EXPECT_EQ(text_difference(read_file(data_path("e2e/report_road.screens")), r.out, 1e-4 * largest), "");

    // One copy, of the quantized design: its coefficients are exact.
    EXPECT_EQ(text_difference(read_file(data_path("e2e/report_road.prn")), read_file(dir.file("PRN"))), "");
}

}  // namespace
}  // namespace pmfir::test

// The built program on the road of one design: main menu, lowpass entry,
// length estimate and length, the desired filter, the design, and back to
// the main menu.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/run_binary.h"
#include "support/support.h"

namespace pmfir::test {
namespace {

TEST(DesignRoad, LowpassFromTheMainMenuBackToTheMainMenu) {
    const TempDir dir;
    write_file(dir.file("VORL.PAR"),
               "0\r\nQUENBROOK FILTER DESIGN PACKAGE\r\n1\r\n2\r\nSELECT.EXE\r\nPMFIR.EXE\r\n\r\n\r\n\r\n");
    write_file(dir.file("SELECT.EXE"), "");
    const ProcessResult r = run_binary(PMFIR_BINARY, dir.path, "\n1\n8\n1\n1.5\n.01\n.001\n44\nn\nn\n10\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, read_file(data_path("e2e/lowpass_design.screens")));
}

}  // namespace
}  // namespace pmfir::test

// The built program on the road of one design: main menu, lowpass entry,
// length estimate and length, the desired filter, the design and its report,
// and back to the main menu through the post-design menu.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/run_binary.h"
#include "e2e/screen_match.h"
#include "support/support.h"

namespace pmfir::test {
namespace {

TEST(DesignRoad, LowpassFromTheMainMenuBackToTheMainMenu) {
    const TempDir dir;
    write_file(dir.file("VORL.PAR"), DEFAULT_PARAMETER_FILE);
    write_file(dir.file("SELECT.EXE"), "");
    const ProcessResult r = run_binary(PMFIR_BINARY, dir.path, "\n1\n8\n1\n1.5\n.01\n.001\n44\nn\nn\nn\n6\n10\n");
    EXPECT_EQ(r.status, EXIT_STATUS_MENU_EXIT);
    EXPECT_EQ(r.err, "");
    // The measured ripples are those of the reference design lowpass_44,
    // within the last printed digit.
    EXPECT_EQ(text_difference(read_file(data_path("e2e/lowpass_design.screens")), r.out), "");
}

}  // namespace
}  // namespace pmfir::test

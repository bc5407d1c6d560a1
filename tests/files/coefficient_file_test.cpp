// The names typed for a coefficient file: the default name and extension,
// and the part of the field that names the file.
#include "files/coefficient_file.h"

#include <gtest/gtest.h>

#include <string>

namespace pmfir {
namespace {

// ---------------------------------------------------------------------------
// Names

struct NameCase {
    const char* typed;
    const char* field;  // the 40-character field, trailing blanks left off
    const char* open;   // the name the file goes under
};

class FileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileName, DefaultNameAndExtension) {
    const NameCase& c = GetParam();
    std::string field = c.field;
    field.resize(FILE_NAME_WIDTH, ' ');
    EXPECT_EQ(file_name_field(c.typed), field) << '"' << c.typed << '"';
    EXPECT_EQ(open_file_name(file_name_field(c.typed)), c.open);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FileName,
    ::testing::Values(NameCase{"", "KESTA.FLT", "KESTA.FLT"}, NameCase{"ABC", "ABC.FLT", "ABC.FLT"},
                      NameCase{"ABC.DAT", "ABC.DAT", "ABC.DAT"}, NameCase{"ABC.", "ABC.", "ABC."},
                      NameCase{"A B", "A.FLT", "A.FLT"}, NameCase{"MY FILTER", "MY.FLT", "MY.FLT"},
                      // A leading blank gives the default even with a name behind it.
                      NameCase{" ABC", "KESTA.FLT", "KESTA.FLT"}, NameCase{"   ", "KESTA.FLT", "KESTA.FLT"},
                      // A point before the first blank keeps everything typed.
                      NameCase{"A.B C", "A.B C", "A.B C"}, NameCase{"a:KESTA.FLT", "a:KESTA.FLT", "a:KESTA.FLT"},
                      NameCase{"B:ABC", "B:ABC.FLT", "B:ABC.FLT"},
                      // Only the first 20 characters name the file; only 40 are kept.
                      NameCase{"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRSTUVWXY.FLT", "ABCDEFGHIJKLMNOPQRST"},
                      NameCase{"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGH",
                               "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD", "ABCDEFGHIJKLMNOPQRST"}));

TEST(CompleteFileName, TheExtensionIsCutAtTheFieldsEnd) {
    const std::string typed = std::string(38, 'X') + " Y";
    EXPECT_EQ(complete_file_name(typed, DEFAULT_EXTENSION), std::string(38, 'X') + ".F");
}

}  // namespace
}  // namespace pmfir

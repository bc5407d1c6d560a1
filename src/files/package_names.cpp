// The package's own file names, in a translation unit of their own: the
// design command and the Python module refuse them as output names and
// link this alone, none of the dialogue's stages.
#include <array>
#include <string>
#include <string_view>

#include "files/package_link.h"

namespace pmfir {

namespace {

// A short-name key as the PC compares it: letters in upper case.
std::array<char, 11> folded_key(std::string_view name) {
    std::array<char, 11> key = decompose_short_name(name).key;
    for (char& ch : key)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return key;
}

// A program is the same with or without the extension .EXE.
bool same_program(const std::array<char, 11>& a, const std::array<char, 11>& b) {
    const auto plain_or_exe = [](const std::array<char, 11>& k) {
        const std::string_view ext(k.data() + 8, 3);
        return ext == "   " || ext == "EXE";
    };
    if (!std::equal(a.begin(), a.begin() + 8, b.begin())) return false;
    return a == b || (plain_or_exe(a) && plain_or_exe(b));
}

}  // namespace

bool is_package_file_name(const Settings& settings, std::string_view name) {
    const std::array<char, 11> key = folded_key(name);
    for (const char* own : {PARAMETER_FILE_NAME, BATCH_FILE_NAME, "LAST.NAM", "PRN"})
        if (key == folded_key(own)) return true;
    for (std::size_t k = 1; k < settings.program_names.size(); ++k) {
        const std::string& program = settings.program_names[k];
        if (program.find_first_not_of(' ') == std::string::npos) continue;
        if (same_program(key, folded_key(program))) return true;
    }
    return false;
}

}  // namespace pmfir

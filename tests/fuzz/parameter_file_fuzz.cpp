// The parameter-file reader on any file contents: the settings it gives are
// whole (a 40-character title, 20-character program names), and a refusal
// says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/package_link.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view contents(reinterpret_cast<const char*>(data), size);
    pmfir::Settings settings;
    std::string error;
    if (!pmfir::parse_parameter_file(contents, settings, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (settings.title.size() != pmfir::TITLE_WIDTH) std::abort();
    for (std::size_t k = 1; k <= 5; ++k) {
        if (settings.program_names[k].size() != pmfir::PROGRAM_NAME_WIDTH) std::abort();
        static_cast<void>(pmfir::is_package_file_name(settings, settings.program_names[k]));
    }
    return 0;
}

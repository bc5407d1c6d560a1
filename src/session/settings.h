// What the package's parameter file tells this program, read once at start-up.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pmfir {

constexpr int PRINTER_NONE = -1;

struct Settings {
    std::string title = std::string(40, ' ');  // 40 characters, blank-filled
    std::int32_t printer_type = PRINTER_NONE;
    std::int32_t display_type = 0;
    // program_names[1..5]: 20 characters each, blank-filled.
    std::array<std::string, 6> program_names{};
};

}  // namespace pmfir

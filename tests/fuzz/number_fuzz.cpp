// The free-form number grammar on any line: both item readers, with the
// properties every caller relies on.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "design/numbers.h"
#include "formats/number.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    for (const pmfir::FreeFormItem item : {pmfir::first_item(line), pmfir::first_integer_item(line)}) {
        if (item.kind != pmfir::ItemKind::Number) continue;
        // A number is finite and within the single-precision range.
        if (!std::isfinite(item.value) || std::fabs(item.value) > 3.5e38) std::abort();
        static_cast<void>(pmfir::to_int32(item.value));
    }
    const pmfir::FreeFormItem integer = pmfir::first_integer_item(line);
    if (integer.kind == pmfir::ItemKind::Number && integer.value != std::trunc(integer.value)) std::abort();
    return 0;
}

// libFuzzer target: any bytes as a printer file. The decoder must neither
// crash nor misbehave, every band it places must belong to a picture it
// kept, and every diagnostic must point into the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "print/printer_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const pmfir::print::PrintedFile file = pmfir::print::decode_printer_file(bytes);
    for (const pmfir::print::Page& page : file.pages) {
        if (page.text.empty() && page.bands.empty()) std::abort();
        for (const pmfir::print::PlacedBand& b : page.bands) {
            if (b.picture >= file.pictures.size() || b.band >= file.pictures[b.picture].bands.size()) std::abort();
            if (b.y < 0 || b.y >= pmfir::print::PAGE_HEIGHT || b.x < 0) std::abort();
        }
        for (const pmfir::print::Strike& s : page.text)
            if (s.y < 0 || s.y >= pmfir::print::PAGE_HEIGHT || s.x < 0 || s.x >= pmfir::print::LINE_WIDTH) std::abort();
    }
    for (const pmfir::print::Diagnostic& d : file.diagnostics)
        if (d.offset > size) std::abort();
    // The dots of small pictures (a picture's bitmap grows with its bands
    // times its widest band).
    for (const pmfir::print::Picture& p : file.pictures) {
        std::size_t widest = 0;
        for (const pmfir::print::Band& b : p.bands) widest = b.columns.size() > widest ? b.columns.size() : widest;
        if (widest * p.bands.size() <= (std::size_t{1} << 20)) (void)pmfir::print::picture_bitmap(p);
    }
    return 0;
}

// The printer device "PRN": the file PRN in the working directory, opened
// for appending, so that every copy adds to it as pages add up on a printer.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"

namespace pmfir {

struct PrinterStream {
    bool is_open = false;
    std::string path;
    std::string pending;  // bytes of the copy being produced
};

constexpr const char* PRINTER_FILE_NAME = "PRN";

// Opens the printer for one copy; fails when PRN cannot be opened for
// appending (the error says why).
FileResult open_printer(const FileSystem& fs, PrinterStream& printer);

// Adds bytes to the copy being produced (nothing when the printer is closed).
void printer_write(PrinterStream& printer, std::string_view bytes);

// Ends the copy: its bytes are appended to PRN in one piece.
FileResult close_printer(PrinterStream& printer);

}  // namespace pmfir

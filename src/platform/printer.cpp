#include "platform/printer.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace pmfir {

FileResult open_printer(const FileSystem& fs, PrinterStream& printer) {
    printer.is_open = false;
    printer.pending.clear();
    printer.path = fs.root + "/" + PRINTER_FILE_NAME;
    // Make sure the copy will have somewhere to go before it is produced.
    // Without blocking: a named pipe nobody reads is no printer.
    const int fd = open(printer.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return {false, std::strerror(errno)};
    close(fd);
    printer.is_open = true;
    return {true, {}};
}

void printer_write(PrinterStream& printer, std::string_view bytes) {
    if (printer.is_open) printer.pending.append(bytes);
}

FileResult close_printer(PrinterStream& printer) {
    if (!printer.is_open) return {true, {}};
    printer.is_open = false;
    FileResult result = append_to_file(printer.path, printer.pending);
    printer.pending.clear();
    return result;
}

}  // namespace pmfir

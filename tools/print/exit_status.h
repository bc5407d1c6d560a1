// The exit statuses of pmfir-print (its --help and the README list them).
#pragma once

namespace pmfir::print {

constexpr int EXIT_PRINTED = 0;          // every byte understood, every page written
constexpr int EXIT_NOT_UNDERSTOOD = 1;   // parts not understood (told on standard error); the rest written
constexpr int EXIT_USAGE = 2;            // the command line is wrong
constexpr int EXIT_UNREADABLE = 3;       // the printer file cannot be read: nothing written
constexpr int EXIT_UNWRITABLE = 4;       // the pages cannot be written: nothing written under the name
constexpr int EXIT_NOTHING_PRINTED = 5;  // the file holds no printed page: nothing written

}  // namespace pmfir::print

// Where report records go.
#pragma once

namespace pmfir {

enum class ReportUnit { CONSOLE, PRINTER };

}  // namespace pmfir

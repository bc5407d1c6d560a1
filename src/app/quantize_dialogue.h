// The bit-count dialogue of a quantization, after a design that asked for one
// and from the post-design menu.
#pragma once

#include "session/session.h"
#include "session/outcome.h"

namespace pmfir {

// Asks for the number of bits (4 to 16, the typed value truncated), clears
// the screen with the working label and quantizes the unquantized
// coefficients of the current design. Done (EndOfInput at end of input).
Outcome request_quantization(Session& session);

}  // namespace pmfir

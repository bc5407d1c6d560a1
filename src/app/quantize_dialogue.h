// The bit-count dialogue of a quantization, after a design that asked for one
// and from the post-design menu.
#pragma once

#include "session/session.h"
#include "session/stage.h"

namespace pmfir {

// Asks for the number of bits (4 to 16, the typed value truncated), clears
// the screen with the working label and quantizes the unquantized
// coefficients of the current design. Leads to the evaluation of the
// quantized design.
Stage request_quantization(Session& session);

}  // namespace pmfir

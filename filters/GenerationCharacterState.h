#pragma once

#include "generation/GenerationInputs.h"

namespace lumio {

/// The generation character in force for this run of the program (position 0 and no character at start).
GenerationCharacter currentGenerationCharacter();
/// Replaces it; only the window "设置辈份字" (and tests) call this.
void setCurrentGenerationCharacter(const GenerationCharacter &character);

} // namespace lumio

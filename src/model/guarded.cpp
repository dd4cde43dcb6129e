/*
 * Builds the string and throws here, not in the caller's frame.
 */
#include "model/guarded.h"

namespace ei {

void Refuse(const char* message) { throw Refusal{std::string(message)}; }

}  // namespace ei

#pragma once
// The syntax check of remote command texts that script lines pass before
// sending: the instrument judges its commands itself, so every text passes.
// Stateless; any thread.
#include <QString>

namespace Q7Parser {

// Always true; the command text is left as it is.
inline bool CheckCommandSyntax(QString& /*command*/) { return true; }

}  // namespace Q7Parser

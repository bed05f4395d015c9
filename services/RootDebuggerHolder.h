#pragma once
// The process-wide diagnostic log. Unset until a procedure first uses it;
// the program resets it before its application object ends. GUI thread only.
#include <memory>

class RootDebug;

namespace KVX3Variables {

extern std::unique_ptr<RootDebug> RootDebugger;

// The log, created on first use.
RootDebug& UseRootDebugger();

}  // namespace KVX3Variables

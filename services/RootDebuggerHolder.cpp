/*
 * Owns the process-wide log in one pointer that UseRootDebugger fills on its first call.
 */
#include "services/RootDebuggerHolder.h"

#include "services/RootDebug.h"

namespace KVX3Variables {

std::unique_ptr<RootDebug> RootDebugger;

RootDebug& UseRootDebugger()
{
    if (!RootDebugger)
        RootDebugger = std::make_unique<RootDebug>();
    return *RootDebugger;
}

}  // namespace KVX3Variables

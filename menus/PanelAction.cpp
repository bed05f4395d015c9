#include "menus/PanelAction.h"

#include "platform/waits.h"

namespace PanelAction {
namespace {
// Pump depth at the start of the running action; -1 while none runs.
int g_actionDepth = -1;
}  // namespace

bool nestedUserEvent() { return g_actionDepth >= 0 && platform::pumpDepth() > g_actionDepth; }

Scope::Scope()
{
    if (g_actionDepth < 0) {
        g_actionDepth = platform::pumpDepth();
        m_outer = true;
    }
}

Scope::~Scope()
{
    if (m_outer)
        g_actionDepth = -1;
}

}  // namespace PanelAction

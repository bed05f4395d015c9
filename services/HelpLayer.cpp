/*
 * The installed layer is kept in a function-local static pointer. While that pointer is null, a
 * SystemHelpLayer built on first use answers instead.
 */
#include "services/HelpLayer.h"

#include "services/SystemHelpLayer.h"

namespace {
HelpLayer*& installedSlot()
{
    static HelpLayer* layer = nullptr;
    return layer;
}
}  // namespace

HelpLayer& currentHelpLayer()
{
    if (installedSlot())
        return *installedSlot();
    static SystemHelpLayer system;
    return system;
}

void setHelpLayer(HelpLayer* layer) { installedSlot() = layer; }

#pragma once
// Panelcast's Help > About: the shared about dialog with Panelcast's texts,
// version and end-program path, shown modeless. GUI thread only.

namespace PanelcastAbout {

void showAbout();

}  // namespace PanelcastAbout

#pragma once
// Where each program finds the help file: Panelcast in its own folder,
// Echobench (which runs from a sub-folder of Panelcast's) one folder up.
#include <QString>

namespace HelpFile {

inline constexpr char16_t FileName[] = u"PanelcastHelp.chm";

QString PanelcastHelpFile();
QString EchobenchHelpFile();

}  // namespace HelpFile

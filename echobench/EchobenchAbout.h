#pragma once
// Echobench's Help > About: the shared about dialog with Echobench's texts,
// version line and support address, shown modally. GUI thread only.

namespace echobench {

void showEchobenchAbout();

}  // namespace echobench

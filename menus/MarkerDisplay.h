#pragma once
// Where the marker readouts show on the front panel: the two marker cursors
// of the trace graph, the labels above it and, while the marker menu is
// open, soft boxes 0 and 1. Setting a cursor from here raises no
// cursor-change event. Colours are blue-green-red numbers. GUI thread only.
#include <QString>
#include <QtGlobal>

class CWCursor;

namespace MarkerDisplay {

constexpr qint32 kMarkerColor = 0xFFFF00;  // cyan
constexpr qint32 kDeltaColor = 0x00FF00;  // green
constexpr int kPointStyle = 6;

// Graph cursor 1 (marker) or 2 (delta); nullptr when the graph lacks it.
CWCursor* cursor(int index);
bool cursorVisible(int index);

// The cursor shown, enabled, with the marker point style and colour.
void showCursor(int index, qint32 color);
void hideCursor(int index);

void setMarkerLabel(const QString& text);
void setDeltaLabel(const QString& text, qint32 color);
// Soft box `box` := text, only while the marker menu is open.
void mirror(int box, const QString& text);

}  // namespace MarkerDisplay

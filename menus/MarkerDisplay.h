#pragma once
// Where the marker readouts come from and show on the front panel: the
// instrument's marker answers, the two marker cursors
// of the trace graph, the labels above it and, while the marker menu is
// open, soft boxes 0 and 1. Setting a cursor from here raises no
// cursor-change event. Colours are blue-green-red numbers. GUI thread only.
#include "menus/MarkerReadout.h"

#include <QString>
#include <QtGlobal>

#include <optional>

class CWCursor;

namespace MarkerDisplay {

constexpr qint32 kMarkerColor = 0xFFFF00;  // cyan
constexpr qint32 kDeltaColor = 0x00FF00;  // green
constexpr int kPointStyle = 6;

// Queries "MARK1" or "DELTA1"; empty when the query failed or the answer
// has no "," (the readouts then stay as they were). `raw`, when given,
// receives the whole answer.
std::optional<MarkerReadout::Answer> queryAnswer(const QString& keyword, QString* raw = nullptr);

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

#pragma once
// Coloured appends to the statistics window's rich-text boxes. Sizes in
// points; colours as colour numbers (red + 256 x green + 65536 x blue,
// 0xFFFFFF white). GUI thread only.
#include <QString>
#include <QtGlobal>

class QTextEdit;

namespace RTFBoxManager {

// Appends text at the end of the box in the size, weight and colour given
// (never italic), each "-CR-" in it shown as an italic "<CR> ", then a line
// end when addCr. An empty text adds one line end only.
void AddTextToRTFBox(QTextEdit* box, const QString& text, qint16 fontSize, bool isBold, qint32 color, bool addCr);

}  // namespace RTFBoxManager

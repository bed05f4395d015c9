#pragma once
// Value labels of enumerated instrument settings on the soft-key panel: the
// number in a soft value box becomes the setting's label, the number and
// ")" ('Noise ( 1)'), and the column's choice list shows the same entry.
// Shared by the marker, measurement and mode menus. GUI thread only.
#include <QStringList>

#include <optional>

namespace ValueLabels {

// How the box's number is taken as an index: Integer (16-bit) and Byte
// (0 to 255) round to the nearest whole number, halves to the even one;
// Double compares the number unchanged, so 1.5 names no entry.
enum class IndexType { Integer, Byte, Double };

struct Table {
    // Label texts by index, each ending in " (".
    QStringList labels;
    IndexType type = IndexType::Integer;
    // When not empty: the text the choice list is set to, by index, in
    // place of its own entry at that position.
    QStringList choiceTexts;
};

// "MARKMODE": "Normal (", "Noise (", "Freq Count (".
const Table& markerMode();
// "MEAS": "Off (" to "Receiver (" (0 to 8).
const Table& measurementMode();
// "LIMPASS": "Unknown (", "Failed (", "Passed (" (Byte), with list texts.
const Table& limitsPassed();

// The index the text names in the table, read as a number with a metric
// prefix (a text that is no number reads 0); empty when the number is not
// an index of the table or does not fit its index type.
std::optional<int> indexOf(const QString& text, const Table& table);
// The label of an index: 'Noise ( 1)'.
QString labelText(const Table& table, int index);

// The read-back on soft box `box` of the front panel: when the box's text
// names an index, the box shows its label and the column's list its entry
// (set only when the list has that many entries), and the index is
// returned for the caller's settings field; otherwise nothing changes.
std::optional<int> ReadBack(int box, const Table& table);

}  // namespace ValueLabels

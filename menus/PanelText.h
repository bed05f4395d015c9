#pragma once
// The texts the parameter menus put into their soft boxes, and the number a
// box shows read back. Free functions, no window needed; any thread.
//
// A value label is the table's text for an index, the index's standard
// decimal text (with its blank) and ")": index 0 of the range table gives
// "10dB/DIV ( 0)". Tables keep the instrument's own spellings ("dBmuV (",
// "VSWR 1-1,5 (", "3 MkHz (").
#include <QString>
#include <QStringList>
#include <optional>

namespace PanelText {

enum class Labels { Range, Unit, RFInput, RBW, VBW, TriggerSource, TraceMode, TraceDetector };

// The table's texts, index 0 first, each ending in " (".
const QStringList& labels(Labels table);

// The label of index `n` (a whole number within the table), or nothing.
std::optional<QString> labelFor(Labels table, double n);

// The reference level's unit text for a level-unit index: "dBm", "dBmV",
// "dBµV", "dBµV/m", "dBµA/m", "dB", "V", "W"; "dBm" for any other value.
QString levelUnitText(double levelUnit);

// The number a value box shows, as it was written for the user: the number
// before the first blank in the user's locale ('1,5' in de_DE), times the
// metric prefix (p n µ m k M G) that starts the text after that blank,
// whatever unit follows ('-20 dBm' -20, '100 mV' 0.1, '1.5 GHz' 1.5E9,
// '2' 2). Nothing when the box holds no number or the product is no finite
// number. Only for units that begin with no prefix letter.
std::optional<double> numberShown(const QString& boxText);

}  // namespace PanelText

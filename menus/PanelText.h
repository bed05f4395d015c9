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
// metric prefix that starts the text after the blanks, whatever unit
// follows ('-20 dBm' -20, '100 mV' 0.1, '1.5 GHz' 1.5E9, '2' 2). The
// prefixes are those a user may type: p, n or N, µ, u or U, m, k or K, M,
// g or G. Nothing when the box holds no number or the product is no finite
// number. A unit that begins with a prefix letter ("m" for metres) is
// named as `unit`: the text after the blank that is the unit alone carries
// no prefix ('12 m' 12, '500 mm' 0.5).
std::optional<double> numberShown(const QString& boxText, const QString& unit = QString());

// Whether a box's text is written in `unit`, as the panel writes values: a
// number alone, or a number, a blank and `unit` with or without a prefix
// letter before it ('1.5 GHz' and '1 Hz' in Hz, '100 mV' in V, '500 mm' in
// m). Of the marker's "<value>; <level>" and "<value> <level>", the first
// value counts. The unit is compared in its own letter case; an empty `unit` (a
// box of bare numbers) takes a number alone only.
bool writtenIn(const QString& boxText, const QString& unit);

// A value the user typed into a box whose values are written in `unit`
// (empty: a box that shows a bare number): a number, then optionally
// blanks, then optionally a prefix letter, then optionally the box's unit;
// with or without the blanks ('-10dBm', '10 s', '1.5G', '10MHz', '50 %').
// The number is written in the user's locale: its decimal mark, and its
// grouping mark only between groups of three digits ('1.500,5' in de_DE,
// '1,000.5' in C; '2.5' in de_DE is no number). The prefixes are
// numberShown's. The unit is read in any letter case ('khz', 'DBM') and with
// "u" for the micro sign; any other unit makes the text no number, as no
// value is converted between units. A prefix letter counts only when the
// unit or nothing follows it, so '1 min' is no number, and an 'm' or 'M'
// before the unit in another case than its own ('10 mhz', '5 MS') is no
// number either. In a box whose unit is "m" (metres) a lone 'm' is the unit,
// centi ('125 cm') is taken too, '500 mm' and '1.5 km' keep their prefixes,
// and a capital 'M' ('12.5 M', '1 Mm') is no length. Nothing for any other
// text, or when the value is no finite number.
std::optional<double> numberTyped(const QString& boxText, const QString& unit = QString());

}  // namespace PanelText

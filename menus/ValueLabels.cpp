/*
 * Turns the number shown in a soft box into an enumerated setting's label and keeps the column's
 * choice list on the same entry. The three tables are function-local statics built on first use.
 * indexOf parses a box's text and checks it against the table's index type and size, labelText
 * builds the shown label, and ReadBack chains the two on the front panel's box and list, changing
 * nothing when no index is named.
 */
#include "menus/ValueLabels.h"

#include "frontpanel/ControllerForm.h"
#include "link/common/Numeric.h"
#include "platform/lockablecombobox.h"
#include "platform/runtime/VbRuntime.h"

#include <QLineEdit>
#include <cmath>

namespace ValueLabels {

const Table& markerMode()
{
    static const Table t{{QStringLiteral("Normal ("), QStringLiteral("Noise ("), QStringLiteral("Freq Count (")},
                         IndexType::Integer,
                         {}};
    return t;
}

const Table& measurementMode()
{
    static const Table t{{QStringLiteral("Off ("), QStringLiteral("Analyzer ("), QStringLiteral("Tracking Generator ("),
                          QStringLiteral("Power Sensor ("), QStringLiteral("Channel Power ("),
                          QStringLiteral("Occupied Bandwidth ("), QStringLiteral("TDMA Power ("),
                          QStringLiteral("Distance To Fault ("), QStringLiteral("Receiver (")},
                         IndexType::Integer,
                         {}};
    return t;
}

// The only table with choice texts, so its list is set by text rather than by position.
const Table& limitsPassed()
{
    static const Table t{{QStringLiteral("Unknown ("), QStringLiteral("Failed ("), QStringLiteral("Passed (")},
                         IndexType::Byte,
                         {QStringLiteral("Unknown"), QStringLiteral("Failed"), QStringLiteral("Passed")}};
    return t;
}

std::optional<int> indexOf(const QString& text, const Table& table)
{
    QString prefix;
    const double v = Numeric::ParseValueWithPrefix(text, prefix);
    std::optional<int> n;
    switch (table.type) {
    case IndexType::Integer:
        if (const std::optional<qint16> i = vb::ToInt16(v))
            n = *i;
        break;
    case IndexType::Byte:
        if (const std::optional<quint8> b = vb::ToByte(v))
            n = *b;
        break;
    case IndexType::Double:
        // Only a whole number equals an index; the range test comes first,
        // so no cast sees a value it cannot hold.
        if (v >= 0 && v < double(table.labels.size()) && std::floor(v) == v)
            n = int(v);
        break;
    }
    // The range is checked again for every type because ToInt16 and ToByte only guard their own
    // limits: with markerMode, "5" fits Integer but names no label and gives nothing, while "2"
    // gives 2.
    if (!n || *n < 0 || *n >= table.labels.size())
        return std::nullopt;
    return n;
}

QString labelText(const Table& table, int index)
{
    // The space before the number comes from vb::Str, not from the label, which ends in "(".
    return table.labels.value(index) + vb::Str(index) + QLatin1Char(')');
}

std::optional<int> ReadBack(int box, const Table& table)
{
    ControllerForm& f = controllerForm();
    if (box < 0 || box >= int(f.SoftTextBox.size()))
        return std::nullopt;
    const std::size_t k = std::size_t(box);
    // A text naming no index returns before anything is written, so the box and the list keep what
    // they show.
    const std::optional<int> n = indexOf(f.SoftTextBox[k]->text(), table);
    if (!n)
        return std::nullopt;
    f.SoftTextBox[k]->setText(labelText(table, *n));
    platform::LockableComboBox* list = f.ChoiceBox[k];
    // limitsPassed index 2 sets the list to the text "Passed"; the other tables select by
    // position, so measurementMode index 4 selects the fifth entry if the list has at least five.
    if (!table.choiceTexts.isEmpty()) {
        // A list that is not editable selects the entry of that text, if it
        // has one, and ignores any other text.
        list->setCurrentText(table.choiceTexts.value(*n));
    } else if (*n < list->count()) {
        // Past the end the list would show no entry at all.
        list->setCurrentIndex(*n);
    }
    return n;
}

}  // namespace ValueLabels

#pragma once
// Reading the instrument's answers into the settings record and putting
// values on the soft-key panel, as the hard keys and the panel's fill do.
// An answer is read by its leading number ("." only, 0 when none). A failed
// query, a number beyond a double's range or, for a 16-bit field, a rounded
// number that does not fit leaves the field as it was. GUI thread only.
#include <QString>
#include <QtGlobal>
#include <optional>

class QComboBox;
class QLineEdit;

namespace PanelFill {

// The answer of a query exchange; empty when the exchange failed.
std::optional<QString> query(const QString& keyword);

void store(double& field, const std::optional<QString>& answer);
void store(qint16& field, const std::optional<QString>& answer);
void storeText(QString& field, const std::optional<QString>& answer);

// The box shows value with unit and a metric prefix.
void showValue(QLineEdit* box, double value, const QString& unit);
// The list shows its entry number index (halves to even); no entry when the
// index names none.
void showEntry(QComboBox* list, double index);

}  // namespace PanelFill

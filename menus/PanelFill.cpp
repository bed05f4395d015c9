/*
 * Turns query answers into settings-record fields and soft-key panel contents. query folds a
 * failed exchange into an empty optional, which the store overloads take as it is, so a failed
 * exchange or an unreadable answer leaves the field untouched.
 */
#include "menus/PanelFill.h"

#include "link/KVXBas.h"
#include "link/common/Numeric.h"
#include "platform/runtime/VbRuntime.h"

#include <QComboBox>
#include <QLineEdit>

namespace PanelFill {

std::optional<QString> query(const QString& keyword)
{
    QString answer;
    if (!KVXBas::SendGetCommand(keyword, answer))
        return std::nullopt;
    return answer;
}

void store(double& field, const std::optional<QString>& answer)
{
    if (!answer)
        return;
    if (const std::optional<double> v = vb::TryVal(*answer))
        field = *v;
}

void store(qint16& field, const std::optional<QString>& answer)
{
    if (!answer)
        return;
    const std::optional<double> v = vb::TryVal(*answer);
    if (!v)
        return;
    // The 16-bit store converts in two steps, text to double and double to qint16, and writes only
    // when both succeed.
    if (const std::optional<qint16> n = vb::ToInt16(*v))
        field = *n;
}

void storeText(QString& field, const std::optional<QString>& answer)
{
    if (answer)
        field = *answer;
}

void showValue(QLineEdit* box, double value, const QString& unit)
{
    box->setText(Numeric::FormatValueWithUnit(value, unit, QString(), true, false, 0));
}

void showEntry(QComboBox* list, double index)
{
    const std::optional<qint32> n = vb::ToInt32(index);
    // An index that ToInt32 cannot convert, or that falls outside 0 to count-1 (7 in a five-entry
    // list, say), clears the selection with -1.
    list->setCurrentIndex(n && *n >= 0 && *n < list->count() ? *n : -1);
}

}  // namespace PanelFill

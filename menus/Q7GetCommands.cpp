#include "menus/Q7GetCommands.h"

#include "frontpanel/ControllerForm.h"
#include "link/KVXBas.h"
#include "link/common/Numeric.h"
#include "platform/runtime/VbRuntime.h"

#include <QLineEdit>
#include <QStringList>

namespace Q7GetCommands {

namespace {
// The instrument names these settings (a unit, a transducer, a limit line, a
// cable model); read as a number, a name would show as "0".
bool answersWithName(const QString& command)
{
    static const QStringList names{QStringLiteral("LENUNIT"), QStringLiteral("TRD1"),   QStringLiteral("TRD2"),
                                   QStringLiteral("LIMLOW"),  QStringLiteral("LIMUPP"), QStringLiteral("CABLEMOD")};
    return names.contains(command);
}
}  // namespace

QString LastAnswerText;

bool GetValueToTextBox(const QString& Command, int Index, const QString& Unit)
{
    QString answer;
    const bool ok = KVXBas::SendGetCommand(Command, answer);
    LastAnswerText = answer;
    ControllerForm& f = controllerForm();
    if (Index < 0 || Index >= int(f.SoftTextBox.size()))
        return false;
    QLineEdit* box = f.SoftTextBox[std::size_t(Index)];
    if (answersWithName(Command)) {
        box->setText(answer);
        return ok;
    }
    // A number beyond a double's range would show as 0 or as "inf": keep
    // what the box showed and report the failure.
    QString number = answer;
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    if (!vb::TryVal(number))
        return false;
    box->setText(Numeric::FormatValueWithUnit(answer, Unit, QString(), true, false, 0));
    return ok;
}

}  // namespace Q7GetCommands

#include "menus/Q7GetCommands.h"

#include "frontpanel/ControllerForm.h"
#include "link/KVXBas.h"
#include "link/common/Numeric.h"
#include "platform/runtime/VbRuntime.h"

#include <QLineEdit>

namespace Q7GetCommands {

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
    if (Command == QLatin1String("LENUNIT")) {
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

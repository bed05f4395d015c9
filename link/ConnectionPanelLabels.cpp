// The two value labels of the front panel, from the instrument's answers.
//
// Example: "GET" -> "0", "FREQ" -> "0\r92.6e6\r" gives "Center: 92.6 MHz".
#include "link/ConnectionPanel.h"
#include "link/KVX3Variables.h"
#include "link/common/Numeric.h"
#include "platform/runtime/VbRuntime.h"

namespace {

// A failed query leaves label and record alone: the menus build their axes
// on the value.
bool readLabelValue(const char* keyword, const char* caption, double& target, QString& answer,
                    void (ConnectionPanel::*setLabel)(const QString&), ConnectionPanel& panel)
{
    QString text;
    if (!KVXBas::SendGetCommand(QLatin1String(keyword), text))
        return false;
    answer = text;
    target = vb::Val(text);
    (panel.*setLabel)(QLatin1String(caption)
                      + Numeric::FormatValueWithUnit(text, QStringLiteral("Hz"), QString(), true, false, 0));
    return true;
}

}  // namespace

bool readCenterForLabel(ConnectionPanel& panel, QString& answer)
{
    return readLabelValue("FREQ", "Center: ", KVX3Variables::Settings.CenterFrequency, answer,
                          &ConnectionPanel::setCenterLabel, panel);
}

bool readSpanForLabel(ConnectionPanel& panel, QString& answer)
{
    return readLabelValue("SPAN", "Span: ", KVX3Variables::Settings.Span, answer, &ConnectionPanel::setSpanLabel,
                          panel);
}

#include "menus/PanelText.h"

#include "link/common/Numeric.h"
#include "platform/runtime/VbRuntime.h"

#include <cmath>

namespace PanelText {

namespace {
const QChar kMicro(0x00B5);

QStringList withBracket(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t) + QStringLiteral(" (");
    return out;
}
}  // namespace

const QStringList& labels(Labels table)
{
    static const QStringList range = withBracket({"10dB/DIV", "5dB/DIV", "2dB/DIV", "1dB/DIV", "LIN 0-100%", "VSWR 1-6",
                                                  "VSWR 1-2", "VSWR 1-1,5", "VSWR 1-1,1"});
    static const QStringList unit =
        withBracket({"dBm", "dBmV", "dBmuV", "dBmuV/m", "dBmuA/m", "dB", "Volt", "Watt", "V/m"});
    static const QStringList rfInput = withBracket({"50 Ohm", "75 Ohm"});
    static const QStringList rbw = withBracket(
        {"Auto", "100 Hz", "300 Hz", "1 kHz", "3 kHz", "10 kHz", "30 kHz", "100 kHz", "300 kHz", "1 MHz", "200 kHz"});
    static const QStringList vbw = withBracket({"Auto", "10 Hz", "30 Hz", "100 Hz", "300 Hz", "1 kHz", "3 kHz",
                                                "10 kHz", "30 kHz", "100 kHz", "300 kHz", "1 MHz", "3 MkHz"});
    static const QStringList triggerSource = withBracket({"Free Run", "Video", "Ext - Rise", "Ext - Fall"});
    static const QStringList traceMode = withBracket({"Clear Write", "Average", "Max Hold", "Min Hold", "View"});
    static const QStringList traceDetector = withBracket({"Auto Peak", "Min Peak", "Max Peak", "Sample", "RMS"});
    switch (table) {
    case Labels::Range: return range;
    case Labels::Unit: return unit;
    case Labels::RFInput: return rfInput;
    case Labels::RBW: return rbw;
    case Labels::VBW: return vbw;
    case Labels::TriggerSource: return triggerSource;
    case Labels::TraceMode: return traceMode;
    case Labels::TraceDetector: break;
    }
    return traceDetector;
}

std::optional<QString> labelFor(Labels table, double n)
{
    const QStringList& texts = labels(table);
    // Compared as a number: 2.5 names no entry, nor does a NaN.
    for (qsizetype i = 0; i < texts.size(); ++i)
        if (n == double(i))
            return texts[i] + vb::Str(n) + QLatin1Char(')');
    return std::nullopt;
}

QString levelUnitText(double levelUnit)
{
    static const QStringList units{QStringLiteral("dBm"),
                                   QStringLiteral("dBmV"),
                                   QStringLiteral("dB") + kMicro + QStringLiteral("V"),
                                   QStringLiteral("dB") + kMicro + QStringLiteral("V/m"),
                                   QStringLiteral("dB") + kMicro + QStringLiteral("A/m"),
                                   QStringLiteral("dB"),
                                   QStringLiteral("V"),
                                   QStringLiteral("W")};
    for (qsizetype i = 0; i < units.size(); ++i)
        if (levelUnit == double(i))
            return units[i];
    return units[0];
}

std::optional<double> numberShown(const QString& boxText, const QString& unit)
{
    const QString text = vb::Trim(boxText);
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    const QString number = blank < 0 ? text : text.left(blank);
    const QString rest = blank < 0 ? QString() : vb::Trim(text.mid(blank + 1));
    if (number.isEmpty())
        return std::nullopt;
    const std::optional<double> v = vb::LocaleToDouble(number);
    if (!v)
        return std::nullopt;
    // Small prefixes divide, so that '100 mV' gives the double 0.1.
    double multiply = 1;
    double divide = 1;
    const bool unitAlone = !unit.isEmpty() && rest == unit;
    switch (rest.isEmpty() || unitAlone ? 0 : rest.at(0).unicode()) {
    case u'p': divide = 1e12; break;
    case u'n':
    case u'N': divide = 1e9; break;
    case u'\u00B5':
    case u'u':
    case u'U': divide = 1e6; break;
    case u'm': divide = 1e3; break;
    case u'k':
    case u'K': multiply = 1e3; break;
    case u'M': multiply = 1e6; break;
    case u'g':
    case u'G': multiply = 1e9; break;
    default: break;
    }
    const double product = *v * multiply / divide;
    if (!std::isfinite(product))
        return std::nullopt;
    return product;
}

std::optional<double> numberTyped(const QString& boxText, const QString& unit)
{
    if (const std::optional<double> shown = numberShown(boxText, unit))
        return shown;
    QString prefix;
    return Numeric::TryParseValueWithPrefix(boxText, prefix);
}

}  // namespace PanelText

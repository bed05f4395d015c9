#include "menus/PanelText.h"

#include "link/common/Numeric.h"
#include "platform/runtime/VbRuntime.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <utility>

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

namespace {
// The reference level's units, by level-unit index.
const QStringList& levelUnits()
{
    static const QStringList units{QStringLiteral("dBm"),
                                   QStringLiteral("dBmV"),
                                   QStringLiteral("dB") + kMicro + QStringLiteral("V"),
                                   QStringLiteral("dB") + kMicro + QStringLiteral("V/m"),
                                   QStringLiteral("dB") + kMicro + QStringLiteral("A/m"),
                                   QStringLiteral("dB"),
                                   QStringLiteral("V"),
                                   QStringLiteral("W")};
    return units;
}
}  // namespace

QString levelUnitText(double levelUnit)
{
    const QStringList& units = levelUnits();
    for (qsizetype i = 0; i < units.size(); ++i)
        if (levelUnit == double(i))
            return units[i];
    return units[0];
}

namespace {

// A metric prefix as the number's multiplier and divisor: small prefixes
// divide, so that '100 mV' gives the double 0.1.
struct Scale {
    double multiply = 1;
    double divide = 1;
};

std::optional<Scale> prefixScale(QChar c)
{
    switch (c.unicode()) {
    case u'p': return Scale{1, 1e12};
    case u'n':
    case u'N': return Scale{1, 1e9};
    case u'\u00B5':
    case u'u':
    case u'U': return Scale{1, 1e6};
    case u'm': return Scale{1, 1e3};
    case u'k':
    case u'K': return Scale{1e3, 1};
    case u'M': return Scale{1e6, 1};
    case u'g':
    case u'G': return Scale{1e9, 1};
    default: return std::nullopt;
    }
}

std::optional<double> scaled(double v, Scale scale)
{
    const double product = v * scale.multiply / scale.divide;
    if (!std::isfinite(product))
        return std::nullopt;
    return product;
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Digits from `at` on; their count.
qsizetype digitRun(QStringView s, qsizetype at)
{
    qsizetype n = 0;
    while (at + n < s.size() && isDigit(s[at + n]))
        ++n;
    return n;
}

// The number that starts the text, in the user's locale, and where it ends.
// A grouping mark that does not stand between groups of three digits makes
// the whole text no number.
std::optional<std::pair<double, qsizetype>> leadingNumber(QStringView s)
{
    const QLocale locale;
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    QString ascii;
    qsizetype i = 0;
    const auto sign = [&s](const QString& own, QChar plain) -> qsizetype {
        if (s.startsWith(plain))
            return 1;
        return !own.isEmpty() && s.startsWith(own) ? own.size() : 0;
    };
    if (const qsizetype minus = sign(locale.negativeSign(), u'-')) {
        ascii += u'-';
        i += minus;
    } else {
        i += sign(locale.positiveSign(), u'+');
    }
    qsizetype run = digitRun(s, i);
    ascii += s.mid(i, run);
    i += run;
    qsizetype digits = run;
    if (!group.isEmpty() && s.mid(i).startsWith(group)) {
        if (run < 1 || run > 3)
            return std::nullopt;
        while (s.mid(i).startsWith(group)) {
            const qsizetype next = i + group.size();
            if (digitRun(s, next) != 3)
                return std::nullopt;
            ascii += s.mid(next, 3);
            i = next + 3;
            digits += 3;
        }
    }
    if (!decimal.isEmpty() && s.mid(i).startsWith(decimal)) {
        i += decimal.size();
        run = digitRun(s, i);
        ascii += u'.';
        ascii += s.mid(i, run);
        i += run;
        digits += run;
    }
    if (digits == 0)
        return std::nullopt;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        qsizetype at = i + 1;
        QString exponent = QStringLiteral("e");
        if (at < s.size() && (s[at] == u'-' || s[at] == u'+'))
            exponent += s[at++];
        run = digitRun(s, at);
        if (run > 0) {
            ascii += exponent + s.mid(at, run);
            i = at + run;
        }
    }
    bool ok = false;
    const double v = ascii.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return std::pair{v, i};
}

// Whether a typed unit is the box's own: in any letter case, or only in
// the unit's own; "u" stands for the micro sign, as it is typed.
bool isBoxUnit(const QString& typed, const QString& boxUnit, Qt::CaseSensitivity cs)
{
    const auto plain = [](QString u) { return u.replace(kMicro, QLatin1Char('u')); };
    return !boxUnit.isEmpty() && plain(typed).compare(plain(boxUnit), cs) == 0;
}

}  // namespace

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
    const bool unitAlone = !unit.isEmpty() && rest == unit;
    const std::optional<Scale> scale = rest.isEmpty() || unitAlone ? std::nullopt : prefixScale(rest.at(0));
    return scaled(*v, scale.value_or(Scale{}));
}

bool writtenIn(const QString& boxText, const QString& unit)
{
    const QString text = vb::Trim(boxText);
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return true;
    // The unit ends at the next blank or ";": the marker's texts go on with
    // the level.
    QString written = vb::Trim(text.mid(blank + 1));
    const auto end = std::find_if(written.cbegin(), written.cend(), [](QChar c) { return c == u' ' || c == u';'; });
    written.truncate(end - written.cbegin());
    if (written.isEmpty() || written == unit)
        return true;
    return !unit.isEmpty() && written.size() > 1 && prefixScale(written.at(0)) && written.mid(1) == unit;
}

std::optional<double> numberTyped(const QString& boxText, const QString& unit)
{
    const QString text = vb::Trim(boxText);
    const auto number = leadingNumber(text);
    if (!number)
        return std::nullopt;
    const QString rest = vb::Trim(text.mid(number->second));
    if (rest.isEmpty())
        return scaled(number->first, Scale{});
    const bool metres = unit == QLatin1String("m");
    // Whoever writes "M" for metres must never send a million times the
    // length: a capital M is no length, alone or as a prefix.
    if (metres && rest.startsWith(QLatin1Char('M')))
        return std::nullopt;
    // In a box that counts in metres a lone "m" is the unit, elsewhere milli.
    if (isBoxUnit(rest, unit, Qt::CaseInsensitive))
        return scaled(number->first, Scale{});
    std::optional<Scale> scale = prefixScale(rest.at(0));
    if (!scale && metres && rest.at(0) == u'c')
        scale = Scale{1, 1e2};
    if (!scale)
        return std::nullopt;
    const QString after = rest.mid(1);
    if (after.isEmpty())
        return scaled(number->first, *scale);
    if (!isBoxUnit(after, unit, Qt::CaseInsensitive))
        return std::nullopt;
    // Milli or mega before a unit in another case than its own ('10 mhz',
    // '5 MS'): either could be meant.
    const bool milliOrMega = rest.at(0) == u'm' || rest.at(0) == u'M';
    if (milliOrMega && !isBoxUnit(after, unit, Qt::CaseSensitive))
        return std::nullopt;
    return scaled(number->first, *scale);
}

}  // namespace PanelText

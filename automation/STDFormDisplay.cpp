// The statistics window's lines and labels, and the unit switch.
#include "automation/PhaseStatistics.h"
#include "automation/RTFBoxManager.h"
#include "automation/STDForm.h"
#include "link/common/StringOp.h"

#include <QLabel>
#include <QRadioButton>
#include <QTextEdit>

namespace {

// Colour number for white; every line in both boxes is written in it.
constexpr qint32 kWhite = 0xFFFFFF;

// Formats with a Format pattern. "#.0#" keeps one or two decimals and "#.00#" two or three:
// -2.5812 with "#.0#" gives "-2.58".
QString F(double value, const QString& unit, const char* pattern)
{
    return PhaseStatistics::FormatValue(value, unit, QLatin1String(pattern));
}

}  // namespace

void STDForm::showMeasurement(qint16 n, double lvlVal, double stdDevLevel, double phaseVal, double stdDevPhase)
{
    // Phases arrive in radians. The shown value p is converted with kDegreesPerRadian unless
    // radians are selected. refPhase is already stored in the selected unit.
    const bool radians = optRadians->isChecked();
    const double p = radians ? phaseVal : phaseVal * PhaseStatistics::kDegreesPerRadian;
    const QString dBm = QStringLiteral("dBm");
    const QString dB = QStringLiteral("dB");
    // Measurement 1 goes to the reference box and every later one to rtfReceive, with row number n
    // - 1, so measurement 2 is row 1.
    QTextEdit* box = n == 1 ? refMeasBox : rtfReceive;
    auto add = [box](const QString& text, qint16 size = 12, bool addCr = false) {
        RTFBoxManager::AddTextToRTFBox(box, text, size, false, kWhite, addCr);
    };
    // Example: n 2 gives "[ 1] " and n 11 gives "[10]".
    if (n > 1) {
        const QString row = QString::number(n - 1);
        // Two-digit rows lose the blanks that line up the one-digit rows.
        add(n <= 10 ? QString(QStringLiteral("[ ") + row + QStringLiteral("] "))
                    : QString(QLatin1Char('[') + row + QLatin1Char(']')),
            11);
    }
    // Only later measurements update lblMeanLevel and show the level as a difference to
    // refMeasLevel. Example: 3.2 dBm against a 5 dBm reference shows "Level: -1.8 dB".
    if (n == 1) {
        add(QStringLiteral("Level: ") + F(lvlVal, dBm, "#.0#") + QStringLiteral("\t\t"));
    } else {
        lblMeanLevel->setText(F(lvlVal, dBm, "#.0#"));
        add(QStringLiteral("Level: ") + F(lvlVal - refMeasLevel, dB, "#.0#") + QStringLiteral("\t\t"));
    }
    lblStdLevel->setText(F(stdDevLevel, dB, "#.0#"));
    add(QStringLiteral("Std Dev Lvl: ") + F(stdDevLevel, dB, "#.0#") + QStringLiteral("\t\t"));
    // The label always shows the absolute phase, while a later measurement's line shows p -
    // refPhase.
    lblMeanPhase->setText(F(p, QString(), "#.0#"));
    if (n == 1)
        add(QStringLiteral("Phase: ") + F(p, QString(), "#.0#") + QLatin1Char('\t'));
    else
        add(QStringLiteral("Phase: ") + F(p - refPhase, QString(), "#.0#") + QStringLiteral("\t\t"));
    // stdDevPhase arrives already in the selected unit, so it is not converted here. The reference
    // line names that unit.
    if (n == 1) {
        lblStdPhase->setText(F(stdDevPhase, QString(), "#.0#"));
        const QString label = radians ? QStringLiteral("Phase Std Dev(rad): ") : QStringLiteral("Phase Std Dev(deg): ");
        add(label + F(stdDevPhase, QString(), "#.00#"));
    } else {
        lblStdPhase->setText(F(stdDevPhase, QString(), "#.00#"));
        // Only later measurements end their line; the reference box gets no line end.
        add(QStringLiteral("Phase Std Dev: ") + F(stdDevPhase, QString(), "#.0#"), 12, true);
    }
}

void STDForm::optDegrees_Click()
{
    // The labels are read back from their own text, so each switch rounds to the shown decimals.
    // Example: a label of 0.5 becomes 0.5 × 180 / 3.14159265 ≈ 28.648 and shows "28.65".
    const double factor = 180 / piValue;
    lblStdPhase->setText(F(StringOp::ParseDouble(lblStdPhase->text()) * factor, QString(), "#.0#"));
    // refPhase changes unit together with the labels, so later differences come out in the new
    // unit.
    refPhase *= factor;
    lblMeanPhase->setText(F(StringOp::ParseDouble(lblMeanPhase->text()) * factor, QString(), "#.0#"));
}

void STDForm::optRadians_Click()
{
    // The inverse factor; radians are shown with two or three decimals.
    const double factor = piValue / 180;
    lblStdPhase->setText(F(StringOp::ParseDouble(lblStdPhase->text()) * factor, QString(), "#.00#"));
    refPhase *= factor;
    lblMeanPhase->setText(F(StringOp::ParseDouble(lblMeanPhase->text()) * factor, QString(), "#.00#"));
}

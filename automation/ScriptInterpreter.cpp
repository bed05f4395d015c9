#include "automation/ScriptInterpreter.h"

#include "automation/ScriptHost.h"
#include "automation/ScriptMeasurements.h"
#include "link/common/StringOp.h"
#include "platform/apperror.h"
#include "platform/runtime/TextCodec1252.h"
#include "platform/runtime/VbRuntime.h"

#include <QDir>
#include <QFileInfo>

namespace {
const char kSource[] = "SpecialMeasForm";
constexpr qint32 kOverflow = 6;

ScriptStatisticsWindow& noStatistics()
{
    static ScriptStatisticsWindow none;
    return none;
}

[[noreturn]] void overflow()
{
    throw platform::AppError(kOverflow, QLatin1String(kSource), QStringLiteral("Overflow"));
}
}  // namespace

ScriptInterpreter::ScriptInterpreter(ScriptHost& host, ScriptFrontPanel& frontPanel)
    : m_host(host), m_frontPanel(frontPanel)
{}

ScriptInterpreter::~ScriptInterpreter() = default;

void ScriptInterpreter::setMeasurements(ScriptMeasurements* measurements) { m_measurements = measurements; }
void ScriptInterpreter::setStatistics(ScriptStatisticsWindow* statistics) { m_statistics = statistics; }

ScriptStatisticsWindow& ScriptInterpreter::statistics() { return m_statistics ? *m_statistics : noStatistics(); }

QString ScriptInterpreter::argument(const QString& keyword) const
{
    const QString rest = m_line.startsWith(keyword) ? m_line.mid(keyword.size()) : m_line;
    return vb::Trim(rest);
}

QString ScriptInterpreter::fileNameArgument(const QString& keyword) const
{
    QString name = vb::Trim(m_entry);
    if (name.startsWith(keyword, Qt::CaseInsensitive))
        name = name.mid(keyword.size());
    name = vb::Trim(name);
    if (name.isEmpty())
        return {};
    // Scripts written on Windows name their files with "\".
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(name).isAbsolute())
        return QDir::cleanPath(name);
    return QDir::cleanPath(QDir(m_host.scriptFolder()).filePath(name));
}

QString ScriptInterpreter::upperCase(const QString& text)
{
    QString result = text;
    for (qsizetype k = 0; k < result.size(); ++k) {
        const QChar c = result.at(k);
        const QString upper = QString(c).toUpper();
        if (upper.size() != 1 || upper.at(0) == c)
            continue;
        // A character the code page lacks would be written as "?".
        if (TextCodec1252::decode(TextCodec1252::encode(upper)) != upper)
            continue;
        result[k] = upper.at(0);
    }
    return result;
}

double ScriptInterpreter::readNumber(const QString& text) { return StringOp::ParseDouble(text); }

qint16 ScriptInterpreter::toInt16(double value)
{
    const auto v = vb::ToInt16(value);
    if (!v)
        overflow();
    return *v;
}

qint32 ScriptInterpreter::toInt32(double value)
{
    const auto v = vb::ToInt32(value);
    if (!v)
        overflow();
    return *v;
}

QString ScriptInterpreter::removeBlanksFromFileName(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    QString fileName = path.mid(slash + 1);
    fileName.remove(QLatin1Char(' '));
    return path.left(slash + 1) + fileName;
}

void ScriptInterpreter::cmdExecute_Click() {}
void ScriptInterpreter::cmdStop_Click() {}
void ScriptInterpreter::cmdNext_Click() {}
void ScriptInterpreter::chkStep_Click(bool) {}
void ScriptInterpreter::chkSave_Click(bool) {}

void ScriptInterpreter::saveValue(const QString&, const QString&) {}

void ScriptInterpreter::BuildOutputFileName(qint16 index, bool returnTemplate, const QString& text, QString& templ)
{
    if (!templ.isEmpty()) {
        fileNameTemplate = templ;
        DataFileNameSpec = templ;
        DataFileNameSpec.replace(QLatin1Char('*'), text);
    } else if (!text.isEmpty()) {
        fileNameTemplate = DataFileNameSpec;
        DataFileNameSpec.replace(QLatin1Char('*'), text);
    } else {
        fileNameTemplate = DataFileNameSpec;
        DataFileNameSpec.replace(QLatin1Char('*'), QString::number(index));
        if (returnTemplate)
            templ = fileNameTemplate;
    }
    // Blanks in a folder's name are part of the path the user chose.
    DataFileNameSpec = removeBlanksFromFileName(DataFileNameSpec);
}

void ScriptInterpreter::RestoreOutputFileName()
{
    if (hasFileNameTemplate)
        DataFileNameSpec = fileNameTemplate;
}

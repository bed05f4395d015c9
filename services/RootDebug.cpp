#include "services/RootDebug.h"

#include "platform/debugoutput.h"
#include "platform/programfolder.h"
#include "platform/runtime/TextCodec1252.h"
#include "platform/runtime/VbRuntime.h"
#include "services/ErrorForm.h"
#include "services/RuntimeError.h"
#include "services/VDStandard.h"

#include <QApplication>
#include <QDir>
#include <QPointer>

namespace {

const QString kIndent(10, u' ');

bool sameProcedure(const CallStackEntry& a, const CallStackEntry& b)
{
    return a.ObjectName == b.ObjectName && a.ControlName == b.ControlName && a.ProcedureName == b.ProcedureName;
}

}  // namespace

RootDebug::RootDebug(QObject* parent) : QObject(parent), m_callStackEntries(11)
{
    const QString stamp = VDStandard::currentDateTime().toString(QStringLiteral("yyyy_MM_dd_HH_mm_ss"));
    m_fileName = QDir(platform::programFolder()).filePath(QStringLiteral("ELOG_") + stamp + QStringLiteral(".log"));
}

RootDebug::~RootDebug() { closeLog(); }

void RootDebug::setFileLogEnabled(bool on)
{
    m_fileLogEnabled = on;
    CheckFileAccess();
}

void RootDebug::setFileName(const QString& path)
{
    // Lines after the change belong in the newly named file.
    if (path != m_fileName)
        closeLog();
    m_fileName = path;
    CheckFileAccess();
}

bool RootDebug::LogRuntimeError(const QString& FileName, const QString& ComponentName, const QString& FunctionName,
                                const QString& AdditionalInfos)
{
    CallStackEntry entry;
    entry.ObjectName = FileName;
    entry.ControlName = ComponentName;
    entry.ProcedureName = FunctionName;
    entry.Info = AdditionalInfos;
    WriteLogEntry(7, entry);
    return false;
}

bool RootDebug::LogMessage(qint32 Level, const QString& Source, const QString& Description)
{
    CallStackEntry entry;
    entry.ProcedureName = Source;
    entry.Info = Description;
    WriteLogEntry(Level, entry);
    return false;
}

bool RootDebug::Push(const QString& FileName, const QString& ComponentName, const QString& FunctionName)
{
    ++m_stackTop;
    if (m_stackTop >= m_callStackEntries.size())
        m_callStackEntries.resize(m_callStackEntries.size() + 10);
    CallStackEntry& e = m_callStackEntries[m_stackTop];
    e.ObjectName = FileName;
    e.ControlName = ComponentName;
    e.ProcedureName = FunctionName;
    // A reused slot must not show an earlier procedure's info.
    e.Info.clear();
    e.Time = VDStandard::GetCurrentSystemTime();
    if (m_logPushPop)
        WriteLogLine(QString(m_stackTop + 9, u' ') + u'>' + FormatStackEntry(e));
    return false;
}

void RootDebug::PushInfo(const QString& Text)
{
    if (m_stackTop >= 0)
        m_callStackEntries[m_stackTop].Info = Text;
}

void RootDebug::Pop()
{
    if (m_stackTop < 0)
        return;
    const qint32 oldTop = m_stackTop;
    --m_stackTop;
    if (m_logPushPop)
        WriteLogLine(QString(oldTop + 9, u' ') + u'<');
}

QString RootDebug::GetLevelText(qint32 LevelNum)
{
    static const char* const names[] = {"Debug", "Info", "Notice", "Warning", "Error", "Critical", "Alert", "Fatal"};
    if (LevelNum < 0 || LevelNum > 7)
        return QStringLiteral("Unknown");
    return QString::fromLatin1(names[LevelNum]);
}

QStringList RootDebug::CallStackText() const
{
    QStringList out;
    for (qint32 i = 0; i <= m_stackTop; ++i)
        out.append(FormatStackEntry(m_callStackEntries[i]));
    return out;
}

void RootDebug::WriteLogEntry(qint32 Level, const CallStackEntry& entry)
{
    QString timeText;
    if (m_fileTimeStamping)
        timeText = VDStandard::GetISOTimeString(VDStandard::GetCurrentSystemTime());
    if (!m_fileAccessible) {
        reportInaccessible();
        return;
    }
    // A log that cannot be opened (a folder that is not writable) counts as
    // inaccessible: the entry is dropped before it touches the stack.
    if (m_fileLogEnabled && !m_logStream.isOpen() && !openLog()) {
        reportInaccessible();
        return;
    }
    ++m_entryDepth;

    // Levels outside 0-7 would break the seven columns of the mark.
    const int marks = qBound(0, Level, 7);
    const QChar markChar = Level >= m_firstCritic ? u'*' : u'.';
    const QString mark = QString(7 - marks, u' ') + QString(marks, markChar);

    bool pushed = false;
    if (m_stackTop < 0 || !sameProcedure(m_callStackEntries[m_stackTop], entry)) {
        Push(entry.ObjectName, entry.ControlName, entry.ProcedureName);
        pushed = true;
    }

    WriteLogLine(mark + GetLevelText(Level));
    if (!timeText.isEmpty())
        WriteLogLine(kIndent + QStringLiteral("TIME        : ") + timeText);
    if (Level == 7) {
        const RuntimeError err = CurrentRuntimeError();
        WriteLogLine(kIndent + QStringLiteral("SOURCE      : ") + m_callStackEntries[m_stackTop].ProcedureName);
        // The entry's own additional information, not a field of the stack.
        WriteLogLine(kIndent + QStringLiteral("DESCRIPTION : ") + entry.Info);
        WriteLogLine(kIndent + QStringLiteral("ERROR NUMBER: ") + QString::number(err.number) + u'('
                     + vb::Trim(err.description) + u')');
        WriteLogLine(kIndent + QStringLiteral("ERROR SOURCE: ") + vb::Trim(err.source));
        WriteCallStack(QString(24, u' '));
        ShowErrorWindow();
    } else {
        WriteLogLine(kIndent + QStringLiteral("SOURCE      : ") + entry.ProcedureName);
        WriteLogLine(kIndent + QStringLiteral("DESCRIPTION : ") + entry.Info);
    }

    if (pushed)
        Pop();
    --m_entryDepth;
    if (m_fileSafeLogMode && m_fileLogEnabled)
        closeLog();
}

void RootDebug::WriteLogLine(const QString& text)
{
    if (m_fileLogEnabled) {
        // Push and pop lines also come outside an entry, when the file is closed.
        if (!m_logStream.isOpen() && !openLog()) {
            reportInaccessible();
        } else {
            m_logStream.write(TextCodec1252::encode(text) + QByteArrayLiteral("\r\n"));
            // On disk at once: a fatal entry waits in the dialog, and the
            // program may be killed there.
            m_logStream.flush();
            if (m_entryDepth == 0 && m_fileSafeLogMode)
                closeLog();
        }
    }
    if (m_debuggerLogEnabled)
        platform::outputDebugString(text);
}

void RootDebug::WriteCallStack(const QString& prefix)
{
    for (qint32 i = 0; i <= m_stackTop; ++i)
        WriteLogLine(prefix + QString(i, u' ') + u'>' + FormatStackEntry(m_callStackEntries[i]));
}

QString RootDebug::FormatStackEntry(const CallStackEntry& entry)
{
    QString text = entry.ObjectName + u'.';
    if (!entry.ControlName.isEmpty())
        text += entry.ControlName + u'_';
    text += entry.ProcedureName;
    if (!entry.Info.isEmpty())
        text += QStringLiteral(" <") + entry.Info + u'>';
    return text;
}

void RootDebug::ShowErrorWindow()
{
    // Without a widget application (a console tool) there is no dialog to show.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    const QStringList stack = CallStackText();
    // A window shown beside a running modal dialog gets no input unless it
    // belongs to that dialog.
    QPointer<ErrorForm> form = new ErrorForm(QApplication::activeModalWidget());
    form->DisplayError(CurrentRuntimeError(), stack);
    // The modal parent may have taken the form with it while it waited.
    delete form.data();
}

bool RootDebug::openLog()
{
    if (m_logStream.isOpen())
        return true;
    m_logStream.setFileName(m_fileName);
    return !m_fileName.isEmpty() && m_logStream.open(QIODevice::WriteOnly | QIODevice::Append);
}

void RootDebug::closeLog()
{
    if (m_logStream.isOpen())
        m_logStream.close();
}

void RootDebug::reportInaccessible()
{
    Q_EMIT DebuggerError(QStringLiteral("Could not access debugger file ") + m_fileName);
}

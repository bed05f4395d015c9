#pragma once
// The diagnostic log: levelled entries (0 Debug .. 7 Fatal) with a call stack
// of the running procedures. Entries go to a log file (CR LF, Windows-1252,
// flushed line by line) and, if wanted, to the debugger output; a fatal entry
// also writes the run-time error and the call stack and opens the crash-report
// dialog, returning only after its OK.
//
// Until FileName or FileLogEnabled is assigned the log counts as inaccessible:
// every entry then only raises DebuggerError. GUI thread only.
#include "services/SystemTime.h"

#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

struct CallStackEntry {
    QString ObjectName;
    QString ControlName;
    QString ProcedureName;
    QString Unused;
    QString Info;
    SYSTEMTIME Time;
};

class RootDebug : public QObject {
    Q_OBJECT
public:
    explicit RootDebug(QObject* parent = nullptr);
    ~RootDebug() override;

    bool FileLogEnabled() const { return m_fileLogEnabled; }
    void setFileLogEnabled(bool on);
    QString FileName() const { return m_fileName; }
    void setFileName(const QString& path);
    bool FileTimeStamping() const { return m_fileTimeStamping; }
    void setFileTimeStamping(bool on) { m_fileTimeStamping = on; }
    // Stored only; nothing filters by it.
    qint32 FileLogLevel() const { return m_fileLogLevel; }
    void setFileLogLevel(qint32 level) { m_fileLogLevel = level; }
    // Closes the log file after every entry.
    bool FileSafeLogMode() const { return m_fileSafeLogMode; }
    void setFileSafeLogMode(bool on) { m_fileSafeLogMode = on; }
    // Lowest level marked with "*" instead of ".".
    qint32 FirstCritic() const { return m_firstCritic; }
    void setFirstCritic(qint32 level) { m_firstCritic = level; }
    bool DebuggerLogEnabled() const { return m_debuggerLogEnabled; }
    void setDebuggerLogEnabled(bool on) { m_debuggerLogEnabled = on; }
    bool LogPushPop() const { return m_logPushPop; }
    void setLogPushPop(bool on) { m_logPushPop = on; }
    // Stored only; every fatal entry opens the crash-report dialog.
    bool ShowRuntimeWindow() const { return m_showRuntimeWindow; }
    void setShowRuntimeWindow(bool on) { m_showRuntimeWindow = on; }

    // A fatal entry for the given procedure. Returns only after the crash
    // dialog's OK; always false. Callers pass "" for no ComponentName.
    bool LogRuntimeError(const QString& FileName, const QString& ComponentName, const QString& FunctionName,
                         const QString& AdditionalInfos = QString());
    // Always false.
    bool LogMessage(qint32 Level, const QString& Source, const QString& Description);
    // Always false.
    bool Push(const QString& FileName, const QString& ComponentName, const QString& FunctionName);
    void PushInfo(const QString& Text);
    // Does nothing on an empty stack.
    void Pop();
    static QString GetLevelText(qint32 LevelNum);

    // The stack as the crash report shows it, outermost first.
    QStringList CallStackText() const;
    qint32 StackDepth() const { return m_stackTop + 1; }

Q_SIGNALS:
    void DebuggerError(const QString& Message);

private:
    void WriteLogEntry(qint32 Level, const CallStackEntry& entry);
    void WriteLogLine(const QString& text);
    void WriteCallStack(const QString& prefix);
    static QString FormatStackEntry(const CallStackEntry& entry);
    void CheckFileAccess() { m_fileAccessible = true; }
    void ShowErrorWindow();
    bool openLog();
    void closeLog();
    void reportInaccessible();

    bool m_fileLogEnabled = false;
    QString m_fileName;
    bool m_fileTimeStamping = false;
    qint32 m_fileLogLevel = 7;
    bool m_fileSafeLogMode = true;
    qint32 m_firstCritic = 4;
    bool m_debuggerLogEnabled = false;
    bool m_logPushPop = false;
    bool m_showRuntimeWindow = true;

    bool m_fileAccessible = false;
    QFile m_logStream;
    qint32 m_stackTop = -1;
    QVector<CallStackEntry> m_callStackEntries;
    // Entries being written (a fatal entry's dialog lets a second one start).
    int m_entryDepth = 0;
};

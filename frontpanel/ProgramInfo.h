#pragma once
// What the program knows about its own start: its version (from the build)
// and the words of its command line. Tests replace both. GUI thread only.
#include <QString>
#include <QStringList>

namespace ProgramInfo {

struct Version {
    int major = 0;
    int minor = 0;
    int revision = 0;
};

Version programVersion();
// Replaces the build's version until restoreProgramVersion.
void setProgramVersion(const Version& v);
void restoreProgramVersion();

// The command line without the program's path, words joined by blanks and
// upper-cased, as the start-up searches it.
QString commandLineUpper();
// The command line without the program's path, words joined by blanks, as
// given (the about dialog reads its "CVI" fields from it).
QString commandLine();
// The same from a full argument list whose first entry is the program.
QString commandWordsOf(const QStringList& argv);
// Replaces the arguments (without the program path); restoreCommandLine
// goes back to the process's own.
void setCommandLineArguments(const QStringList& args);
void restoreCommandLine();

// The program file's full path (the autostart entry starts it); tests
// replace it.
QString programFilePath();
void setProgramFilePath(const QString& path);

// "Valdane Panelcast v1.2.3"; the revision only when it is not 0.
QString windowTitle(const Version& v);

}  // namespace ProgramInfo

// Start-up of the front panel and its one-second clock.
#include "frontpanel/ControllerForm.h"
#include "frontpanel/ProgramInfo.h"
#include "link/KVX3Variables.h"
#include "platform/backcolor.h"
#include "platform/formsdate.h"
#include "platform/graph/CWGraph.h"
#include "platform/messagebox.h"
#include "platform/timerlib.h"
#include "services/DebugIf.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

void ControllerForm::Form_Load()
{
    // The clock shows the time of day until a connection starts.
    TimeLabel->setText(platform::formatTimeHhNnSs(platform::formsNow()));
    UpNow->setEnabled(true);
    // The panel starts with no menu open, in analyzer mode, at the first
    // waterfall row; the constants are compile-time values.
    PreviousState = 0;
    State = 0;
    InstrumentMode = ANALYZER;
    YVectorVal = 0;
    // A fresh pacing timer for the continuous view and a fresh debug switch.
    X2 = std::make_unique<platform::TimerObject>();
    DebugIt.renew();
    // The span before any change is the one the settings record holds.
    LastSpan = KVX3Variables::Settings.Span;
    // The soft-key panel starts in get mode.
    GetOption->setChecked(true);
    // The store of program settings is named after the application.
    QCoreApplication::setApplicationName(QStringLiteral("Panelcast"));
    // Not connected yet: no link picture and no cursor on the graph.
    ConnectedPic->hide();
    for (int i = 1; i <= CWGraph1->CursorsCount(); ++i)
        CWGraph1->Cursors(i).setVisible(false);
    // The soft-key panel opens on the FREQ menu, its first key marked.
    const QString crlf = QStringLiteral("\r\n");
    setSoftKeyCaption(0, QStringLiteral("CENTER") + crlf + QStringLiteral("FREQ"));
    setSoftKeyCaption(1, QStringLiteral("MANUAL") + crlf + QStringLiteral("SPAN"));
    setSoftKeyCaption(2, QStringLiteral("START") + crlf + QStringLiteral("FREQ"));
    setSoftKeyCaption(3, QStringLiteral("STOP") + crlf + QStringLiteral("FREQ"));
    setSoftKeyCaption(4, QStringLiteral("FREQ") + crlf + QStringLiteral("OFFSET"));
    SetTextFieldsAndFrames(Freq);
    SetSoftButtonsColor(0);
    // Nothing to save or record before a trace; the 3-D key shows off.
    SaveCurrentView->setEnabled(false);
    RecordData->setEnabled(false);
    platform::setBackColor(cmd3D, 0xE0E0E0);
    // "BUTTON" on the command line shows the Direct Connect button.
    const QString words = ProgramInfo::commandLineUpper();
    DebugIt->STAT = words.contains(QLatin1String("BUTTON"));
    if (DebugIt->STAT)
        ImmConnect->show();
    // The window title carries the program's version.
    setWindowTitle(ProgramInfo::windowTitle(ProgramInfo::programVersion()));
    // "SERVER" on the command line starts the relay server and marks the
    // start-up entry; the debug switch ends up holding that test.
    DebugIt->STAT = words.contains(QLatin1String("SERVER"));
    UtilityStartup->setChecked(DebugIt->STAT);
    if (DebugIt->STAT)
        StartAsServer();
    // The protocol's time-outs start from here.
    KVX3Variables::Settings.StopWatch = platform::StopWatch();
    KVX3Variables::Settings.ReceiveStopWatch = platform::StopWatch();
    // Cursor 1 is the marker, cursor 2 the delta marker; both hidden and
    // moved by dragging.
    CWGraph1->CursorsRemoveAll();
    CWCursor& marker = CWGraph1->CursorsAdd();
    marker.setColor(0xFFFF00);
    marker.setVisible(false);
    CWCursor& delta = CWGraph1->CursorsAdd();
    delta.setColor(0x00FF00);
    delta.setVisible(false);
    CWGraph1->setTrackMode(CWGraph::TrackCursors);
}

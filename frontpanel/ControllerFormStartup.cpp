// Start-up of the front panel and its one-second clock.
#include "platform/graph/CWGraph.h"
#include "frontpanel/ControllerForm.h"
#include "frontpanel/ProgramInfo.h"
#include "link/KVX3Variables.h"
#include "platform/backcolor.h"
#include "platform/formsdate.h"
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
    // 1. The clock shows the time of day until a connection starts.
    TimeLabel->setText(platform::formatTimeHhNnSs(platform::formsNow()));
    UpNow->setEnabled(true);
    // 2. The constants are compile-time values; only the variables change.
    PreviousState = 0;
    State = 0;
    InstrumentMode = ANALYZER;
    YVectorVal = 0;
    // 3.
    X2 = std::make_unique<platform::TimerObject>();
    DebugIt.renew();
    // 4.
    LastSpan = KVX3Variables::Settings.Span;
    // 5.
    GetOption->setChecked(true);
    // 6. The store of program settings is named after the application.
    QCoreApplication::setApplicationName(QStringLiteral("Panelcast"));
    // 7.
    ConnectedPic->hide();
    for (int i = 1; i <= CWGraph1->CursorsCount(); ++i)
        CWGraph1->Cursors(i).setVisible(false);
    // 8.
    const QString crlf = QStringLiteral("\r\n");
    setSoftKeyCaption(0, QStringLiteral("CENTER") + crlf + QStringLiteral("FREQ"));
    setSoftKeyCaption(1, QStringLiteral("MANUAL") + crlf + QStringLiteral("SPAN"));
    setSoftKeyCaption(2, QStringLiteral("START") + crlf + QStringLiteral("FREQ"));
    setSoftKeyCaption(3, QStringLiteral("STOP") + crlf + QStringLiteral("FREQ"));
    setSoftKeyCaption(4, QStringLiteral("FREQ") + crlf + QStringLiteral("OFFSET"));
    SetTextFieldsAndFrames(Freq);
    SetSoftButtonsColor(0);
    // 9.
    SaveCurrentView->setEnabled(false);
    RecordData->setEnabled(false);
    platform::setBackColor(cmd3D, 0xE0E0E0);
    // 10.
    const QString words = ProgramInfo::commandLineUpper();
    DebugIt->STAT = words.contains(QLatin1String("BUTTON"));
    if (DebugIt->STAT)
        ImmConnect->show();
    // 11.
    setWindowTitle(ProgramInfo::windowTitle(ProgramInfo::programVersion()));
    // 12. The flag ends up holding the "SERVER" test.
    DebugIt->STAT = words.contains(QLatin1String("SERVER"));
    UtilityStartup->setChecked(DebugIt->STAT);
    if (DebugIt->STAT)
        StartAsServer();
    // 13. The protocol's time-outs start from here.
    KVX3Variables::Settings.StopWatch = platform::StopWatch();
    KVX3Variables::Settings.ReceiveStopWatch = platform::StopWatch();
    // 14. Cursor 1 is the marker, cursor 2 the delta marker.
    CWGraph1->CursorsRemoveAll();
    CWCursor& marker = CWGraph1->CursorsAdd();
    marker.setColor(0xFFFF00);
    marker.setVisible(false);
    CWCursor& delta = CWGraph1->CursorsAdd();
    delta.setColor(0x00FF00);
    delta.setVisible(false);
    CWGraph1->setTrackMode(CWGraph::TrackCursors);
}

void ControllerForm::StartAsServer() { UtilityServer_Click(); }

void ControllerForm::UtilityServer_Click()
{
    StartT = 0;
    UpNow->setEnabled(true);
    // The relay server window is not part of this build.
    platform::showMessageBox(QStringLiteral("Server mode is not available in this build."),
                             platform::MsgIcon::Information);
}

void ControllerForm::UpNow_Timer()
{
    // The relay watchdog joins here with the relay server window.
    TimeLabel->setText(platform::formatTimeHhNnSs(platform::formsNow() - StartT));
}

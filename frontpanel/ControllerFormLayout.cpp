// The front panel's controls and menus: what exists, its name, caption and
// start state. Behaviour is connected elsewhere.
#include "frontpanel/ButtonImage.h"
#include "frontpanel/ControllerForm.h"
#include "link/KVXBas.h"
#include "platform/backcolor.h"
#include "platform/graph/CWGraph.h"
#include "platform/lockablecombobox.h"
#include "platform/socketcontrol.h"
#include "platform/timerlib.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Sets the object name and returns the same pointer with its own type, so a widget can be created,
// named and stored in one expression.
template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QPushButton* button(const char* name, const QString& caption) { return named(new QPushButton(caption), name); }

// A flat, auto-raised tool button whose picture is set by name. StrongFocus lets it take focus
// both by tab and by click.
QToolButton* hardKey(const char* name, const char* picture)
{
    auto* b = named(new QToolButton, name);
    setButtonPicture(b, QLatin1String(picture));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

// A small status picture: a filled circle with a text.
QPixmap statusPicture(const QColor& colour, const QString& text)
{
    // A 96 by 22 pixmap on a transparent fill: a 14-pixel circle at the left and the text in the
    // 74 pixels from x 22 onward, vertically centred.
    QPixmap pm(96, 22);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    // The outline is the fill colour darkened, so the circle keeps an edge against a light
    // background.
    p.setPen(colour.darker(150));
    p.drawEllipse(QRectF(3, 4, 14, 14));
    p.setPen(Qt::black);
    p.drawText(QRect(22, 0, 74, 22), Qt::AlignVCenter | Qt::AlignLeft, text);
    return pm;
}

// A 22-pixel transparent picture holding a red cross of two 3-pixel diagonals, used as the icon of
// Command1.
QPixmap unplugPicture()
{
    QPixmap pm(22, 22);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(180, 0, 0), 3));
    p.drawLine(5, 5, 17, 17);
    p.drawLine(17, 5, 5, 17);
    return pm;
}
}  // namespace

// The outer layout stacks a top row (graph column, soft-key panel and key column) above the link
// bar. The top row gets stretch 1, so it takes all the extra height.
void ControllerForm::buildControls()
{
    auto* central = new QWidget;
    central->setObjectName(QStringLiteral("centralPanel"));
    auto* outer = new QVBoxLayout(central);
    auto* top = new QHBoxLayout;
    outer->addLayout(top, 1);

    // Graph and its buttons and readouts.
    auto* graphColumn = new QVBoxLayout;
    auto* graphBar = new QHBoxLayout;
    CFLabel = named(new QLabel(QStringLiteral("Center:")), "CFLabel");
    SpanLabel = named(new QLabel(QStringLiteral("Span:")), "SpanLabel");
    cmdZoom = button("cmdZoom", QStringLiteral("Zoom"));
    cmd3D = button("cmd3D", QStringLiteral("3D"));
    // Both buttons start in the idle back colour, matching the state cmdZoom_Click and cmd3D_Click
    // expect: caption "Zoom" with no zoom active and the waterfall hidden.
    platform::setBackColor(cmdZoom, 0xE0E0E0);
    platform::setBackColor(cmd3D, 0xE0E0E0);
    graphBar->addWidget(CFLabel);
    graphBar->addSpacing(24);
    graphBar->addWidget(SpanLabel);
    graphBar->addStretch(1);
    graphBar->addWidget(cmdZoom);
    graphBar->addWidget(cmd3D);
    graphColumn->addLayout(graphBar);
    CWGraph1 = named(new CWGraph, "CWGraph1");
    // A minimum size keeps the graph usable when the side panels take most of the width.
    CWGraph1->setMinimumSize(520, 340);
    // The trigger-level line, shown when a video trigger is set.
    CWGraph1->AnnotationsAdd(QStringLiteral("Trigger"));
    graphColumn->addWidget(CWGraph1, 1);
    auto* readouts = new QHBoxLayout;
    MarkerLabel = named(new QLabel, "MarkerLabel");
    DeltaLabel = named(new QLabel, "DeltaLabel");
    // The marker and delta readouts share the row's width equally.
    readouts->addWidget(MarkerLabel, 1);
    readouts->addWidget(DeltaLabel, 1);
    graphColumn->addLayout(readouts);
    top->addLayout(graphColumn, 1);

    top->addWidget(buildSoftKeyPanel());
    top->addWidget(buildKeyColumn());
    outer->addWidget(buildLinkBar());
    setCentralWidget(central);

    // The timer is created disabled with a 1000 ms interval; it ticks only once something enables
    // it.
    UpNow = new platform::TimerObject(this);
    UpNow->setObjectName(QStringLiteral("UpNow"));
    UpNow->setEnabled(false);
    UpNow->setInterval(1000);

    TCPSocket = new platform::SocketControl(this);
    TCPSocket->setObjectName(QStringLiteral("TCPSocket"));
    // Hands the socket to KVXBas, so the link code and this form use the same socket object.
    KVXBas::setTCPSocket(TCPSocket);
}

QWidget* ControllerForm::buildSoftKeyPanel()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("softKeyPanel"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    // Builds five rows, each holding a frame (the value field) in column 0 and its soft key in
    // column 1. Index i names the members of all four arrays alike, e.g. SoftFrame_2 with
    // SoftKey_2.
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(i);
        SoftFrame[i] = new QGroupBox;
        SoftFrame[i]->setObjectName(QStringLiteral("SoftFrame_") + n);
        SoftFrame[i]->setMinimumWidth(150);
        auto* cell = new QGridLayout(SoftFrame[i]);
        ChoiceBox[i] = new platform::LockableComboBox;
        ChoiceBox[i]->setObjectName(QStringLiteral("ChoiceBox_") + n);
        // Only the menu's own entries: an editable list would take a typed
        // word as a new entry and send it as a position no menu offers.
        ChoiceBox[i]->setEditable(false);
        SoftTextBox[i] = new QLineEdit;
        SoftTextBox[i]->setObjectName(QStringLiteral("SoftTextBox_") + n);
        // The list and the box share one place; the box lies on top.
        cell->addWidget(ChoiceBox[i], 0, 0);
        cell->addWidget(SoftTextBox[i], 0, 0);
        // With the list hidden, the text box is the visible control at start; code that shows the
        // list must hide the box, since they sit in the same cell.
        ChoiceBox[i]->hide();
        SoftKey[i] = new QPushButton;
        SoftKey[i]->setObjectName(QStringLiteral("SoftKey_") + n);
        SoftKey[i]->setMinimumSize(84, 52);
        grid->addWidget(SoftFrame[i], i, 0);
        grid->addWidget(SoftKey[i], i, 1);
    }
    // An exclusive Get/Set pair with Get checked, placed hidden in row 5 under the soft keys.
    GetOption = named(new QRadioButton(QStringLiteral("Get")), "GetOption");
    SetOption = named(new QRadioButton(QStringLiteral("Set")), "SetOption");
    auto* getSet = new QButtonGroup(panel);
    getSet->setExclusive(true);
    getSet->addButton(GetOption);
    getSet->addButton(SetOption);
    GetOption->setChecked(true);
    GetOption->hide();
    SetOption->hide();
    grid->addWidget(GetOption, 5, 0);
    grid->addWidget(SetOption, 5, 1);
    // The stretch on row 6 pushes the soft-key rows to the top of the panel.
    grid->setRowStretch(6, 1);
    return panel;
}

QWidget* ControllerForm::buildKeyColumn()
{
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("keyColumn"));
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);

    // Play keys; Stop sits at the upper right, red.
    auto* play = new QHBoxLayout;
    PlaySingleButton = button("PlaySingleButton", QStringLiteral("Single"));
    PlayContinuousButton = button("PlayContinuousButton", QStringLiteral("Continuous"));
    StopButton = button("StopButton", QStringLiteral("STOP"));
    platform::setBackColor(StopButton, 255);
    StopButton->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(220, 0, 0); "
                                             "color: white; font-weight: bold; }"));
    // Stop stays hidden until setPlaybackMode(true) shows it in place of Continuous.
    StopButton->hide();
    play->addWidget(PlaySingleButton);
    play->addWidget(PlayContinuousButton);
    play->addWidget(StopButton);
    v->addLayout(play);

    auto* keys = new QGridLayout;
    FrequencyButton = hardKey("FrequencyButton", "freq_y");
    SpanButton = hardKey("SpanButton", "span_y");
    AmplitudeButton = hardKey("AmplitudeButton", "ampl_y");
    BWButton = hardKey("BWButton", "band_y");
    SweepButton = hardKey("SweepButton", "sweep_y");
    TraceButton = hardKey("TraceButton", "trace_y");
    MeasButton = hardKey("MeasButton", "meas_y");
    MarkerButton = hardKey("MarkerButton", "marker_y");
    const QList<QToolButton*> hard{FrequencyButton, SpanButton,  AmplitudeButton, BWButton,
                                   SweepButton,     TraceButton, MeasButton,      MarkerButton};
    // Lays the eight keys out three to a row by index: row i/3, column i%3. For example,
    // MarkerButton at index 7 lands in row 2, column 1.
    for (int i = 0; i < hard.size(); ++i)
        keys->addWidget(hard[i], i / 3, i % 3);
    v->addLayout(keys);

    auto* modes = new QGroupBox(QStringLiteral("Mode"));
    modes->setObjectName(QStringLiteral("modeFrame"));
    auto* mg = new QGridLayout(modes);
    // The mode group is owned by the form rather than the panel. Its buttons get ids 1 to 7 in the
    // order of modeChecks, so AnalyzerCheck is 1 and DistFaultCheck is 7.
    modeGroup = new QButtonGroup(this);
    modeGroup->setExclusive(true);
    TrackButton = hardKey("TrackButton", "track_y");
    AnalyzerButton = button("AnalyzerButton", QStringLiteral("ANALYZER"));
    PwrButton = button("PwrButton", QStringLiteral("POWER SENSOR"));
    ChnPwrButton = button("ChnPwrButton", QStringLiteral("CHANNEL POWER"));
    OccBWButton = button("OccBWButton", QStringLiteral("OCC BW"));
    TDMAButton = button("TDMAButton", QStringLiteral("TDMA POWER"));
    DistFaultButton = button("DistFaultButton", QStringLiteral("DIST TO FAULT"));
    AnalyzerCheck = named(new QRadioButton, "AnalyzerCheck");
    TrackingGenCheck = named(new QRadioButton, "TrackingGenCheck");
    PowerSensorCheck = named(new QRadioButton, "PowerSensorCheck");
    ChannelPowerCheck = named(new QRadioButton, "ChannelPowerCheck");
    OccBWCheck = named(new QRadioButton, "OccBWCheck");
    TDMAPowerCheck = named(new QRadioButton, "TDMAPowerCheck");
    DistFaultCheck = named(new QRadioButton, "DistFaultCheck");
    const QList<QWidget*> modeKeys{AnalyzerButton, TrackButton, PwrButton,      ChnPwrButton,
                                   OccBWButton,    TDMAButton,  DistFaultButton};
    for (QWidget* key : modeKeys)
        key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const QList<QRadioButton*> modeChecks{AnalyzerCheck, TrackingGenCheck, PowerSensorCheck, ChannelPowerCheck,
                                          OccBWCheck,    TDMAPowerCheck,   DistFaultCheck};
    // modeKeys and modeChecks are paired by index, so each key sits beside its option button. For
    // example, TrackButton at index 1 pairs with TrackingGenCheck, which has id 2. The two lists
    // must keep the same order.
    for (int i = 0; i < modeKeys.size(); ++i) {
        modeGroup->addButton(modeChecks[i], i + 1);
        mg->addWidget(modeChecks[i], i, 0);
        mg->addWidget(modeKeys[i], i, 1);
    }
    // The option buttons stay narrow beside their keys.
    mg->setColumnStretch(0, 0);
    mg->setColumnStretch(1, 1);
    ResetButton = button("ResetButton", QStringLiteral("PRESET"));
    // PRESET goes in the row after the last mode key, which is row 7, in the key column.
    mg->addWidget(ResetButton, int(modeKeys.size()), 1);
    v->addWidget(modes);

    auto* marker = new QGroupBox(QStringLiteral("Marker"));
    marker->setObjectName(QStringLiteral("markerFrame"));
    auto* mk = new QGridLayout(marker);
    // A four-row grid of two columns; Mkr->Ref sits alone in the last row.
    MarkerCheckBox = named(new QCheckBox(QStringLiteral("Marker On/Off")), "MarkerCheckBox");
    DeltaCheckBox = named(new QCheckBox(QStringLiteral("Delta On/off")), "DeltaCheckBox");
    MarkPkButton = button("MarkPkButton", QStringLiteral("Peak"));
    NextPeakButton = button("NextPeakButton", QStringLiteral("Next Peak"));
    MinPeakButton = button("MinPeakButton", QStringLiteral("Min Peak"));
    MarkToCentButton = button("MarkToCentButton", QStringLiteral("Mkr->CF"));
    MarkToRefButton = button("MarkToRefButton", QStringLiteral("Mkr->Ref"));
    mk->addWidget(MarkerCheckBox, 0, 0);
    mk->addWidget(DeltaCheckBox, 0, 1);
    mk->addWidget(MarkPkButton, 1, 0);
    mk->addWidget(NextPeakButton, 1, 1);
    mk->addWidget(MinPeakButton, 2, 0);
    mk->addWidget(MarkToCentButton, 2, 1);
    mk->addWidget(MarkToRefButton, 3, 0);
    v->addWidget(marker);

    // The closing stretch keeps the groups packed at the top when the column is taller than its
    // contents.
    cmdSpecial = button("cmdSpecial", QStringLiteral("Special Measurements..."));
    v->addWidget(cmdSpecial);
    v->addStretch(1);
    return column;
}

QWidget* ControllerForm::buildLinkBar()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("linkBar"));
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 0, 0, 0);

    auto* link = new QVBoxLayout;
    auto* row = new QHBoxLayout;
    // ImmConnect, ConnectedPic and Picture3 start hidden; only OnOffButton and the unplug button
    // show at start.
    ImmConnect = button("ImmConnect", QStringLiteral("Direct Connect"));
    ImmConnect->setToolTip(QStringLiteral("Establish a direct serial connection"));
    ImmConnect->hide();
    OnOffButton = button("OnOffButton", QStringLiteral("L"));
    OnOffButton->setFixedWidth(36);
    Command1 = named(new QPushButton, "Command1");
    Command1->setIcon(unplugPicture());
    Command1->setFixedWidth(36);
    ConnectedPic = named(new QLabel, "ConnectedPic");
    ConnectedPic->setPixmap(statusPicture(QColor(0, 190, 0), QStringLiteral("Connected")));
    ConnectedPic->hide();
    Picture3 = named(new QLabel, "Picture3");
    Picture3->setPixmap(statusPicture(QColor(0, 120, 255), QStringLiteral("Online")));
    Picture3->hide();
    row->addWidget(ImmConnect);
    row->addWidget(OnOffButton);
    row->addWidget(Command1);
    row->addWidget(ConnectedPic);
    row->addWidget(Picture3);
    row->addStretch(1);
    link->addLayout(row);
    TimeLabel = named(new QLabel, "TimeLabel");
    // The clock text is four points larger than the label's default font, and bold.
    QFont clock = TimeLabel->font();
    clock.setPointSize(clock.pointSize() + 4);
    clock.setBold(true);
    TimeLabel->setFont(clock);
    link->addWidget(TimeLabel);
    h->addLayout(link);

    ManualCommandFrame = named(new QGroupBox(QStringLiteral("Manual Command")), "ManualCommandFrame");
    auto* t = new QGridLayout(ManualCommandFrame);
    // The prompt is the field's real text, not a placeholder, so it stays until the user replaces
    // it.
    ManualCommandText = named(new QLineEdit(QStringLiteral("Enter a Command")), "ManualCommandText");
    SendButton = button("SendButton", QStringLiteral("Send"));
    LocalButton = button("LocalButton", QStringLiteral("Local"));
    // The answer field is read-only, with its own base and text colours set through the palette.
    ManualCommandTextAnsw = named(new QLineEdit, "ManualCommandTextAnsw");
    ManualCommandTextAnsw->setReadOnly(true);
    QPalette answer = ManualCommandTextAnsw->palette();
    answer.setColor(QPalette::Base, QColor(0, 255, 255));
    answer.setColor(QPalette::Text, QColor(192, 0, 0));
    ManualCommandTextAnsw->setPalette(answer);
    t->addWidget(ManualCommandText, 0, 0);
    t->addWidget(SendButton, 0, 1);
    t->addWidget(ManualCommandTextAnsw, 1, 0);
    t->addWidget(LocalButton, 1, 1);
    // The manual command frame and the debug box split the bar's spare width equally.
    h->addWidget(ManualCommandFrame, 1);

    DebugTextBox = named(new QPlainTextEdit, "DebugTextBox");
    DebugTextBox->setReadOnly(true);
    // The debug box is capped in height so the link bar stays short.
    DebugTextBox->setMaximumHeight(64);
    h->addWidget(DebugTextBox, 1);
    return bar;
}

void ControllerForm::buildMenus()
{
    // The lambda adds an action to the given menu, sets its object name and returns it for
    // storing.
    auto action = [this](QMenu* menu, const char* name, const QString& caption) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    FileMenu = menuBar()->addMenu(QStringLiteral("File"));
    FileMenu->setObjectName(QStringLiteral("File"));
    SaveCurrentView = action(FileMenu, "SaveCurrentView", QStringLiteral("Save Current View..."));
    MenuFileSaveImage = action(FileMenu, "MenuFileSaveImage", QStringLiteral("Save Image ..."));
    RecordData = action(FileMenu, "RecordData", QStringLiteral("Record Data..."));
    // RecordData is checkable, and its checked state is one of the conditions
    // updateLoadDataEnabled tests before allowing a load.
    RecordData->setCheckable(true);
    LoadData = action(FileMenu, "LoadData", QStringLiteral("Load Data..."));
    DelLogFile = action(FileMenu, "DelLogFile", QStringLiteral("Delete Log File"));
    FileMenu->addSeparator();
    ExitObject = action(FileMenu, "ExitObject", QStringLiteral("Exit"));
    // Save Current View and Record Data start disabled, like Disconnect below, until other code
    // enables them.
    SaveCurrentView->setEnabled(false);
    RecordData->setEnabled(false);

    // setPlaybackMode hides this menu and the Utility menu through their menu actions while a file
    // plays.
    Connection = menuBar()->addMenu(QStringLiteral("Connection"));
    Connection->setObjectName(QStringLiteral("Connection"));
    Direct = action(Connection, "Direct", QStringLiteral("Direct Serial Port Connection..."));
    Modem = action(Connection, "Modem", QStringLiteral("Two Modems Connection..."));
    GSM = action(Connection, "GSM", QStringLiteral("Two Mobile Phones Connection..."));
    ModemToGSM = action(Connection, "ModemToGSM", QStringLiteral("Modem To Mobile Phone Connection..."));
    GSMToModem = action(Connection, "GSMToModem", QStringLiteral("Mobile Phone to Modem Connection..."));
    Connection->addSeparator();
    TCPConnection = action(Connection, "TCPConnection", QStringLiteral("TCP/IP Connection..."));
    Connection->addSeparator();
    Disconnect = action(Connection, "Disconnect", QStringLiteral("Disconnect"));
    Disconnect->setEnabled(false);

    Utility = menuBar()->addMenu(QStringLiteral("Utility"));
    Utility->setObjectName(QStringLiteral("Utility"));
    SetDevice = action(Utility, "SetDevice", QStringLiteral("Set Device..."));
    UtilityTrouble = action(Utility, "UtilityTrouble", QStringLiteral("Start Echobench..."));
    UtilityGraphSettings = action(Utility, "UtilityGraphSettings", QStringLiteral("Graph Settings..."));
    Utility->addSeparator();
    UtilityServer = action(Utility, "UtilityServer", QStringLiteral("Start as Server..."));
    UtilityStartup = action(Utility, "UtilityStartup", QStringLiteral("Run on Startup"));
    // Run on Startup is checkable, so it shows an on/off state in the menu.
    UtilityStartup->setCheckable(true);

    Help = menuBar()->addMenu(QStringLiteral("Help"));
    Help->setObjectName(QStringLiteral("Help"));
    HelpHelp = action(Help, "HelpHelp", QStringLiteral("Help"));
    About = action(Help, "About", QStringLiteral("About"));
}

// The connection window: its controls, port and rate lists, the per-kind
// settings, the help key and the close buttons.
#include "link/MainForm.h"

#include "link/ConnectionPanel.h"
#include "link/common/RS232Ops.h"
#include "platform/apperror.h"
#include "platform/forminstance.h"
#include "platform/formregistry.h"
#include "platform/keycodes.h"
#include "platform/messagebox.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/serialcontrol.h"
#include "platform/settingsstore.h"
#include "services/HelpContextIds.h"
#include "services/HelpFile.h"
#include "services/HelpKeyFilter.h"
#include "services/RoboHelp_CSH.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The object name of this window and the key it registers under for the shutdown; the constructor
// and the destructor both use it, so the registration and its removal always match.
const char kFormName[] = "MainForm";

// Reads one key of the given kind's section under the application key; the load path passes the
// result to storedPosition.
QString setting(const QString& section, const char* key)
{
    return platform::GetSetting(QLatin1String(MainFormKeys::App), section, QLatin1String(key));
}

// The stored list position: the leading number, negatives as 0; empty when
// the number does not fit 16 bits.
std::optional<qint16> storedPosition(const QString& text)
{
    // Val takes the leading number, so "3" gives 3 and "70000" does not fit 16 bits and gives
    // empty. The -1 that chosenPosition stores for typed text comes back here as 0.
    const std::optional<qint16> n = vb::ToInt16(vb::Val(text));
    if (n && *n < 0)
        return qint16(0);
    return n;
}

// The position to store: -1 when the typed text is not the chosen entry.
int chosenPosition(const QComboBox* list)
{
    // With the entries "COM1" and "COM3", index 1 chosen but "COM7" typed over it, currentText is
    // "COM7" and differs from "COM3", so -1 is returned. A typed value is never in the list
    // because the combos use NoInsert.
    const int i = list->currentIndex();
    if (i < 0 || list->currentText() != list->itemText(i))
        return -1;
    return i;
}
}  // namespace

// The serial control is created before the controls, and both exist before the window registers as
// the connection window. The protocol layer may then call KVXCommC or hideOnPic at once. The port
// and rate lists stay empty until Form_Load.
MainForm::MainForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QLatin1String(kFormName));
    setWindowTitle(QStringLiteral("Connect"));
    m_comm = new platform::SerialControl(this);
    buildControls();
    connectHandlers();
    // From here on the protocol layer reaches this window through the KVXBasConnectionWindow
    // interface.
    KVXBas::setConnectionWindow(this);
    platform::registerForm(QLatin1String(kFormName), [this] { Form_Unload(); });
}

// The connection window is cleared only while it is still this one, so a window registered later
// keeps its place. The form registration and the single-instance holder behind mainForm() also
// drop this window.
MainForm::~MainForm()
{
    if (KVXBas::connectionWindow() == this)
        KVXBas::setConnectionWindow(nullptr);
    platform::unregisterForm(QLatin1String(kFormName));
    platform::FormInstance<MainForm>::forget(this);
}

void MainForm::buildControls()
{
    // These helpers give every control this dialog as parent, so Qt deletes the controls with the
    // window.
    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto combo = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        // Editable so that a port or rate missing from the list can be typed; OpenSelectedComPort
        // checks the typed text.
        c->setEditable(true);
        // A typed port or rate is connected as typed, never added to the list.
        c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };
    auto* menuBar = new QMenuBar(this);
    conSettings = menuBar->addMenu(QStringLiteral("Settings"));
    LoadSettings = conSettings->addAction(QStringLiteral("Load Last Settings"));
    SaveSettings = conSettings->addAction(QStringLiteral("Save Settings"));

    DirectConnectionFrame = new QGroupBox(QStringLiteral("Connection"), this);
    DirectConnectionFrame->setObjectName(QStringLiteral("DirectConnectionFrame"));
    PortLabel = label("PortLabel", QStringLiteral("Select a COM Port:"));
    COMList = combo("COMList");
    BaudRateLabel = label("BaudRateLabel", QStringLiteral("Select Baud Rate:"));
    BaudList = combo("BaudList");
    KVXButton = button("KVXButton", QStringLiteral("Connect"));
    DisconnectButton = button("DisconnectButton", QStringLiteral("Disconnect"));
    CancelConnButton1 = button("CancelConnButton1", QStringLiteral("Close"));
    SaveSettingsButton = button("SaveSettingsButton", QStringLiteral("Save"));
    LoadSettingsButton = button("LoadSettingsButton", QStringLiteral("Load"));
    // The starting text is a real value, not a placeholder; Form_Load makes the box read-only, and
    // CloseSerialConnection clears it.
    IDText = new QLineEdit(QStringLiteral("ID of the Instrument"), this);
    IDText->setObjectName(QStringLiteral("IDText"));
    // Stays hidden until OpenSelectedComPort opens a port; CloseComPort, endConnection and
    // showModal hide it again.
    OnPic = label("OnPic", QStringLiteral("Port open"));
    OnPic->hide();
    AirBaudRateText = new QLineEdit(this);
    AirBaudRateText->setObjectName(QStringLiteral("AirBaudRateText"));
    AirBaudRateText->setReadOnly(true);

    // The modem frame sits in row 6 of the direct frame's grid, not in the top layout. Hiding
    // DirectConnectionFrame therefore hides both frames.
    ModemConnectionFrame = new QGroupBox(this);
    ModemConnectionFrame->setObjectName(QStringLiteral("ModemConnectionFrame"));
    TelNumberLabel = label("TelNumberLabel", QStringLiteral("Telefone Number:"));
    TelNumberBox = new QLineEdit(this);
    TelNumberBox->setObjectName(QStringLiteral("TelNumberBox"));
    AirBaudRateLabel = label("AirBaudRateLabel", QString());
    DialButton = button("DialButton", QStringLiteral("Dial"));
    CancelButton = button("CancelButton", QStringLiteral("Cancel"));
    DisconnectButton2 = button("DisconnectButton2", QStringLiteral("Hang Up"));
    CancelConnButton = button("CancelConnButton", QStringLiteral("Close"));

    auto* modem = new QGridLayout(ModemConnectionFrame);
    modem->addWidget(TelNumberLabel, 0, 0);
    modem->addWidget(TelNumberBox, 0, 1, 1, 3);
    modem->addWidget(AirBaudRateLabel, 1, 0);
    auto* modemButtons = new QHBoxLayout;
    for (QPushButton* b : {DialButton, CancelButton, DisconnectButton2, CancelConnButton})
        modemButtons->addWidget(b);
    modem->addLayout(modemButtons, 2, 0, 1, 4);

    auto* direct = new QGridLayout(DirectConnectionFrame);
    direct->addWidget(PortLabel, 0, 0);
    direct->addWidget(COMList, 0, 1);
    direct->addWidget(BaudRateLabel, 1, 0);
    direct->addWidget(BaudList, 1, 1);
    auto* directButtons = new QHBoxLayout;
    for (QPushButton* b : {KVXButton, DisconnectButton, CancelConnButton1, SaveSettingsButton, LoadSettingsButton})
        directButtons->addWidget(b);
    direct->addLayout(directButtons, 2, 0, 1, 2);
    direct->addWidget(IDText, 3, 0, 1, 2);
    direct->addWidget(AirBaudRateText, 4, 0, 1, 2);
    direct->addWidget(OnPic, 5, 0);
    direct->addWidget(ModemConnectionFrame, 6, 0, 1, 2);

    // Only the direct frame enters the top layout; every other control reaches the window through
    // it.
    auto* top = new QVBoxLayout(this);
    top->setMenuBar(menuBar);
    top->addWidget(DirectConnectionFrame);
}

void MainForm::connectHandlers()
{
    // The waits of a connect, dial, identification or disconnect pump
    // events, so this window's buttons are live meanwhile: a second connect
    // would find the port open, a disconnect would close it under the
    // running exchange. Those buttons start nothing then; Cancel still ends
    // a dial, and the close buttons still hide the window.
    auto unlessChanging = [this](void (MainForm::*handler)()) {
        return [this, handler] {
            if (!connectionChanging() && !IsConnecting)
                (this->*handler)();
        };
    };
    connect(KVXButton, &QPushButton::clicked, this, unlessChanging(&MainForm::KVXButton_Click));
    connect(DisconnectButton, &QPushButton::clicked, this, unlessChanging(&MainForm::DisconnectButton_Click));
    connect(CancelConnButton1, &QPushButton::clicked, this, &MainForm::CancelConnButton1_Click);
    connect(SaveSettingsButton, &QPushButton::clicked, this, &MainForm::SaveSettings_Click);
    connect(LoadSettingsButton, &QPushButton::clicked, this, &MainForm::LoadSettings_Click);
    connect(SaveSettings, &QAction::triggered, this, &MainForm::SaveSettings_Click);
    connect(LoadSettings, &QAction::triggered, this, &MainForm::LoadSettings_Click);
    connect(DialButton, &QPushButton::clicked, this, unlessChanging(&MainForm::DialButton_Click));
    connect(CancelButton, &QPushButton::clicked, this, &MainForm::CancelButton_Click);
    connect(DisconnectButton2, &QPushButton::clicked, this, unlessChanging(&MainForm::DisconnectButton2_Click));
    connect(CancelConnButton, &QPushButton::clicked, this, &MainForm::CancelConnButton_Click);
    // F1 pressed in either list opens the help through COMList_KeyDown with shift 0, the same as a
    // key press on the port list.
    auto* help = new HelpKeyFilter([this] { COMList_KeyDown(platform::KeyF1, 0); }, this);
    help->watch(COMList);
    help->watch(BaudList);
}

// m_loaded is set first, so formLoaded reports true even when no port is found below.
void MainForm::Form_Load()
{
    m_loaded = true;
    IDText->setReadOnly(true);
    EnumerateComPorts();
    // With no port found only the warning is shown, and COMList keeps whatever entries it held
    // before.
    if (CommPorts.isEmpty()) {
        const QString crlf = QStringLiteral("\r\n");
        platform::showMessageBox(
            QStringLiteral("No COM ports have been found on this system!") + crlf
                + QStringLiteral("There must be at least on COM port present in order to use Panelcast") + crlf + crlf
                + QStringLiteral("Note: Check the following entry in your registry for available COM ports: "
                                 "HKEY_LOCAL_MACHINE\\HARDWARE\\DEVICEMAP\\SERIALCOMM"),
            platform::MsgIcon::Exclamation, platform::MsgButtons::OK, QStringLiteral("No COM ports found!"));
    } else {
        COMList->clear();
        COMList->addItems(CommPorts);
        COMList->setCurrentIndex(0);
    }
    // The rates are filled only while the list is empty, so a later load keeps the list and its
    // choice. The first load selects "19200".
    if (BaudList->count() == 0) {
        BaudList->addItems(
            {QStringLiteral("19200"), QStringLiteral("38400"), QStringLiteral("57600"), QStringLiteral("115200")});
        BaudList->setCurrentIndex(0);
    }
    // Every kind except direct starts with Dial shown and Cancel hidden. For direct, the buttons
    // keep their state.
    if (connectionPanel().linkState().ConnectionState != KVXBasPanelState::DIRECTCON) {
        DialButton->show();
        CancelButton->hide();
    }
}

void MainForm::EnumerateComPorts()
{
    // If the enumeration throws AppError, the list falls back to the ten names COM1 to COM10.
    try {
        RS232Ops::EnumerateSerialPorts(CommPorts);
    } catch (const platform::AppError&) {
        for (int i = 1; i <= 10; ++i)
            CommPorts.append(QStringLiteral("COM%1").arg(i));
    }
}

void MainForm::SetAllFramesInvisible()
{
    DirectConnectionFrame->hide();
    ModemConnectionFrame->hide();
}

// TCPCON and any unknown state give an empty section, and both Load and Save then return without
// touching the store.
QString MainForm::settingsSection() const
{
    switch (connectionPanel().linkState().ConnectionState) {
    case KVXBasPanelState::DIRECTCON: return QStringLiteral("DIRECTCON");
    case KVXBasPanelState::MODEMCON: return QStringLiteral("MODEMCON");
    case KVXBasPanelState::GSMCON: return QStringLiteral("GSMCON");
    case KVXBasPanelState::MODEMGSMCON: return QStringLiteral("MODEMGSMCON");
    case KVXBasPanelState::GSMMODEMCON: return QStringLiteral("GSMMODEMCON");
    default: return {};
    }
}

void MainForm::LoadSettings_Click()
{
    const QString section = settingsSection();
    if (section.isEmpty())
        return;
    // A stored number beyond 16 bits or an empty list ends the load where it
    // stands; what was chosen before stays.
    for (auto [key, list] : {std::pair{MainFormKeys::CommPort, COMList}, std::pair{MainFormKeys::BaudRate, BaudList}}) {
        const std::optional<qint16> n = storedPosition(setting(section, key));
        if (!n || list->count() == 0)
            return;
        // A stored position past the end falls back to the first entry: position 5 with the four
        // rates selects index 0.
        list->setCurrentIndex(list->count() > *n ? *n : 0);
    }
    // A direct link has no phone number, so its section never reads or writes TelNumber.
    if (section != QLatin1String("DIRECTCON"))
        TelNumberBox->setText(setting(section, MainFormKeys::TelNumber));
}

void MainForm::SaveSettings_Click()
{
    const QString section = settingsSection();
    if (section.isEmpty())
        return;
    const QString app = QLatin1String(MainFormKeys::App);
    // Positions are stored, not names. If the enumerated port order changes between runs, the same
    // position loads a different port. Typed text is stored as -1.
    platform::SaveSetting(app, section, QLatin1String(MainFormKeys::CommPort),
                          QString::number(chosenPosition(COMList)));
    platform::SaveSetting(app, section, QLatin1String(MainFormKeys::BaudRate),
                          QString::number(chosenPosition(BaudList)));
    if (section != QLatin1String("DIRECTCON"))
        platform::SaveSetting(app, section, QLatin1String(MainFormKeys::TelNumber), TelNumberBox->text());
}

void MainForm::COMList_KeyDown(int keyCode, int /*shift*/)
{
    // Only F1 acts; shift is not looked at.
    if (keyCode != platform::KeyF1)
        return;
    RoboHelp_CSH launcher;
    qint32 command = RoboHelp_CSH::HH_HELP_CONTEXT;
    // Opens the help file at the connection window's context id.
    launcher.RH_ShowHelp(this, HelpFile::PanelcastHelpFile(), command, HelpContextIds::ConnectionWindow);
}

// Both close buttons clear ErrorFlag. DisconnectButton_Click and DialButton_Click show their
// messages only while it is false, so the next attempt reports its errors again.
void MainForm::CancelConnButton1_Click()
{
    connectionPanel().linkState().ErrorFlag = false;
    hide();
}

void MainForm::CancelConnButton_Click()
{
    hide();
    connectionPanel().linkState().ErrorFlag = false;
}

// exec blocks until the window is hidden, which endConnection and the close buttons do. An already
// visible window returns at once instead of entering a second exec.
void MainForm::showModal()
{
    // The port may have been closed behind the window's back (a lost device,
    // the device set-up, the line reader's time-out).
    if (!m_comm->PortOpen())
        OnPic->hide();
    if (!isVisible())
        exec();
}

void MainForm::hideOnPic() { OnPic->hide(); }

// Returns the single window, creating it hidden on the first call.
MainForm& mainForm() { return platform::FormInstance<MainForm>::get(); }

bool mainFormExists() { return platform::FormInstance<MainForm>::exists(); }

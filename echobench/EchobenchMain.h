#pragma once
// Echobench's start-up and only main window: link choice (serial/modem or
// TCP listener), the controls of the chosen link, manual sending, and the
// dialogue log, a rich-text box in which every received and sent text is
// appended with bold, colour and visible carriage-return markers, and which
// is saved, loaded and cleared as RTF. The link windows set ConnectionMode,
// isConnected and the layout, and write the log through AddText.
// GUI thread only.
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>

class DevicesChoiceForm;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextCharFormat;
class QTextCursor;
class QTextEdit;

namespace echobench {

class Form1;
class ModemConnectionForm;
class TCPConnectionForm;

class EchobenchMain : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int TCPIP = 1;
    static constexpr int MODEM = 2;

    explicit EchobenchMain(QWidget* parent = nullptr);
    ~EchobenchMain() override;

    // Public state shared with the link windows.
    int ConnectionMode = 0;
    bool isConnected = false;
    bool Dialing = false;

    void Form_Load();

    // Link choice.
    void cmdCom_Click();
    void cmdTCP_Click();
    void ConnectionDisconnect_Click();
    void DisconnectButton_Click() { ConnectionDisconnect_Click(); }

    // Manual send of txtSend's text plus CR over the open link.
    void cmdSend_Click();

    // Appends Text to the log: bold and colour (red + 256 x green + 65536 x
    // blue) on exactly the new text, each "-CR-" in it shown as an italic
    // "<CR> ", then a line break when addCr. An empty Text adds one line
    // break only.
    void AddText(const QString& Text, bool isBold, qint32 Color, bool addCr);

    // The log holds at most this many lines (a line longer than 256
    // characters counts once per 256 of them, as the box shows it): beyond
    // that its oldest lines go, a fifth of the limit at a time, and its top
    // line says "earlier entries removed". A loaded file is cut the same way.
    static constexpr int kDefaultLogLimit = 20000;
    int logLimit() const { return m_logLimit; }
    void setLogLimit(int lines) { m_logLimit = lines; }

    void cmdClear_Click();
    void SaveLog();
    void LoadLog();
    void ResetCaption();
    void FileExit_Click();
    void HelpHelp_Click();
    void HelpAbout_Click();
    void Command1_Click();
    void UtilitySetDevice_Click();
    QStringList ReadCommunicationDevices();

    // Modem commands over the serial window's port. CommandModem sends one
    // command plus CR, logs it and returns the answer with its CRs marked
    // ("-CR-"), or "No response received" after 5 s.
    QString CommandModem(const QString& Command);
    void cmdResetM_Click();
    void cmdDial_Click();
    void cmdStandBy_Click();
    // While a modem command waits, the receive handler leaves the data to it.
    bool ModemCommandRunning() const { return m_modemCommandDepth > 0; }
    // The automatic redial after "no dial tone" (once per dial the user
    // starts): RedialUsed tells whether it was spent, Redial spends it and
    // dials, EndDialing gives up and shows "dial".
    bool RedialUsed() const { return m_redialUsed; }
    void Redial();
    void EndDialing();

    // The three layouts of the window.
    void ShowLinkChoiceLayout();
    void ShowSerialLayout();
    void ShowTcpLayout();

    TCPConnectionForm& TCPForm();
    ModemConnectionForm& SerialForm();
    DevicesChoiceForm& DevicesForm();
    Form1* NetServerWindow() const { return m_form1; }

    // How "Yes" to the close question ends the program; tests record it.
    using ExitHandler = std::function<void(int)>;
    void setExitHandler(ExitHandler handler) { m_exit = std::move(handler); }
    // Set by Yes to the close question: from then on nothing goes out on the
    // link, a running modem wait ends at once and the handler that started
    // it neither sends nor asks anything more.
    bool Exiting() const { return m_exiting; }

    // Link choice.
    QGroupBox* dialFrame = nullptr;
    QPushButton* cmdCom = nullptr;
    QPushButton* cmdTCP = nullptr;
    // Serial/modem controls.
    QLineEdit* txtNumber = nullptr;
    QPushButton* cmdDial = nullptr;
    QPushButton* cmdResetM = nullptr;
    QPushButton* cmdStandBy = nullptr;
    QGroupBox* aaFrame = nullptr;
    QLabel* aaOnLabel = nullptr;
    QLabel* aaOffLabel = nullptr;
    // TCP controls.
    QGroupBox* frmLocalNet = nullptr;
    QLineEdit* txtLocalNetIP = nullptr;
    QLineEdit* txtLocalNetMask = nullptr;
    QLineEdit* txtLocalNetPort = nullptr;
    QGroupBox* frmRemoteNet = nullptr;
    QLineEdit* txtRemoteNetIP = nullptr;
    QLineEdit* txtRemoteNetPort = nullptr;
    // Sending and the last received chunk.
    QLineEdit* txtSend = nullptr;
    QPushButton* cmdSend = nullptr;
    QLineEdit* txtReceive = nullptr;
    QPushButton* DisconnectButton = nullptr;
    // The log.
    QTextEdit* listReceive = nullptr;
    QPushButton* cmdSaveLog = nullptr;
    QPushButton* cmdLoadLog = nullptr;
    QPushButton* cmdClear = nullptr;
    // Status pictures and others.
    QLabel* ConnectedPic = nullptr;
    QLabel* picRedCross = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr;
    // Menu entries.
    QAction* FileSaveLog = nullptr;
    QAction* FileLoad = nullptr;
    QAction* FileExit = nullptr;
    QAction* ConnectionComm = nullptr;
    QAction* ConnectionTCPIP = nullptr;
    QAction* ConnectionDisconnect = nullptr;
    QAction* UtilitySetDevice = nullptr;
    QAction* HelpHelp = nullptr;
    QAction* HelpAbout = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void nameControls();
    void connectHandlers();
    // Appends Text at the cursor with each "-CR-" shown as an italic "<CR> "
    // in the entry's format.
    void MarkCRInLog(QTextCursor& cursor, const QString& Text, const QTextCharFormat& format);
    void txtSend_KeyPress(const QString& keyText);

    // The link windows' side of choosing, closing and sending (one place
    // for each link).
    void ShowTcpWindow();
    void CloseTcpLink();
    bool SendOverTcp(const QByteArray& bytes);
    void ShowSerialWindow();
    void CloseSerialLink();
    bool SendOverSerial(const QByteArray& bytes);

    void dial();
    void logNoModemAdvice();
    void setAutoAnswerLabels(bool on);
    void setDialPicture(bool cancel);

    TCPConnectionForm* m_tcpForm = nullptr;
    ModemConnectionForm* m_serialForm = nullptr;
    DevicesChoiceForm* m_devicesForm = nullptr;
    bool AutoAnswerOn = false;
    int m_modemCommandDepth = 0;
    bool m_redialUsed = false;
    bool m_exiting = false;
    int m_logLimit = kDefaultLogLimit;
    Form1* m_form1 = nullptr;
    ExitHandler m_exit;
};

}  // namespace echobench

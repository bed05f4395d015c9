#pragma once
// The about and support-information dialog of both programs. It names the
// program (or, with a command line starting "CVI", another application, and
// then OK ends the program), shows the system and driver information in
// switchable boxes, copies the plain support text, opens the maker's links
// and starts the bus-call logger. Each program hands its differences as a
// profile before the first show. One instance (aboutForm()); the load builds
// everything before the caller shows it, and a title-bar close unloads it.
// GUI thread only.
#include "services/SystemHelpLayer.h"
#include "services/VDStandard.h"

#include <QByteArray>
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <functional>
#include <utility>

class QLabel;
class QPushButton;
class QTextEdit;

// What one program tells the dialog about itself.
struct AboutProfile {
    QString productName;
    QString comments;
    QString legalCopyright;
    QString legalTrademarks;  // the application-note number; may be empty
    int major = 0;
    int minor = 0;
    int revision = 0;
    VDStandard::AboutVersionStyle versionStyle = VDStandard::AboutVersionStyle::Panelcast;
    // The support text's "Version:" carries the program's own numbers also
    // in "CVI" mode (else the version field of the command line).
    bool ownVersionInCvi = false;
    // Second line of the copy confirmation.
    QString pasteLine = QStringLiteral("Use <CTRL-V> to paste the information in your mail program or a text editor.");
    // The command-line arguments as given, joined by single blanks.
    QString commandLine;
    // Ends the program at once (stand-alone OK).
    std::function<void()> endProgram;
};

// The machine as the dialog sees it; tests replace each part.
struct AboutSystem {
    enum class Activation { Activated, NotYet, Unsupported };

    std::function<QDateTime()> programFileTime;  // local time; invalid when unknown
    std::function<bool()> isAdmin;
    ProcessStarter starter;
    std::function<Activation(qint64 pid)> activate;
    std::function<void(qint64 pid, const QString& keys)> sendKeys;
    int activationTimeoutMs = 5000;

    static AboutSystem system();
};

class AboutForm : public QDialog {
public:
    AboutForm();
    ~AboutForm() override;

    static void setProfile(const AboutProfile& profile);
    static void setSystem(const AboutSystem& system);

    // Loads the form once (until it is unloaded).
    void ensureLoaded();

    QString SS;
    QString ApplicName;
    QString AppNoteID;
    bool StandAlone = false;

    void Form_Load();
    void Form_Unload() {}
    void Close_Click();
    void CreateSupportString_Click();
    void ShowLegalNotes_Click();
    void ShowSystemInfo_Click();
    void ShowDriverInfo_Click();
    void HomeLink_Click();
    void ProductLink_Click();
    void SupportMail_Click();
    void StartNISpy_Click();
    void HideInfoBoxes();
    // Twips.
    float GetCaptionHeight() const;

    QLabel* AppName = nullptr;
    QLabel* AppDesc = nullptr;
    QLabel* AppVersion = nullptr;
    QLabel* AppUser = nullptr;
    QLabel* AppCopy = nullptr;
    QLabel* HomeLink = nullptr;
    QLabel* ProductLink = nullptr;
    QLabel* SupportMail = nullptr;
    QPushButton* ShowLegalNotes = nullptr;
    QPushButton* ShowDriverInfo = nullptr;
    QPushButton* ShowSystemInfo = nullptr;
    QPushButton* CreateSupportString = nullptr;
    QPushButton* StartNISpy = nullptr;
    QPushButton* Close = nullptr;
    QTextEdit* LizText = nullptr;
    QTextEdit* SysInfoValue = nullptr;
    QTextEdit* DriverInfoValue = nullptr;

    // The fields of a "CVI" command line; none when it does not start with
    // "CVI" or is too short to hold one.
    static QStringList CviFields(const QString& commandLine);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static const AboutProfile& profile();
    static const AboutSystem& machine();
    void buildControls();
    // Places the row of buttons (each with its design width in twips) and
    // fits their captions; the row's right end and its height in pixels.
    QSize layOutButtonRow(const QList<std::pair<QPushButton*, int>>& buttons);
    void applyCommandLine(const QStringList& fields);
    void AddInfoLine(QTextEdit* box, QByteArray& rtf, const QString& label, const QString& value, bool header);
    void toggle(QPushButton* button, QTextEdit* box);
    void openWebLink(const QString& text);

    QByteArray DriverInfoRTF;
    QByteArray SystemInfoRTF;
    QString RevisionSuffix;
    QString ExeDateText;
    bool m_loaded = false;
};

// The program's one about dialog, created on first use.
AboutForm& aboutForm();

// The about dialog's buttons and links: OK, the box toggles, copying the
// support text, the web and mail links and the bus-call logger's start.
#include "services/AboutForm.h"

#include "platform/messagebox.h"
#include "platform/programfolder.h"
#include "platform/registrystore.h"
#include "platform/waits.h"
#include "services/RegAccess.h"
#include "services/SupportInfo.h"
#include "services/VersionInfo.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>

namespace {
// Each toggle button keeps its state under this dynamic property: "show" or "hide". toggle reads
// only the first four characters.
const char kTag[] = "Tag";
const QString kCrLf = QStringLiteral("\r\n");
}  // namespace

// In stand-alone mode the dialog never accepts. Without an endProgram set, OK does nothing at all.
void AboutForm::Close_Click()
{
    if (StandAlone) {
        // Ends at once: no other window's unload runs.
        if (profile().endProgram)
            profile().endProgram();
        return;
    }
    // Hiding also ends a modal run.
    accept();
}

// deleteLater puts off destruction until control returns to the event loop, so this handler and
// its caller still run on a live object.
void AboutForm::closeEvent(QCloseEvent* event)
{
    // The title-bar close unloads: the next show builds a fresh form.
    event->accept();
    hide();
    deleteLater();
}

// Every key other than Esc keeps QDialog's own handling.
void AboutForm::keyPressEvent(QKeyEvent* event)
{
    // No Cancel button: Esc must not hide the form.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

// The link labels are plain QLabels; while this filter watches them, a left-button release runs
// their click handler. The event is still passed on, not consumed.
bool AboutForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == HomeLink)
            HomeLink_Click();
        else if (watched == ProductLink)
            ProductLink_Click();
        else if (watched == SupportMail)
            SupportMail_Click();
    }
    return QDialog::eventFilter(watched, event);
}

// At 15 twips per pixel, a 20-pixel title bar gives 300 twips.
float AboutForm::GetCaptionHeight() const { return float(style()->pixelMetric(QStyle::PM_TitleBarHeight) * 15); }

void AboutForm::HideInfoBoxes()
{
    // The legal-notes text returns to position 1, or to 0 when the document is empty
    // (characterCount 1), so the box reopens at its start.
    QTextCursor c = LizText->textCursor();
    c.setPosition(qMin(1, LizText->document()->characterCount() - 1));
    LizText->setTextCursor(c);
    for (QTextEdit* box : {LizText, SysInfoValue, DriverInfoValue})
        box->hide();
    for (QPushButton* b : {ShowLegalNotes, ShowSystemInfo, ShowDriverInfo})
        b->setProperty(kTag, QStringLiteral("show"));
}

void AboutForm::toggle(QPushButton* button, QTextEdit* box)
{
    // A button whose tag was never set reads as empty and matches neither branch. Clicks therefore
    // do nothing until HideInfoBoxes has run once.
    const QString tag = button->property(kTag).toString().left(4);
    if (tag == QLatin1String("show")) {
        // Hiding all boxes first keeps at most one box open and resets the other buttons to
        // "show".
        HideInfoBoxes();
        box->show();
        button->setProperty(kTag, QStringLiteral("hide"));
    } else if (tag == QLatin1String("hide")) {
        HideInfoBoxes();
    }
}

void AboutForm::ShowLegalNotes_Click() { toggle(ShowLegalNotes, LizText); }
void AboutForm::ShowSystemInfo_Click() { toggle(ShowSystemInfo, SysInfoValue); }
void AboutForm::ShowDriverInfo_Click() { toggle(ShowDriverInfo, DriverInfoValue); }

void AboutForm::CreateSupportString_Click()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Clearing first means a failed setText leaves no stale text on the clipboard.
    clipboard->clear();
    clipboard->setText(SS);
    platform::showMessageBox(QStringLiteral("Support information copied to clipboard.") + kCrLf + profile().pasteLine,
                             platform::MsgIcon::None, platform::MsgButtons::OK);
}

void AboutForm::openWebLink(const QString& text)
{
    // Only web pages: a field naming a local file or program opens nothing.
    const QUrl url = QUrl::fromUserInput(text);
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return;
    VersionInfo::OpenWithShell(url.toString(QUrl::FullyEncoded), machine().starter);
}

void AboutForm::HomeLink_Click() { openWebLink(SupportInfo::HomePage()); }

void AboutForm::ProductLink_Click()
{
    // Every other name opens AppNoteID. When that is empty the URL has no scheme and nothing
    // opens.
    openWebLink(ApplicName == QLatin1String("Helpmate") ? SupportInfo::HelpmateDownload() : AppNoteID);
}

void AboutForm::SupportMail_Click()
{
    const AboutProfile& p = profile();
    // For "X" with major 2 and minor 5 this begins "Question to X, version 2.5", followed by
    // RevisionSuffix and ExeDateText as they stand.
    const QString subject = QStringLiteral("Question to ") + ApplicName + QStringLiteral(", version ")
                            + QString::number(p.major) + u'.' + QString::number(p.minor) + RevisionSuffix + ExeDateText;
    // Encoded, so a name from the command line cannot add mail fields.
    const QUrl url(QStringLiteral("mailto:") + SupportInfo::SupportMailAddress() + QStringLiteral("?SUBJECT=")
                       + QString::fromLatin1(QUrl::toPercentEncoding(subject)),
                   QUrl::StrictMode);
    // StrictMode parsing marks a malformed address invalid, and then nothing opens.
    if (!url.isValid() || url.scheme() != QLatin1String("mailto"))
        return;
    VersionInfo::OpenWithShell(url.toString(QUrl::FullyEncoded), machine().starter);
}

void AboutForm::StartNISpy_Click()
{
    using platform::registry::HKEY_CURRENT_USER;
    using platform::registry::HKEY_LOCAL_MACHINE;
    const QString instDir =
        RegAccess::RegReadValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\National Instruments\\NI Spy"),
                                QStringLiteral("InstDir"))
            .toString();
    // An empty folder would make the program relative to the current folder.
    const QString program = instDir.isEmpty() ? QString() : QDir(instDir).filePath(QStringLiteral("NISpy.exe"));
    if (program.isEmpty() || !QFileInfo(program).isFile()) {
        platform::showMessageBox(QStringLiteral("NI Spy is not installed."), platform::MsgIcon::Information,
                                 platform::MsgButtons::OK, QStringLiteral("NI Spy not found."));
        return;
    }
    // The time goes into the name to the second, with dots instead of colons, which Windows file
    // names cannot hold. Runs in different seconds get separate files.
    const QString logFile =
        QDir(platform::programFolder())
            .filePath(QStringLiteral("NISpy_")
                      + VDStandard::currentDateTime().toString(QStringLiteral("yyyy.MM.dd HH.mm.ss"))
                      + QStringLiteral(".spy"));
    const QString question =
        QStringLiteral("The National Instruments SPY will start in order to generate an error log.") + kCrLf
        + QStringLiteral("The log will be automatically stored to") + kCrLf + QString(6, u' ') + logFile + kCrLf + kCrLf
        + QStringLiteral("Continue?");
    // Any answer but Yes returns before the registry is touched.
    if (platform::showMessageBox(question, platform::MsgIcon::None, platform::MsgButtons::YesNo)
        != platform::MsgAnswer::Yes)
        return;
    // The options go under the current user only after the user agrees, and before the program
    // starts.
    const QString options = QStringLiteral("SOFTWARE\\National Instruments\\NI Spy\\Options");
    RegAccess::RegWriteValue(HKEY_CURRENT_USER, options, QStringLiteral("Log Enabled"), 1);
    RegAccess::RegWriteValue(HKEY_CURRENT_USER, options, QStringLiteral("Log File Name"), logFile);
    RegAccess::RegWriteValue(HKEY_CURRENT_USER, options, QStringLiteral("History Depth"), 99999);
    const AboutSystem& sys = machine();
    qint64 pid = 0;
    // A failed start returns without a message; the options written above remain.
    if (!sys.starter.start(program, {}, &pid))
        return;
    // Keys go only to a program that has the focus, and the wait is bounded:
    // activation may never succeed here.
    bool active = false;
    bool unsupported = false;
    // NotYet keeps the wait going until activationTimeoutMs. Activated or Unsupported ends it at
    // once.
    platform::waitUntil(
        [&] {
            const auto state = sys.activate(pid);
            active = state == AboutSystem::Activation::Activated;
            unsupported = state == AboutSystem::Activation::Unsupported;
            return active || unsupported;
        },
        sys.activationTimeoutMs);
    // After a timeout or an Unsupported state the logger keeps running without the keys.
    if (active)
        sys.sendKeys(pid, QStringLiteral("{F8}"));
}

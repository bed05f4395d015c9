/*
 * Shows a run-time error in a modeless dialog and builds a matching plain-text report with CR LF
 * line ends. The constructor creates every label, the three value labels, the stack list and the
 * buttons, and lays them out once. DisplayError then fills the texts and the report, and waits in
 * a nested event loop. OK, Esc, closing the window and destruction all end that wait through
 * endWait.
 */
#include "services/ErrorForm.h"

#include "platform/messagebox.h"
#include "services/SupportInfo.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The forms' label rule: "&&" shows as "&", a lone "&" is not shown. A QLabel
// without a buddy would draw both literally.
QString labelText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Worked through: "255 = &&HFF" gives "255 = &HFF", "&Copy" gives "Copy", and a trailing
        // lone "&" is dropped too.
        if (text.at(i) == u'&') {
            if (i + 1 < text.size() && text.at(i + 1) == u'&') {
                out += u'&';
                ++i;
            }
            continue;
        }
        out += text.at(i);
    }
    // The texts are built with CR LF for the report; the label needs only LF.
    out.replace(kCrLf, QStringLiteral("\n"));
    return out;
}

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Error texts come from files and the system; never read them as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

ErrorForm::ErrorForm(QWidget* parent) : QDialog(parent)
{
    // Closing the crash dialog must not end the program when no other window shows.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The system's fixed-pitch font is shared by the three value labels and the call-stack list.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    // Eleven labels, indexed as the header's accessors describe: 0 the headline, 1 to 3 the
    // headings of the three detail rows, 4 and 5 section headings, 7, 8 and 10 the instructions
    // that DisplayError fills, and 6 and 9 hidden and never given text.
    const char* const designTexts[] = {
        "", "Source", "Error Code", "Description", "Stack History", "DETAILED ERROR INFORMATION", "", "", "", "", ""};
    for (const char* t : designTexts)
        m_label.append(plainLabel(QString::fromLatin1(t), this));
    for (int i = 0; i < 3; ++i) {
        QLabel* info = plainLabel(QStringLiteral("---"), this);
        info->setFont(fixed);
        info->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_info.append(info);
    }
    // These are the labels that DisplayError fills with sentences long enough to need wrapping.
    for (int i : {0, 7, 8, 10})
        m_label[i]->setWordWrap(true);
    m_label[6]->hide();
    m_label[9]->hide();
    QFont bold = m_label[5]->font();
    bold.setBold(true);
    m_label[0]->setFont(bold);
    m_label[5]->setFont(bold);

    // The style's critical message-box icon, drawn at the style's message-box icon size.
    m_errirPicture = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    m_errirPicture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(iconSize));

    m_callerList = new QListWidget(this);
    m_callerList->setFont(fixed);
    m_buttonOK = new QPushButton(QStringLiteral("&OK"), this);
    m_buttonOK->setDefault(true);
    m_copyToClipboard = new QPushButton(QStringLiteral("&Copy to clipboard"), this);

    auto* header = new QHBoxLayout;
    header->addWidget(m_errirPicture, 0, Qt::AlignTop);
    header->addWidget(m_label[0], 1);

    auto* details = new QGridLayout;
    // Row r pairs heading label r + 1 with value label m_info[r], so source, number and
    // description line up with their headings.
    for (int row = 0; row < 3; ++row) {
        details->addWidget(m_label[row + 1], row, 0);
        details->addWidget(m_info[row], row, 1);
    }
    details->setColumnStretch(1, 1);

    auto* copyRow = new QHBoxLayout;
    copyRow->addStretch(1);
    copyRow->addWidget(m_copyToClipboard);
    auto* okRow = new QHBoxLayout;
    okRow->addStretch(1);
    okRow->addWidget(m_buttonOK);

    // Top to bottom: icon and headline, the three instruction labels, the copy button, the detail
    // heading and grid, the stack heading, the stretching stack list, then OK.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(m_label[7]);
    layout->addWidget(m_label[8]);
    layout->addWidget(m_label[10]);
    layout->addLayout(copyRow);
    layout->addWidget(m_label[5]);
    layout->addLayout(details);
    layout->addWidget(m_label[4]);
    layout->addWidget(m_callerList, 1);
    layout->addLayout(okRow);
    resize(520, 480);

    connect(m_buttonOK, &QPushButton::clicked, this, &ErrorForm::ButtonOK_Click);
    connect(m_copyToClipboard, &QPushButton::clicked, this, &ErrorForm::CopyToClipboard_Click);
}

// Quitting a nested loop that is still running lets a waiting DisplayError return; its QPointer
// then sees the dialog gone and touches no member.
ErrorForm::~ErrorForm() { endWait(); }

void ErrorForm::DisplayError(const RuntimeError& EDisc, const QStringList& CallStack)
{
    const QString title = platform::defaultMessageBoxTitle();
    setWindowTitle(title);
    m_waitingForOK = true;
    // The report starts empty on each call, so a second error does not add to the first one's
    // report.
    m_reportText.clear();

    m_label[0]->setText(
        title + QStringLiteral(" has encounted a problem and needs to close. We are sorry for the inconvenience."));
    m_label[7]->setText(QStringLiteral("Please tell Valdane about this problem:"));
    m_label[8]->setText(QStringLiteral("We have created an error report that you can send to help us improve ") + title
                        + u'.');
    m_label[10]->setText(labelText(QStringLiteral("Please press the button \"&Copy to clipboard\". You can use any "
                                                  "application to paste the report using <Ctrl-V>.")
                                   + kCrLf + QStringLiteral("Send this mail to ") + SupportInfo::SupportMailAddress()
                                   + u'.'));

    m_info[0]->setText(labelText(EDisc.source));
    m_reportText += QStringLiteral("SOURCE      : ") + EDisc.source + kCrLf;
    // The number is cast to quint32 before hex formatting, so -1 gives "-1 = &&HFFFFFFFF". The
    // doubled ampersand shows as one "&" once labelText handles it.
    const QString number = QString::number(EDisc.number) + QStringLiteral(" = &&H")
                           + QString::number(static_cast<quint32>(EDisc.number), 16).toUpper();
    m_info[1]->setText(labelText(number));
    m_reportText += QStringLiteral("NUMBER      : ") + number + kCrLf;
    m_info[2]->setText(labelText(EDisc.description));
    m_reportText += QStringLiteral("DESCRIPTION : ") + EDisc.description + kCrLf;

    m_callerList->clear();
    m_reportText += QStringLiteral("CALLER STACK:") + kCrLf;
    for (qsizetype i = 0; i < CallStack.size(); ++i) {
        // Entry i gets i ">" signs in front, so the first entry has none, the second ">" and the
        // third ">>".
        const QString line = QString(i, u'>') + CallStack.at(i);
        m_callerList->addItem(line);
        m_reportText += line + kCrLf;
    }

    show();
    raise();
    activateWindow();

    // Only one pass: a quit of the application ends this loop too, and the
    // caller must then go on rather than wait again.
    QPointer<ErrorForm> self(this);
    if (m_waitingForOK) {
        QEventLoop loop;
        // m_loop lets endWait reach this loop. The loop lives on the stack, so the pointer must be
        // cleared once exec returns.
        m_loop = &loop;
        loop.exec();
        if (self)
            m_loop = nullptr;
    }
    if (self) {
        m_waitingForOK = false;
        hide();
    }
}

void ErrorForm::done(int r)
{
    // Esc rejects the dialog without a close event; it must end the wait too.
    endWait();
    QDialog::done(r);
}

void ErrorForm::closeEvent(QCloseEvent* event)
{
    endWait();
    QDialog::closeEvent(event);
}

void ErrorForm::ButtonOK_Click() { endWait(); }

// The clipboard is cleared before the new text is set. Which button the user presses in the
// following message box is not used.
void ErrorForm::CopyToClipboard_Click()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(m_reportText);
    platform::showMessageBox(QStringLiteral("Support informations copied to clipboard.") + kCrLf
                                 + QStringLiteral("  Please mail to ") + SupportInfo::SupportMailAddress(),
                             platform::MsgIcon::Information, platform::MsgButtons::OKCancel,
                             platform::defaultMessageBoxTitle());
}

void ErrorForm::endWait()
{
    // Works without a running loop as well: then only the flag is cleared.
    m_waitingForOK = false;
    if (m_loop)
        m_loop->quit();
}

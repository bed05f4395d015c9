/*
 * A modal dialog holds the script as plain text above a row of four buttons. Close turns the text
 * into CR LF line ends in Windows-1252 and writes it to CurrScriptFile, while Cancel only hides
 * the dialog. One instance is kept through platform::FormInstance: the constructor registers the
 * form's unload handler under its object name, and the destructor unregisters it and makes
 * FormInstance forget the instance. Open and Save are wired to handlers that do nothing, and the
 * help key on Cancel, Close or the text calls a help handler that also does nothing.
 */
#include "automation/ScriptEditor.h"

#include "platform/forminstance.h"
#include "platform/formregistry.h"
#include "platform/messagebox.h"
#include "platform/runtime/TextCodec1252.h"
#include "services/HelpContextIds.h"
#include "services/HelpKeyFilter.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QStyle>
#include <QVBoxLayout>

namespace {
const char kName[] = "ScriptEditor";

// A button without a caption shows the given standard icon; Open and Save have captions, so their
// picture goes unused. autoDefault is off so a focused button does not become the dialog's default
// for Enter.
QPushButton* button(const char* name, const QString& caption, QStyle::StandardPixmap picture)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    if (caption.isEmpty())
        b->setIcon(b->style()->standardIcon(picture));
    b->setAutoDefault(false);
    return b;
}
}  // namespace

ScriptEditor::ScriptEditor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QLatin1String(kName));
    setWindowTitle(QStringLiteral("Script Editor"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setModal(true);
    txtNotepad = new QPlainTextEdit;
    txtNotepad->setObjectName(QStringLiteral("txtNotepad"));
    txtNotepad->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    buttonsFrame = new QFrame;
    buttonsFrame->setObjectName(QStringLiteral("buttonsFrame"));
    cmdOpen = button("cmdOpen", QStringLiteral("Open"), QStyle::SP_CustomBase);
    cmdSave = button("cmdSave", QStringLiteral("Save"), QStyle::SP_CustomBase);
    // Cancel and Close show only icons; Close carries the save icon because it is the button that
    // writes the file.
    cmdCancel = button("cmdCancel", {}, QStyle::SP_DialogCancelButton);
    cmdClose = button("cmdClose", {}, QStyle::SP_DialogSaveButton);
    auto* row = new QHBoxLayout(buttonsFrame);
    for (QPushButton* b : {cmdOpen, cmdSave, cmdCancel, cmdClose})
        row->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addWidget(txtNotepad);
    v->addWidget(buttonsFrame);

    connect(cmdOpen, &QPushButton::clicked, this, &ScriptEditor::cmdOpen_Click);
    connect(cmdSave, &QPushButton::clicked, this, &ScriptEditor::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &ScriptEditor::cmdCancel_Click);
    connect(cmdClose, &QPushButton::clicked, this, &ScriptEditor::cmdClose_Click);
    auto* help = new HelpKeyFilter([this] { ShowHelpTopic(HelpContextIds::ScriptEditor); }, this);
    for (QWidget* w : QList<QWidget*>{cmdCancel, cmdClose, txtNotepad})
        help->watch(w);
    platform::registerForm(QLatin1String(kName), [this] { Form_Unload(); });
}

ScriptEditor::~ScriptEditor()
{
    platform::unregisterForm(QLatin1String(kName));
    platform::FormInstance<ScriptEditor>::forget(this);
}

void ScriptEditor::cmdClose_Click()
{
    // The editor gives LF line ends; script files have CR LF.
    QString text = txtNotepad->toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    // One CR LF ends the last line too: "A\nB" is saved as "A\r\nB\r\n".
    text += QLatin1String("\r\n");
    QString error;
    // Checked before the file is opened, so such text leaves the file untouched.
    if (!TextCodec1252::canEncode(text)) {
        error = QStringLiteral("The text holds characters that the Windows-1252 code page lacks.");
    } else {
        QSaveFile file(CurrScriptFile);
        // A folder that takes no temporary file still lets the script be written.
        file.setDirectWriteFallback(true);
        const QByteArray bytes = TextCodec1252::encode(text);
        // A failure at any step, whether the open, a short write or the commit, yields the file's
        // error text.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            error = file.errorString();
    }
    if (!error.isEmpty()) {
        // The edits stay in the editor for another try.
        platform::showMessageBox(QStringLiteral("The script could not be saved to ") + CurrScriptFile +
                                     QStringLiteral(":\r\n") + error,
                                 platform::MsgIcon::Exclamation, platform::MsgButtons::OK);
        return;
    }
    // Hidden, not deleted, so the instance and its text stay for the next use.
    hide();
}

void ScriptEditor::cmdCancel_Click() { hide(); }

ScriptEditor& scriptEditor() { return platform::FormInstance<ScriptEditor>::get(); }
bool scriptEditorExists() { return platform::FormInstance<ScriptEditor>::exists(); }

#pragma once
// The script editor: the whole script as plain text, shown modal by the
// special-measurement window. Close writes the text and one line break to
// CurrScriptFile (CR LF, Windows-1252); Cancel discards it. A failed save
// keeps the editor open with its text. F1 opens no help here. Created hidden
// on first use, hidden (never deleted) between uses; it registers its
// unload handler (empty; never cancels) for the shutdown. GUI thread only.
#include <QDialog>
#include <QString>

class QFrame;
class QPlainTextEdit;
class QPushButton;

class ScriptEditor : public QDialog {
    Q_OBJECT
public:
    explicit ScriptEditor(QWidget* parent = nullptr);
    ~ScriptEditor() override;

    // The file Close writes.
    QString CurrScriptFile;

    QPlainTextEdit* txtNotepad = nullptr;
    QFrame* buttonsFrame = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdClose = nullptr;

    void Form_Load() {}
    void Form_Unload() {}
    void cmdOpen_Click() {}
    void cmdSave_Click() {}
    void cmdClose_Click();
    void cmdCancel_Click();
    // The editor has no help topic of its own: nothing opens.
    void ShowHelpTopic(qint32) {}
};

ScriptEditor& scriptEditor();
bool scriptEditorExists();

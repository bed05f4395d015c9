#pragma once
// The script editor as the front panel uses it until the window itself is
// built: its unload handler (empty; never cancels). Created hidden on first
// use; it registers its unload handler for the shutdown. GUI thread only.
#include <QWidget>

class ScriptEditor : public QWidget {
    Q_OBJECT
public:
    explicit ScriptEditor(QWidget* parent = nullptr);
    ~ScriptEditor() override;

    void Form_Unload() {}
};

ScriptEditor& scriptEditor();
bool scriptEditorExists();

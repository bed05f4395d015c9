#pragma once
// The network test window "Net Server Enum": its button lists the servers
// of the network (this computer asks, every server type); on failure the
// list stays empty and nothing is shown. Modeless. GUI thread only.
#include <QDialog>

class QListWidget;
class QPushButton;

namespace echobench {

class Form1 : public QDialog {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);

    void Form_Load();
    void Command1_Click();
    void ListNetServers();

    QPushButton* Command1 = nullptr;
    QListWidget* List1 = nullptr;
};

}  // namespace echobench

/*
 * Builds the "Net Server Enum" test dialog, whose button fills List1 with the server names from
 * one modNetwork::NetServerEnum call.
 */
#include "echobench/Form1.h"

#include "echobench/modNetwork.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace echobench {

Form1::Form1(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Form1"));
    auto* layout = new QVBoxLayout(this);
    Command1 = new QPushButton(QStringLiteral("Command1"), this);
    List1 = new QListWidget(this);
    layout->addWidget(Command1);
    layout->addWidget(List1);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    // This runs after the widgets exist and replaces the "Command1" caption set above.
    Form_Load();
}

void Form1::Form_Load() { Command1->setText(QStringLiteral("Net Server Enum")); }

void Form1::Command1_Click() { ListNetServers(); }

void Form1::ListNetServers()
{
    // One call at level 100 for every server type; a failure shows nothing.
    const modNetwork::EnumCallResult result = modNetwork::NetServerEnum(100, 0xFFFFFFFFu);
    // A kMoreData status still lists whatever entries came back.
    if (result.status != 0 && result.status != modNetwork::kMoreData)
        return;
    // Names are appended to List1 and nothing clears it, so each press adds the list again.
    for (const modNetwork::NetServerRecord& server : result.entries)
        List1->addItem(server.Name);
}

}  // namespace echobench

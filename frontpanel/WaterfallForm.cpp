#include "frontpanel/WaterfallForm.h"

#include "platform/graph/CWGraph3D.h"
#include "platform/forminstance.h"
#include "platform/keycodes.h"
#include "services/HelpContextIds.h"
#include "services/HelpFile.h"
#include "services/RoboHelp_CSH.h"

WaterfallForm::WaterfallForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("WaterfallForm"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("3D Representation (Use \"Shift\"+Left Mouse to move the graph)"));
    Graph3D = new CWGraph3D;
    Graph3D->setObjectName(QStringLiteral("Graph3D"));
    setCentralWidget(Graph3D);
    resize(800, 600);
    connect(Graph3D, &CWGraph3D::KeyDown, this, &WaterfallForm::Graph3D_KeyDown);
}

void WaterfallForm::Graph3D_KeyDown(int keyCode, int /*shift*/)
{
    if (keyCode != platform::KeyF1)
        return;
    RoboHelp_CSH launcher;
    qint32 command = RoboHelp_CSH::HH_HELP_CONTEXT;
    launcher.RH_ShowHelp(this, HelpFile::PanelcastHelpFile(), command, HelpContextIds::Waterfall);
}

WaterfallForm::~WaterfallForm() { platform::FormInstance<WaterfallForm>::forget(this); }

void WaterfallForm::Form_Unload() { Q_EMIT formUnloaded(); }

WaterfallForm& waterfallForm() { return platform::FormInstance<WaterfallForm>::get(); }
bool waterfallFormExists() { return platform::FormInstance<WaterfallForm>::exists(); }

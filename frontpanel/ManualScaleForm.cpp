/*
 * A modeless dialog that shows and sets axis 2's range on a CWGraph. openForm keeps at most one
 * live instance through a QPointer, which Qt clears when the dialog, deleted on close, goes away.
 * showManualScaleForm builds and fills a fresh dialog when none is visible, and the accept button
 * applies the two boxes without closing the dialog.
 */
#include "frontpanel/ManualScaleForm.h"

#include "link/common/StringOp.h"
#include "platform/graph/CWGraph.h"
#include "platform/runtime/VbRuntime.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QToolButton>

namespace {
QPointer<ManualScaleForm>& openForm()
{
    // The QPointer turns null by itself once the dialog is deleted, so it never points at a
    // destroyed dialog.
    static QPointer<ManualScaleForm> form;
    return form;
}
}  // namespace

ManualScaleForm::ManualScaleForm(CWGraph* graph, QWidget* parent) : QDialog(parent), m_graph(graph)
{
    setObjectName(QStringLiteral("ManualScaleForm"));
    setWindowTitle(QStringLiteral("Manual Scaling"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    auto* minLabel = new QLabel(QStringLiteral("Minimum:"), this);
    auto* maxLabel = new QLabel(QStringLiteral("Maximum:"), this);
    manualSizeMin = new QLineEdit(this);
    manualSizeMin->setObjectName(QStringLiteral("manualSizeMin"));
    manualSizeMax = new QLineEdit(this);
    manualSizeMax->setObjectName(QStringLiteral("manualSizeMax"));
    cmdAccept = new QToolButton(this);
    cmdAccept->setObjectName(QStringLiteral("cmdAccept"));
    cmdAccept->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    cmdAccept->setIconSize(QSize(32, 32));
    cmdAccept->setToolTip(QStringLiteral("Accept"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(maxLabel, 0, 0);
    layout->addWidget(manualSizeMax, 0, 1);
    layout->addWidget(minLabel, 1, 0);
    layout->addWidget(manualSizeMin, 1, 1);
    // The accept button spans both rows, to the right of the maximum box (above) and the minimum
    // box (below).
    layout->addWidget(cmdAccept, 0, 2, 2, 1);
    connect(cmdAccept, &QToolButton::clicked, this, &ManualScaleForm::cmdAccept_Click);
}

ManualScaleForm::~ManualScaleForm() = default;

void ManualScaleForm::Form_Load()
{
    // Filled only when the dialog is created; later changes to the graph's range do not reach an
    // open dialog.
    manualSizeMax->setText(vb::Str(m_graph->Axes(2).Maximum()));
    manualSizeMin->setText(vb::Str(m_graph->Axes(2).Minimum()));
}

void ManualScaleForm::cmdAccept_Click()
{
    // Example: minimum "-90" and maximum "10" are applied, while two empty boxes give 0 and 0 and
    // change nothing; the negated test also turns away NaN.
    const double min = StringOp::ParseDouble(manualSizeMin->text());
    const double max = StringOp::ParseDouble(manualSizeMax->text());
    // An empty or inverted range would leave the graph without a level
    // scale; the range shown stays instead.
    if (!(min < max))
        return;
    m_graph->Axes(2).SetMinMax(min, max);
    // Refresh redraws the graph with the new range at once.
    m_graph->Refresh();
}

ManualScaleForm& showManualScaleForm(CWGraph* graph, QWidget* parent)
{
    QPointer<ManualScaleForm>& form = openForm();
    // A closed dialog waits for its deletion hidden; it is not reused.
    if (form && !form->isVisible())
        form = nullptr;
    if (!form) {
        form = new ManualScaleForm(graph, parent);
        form->Form_Load();
    }
    form->show();
    form->raise();
    form->activateWindow();
    return *form;
}

ManualScaleForm* openManualScaleForm() { return openForm().data(); }

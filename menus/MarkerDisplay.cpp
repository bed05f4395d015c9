/*
 * Connects marker readouts to the controller form. queryAnswer sends a get command and accepts
 * only answers that split at a comma. cursor() maps 1-based indices onto the trace graph's
 * cursors. The setters write plain text into the form's labels and soft boxes. With no graph or no
 * such cursor, the cursor helpers do nothing, and cursorVisible reports false.
 */
#include "menus/MarkerDisplay.h"

#include "frontpanel/ControllerForm.h"
#include "link/KVXBas.h"
#include "platform/bgrcolor.h"
#include "platform/graph/CWGraph.h"

#include <QLabel>
#include <QLineEdit>

namespace MarkerDisplay {

std::optional<MarkerReadout::Answer> queryAnswer(const QString& keyword, QString* raw)
{
    QString answer;
    if (!KVXBas::SendGetCommand(keyword, answer))
        return std::nullopt;
    const MarkerReadout::Answer a = MarkerReadout::split(answer);
    if (!a.complete)
        return std::nullopt;
    // raw is written only after both the send and the split succeed, so on failure the caller's
    // string keeps its old value.
    if (raw)
        *raw = answer;
    return a;
}

CWCursor* cursor(int index)
{
    CWGraph* g = controllerForm().CWGraph1;
    // Index 0, a negative index or anything past CursorsCount yields nullptr.
    if (!g || index < 1 || index > g->CursorsCount())
        return nullptr;
    return &g->Cursors(index);
}

bool cursorVisible(int index)
{
    const CWCursor* c = cursor(index);
    return c && c->Visible();
}

void showCursor(int index, qint32 color)
{
    if (CWCursor* c = cursor(index)) {
        c->setVisible(true);
        c->setEnabled(true);
        c->setPointStyle(kPointStyle);
        c->setColor(color);
    }
}

void hideCursor(int index)
{
    if (CWCursor* c = cursor(index))
        c->setVisible(false);
}

void setMarkerLabel(const QString& text)
{
    QLabel* l = controllerForm().MarkerLabel;
    // Plain-text format makes characters in an instrument answer show literally rather than as
    // markup.
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
}

void setDeltaLabel(const QString& text, qint32 color)
{
    QLabel* l = controllerForm().DeltaLabel;
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, platform::colorFromBgr(color));
    l->setPalette(p);
}

void mirror(int box, const QString& text)
{
    ControllerForm& f = controllerForm();
    if (f.State == ControllerForm::Marker && box >= 0 && box < int(f.SoftTextBox.size()))
        f.SoftTextBox[std::size_t(box)]->setText(text);
}

}  // namespace MarkerDisplay

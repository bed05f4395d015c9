// The eight hard keys: each opens its menu on the soft-key panel and, with
// the instrument connected and no continuous view running, fills it.
#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "menus/MenuLayouts.h"
#include "menus/PanelAction.h"
#include "menus/PanelFill.h"
#include "menus/PanelMessages.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/waits.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

void ControllerForm::FrequencyButton_Click() { openHardKeyMenu(Freq); }
void ControllerForm::SpanButton_Click() { openHardKeyMenu(SPAN); }
void ControllerForm::AmplitudeButton_Click() { openHardKeyMenu(AMPT); }
void ControllerForm::BWButton_Click() { openHardKeyMenu(BW); }
void ControllerForm::SweepButton_Click() { openHardKeyMenu(SWEEP); }
void ControllerForm::TraceButton_Click() { openHardKeyMenu(TRACE); }
void ControllerForm::MarkerButton_Click() { openHardKeyMenu(Marker); }
void ControllerForm::MeasButton_Click() { openHardKeyMenu(MEAS); }

void ControllerForm::openHardKeyMenu(qint16 menuId)
{
    const MenuLayouts::HardKey* key = MenuLayouts::hardKeyFor(menuId);
    if (!key)
        return;
    InstrumentSettings& s = KVX3Variables::Settings;
    // Leaving the power-sensor mode opens FREQ through this key.
    if (InstrumentMode == POWERSENSOR && !(menuId == Freq && s.ModeSwitchPending)) {
        platform::showMessageBox(PanelMessages::exitPowerSensorMode(), platform::MsgIcon::Information);
        return;
    }
    if (menuId == Freq)
        s.ModeSwitchPending = false;
    // A key pressed during another key's exchanges would lay its menu out
    // under that key's fill.
    if (PanelAction::nestedUserEvent())
        return;
    PanelAction::Scope action;

    layOutHardKeyMenu(menuId);

    if (menuId == SWEEP && isConnected && !ContinuosLoopActive)
        PanelFill::store(s.SweepTime, PanelFill::query(QStringLiteral("SWPTIME")));

    if (menuId == Marker) {
        if (!isConnected) {
            PanelMessages::showConnectFirst();
            return;
        }
        if (ContinuosLoopActive) {
            PanelMessages::showExitContinuousView();
            return;
        }
        setBusyPointer(true);
        platform::pumpEvents();
        // Setting a box that changes runs its handler, as a click would; a
        // failed query leaves the box, so the marker is not switched off.
        if (const std::optional<QString> on = PanelFill::query(QStringLiteral("MARK1ON")))
            MarkerCheckBox->setChecked(vb::Val(*on) != 0);
        if (const std::optional<QString> on = PanelFill::query(QStringLiteral("DELTA1ON")))
            DeltaCheckBox->setChecked(vb::Val(*on) != 0);
        setBusyPointer(false);
        platform::pumpEvents();
    }
    if (!ContinuosLoopActive && isConnected)
        FillTextFields(key->fillName);
}

void ControllerForm::layOutHardKeyMenu(qint16 menuId)
{
    const MenuLayouts::HardKey* key = MenuLayouts::hardKeyFor(menuId);
    if (!key)
        return;
    InitForm(menuId);
    for (int i = 0; i < int(key->captions.size()); ++i) {
        const QString& caption = key->captions[std::size_t(i)];
        if (caption == MenuLayouts::kUntouched)
            continue;
        if (caption.isEmpty())
            SoftKey[std::size_t(i)]->hide();
        else
            setSoftKeyCaption(i, caption);
    }
    if (menuId == MEAS) {
        SoftFrame[4]->hide();
        SoftTextBox[4]->hide();
    }
    SetTextFieldsAndFrames(menuId);
    SetButtonsStatus(menuId);
}

#pragma once
// The front panel window: the program's start-up window and the only one
// that stays open all the time. Its public state (ControllerFormState) is the
// shared state of the whole program; other modules read and write it by name:
//
//     controllerForm().isConnected = true;
//     if (controllerForm().ConnectionState == ControllerForm::TCPCON) ...
//
// The window exists once: controllerForm() creates it, hidden, on first use
// (a QApplication must exist), and it is destroyed with the application.
// Reading or writing its state never shows it. GUI thread only.
#include "frontpanel/ControllerFormState.h"

#include <QMainWindow>

class ControllerForm : public QMainWindow, public ControllerFormState {
    Q_OBJECT
public:
    explicit ControllerForm(QWidget* parent = nullptr);
    ~ControllerForm() override;

    // Puts every state variable back to its start value (for tests).
    void resetState();
};

// The one front panel, created hidden on first use.
ControllerForm& controllerForm();
// Whether the front panel has been created.
bool controllerFormExists();

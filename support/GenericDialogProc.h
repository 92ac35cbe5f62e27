// The module's generic dialog procedure, exported for simple modal dialogs:
// created with a DialogHandler as their creation parameter, they open
// centred, close on OK and Cancel, and hand everything else to the handler.
// One such dialog is open at a time. Hosts find the procedure under
// genericProcSymbol (HostProtocol.h); its type is DLGPROC.
#pragma once

#include "Platform.h"

// What one simple dialog does. The procedure reaches these operations only
// through the object's virtual table, whose slots are in declaration order,
// so the order is part of the module's interface.
class DialogHandler {
public:
    virtual ~DialogHandler() = default;
    // The dialog has been centred and window is set.
    virtual void onInit() {}
    // Any command, OK and Cancel included, before the dialog closes on them.
    virtual void onCommand(int /*controlId*/) {}
    // Any message other than the dialog's initialisation, commands and destruction.
    virtual void onMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) {}

    HWND window = nullptr;
};

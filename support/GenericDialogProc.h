// The module's generic dialog procedure, exported for simple modal dialogs:
// created with a DialogHandler as their creation parameter, they open
// centred, close on OK and Cancel, and hand everything else to the handler.
// One such dialog is open at a time. Hosts find the procedure under
// genericProcSymbol (HostProtocol.h); its type is DLGPROC.
#pragma once

#include <cstddef>

#include "Platform.h"

// The calling convention of a C++ member function on the platform: on
// 32-bit Windows every compiler passes the object in ECX (thiscall).
#if defined(_WIN32) && defined(__i386__)
#define DIALOG_HANDLER_CALL __thiscall
#else
#define DIALOG_HANDLER_CALL
#endif

struct DialogHandler;

// What one simple dialog does, in a fixed order of slots. A plain table of
// function pointers, laid out alike by every compiler and written as easily
// in C; it is also the virtual table of a handler class of any Windows C++
// compiler whose virtual destructor comes first, since they give it one
// slot. A null slot does nothing.
struct DialogHandlerTable {
    // Slot 0: the handler's destructor, which the procedure never calls.
    void(DIALOG_HANDLER_CALL* destroy)(DialogHandler* self);
    // The dialog has been centred and window is set.
    void(DIALOG_HANDLER_CALL* onInit)(DialogHandler* self);
    // Any command, OK and Cancel included, before the dialog closes on them.
    void(DIALOG_HANDLER_CALL* onCommand)(DialogHandler* self, int controlId);
    // Any message other than the dialog's initialisation, commands and destruction.
    void(DIALOG_HANDLER_CALL* onMessage)(DialogHandler* self, UINT message, WPARAM wParam, LPARAM lParam);
};

// The handler object: its table first, then the window of its dialog,
// which the procedure sets. A host's handler object may go on after these.
struct DialogHandler {
    const DialogHandlerTable* table;
    HWND window;
};

static_assert(offsetof(DialogHandlerTable, onInit) == 1 * sizeof(void*));
static_assert(offsetof(DialogHandlerTable, onCommand) == 2 * sizeof(void*));
static_assert(offsetof(DialogHandlerTable, onMessage) == 3 * sizeof(void*));
static_assert(offsetof(DialogHandler, window) == sizeof(void*));

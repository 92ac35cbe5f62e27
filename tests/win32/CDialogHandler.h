/* A handler of the module's generic dialog procedure as a C program writes
   one, from the procedure's documented layout alone: a table of four
   member-function pointers (thiscall: the handler in ECX), the destructor's
   slot first, and the handler object, whose first word points to the table
   and whose second is its dialog's window. This one notes what reaches it
   and the floating-point state it is called in, and clicks OK as soon as
   its dialog opens. */
#ifndef C_DIALOG_HANDLER_H
#define C_DIALOG_HANDLER_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct CDialogHandler CDialogHandler;

typedef struct CDialogHandlerTable {
    void(__thiscall* destroy)(CDialogHandler* self);
    void(__thiscall* onInit)(CDialogHandler* self);
    void(__thiscall* onCommand)(CDialogHandler* self, int controlId);
    void(__thiscall* onMessage)(CDialogHandler* self, UINT message, WPARAM wParam, LPARAM lParam);
} CDialogHandlerTable;

struct CDialogHandler {
    const CDialogHandlerTable* table;
    HWND window;
    /* What reached it. */
    int destroyed;
    int inits;
    int commands[8];
    int commandCount;
    int messages;
    /* The host's floating-point controls, and how often an operation was
       called in others. */
    unsigned short hostX87;
    unsigned int hostSse;
    int callsInOtherStates;
};

/* A handler of the host whose floating-point controls are x87 and sse. */
void initCDialogHandler(CDialogHandler* handler, unsigned short x87, unsigned int sse);

#ifdef __cplusplus
}
#endif

#endif

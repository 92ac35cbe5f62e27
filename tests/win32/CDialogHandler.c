/*
 * Counts the calls that arrive through the handler table and, in all but destroy, first compares
 * the current floating-point controls with the pair given to initCDialogHandler.
 */
#include "CDialogHandler.h"

static void noteState(CDialogHandler* self)
{
    unsigned short x87 = 0;
    unsigned int sse = 0;
    __asm__ volatile("fnstcw %0" : "=m"(x87));
    __asm__ volatile("stmxcsr %0" : "=m"(sse));
    /* MXCSR is compared whole, sticky exception flags included, so a flag raised by earlier SSE
       arithmetic counts as another state too. */
    if (x87 != self->hostX87 || sse != self->hostSse)
        ++self->callsInOtherStates;
}

static void __thiscall destroy(CDialogHandler* self)
{
    /* Frees nothing; the handler's storage stays with its owner, so the counts can still be read. */
    ++self->destroyed;
}

static void __thiscall onInit(CDialogHandler* self)
{
    noteState(self);
    ++self->inits;
    /* Posted, not sent, so onInit returns before the click is handled. */
    PostMessageA(self->window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

static void __thiscall onCommand(CDialogHandler* self, int controlId)
{
    noteState(self);
    /* A ninth command is dropped and commandCount stays at 8. */
    if (self->commandCount < (int)(sizeof self->commands / sizeof self->commands[0]))
        self->commands[self->commandCount++] = controlId;
}

static void __thiscall onMessage(CDialogHandler* self, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)message;
    (void)wParam;
    (void)lParam;
    noteState(self);
    ++self->messages;
}

static const CDialogHandlerTable handlerTable = {destroy, onInit, onCommand, onMessage};

void initCDialogHandler(CDialogHandler* handler, unsigned short x87, unsigned int sse)
{
    ZeroMemory(handler, sizeof *handler);
    handler->table = &handlerTable;
    handler->hostX87 = x87;
    handler->hostSse = sse;
}

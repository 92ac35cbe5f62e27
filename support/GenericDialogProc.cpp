#include "GenericDialogProc.h"

#include <algorithm>
#include <type_traits>

#include "ModuleEntry.h"

extern "C" __attribute__((visibility("default"))) INT_PTR CALLBACK GenericProc(
    HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) __asm__("_GenericProc$16");

static_assert(std::is_same_v<decltype(&GenericProc), DLGPROC>,
              "hosts call the procedure as a DLGPROC");

namespace {

// The handler of the open dialog, from its initialisation to its destruction.
DialogHandler* currentHandler = nullptr;

// Horizontally centred over the reference area and shifted left by shift,
// a third of the way down it; pulled back onto the screen where the dialog
// would leave it on the right or at the bottom.
POINT centredPosition(const RECT& area, LONG width, LONG height, LONG shift, LONG screenWidth,
                      LONG screenHeight)
{
    LONG x = std::max<LONG>(0, area.right - area.left - width) / 2 + area.left - shift;
    if (x + width > screenWidth)
        x = std::max<LONG>(0, screenWidth - width);
    LONG y = std::max<LONG>(0, area.bottom - area.top - height) / 3 + area.top;
    if (y + height > screenHeight)
        y = std::max<LONG>(0, screenHeight - height);
    return {x, y};
}

// Over the client area of the dialog's parent, or of the desktop when it has none.
void centreDialog(HWND dialog)
{
    HWND reference = GetParent(dialog);
    if (reference == nullptr)
        reference = GetDesktopWindow();
    // A client rectangle always starts at 0, 0.
    RECT client{};
    GetClientRect(reference, &client);
    POINT origin{0, 0};
    ClientToScreen(reference, &origin);
    RECT area{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};

    // The width of a caption button, two thirds of it for a dialog without
    // a system menu.
    LONG shift = GetSystemMetrics(SM_CXSIZE);
    if ((GetWindowLongA(dialog, GWL_STYLE) & WS_SYSMENU) == 0)
        shift -= shift / 3;

    RECT frame{};
    GetWindowRect(dialog, &frame);
    POINT position =
        centredPosition(area, frame.right - frame.left, frame.bottom - frame.top, shift,
                        GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    // Moving the dialog sends it messages, which reach its handler.
    const CallIntoHost lent;
    SetWindowPos(dialog, nullptr, position.x, position.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// The handler's operations are the host's code, and so is whatever the
// default procedure and the end of a dialog pass messages on to.
void initHandler(DialogHandler* handler)
{
    if (handler->table->onInit != nullptr) {
        const CallIntoHost lent;
        handler->table->onInit(handler);
    }
}

void commandHandler(DialogHandler* handler, int controlId)
{
    if (handler->table->onCommand != nullptr) {
        const CallIntoHost lent;
        handler->table->onCommand(handler, controlId);
    }
}

void messageHandler(DialogHandler* handler, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (handler->table->onMessage != nullptr) {
        const CallIntoHost lent;
        handler->table->onMessage(handler, message, wParam, lParam);
    }
}

}  // namespace

INT_PTR CALLBACK GenericProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    const ModuleEntry entry;
    switch (message) {
    case WM_INITDIALOG:
        centreDialog(dialog);
        currentHandler = reinterpret_cast<DialogHandler*>(lParam);
        if (currentHandler == nullptr)
            return 0;
        currentHandler->window = dialog;
        initHandler(currentHandler);
        return 1;
    case WM_COMMAND: {
        int controlId = static_cast<int>(wParam & 0xFFFF);
        int notification = static_cast<int>((wParam >> 16) & 0xFFFF);
        if (currentHandler != nullptr)
            commandHandler(currentHandler, controlId);
        // Only a click closes: buttons send other notifications too.
        if ((controlId == IDOK || controlId == IDCANCEL) && notification == 0) {
            const CallIntoHost lent;
            EndDialog(dialog, controlId);
        }
        return 1;
    }
    case WM_DESTROY:
        currentHandler = nullptr;
        return 0;
    default:
        if (currentHandler != nullptr) {
            messageHandler(currentHandler, message, wParam, lParam);
        } else {
            const CallIntoHost lent;
            DefWindowProcA(dialog, message, wParam, lParam);
        }
        return 0;
    }
}

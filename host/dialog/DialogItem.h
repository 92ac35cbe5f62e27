// One item of a running dialog: what its resource made of it, what the
// module set on it since, and its numeric value. Every value is a 32-bit
// float kept within the item's minimum and maximum, and the item shows it
// as text through its number-to-text procedure whenever it changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "DialogImage.h"
#include "DialogList.h"
#include "DialogResource.h"
#include "LumoSuites.h"

struct LumoItemRecord {};

class ModalDialog;

class DialogItem : public LumoItemRecord {
public:
    // bounds: in the dialog's client pixels.
    DialogItem(ModalDialog& dialog, const ItemResource& source, const LumoRect& bounds);
    ~DialogItem();
    DialogItem(const DialogItem&) = delete;
    DialogItem& operator=(const DialogItem&) = delete;

    ModalDialog& dialog;
    const int32_t number;
    const ItemKind kind;
    // The bitmap a picture shows; null when the module has none for it.
    std::unique_ptr<const DialogImage> picture;

    LumoRect bounds;
    int32_t width() const { return bounds.right - bounds.left; }
    int32_t height() const { return bounds.bottom - bounds.top; }
    // What the item shows; a list shows its selected entry instead.
    std::string text;
    int32_t justify;
    bool enabled = true;
    bool shown = true;
    bool active = true;
    // Set through setChecked of the dialog, which keeps radio groups exclusive.
    bool checked = false;
    // Items of one radio group share a number; -1 outside radio groups.
    int32_t radioGroup = -1;

    // Settings that change nothing the stand-in shows; kept for tests.
    int32_t numberStyle = 0;
    int32_t numberUnits = 0;
    int32_t numberPrecision = 0;
    float smallIncrement = 0.0f;
    float largeIncrement = 0.0f;

    LumoDrawProc drawProc = nullptr;
    LumoTrackProc trackProc = nullptr;
    int32_t trackMask = lumoTrackMaskPressed | lumoTrackMaskDragged | lumoTrackMaskReleased;
    LumoNotifyProc notifyProc = nullptr;
    LumoTextToFloatProc textToFloat = nullptr;

    // How often the module asked for a redraw later, and how often the
    // item's default notification ran.
    int redrawRequests = 0;
    int defaultNotifications = 0;

    // The entry list of a drop-down list; null for other kinds.
    DialogList* list() { return list_.get(); }

    float value() const { return value_; }
    float minimum() const { return minimum_; }
    float maximum() const { return maximum_; }
    void setValue(float value);
    // Shown without decimals unless a number-to-text procedure says otherwise.
    void setIntValue(int32_t value);
    // A value outside the new range moves to its nearer end. When the
    // minimum lies above the maximum, the minimum wins.
    void setMinimum(float minimum);
    void setMaximum(float maximum);
    // Typed text: converted by the text-to-number procedure (or as a
    // decimal number without one), kept within the range and shown again.
    // False when the text was refused; the item then keeps its value.
    bool commitText(const std::string& typed);
    // Whether commitText would take the text; changes nothing.
    bool takesText(const std::string& typed);
    // A value the item already shows is shown again through the new procedure.
    void setFloatToText(LumoFloatToTextProc proc);
    LumoFloatToTextProc floatToText() const { return floatToText_; }
    // The program's text in place of the value, until a value is set again.
    void showText(const std::string& shown);

    bool checkable() const;
    bool isButton() const { return kind == ItemKind::button || kind == ItemKind::defaultButton; }

private:
    bool parseText(const std::string& typed, float& value);
    float clamped(float value) const;
    void store(float value);
    void showValue();

    float value_ = 0.0f;
    float minimum_;
    float maximum_;
    bool integerShown_ = false;
    bool valueShown_ = false;
    LumoFloatToTextProc floatToText_ = nullptr;
    std::unique_ptr<DialogList> list_;
};

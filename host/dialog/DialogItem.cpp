/*
 * Keeps an item's number and the text that shows it in step. Values the program sets go through
 * store and typed ones through commitText; both clamp to the range before showValue writes the
 * text. valueShown_ tells whether the text came from the value or from showText, so that a new
 * number-to-text procedure rewrites only the former.
 */
#include "DialogItem.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

int32_t initialJustify(ItemKind kind)
{
    switch (kind) {
    case ItemKind::defaultButton:
    case ItemKind::button:
    case ItemKind::centeredText: return lumoJustifyCenter;
    default: return lumoJustifyLeft;
    }
}

// The whole text must be one decimal number, blanks around it allowed.
bool parseDecimal(const std::string& text, float& value)
{
    const char* start = text.c_str();
    char* end = nullptr;
    float parsed = std::strtof(start, &end);
    if (end == start)
        return false;
    while (std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    // Anything left over refuses the whole text: "12 " passes, "12x" does not.
    if (*end != '\0')
        return false;
    value = parsed;
    return true;
}

}  // namespace

DialogItem::DialogItem(ModalDialog& dialog, const ItemResource& source, const LumoRect& bounds)
    : dialog(dialog),
      number(source.number),
      kind(source.kind),
      bounds(bounds),
      text(source.text),
      justify(initialJustify(source.kind)),
      minimum_(-FLT_MAX),
      maximum_(FLT_MAX)
{
    if (kind == ItemKind::dropDownList)
        list_ = std::make_unique<DialogList>(*this);
}

DialogItem::~DialogItem() = default;

bool DialogItem::checkable() const
{
    return kind == ItemKind::checkBox || kind == ItemKind::multiLineCheckBox || kind == ItemKind::radioButton;
}

void DialogItem::setValue(float value)
{
    // Set before store, which already formats the text by it.
    integerShown_ = false;
    store(value);
}

void DialogItem::setIntValue(int32_t value)
{
    integerShown_ = true;
    store(static_cast<float>(value));
}

void DialogItem::setMinimum(float minimum)
{
    minimum_ = minimum;
    // A value still in range is not stored again, so text from showText survives. NaN differs even
    // from itself and would otherwise be stored at every change of range.
    if (clamped(value_) != value_ && !std::isnan(value_))
        store(value_);
}

void DialogItem::setMaximum(float maximum)
{
    maximum_ = maximum;
    if (clamped(value_) != value_ && !std::isnan(value_))
        store(value_);
}

bool DialogItem::parseText(const std::string& typed, float& value)
{
    return textToFloat != nullptr ? textToFloat(this, typed.c_str(), &value) != 0 : parseDecimal(typed, value);
}

bool DialogItem::takesText(const std::string& typed)
{
    float parsed = value_;
    return parseText(typed, parsed);
}

bool DialogItem::commitText(const std::string& typed)
{
    float parsed = value_;
    bool accepted = parseText(typed, parsed);
    if (accepted) {
        integerShown_ = false;
        value_ = clamped(parsed);
    }
    // Also after a refusal, so that the text goes back to the value the item kept.
    showValue();
    return accepted;
}

void DialogItem::setFloatToText(LumoFloatToTextProc proc)
{
    floatToText_ = proc;
    if (valueShown_)
        showValue();
}

void DialogItem::showText(const std::string& shown)
{
    text = shown;
    valueShown_ = false;
}

float DialogItem::clamped(float value) const
{
    // The minimum is tested last and so wins: with minimum 10 and maximum 5, a 7 becomes 5, then
    // 10. NaN fails both tests and passes through.
    if (value > maximum_)
        value = maximum_;
    if (value < minimum_)
        value = minimum_;
    return value;
}

void DialogItem::store(float value)
{
    value_ = clamped(value);
    showValue();
}

void DialogItem::showValue()
{
    valueShown_ = true;
    if (floatToText_ != nullptr) {
        char buffer[lumoNumberTextCapacity] = {};
        if (floatToText_(this, value_, buffer) != 0) {
            buffer[sizeof buffer - 1] = '\0';
            text = buffer;
            return;
        }
    }
    // Reached without a procedure or when it returns 0. A value of 1234567 shows as "1234567" when
    // set as an integer, else as "1.23457e+06".
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, integerShown_ ? "%.0f" : "%g", static_cast<double>(value_));
    text = buffer;
}

/*
 * Turns one dialog table into the bytes of an extended dialog template. dialogTemplateBytes makes
 * a TemplateWriter for the call, which writes the header, then the items in table order, into one
 * ByteWriter. Sizes, places and counts pass a 16-bit range check on the way; styles and window
 * classes come from DialogControls, which the resource script uses too.
 */
#include "DialogTemplateWriter.h"

#include <cctype>
#include <stdexcept>
#include <string>

#include "ByteWriter.h"
#include "DialogControls.h"

namespace dt = dialog_template;

namespace {

// The resource compiler writes a control's class by name, in capitals.
std::string capitals(const char* name)
{
    std::string upper(name);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

class TemplateWriter {
public:
    explicit TemplateWriter(const DialogTemplate& dialog) : dialog_(dialog) {}

    // Appends to out_ without clearing it, so one writer serves one call; a second would return
    // the template twice over.
    std::vector<uint8_t> bytes()
    {
        out_.u16(dt::extendedVersion);
        out_.u16(dt::extendedSignature);
        out_.u32(0);  // help id
        out_.u32(0);  // extended style
        out_.u32(dialogStyleOf(dialog_));
        unsigned16(static_cast<int64_t>(dialog_.itemCount), "item count");
        out_.u16(0);  // x and y
        out_.u16(0);
        signed16(dialog_.width, "width");
        signed16(dialog_.height, "height");
        out_.u16(0);         // no menu
        out_.u16(0);         // the default window class
        out_.wideText("");  // the title, which the module sets
        unsigned16(dialog_.fontSize, "font size");
        out_.u16(0);  // weight
        out_.u8(0);   // italic
        out_.u8(dt::defaultCharacterSet);
        out_.wideText(dialog_.fontName);
        const ItemTemplate* previous = nullptr;
        for (size_t i = 0; i < dialog_.itemCount; ++i) {
            const ItemTemplate& item = dialog_.items[i];
            const std::string name = "item " + std::to_string(item.number);
            // Names and texts vary in length, so each item is aligned afresh, counted from the
            // template's first byte; the last item gets no padding after it.
            out_.padTo(4);
            out_.u32(0);  // help id
            out_.u32(0);  // extended style
            out_.u32(controlStyleOf(previous, item));
            for (int32_t units : {item.x, item.y, item.width, item.height})
                signed16(units, name + "'s place");
            check(item.number, 0, UINT16_MAX, "item number");
            out_.u32(static_cast<uint32_t>(item.number));
            out_.wideText(capitals(controlFor(item.kind).windowClass));
            if (item.kind == ItemKind::picture) {
                // The mark stands where a text would begin and says that a resource number follows
                // instead of a string.
                out_.u16(dt::numberMark);
                unsigned16(item.bitmap, name + "'s bitmap");
            } else {
                out_.wideText(item.text);
            }
            out_.u16(0);  // no creation data
            // The next item's style depends on this one: radio button 5 right after radio button 4
            // stays in its group, while any other number starts a new one.
            previous = &item;
        }
        return out_.bytes();
    }

private:
    void signed16(int64_t value, const std::string& what)
    {
        // The range is checked before the cast, which then keeps the bit pattern: -1 is written as
        // 0xFFFF, while 40000 throws.
        check(value, INT16_MIN, INT16_MAX, what);
        out_.u16(static_cast<uint16_t>(value));
    }

    void unsigned16(int64_t value, const std::string& what)
    {
        check(value, 0, UINT16_MAX, what);
        out_.u16(static_cast<uint16_t>(value));
    }

    void check(int64_t value, int64_t low, int64_t high, const std::string& what) const
    {
        if (value < low || value > high)
            throw std::out_of_range("dialog " + std::to_string(dialog_.resourceId) + ": " + what + " " +
                                    std::to_string(value) + " does not fit in 16 bits");
    }

    const DialogTemplate& dialog_;
    ByteWriter out_;
};

}  // namespace

std::vector<uint8_t> dialogTemplateBytes(const DialogTemplate& dialog)
{
    return TemplateWriter(dialog).bytes();
}

/*
 * Writes a dialog's table as a flat run of bytes in one pass: a fixed head that ends with the item
 * count, then the items in table order. Sizes, counts, item numbers and places are checked against
 * the 16-bit range before they are narrowed, so a value that is too big raises an error instead of
 * losing its upper bits.
 */
#include "DialogResourceWriter.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "ByteWriter.h"

namespace {

class DialogWriter {
public:
    // Keeps a reference, so the dialog must outlive the writer; dialogResourceBytes needs the
    // writer for one statement only.
    explicit DialogWriter(const DialogTemplate& dialog) : dialog_(dialog) {}

    // Call once per writer: out_ is not emptied, so a second call would append the dialog again.
    std::vector<uint8_t> bytes()
    {
        out_.u16(dialogResourceVersion);
        out_.u16(dialog_.captioned ? dialogCaptioned : 0);
        signed16(dialog_.width, "width");
        signed16(dialog_.height, "height");
        unsigned16(dialog_.fontSize, "font size");
        out_.pascalText(dialog_.fontName);
        unsigned16(static_cast<int64_t>(dialog_.itemCount), "item count");
        for (size_t i = 0; i < dialog_.itemCount; ++i) {
            const ItemTemplate& item = dialog_.items[i];
            signed16(item.number, "item number");
            out_.u8(static_cast<uint8_t>(item.kind));
            for (int32_t units : {item.x, item.y, item.width, item.height})
                signed16(units, "item " + std::to_string(item.number) + "'s place");
            signed16(item.bitmap, "item " + std::to_string(item.number) + "'s bitmap");
            out_.pascalText(item.text);
        }
        return out_.bytes();
    }

private:
    void signed16(int64_t value, const std::string& what)
    {
        // A negative value keeps its two's complement bits, -1 becoming 0xFFFF, while 40000 is
        // refused here although unsigned16 would take it.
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

std::vector<uint8_t> dialogResourceBytes(const DialogTemplate& dialog)
{
    return DialogWriter(dialog).bytes();
}

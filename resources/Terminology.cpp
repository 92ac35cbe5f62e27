#include "Terminology.h"

#include "ByteWriter.h"
#include "ModuleIdentity.h"

std::vector<uint8_t> terminologyBytes()
{
    ByteWriter aete;
    aete.u16(1);  // reserved
    aete.u8(1);   // format version 1.0
    aete.u8(0);
    aete.u16(0);  // language
    aete.u16(0);  // script
    aete.u16(1);  // suites

    aete.pascalText("Quarn");
    aete.pascalText("");
    aete.u32(0x73644B34);  // suite code
    aete.u16(1);           // level
    aete.u16(1);           // version
    aete.u16(0);           // events
    aete.u16(1);           // classes

    aete.pascalText("Quarn fitsFormat");
    aete.u32(terminologyClassCode);
    aete.pascalText("fits file format module");
    aete.u16(1);  // properties

    aete.pascalText("<Inheritance>");
    aete.u32(0x6340235E);  // property code
    aete.u32(0x466D7420);  // type code
    aete.pascalText("parent class format");
    aete.u16(0x1000);  // flags

    aete.u16(0);  // elements
    aete.u16(0);  // comparison operators
    aete.u16(0);  // enumerations
    return aete.bytes();
}

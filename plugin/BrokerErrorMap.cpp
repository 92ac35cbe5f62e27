#include "BrokerErrorMap.h"

#include "HostProtocol.h"

namespace {

struct BrokerErrorRow {
    BrokerError code;
    int16_t result;
};

// Four-character codes, read from the most significant byte down. A row
// whose code is 0 ends the table.
constexpr BrokerErrorRow brokerErrorMap[] = {
    {0x21416371, resultBrokerFailure},   // !Acq
    {0x2152656C, resultBrokerFailure},   // !Rel
    {0x416C526C, resultBrokerFailure},   // AlRl
    {0x41644578, resultBrokerFailure},   // AdEx
    {0x4264414C, resultBrokerFailure},   // BdAL
    {0x214E6F77, resultBrokerFailure},   // !Now
    {0x214E626C, resultBrokerFailure},   // !Nbl
    {0xFFFFFF6C, resultBrokerFailure},   // -148
    {0x426B5267, resultBrokerFailure},   // BkRg
    {0x54416464, resultBrokerFailure},   // TAdd
    {0x42464974, resultBrokerFailure},   // BFIt
    {0x54496E69, resultBrokerFailure},   // TIni
    {0x48215374, resultBrokerFailure},   // H!St
    {0x4E535050, resultBrokerFailure},   // NSPP
    {0x41495343, resultBrokerFailure},   // AISC
    {0x3F416470, resultBrokerFailure},   // ?Adp
    {0x50694C49, resultBrokerFailure},   // PiLI
    {0x50694830, resultSuiteMissing},    // PiH0
    {0x4164486F, resultBrokerFailure},   // AdHo
    {0x50214664, resultSuiteMissing},    // P!Fd
    {0x4350504C, resultBrokerFailure},   // CPPL
    {0x42507249, resultBrokerFailure},   // BPrI
    {0x53214664, resultSuiteMissing},    // S!Fd
    {0x53457869, resultBrokerFailure},   // SExi
    {0x5352656C, resultBrokerFailure},   // SRel
    {0x534C4974, resultBrokerFailure},   // SLIt
    {0x53495673, resultBrokerFailure},   // SIVs
    {0x21486C70, resultBrokerFailure},   // !Hlp
    {0x214D454D, resultNoMemory},        // !MEM
    {0x5041524D, resultGeneralFailure},  // PARM
    {0x21494D50, resultSuiteMissing},    // !IMP
    {0x43414E54, resultCannotDo},        // CANT
    {0x53544F50, resultCancelled},       // STOP
    {0, 0},
};

}  // namespace

int16_t resultForBrokerError(BrokerError code)
{
    for (const BrokerErrorRow* row = brokerErrorMap; row->code != 0; ++row)
        if (row->code == code)
            return row->result;
    return resultGeneralFailure;
}

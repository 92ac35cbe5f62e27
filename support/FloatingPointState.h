// A thread's floating-point state: the x87 unit's control word and status,
// and SSE's control and status register (MXCSR). Between them they decide
// the precision of x87 arithmetic, the rounding, whether SSE flushes
// denormals to zero, and which exceptions trap. A host keeps the state it
// likes; the module computes in a state of its own, so that its pictures do
// not depend on the host's, and gives the host's back (ModuleEntry.h).
#pragma once

#include <array>
#include <cstdint>

// The controls of both units, without their status flags.
struct FloatingPointControls {
    uint16_t x87;  // the control word
    uint32_t sse;  // MXCSR, whose flags are part of its value

    static FloatingPointControls current();
    // Sets both; the x87 status flags stay as they are.
    void install() const;
};

// The module's: every exception masked, rounding to nearest, x87 arithmetic
// in double precision, SSE without flushing to zero.
inline constexpr FloatingPointControls moduleFloatingPoint{0x027F, 0x1F80};

// All of a thread's state, saved to be put back exactly: the x87 unit's
// environment (its control word and status flags among it) and MXCSR.
class FloatingPointEnvironment {
public:
    // The state now. Saving it masks every x87 exception, as FNSTENV does,
    // until a control word is installed.
    static FloatingPointEnvironment save();
    void restore() const;

    FloatingPointControls controls() const;

private:
    std::array<uint32_t, 7> x87_{};  // FNSTENV's 28 bytes
    uint32_t sse_ = 0;
};

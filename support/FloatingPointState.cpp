/*
 * Reads and loads the x87 and SSE control state through inline assembly, either the controls alone
 * or the whole x87 environment together with MXCSR.
 */
#include "FloatingPointState.h"

FloatingPointControls FloatingPointControls::current()
{
    FloatingPointControls controls{};
    __asm__ volatile("fnstcw %0" : "=m"(controls.x87));
    __asm__ volatile("stmxcsr %0" : "=m"(controls.sse));
    return controls;
}

void FloatingPointControls::install() const
{
    // The memory clobber keeps the compiler from moving loads and stores across the switch.
    __asm__ volatile("fldcw %0" : : "m"(x87) : "memory");
    __asm__ volatile("ldmxcsr %0" : : "m"(sse) : "memory");
}

FloatingPointEnvironment FloatingPointEnvironment::save()
{
    FloatingPointEnvironment environment;
    // FNSTENV stores the exception masks before setting them, so restore brings the old ones back.
    __asm__ volatile("fnstenv %0" : "=m"(environment.x87_));
    __asm__ volatile("stmxcsr %0" : "=m"(environment.sse_));
    return environment;
}

void FloatingPointEnvironment::restore() const
{
    __asm__ volatile("fldenv %0" : : "m"(x87_) : "memory");
    __asm__ volatile("ldmxcsr %0" : : "m"(sse_) : "memory");
}

FloatingPointControls FloatingPointEnvironment::controls() const
{
    // The control word is the environment's first field.
    return {static_cast<uint16_t>(x87_[0] & 0xFFFF), sse_};
}

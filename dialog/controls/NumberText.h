// How the import dialog shows numbers and reads typed ones: the conversion
// procedures it gives the dialog manager for its numeric items.
#pragma once

#include "LumoSuites.h"

// True for zeros, denormals and normal numbers; false for NaN and infinities.
bool isFiniteValue(double value);

// Float-to-text procedures: "Undefined" for NaN and infinities; otherwise
// two decimals, in exponent form for non-zero magnitudes below 0.01 and for
// texts wider than nine characters.
LumoBoolean formatValueText(LumoItem item, float value, char* text);
// The histogram's y-axis label: a power of ten as "1e+03", small values with two decimals.
LumoBoolean formatScaleLabel(LumoItem item, float value, char* text);

// Text-to-float procedure: the text must be one decimal number (blanks
// around it, a sign, digits with an optional point, an optional exponent)
// that a float holds: neither beyond its largest magnitude nor, other than
// zero, below its smallest. Anything else is refused, so that the item
// keeps its value.
LumoBoolean parseValueText(LumoItem item, const char* text, float* value);

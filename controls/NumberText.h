// How the import dialog shows numbers and reads typed ones: the conversion
// procedures it gives the dialog manager for its numeric items.
#pragma once

#include "LumoSuites.h"

// True for zeros, denormals and normal numbers; false for NaN and infinities.
bool isFiniteValue(double value);

// Float-to-text procedures: "Undefined" for NaN and infinities; otherwise
// two decimals, in exponent form for non-zero magnitudes below 0.01.
LumoBoolean formatValueText(LumoItem item, float value, char* text);
// The histogram's y-axis label: a power of ten as "1e+03", small values with two decimals.
LumoBoolean formatScaleLabel(LumoItem item, float value, char* text);

// Text-to-float procedure: the leading decimal number of the text, 0 when
// there is none. It never refuses a text.
LumoBoolean parseValueText(LumoItem item, const char* text, float* value);

// What the import dialog works on, handed to it by the plug-in object that
// runs it, so that the dialog never sees the plug-in layer.
#pragma once

#include "DialogChoices.h"
#include "FitsImage.h"
#include "ImageHost.h"
#include "NullValueMode.h"

struct ImportSubject {
    ImageHost* host = nullptr;  // the import: the host's parameter block, buffers and capabilities
    FitsImage* image = nullptr;  // the image shown, and set up for delivery
    NullValueMode* nullValueMode = nullptr;  // how the delivery gives undefined pixels
    DialogChoices* choices = nullptr;  // the choices kept between imports
};

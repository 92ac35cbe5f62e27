// The module's own reading of a FITS file's structure, made before CFITSIO
// interprets any of its HDUs. CFITSIO 4.2.0 trusts the structural keywords
// of a header and the descriptors of a compressed image: a value it cannot
// convert overflows its message buffer, a zero tile size divides by zero, a
// damaged tile sends its decoders past their buffers, and sizes taken from
// the file become allocations. The check walks the HDUs as CFITSIO will
// and refuses what CFITSIO would choke on; it makes of the file the image
// that CFITSIO is then given, which holds only what the check read.
#pragma once

enum class StructureVerdict {
    sound,
    notFits,  // not a FITS file at all: not there, no complete primary header, another compression
    damaged,  // a FITS file whose structure cannot be trusted
};

class CheckedImage;

// Reads the image's file and adds to the image what CFITSIO may read of it.
StructureVerdict checkStructure(CheckedImage& image);

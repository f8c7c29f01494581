#pragma once

#include <cstddef>

#include "animpane/AnimpaneExport.h"

// Tells whether bytes are a whole, well-formed animated or still GIF before
// the toolkit's decoder sees them: that decoder trusts what it reads, and a
// cut-off or damaged file can bring the program down.
class ANIMPANE_API CGifCheck
{
public:
    // Largest picture accepted, in pixels, and the most pixels all frames
    // may hold together: a start movie is small.
    static const size_t MaxScreenPixels = size_t(4096) * 4096;
    static const size_t MaxTotalPixels = size_t(256) * 1024 * 1024;

    // True for a GIF87a or GIF89a stream with at least one image that ends
    // with its trailer, where every block is complete, every image lies
    // inside the picture, its compressed data decodes to exactly its pixels
    // and nothing after them can be mistaken for a block by the toolkit's
    // decoder. Reads nothing beyond size.
    static bool IsSound(const unsigned char* data, size_t size);
};

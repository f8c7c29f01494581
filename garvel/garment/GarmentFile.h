#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <wx/image.h>
#include <wx/string.h>

#include "garvel/GarvelExport.h"

class wxBusyCursor;

// What the readers and writers of garment files share: little-endian
// fields, whole files, pictures from stored pixels and the messages.
namespace GarmentFile
{
int32_t GetInt32(const char* at);
void PutInt32(char* at, int32_t value);
// One of the two magics a garment document may start with.
bool IsGarmentMagic(int32_t magic);
// The whole file; false when it cannot be read or is larger than a
// stream can hold.
GARVEL_API bool ReadWholeFile(const wxString& path, std::string& bytes);
// The bytes of width x height RGB pixels; -1 for a negative size or one
// too large to count.
int64_t PixelBytes(int32_t width, int32_t height);
// An image of width x height RGB pixels, rows from the top.
wxImage ImageFromPixels(int width, int height, const char* pixels);
// A picture stored as int32 width, int32 height and the pixels: the image,
// or an empty one when the bytes do not hold that many pixels.
wxImage ImageFromRecord(const char* data, int64_t size);
// A message box with the information icon and the caption "Information".
void ShowInformation(const wxString& text);

// The busy cursor while it lives, where there is a screen to show it on.
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    std::unique_ptr<wxBusyCursor> m_cursor;
};
} // namespace GarmentFile

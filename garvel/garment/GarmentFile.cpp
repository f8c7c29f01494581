/*
 * Helpers shared by the garment readers. They read and write little-endian 32-bit fields one byte
 * at a time, read a whole file into a string, and rebuild RGB pictures from a stored width, height
 * and pixels, checking every size against the bytes at hand. An information message box and a busy
 * cursor, shown only when a GUI app runs, complete the set.
 */
#include "garvel/garment/GarmentFile.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include <wx/app.h>
#include <wx/file.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "garvel/garment/Garment.h"
#include "platform/MessageBox.h"

namespace GarmentFile
{
int32_t GetInt32(const char* at)
{
    const unsigned char* b = reinterpret_cast<const unsigned char*>(at);
    // Byte 0 is the lowest, so the bytes 01 00 00 00 give 1, and FF FF FF FF give -1 once the
    // unsigned sum is cast back.
    return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

void PutInt32(char* at, int32_t value)
{
    const uint32_t v = uint32_t(value);
    for (int i = 0; i < 4; ++i)
        at[i] = char((v >> (8 * i)) & 0xFF);
}

bool IsGarmentMagic(int32_t magic)
{
    return magic == CGarment::Magic || magic == CGarment::OlderMagic;
}

bool ReadWholeFile(const wxString& path, std::string& bytes)
{
    wxLogNull quiet;
    bytes.clear();
    wxFile file;
    if (!file.Open(path, wxFile::read))
        return false;
    const wxFileOffset size = file.Length();
    // A negative length means the size is unknown. A file above INT_MAX bytes is refused rather
    // than read.
    if (size < 0 || size > INT_MAX)
        return false;
    bytes.resize(size_t(size));
    // An empty file succeeds without calling Read; otherwise a short read counts as failure.
    return size == 0 || file.Read(&bytes[0], bytes.size()) == ssize_t(bytes.size());
}

int64_t PixelBytes(int32_t width, int32_t height)
{
    if (width < 0 || height < 0)
        return -1;
    const int64_t n = int64_t(width) * height;
    // Checking n against INT64_MAX / 3 keeps n * 3 from overflowing. For 100 x 50 the result is
    // 15000.
    return n > INT64_MAX / 3 ? -1 : n * 3;
}

wxImage ImageFromPixels(int width, int height, const char* pixels)
{
    wxImage image(width, height, false);
    if (image.IsOk())
        std::memcpy(image.GetData(), pixels, size_t(width) * size_t(height) * 3);
    return image;
}

wxImage ImageFromRecord(const char* data, int64_t size)
{
    if (size < 8)
        return wxImage();
    const int32_t width = GetInt32(data);
    const int32_t height = GetInt32(data + 4);
    const int64_t pixels = PixelBytes(width, height);
    // The pixels must fit after the 8-byte width and height, so a 2 x 2 picture needs a size of at
    // least 20.
    if (width <= 0 || height <= 0 || pixels < 0 || pixels > size - 8)
        return wxImage();
    return ImageFromPixels(width, height, data + 8);
}

void ShowInformation(const wxString& text)
{
    ShowMessageBox(text, _("Information"), wxOK | wxICON_INFORMATION | wxCENTRE);
}

BusyCursor::BusyCursor()
{
    if (wxTheApp && wxTheApp->IsGUI())
        m_cursor.reset(new wxBusyCursor);
}

BusyCursor::~BusyCursor() = default;
} // namespace GarmentFile

// Preview images: the document's own, drawn at each save, and those of
// files for the file dialogs.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/pen.h>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/GarmentFile.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PolylineF.h"
#include "output/PolylineIArray.h"
#include "platform/DocFile.h"

using namespace GarmentFile;

namespace {
// The bitmap is one pixel taller than DrawingHeight, so rows 0 through 102 all fall inside it.
constexpr int PreviewHeight = 103;
// The drawing's height in pixels; its width follows its aspect.
constexpr int DrawingHeight = 102;
// A drawing far wider than high would ask for a picture of gigabytes; it
// is drawn no wider than this (and smaller, to fit).
constexpr int MostWidth = 4096;

// Drawing needs a GUI app; without one no preview is made.
bool CanDraw()
{
    return wxTheApp && wxTheApp->IsGUI();
}

// The picture of a drawing made by draw in a bitmap of (width + 1) x 103
// pixels on white, mirrored top to bottom so that y points up.
template <typename Draw> wxImage Picture(int width, Draw draw)
{
    // One pixel more than width, so that x = width still lands inside the bitmap.
    wxBitmap bitmap(width + 1, PreviewHeight);
    if (!bitmap.IsOk())
        return wxImage();
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        draw(dc);
        // The bitmap is deselected from the DC before ConvertToImage reads it.
        dc.SelectObject(wxNullBitmap);
    }
    wxImage image = bitmap.ConvertToImage();
    // Previews are stored as plain RGB, so any alpha channel is dropped.
    if (image.HasAlpha())
        image.ClearAlpha();
    // Mirror(false) flips the image top to bottom, turning the DC's downward y into the drawing's
    // upward y.
    return image.Mirror(false);
}

const char* const PlotExtensions[] = {"plt", "plo", "prn", "hpg", "hp2"};

wxImage PlotPreview(const wxString& path)
{
    BusyCursor busy;
    CPolylineIArray lines;
    // A file that is not HPGL, or a run without a screen, gives an empty image.
    if (!lines.LoadFromHPGL(path) || !CanDraw())
        return wxImage();
    lines.SetPenNo(1);
    // The reader keeps the file's own coordinates; the picture starts at
    // the drawing's corner. A drawing wider than the int range has none.
    if (!lines.AlignZero())
        return wxImage();
    int x1, y1, x2, y2;
    lines.GetBoundRect(x1, y1, x2, y2);
    const double dx = double(x2) - x1;
    const double dy = double(y2) - y1;
    // The width follows the aspect. A drawing 2000 wide and 1000 high gives 102 * 2 = 204 pixels,
    // rounded half away from zero and capped at MostWidth.
    int width = DrawingHeight;
    if (dx != 0 && dy != 0)
    {
        const double w = DrawingHeight * dx / dy;
        width = int(std::min<double>(MostWidth, w < 0 ? -std::floor(-w + 0.5) : std::floor(w + 0.5)));
    }
    // The scale maps the drawing's width onto the picture's width: 204 / 2000 = 0.102 in the
    // example above. A drawing with no width is scaled by its height instead, and a single point
    // keeps a scale of 1.
    float scale = 1;
    if (dx != 0)
        scale = float(width / dx);
    else if (dy != 0)
        scale = float(DrawingHeight / dy);
    lines.Scale(scale, scale);
    return Picture(width, [&](wxDC& dc) { lines.Draw(&dc); });
}

wxImage OlderFilePreview(const wxString& path)
{
    wxLogNull quiet;
    wxFile file;
    if (!file.Open(path, wxFile::read))
        return wxImage();
    // 441 bytes leaves a zero after the 440-byte header for strcmp.
    char head[441] = {};
    if (file.Read(head, 440) < 0)
        return wxImage();
    if (std::strcmp(head, "GarmentDataFile") == 0 || std::strcmp(head, "GarmentUpdateDataFile_2") == 0)
    {
        // The preview offset is read from the flat header. The record is read in two steps so that
        // its size can be checked against the file before the pixels are read.
        const int32_t at = GetInt32(head + 376);
        const wxFileOffset size = file.Length();
        char dims[8];
        if (at < 0 || int64_t(at) + 8 > size || file.Seek(at) != at || file.Read(dims, 8) != 8)
            return wxImage();
        const int32_t width = GetInt32(dims);
        const int32_t height = GetInt32(dims + 4);
        const int64_t pixels = PixelBytes(width, height);
        // The pixels must fit between the record's 8-byte head and the end of the file.
        if (width <= 0 || height <= 0 || pixels < 0 || pixels > size - at - 8)
            return wxImage();
        std::string record(dims, 8);
        record.resize(size_t(8 + pixels));
        if (file.Read(&record[8], size_t(pixels)) != ssize_t(pixels))
            return wxImage();
        return ImageFromRecord(record.data(), int64_t(record.size()));
    }
    file.Close();

    CDocFile doc;
    if (!doc.Open(path.utf8_str()))
        return wxImage();
    wxImage image;
    CDocStream* stream = doc.OpenStream("ImageData");
    const uint32_t size = doc.GetStreamSize(stream);
    const wxULongLong fileSize = wxFileName::GetSize(path);
    // A stream of 8 bytes holds only the width and height. It is skipped, as is a stream larger
    // than the whole file.
    if (stream && size != 0 && size != 8 && fileSize != wxInvalidSize && size <= fileSize.GetValue())
    {
        std::string bytes(size, '\0');
        uint32_t got = size;
        if (doc.ReadStream(stream, &bytes[0], &got))
            image = ImageFromRecord(bytes.data(), got);
    }
    doc.CloseStream(stream);
    doc.Close();
    return image;
}

wxImage DocumentPreview(const wxString& path)
{
    wxLogNull quiet;
    wxFile file;
    if (!file.Open(path, wxFile::read))
        return wxImage();
    char header[CGarment::HeaderSize] = {};
    if (file.Read(header, sizeof header) < 0 || !IsGarmentMagic(GetInt32(header)))
        return wxImage();
    // The header's fields at 28 and 32 give the preview record's offset and length. A record of 8
    // bytes or fewer holds no pixels and is refused.
    const int32_t at = GetInt32(header + 28);
    const int32_t length = GetInt32(header + 32);
    const wxFileOffset size = file.Length();
    if (length <= 8 || at < 0 || int64_t(at) + length > size || file.Seek(at) != at)
        return wxImage();
    std::string record(size_t(length), '\0');
    if (file.Read(&record[0], record.size()) != ssize_t(record.size()))
        return wxImage();
    return ImageFromRecord(record.data(), int64_t(record.size()));
}
} // namespace

void CGarment::MakePreviewImage()
{
    // The old preview is dropped first, so a document with nothing to draw ends with no preview.
    m_preview.Destroy();
    CDataManage* store = m_history->GetDM();
    if (!store || store->GetObjectCount() < 1 || !CanDraw())
        return;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    store->GetBoundBox(true, x1, y1, x2, y2);
    // A bound box with a non-finite corner would give no usable width or scale, so the preview
    // stays empty.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    int width = DrawingHeight;
    if (x2 != x1 && y2 != y1)
        width = int(std::min<double>(MostWidth, DrawingHeight * double(x2 - x1) / double(y2 - y1)));
    float scale = 1;
    if (x2 != x1)
        scale = float(width / double(x2 - x1));
    else if (y2 != y1)
        scale = float(DrawingHeight / double(y2 - y1));
    m_preview = Picture(width, [&](wxDC& dc) {
        dc.SetPen(*wxRED_PEN);
        unsigned long cursor = 0;
        for (CDataObj* obj = store->GetFirstObject(cursor); obj; obj = store->GetNextObject(cursor))
        {
            CPolylineF line;
            line.FromVector(obj);
            // Each line is moved so that the box's lower corner is the origin, then drawn at the
            // shared scale.
            line.Offset(-x1, -y1);
            line.Draw(&dc, scale);
            line.Destroy();
        }
    });
}

wxImage CGarment::GetGarmentPrev(const wxString& path)
{
    wxLogNull quiet;
    if (path.empty() || !wxFileName::FileExists(path))
        return wxImage();
    // The extension, in lower case, picks the reader: plot files, older .gmt files, and anything
    // else as a current garment document.
    const wxString ext = wxFileName(path).GetExt().Lower();
    for (const char* plot : PlotExtensions)
        if (ext == plot)
            return PlotPreview(path);
    if (ext == "gmt")
        return OlderFilePreview(path);
    return DocumentPreview(path);
}

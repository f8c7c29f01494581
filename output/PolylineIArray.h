#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

#include "output/OutputExport.h"
#include "output/PolylineI.h"

class wxDC;
class CPlotter;
struct PLOTTERCONFIG;

// Owns copies of integer polylines in device units, each with its pen: a
// plot, a cut or a page of one, as the output dialogs and the devices take
// them.
//
// Blocks. A plot wider than the paper or longer than a block is output in
// blocks: rows of width W across (y) and columns of length L along (x),
// counted from 0 at the origin. Block (row r, column c) takes the parts of
// the lines with r*W <= y < (r+1)*W and c*L <= x < (c+1)*L; the first row and
// column also take what lies below 0 and the last ones what lies beyond
// them, so together the blocks hold every part of every line exactly once.
// A line that crosses from one block into another is cut where it crosses,
// and both parts end on that point.
class OUTPUT_API CPolylineIArray
{
public:
    CPolylineIArray() = default;
    CPolylineIArray(const CPolylineIArray& other);
    CPolylineIArray& operator=(const CPolylineIArray& other);
    CPolylineIArray(CPolylineIArray&&) = default;
    CPolylineIArray& operator=(CPolylineIArray&&) = default;
    virtual ~CPolylineIArray();

    // ---- the polylines
    // Appends a copy.
    void AddPolyline(const CPolylineI& polyline);
    void AddPolyline(CPolylineI&& polyline);
    // Inserts a copy before index; an index at or past the end appends.
    void InsertPolyline(int index, const CPolylineI& polyline);
    // Null for an index out of range.
    CPolylineI* GetPolyline(int index);
    const CPolylineI* GetPolyline(int index) const;
    void RemovePolyline(int index);
    int GetCount() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    void Destroy() { m_items.clear(); }
    // The other's polylines after these, as copies.
    void Append(const CPolylineIArray& other);

    // ---- reading
    // Replaces the polylines by those an HPGL plot file draws, in its plot
    // units, each with its pen (CHpglReader says what is understood). False,
    // with the array empty, when the file cannot be read or draws nothing.
    bool LoadFromHPGL(const wxString& path);

    // ---- measures and transforms
    // The smallest and largest coordinates of all points; false when there
    // is no point (then an inverted rectangle, as CPolylineI gives).
    bool GetBoundRect(int& x1, int& y1, int& x2, int& y2) const;
    int GetPointCount() const;
    void SetPenNo(int pen);
    void Offset(int dx, int dy);
    // Moves the lines so that their smallest coordinates are 0. False, and
    // nothing moved, for lines wider or higher than the int range.
    bool AlignZero();
    // Multiplies every coordinate, rounding half away from zero.
    void Scale(float sx, float sy);
    // Turns the lines counter-clockwise about the lower-left corner of
    // their bounding box and moves them so that the box's lower-left
    // corner stays where it was. False, and nothing turned, when a turned
    // point would leave the int range (or the angle is not finite).
    bool Rotate(float degrees);
    // Flips the lines upside down (vertical) or left to right within their
    // bounding box.
    void Mirror(bool vertical = true);
    // The positions of the polylines that lie wholly inside the rectangle
    // (corners in any order, edges included); empty polylines are never
    // taken.
    void Select(int x1, int y1, int x2, int y2, wxArrayInt& indices) const;

    // ---- blocks
    // The block grid for block width W and block length L: rows and
    // columns reach the largest y and x of the lines (a line ending on the
    // far edge of a block needs no further block); every non-empty plot has
    // at least one of each. Returns rows x columns, 0 when there is no
    // point or W or L is not positive. sizeA and sizeB get the width and
    // height of the bounding box (x and y extents). Any output may be null.
    int CalcuBlocks(int width, int length, int* rows, int* columns, int* sizeA, int* sizeB) const;
    // Puts into out (emptied first) the parts of the lines in block (row,
    // column) of the grid of block length L along x and width W across,
    // where they lie. The configuration is accepted for callers' sake; the
    // grid alone decides.
    void Trim(int row, int column, CPolylineIArray* out, float length, float width,
              const PLOTTERCONFIG* config = nullptr) const;
    // The same for block `index` of a grid of `columns` columns: row
    // index / columns, column index % columns. Nothing for columns <= 0.
    void Trim(int index, CPolylineIArray* out, float length, float width, int columns,
              const PLOTTERCONFIG* config = nullptr) const;
    // Every block of the grid at once, in block order (row by row), each
    // as Trim gives it; faster than Trim block by block. False (and blocks
    // emptied) for a grid without blocks.
    bool SplitBlocks(int length, int width, int rows, int columns, std::vector<CPolylineIArray>& blocks) const;

    // ---- cutting
    // Lets the knife run past the ends of every polyline of the pen (or of
    // the pen + 100: a knife line still to be dashed) by `length` along its
    // end segments; a closed polyline instead runs on past its start along
    // the outline. Nothing for length <= 0.
    void ExtendKnife(int pen, int length);
    // Cuts every polyline of `pen` into dashes of `dash` with gaps of `gap`
    // (both > 0, as CPolylineI::MakeDash makes them) and gives them
    // `newPen`; with a dash or gap <= 0 the polylines only get the new pen.
    void ConvertToDashWithPen(int pen, int newPen, int dash, int gap);
    // Puts the polylines of the draw pen first, each group in its order:
    // a cutter draws before it cuts.
    void SortDrawCut(int drawPen);

    // ---- drawing
    // On a device: per polyline the pen when it differs from the previous
    // one's, a move to its first point and lines to the others. False when
    // the device fails or the cancel flag is set.
    bool Draw(CPlotter* plotter, const std::atomic<bool>* cancel = nullptr) const;
    // On a device context, in its logical coordinates: pen -1000 with the
    // context's own pen, others with the colour of their pen number,
    // selected polylines in red.
    void Draw(wxDC* dc) const;
    // As OpenGL line strips in the current colour and line state; a single
    // point as a point.
    void Draw() const;

private:
    std::vector<std::unique_ptr<CPolylineI>> m_items;
};

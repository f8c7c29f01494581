#pragma once

#include <cstdint>

#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/foundation/Unit.h"
#include "garvel/marker/OnePiece.h"
#include "garvel/piece/PolylineF.h"
#include "output/PolylineFArray.h"

class CMemFile;
class CPolylineFArrayPtr;
class wxDC;
class wxPen;
class wxRect;
struct PIECEMARKMETHOD;

// A garment piece prepared for marking: plain float polylines in
// centimetres (outline, seam line, inner lines, notches, grain line and its
// arrow, text outlines, cutter marks, holes) with the identity and counts a
// marker needs. It knows nothing of the garment's history.
//
// The cutting outline is the seam line when that holds a polyline, else the
// frame; boxes, centres, area and hit tests use it.
class GARVEL_API CPieceData
{
public:
    // Written at the head of the record; read and not used.
    static constexpr int32_t RecordVersion = 1;

    CPieceData() = default;
    CPieceData(const CPieceData& other);
    virtual ~CPieceData();
    // The display list is never shared: the copy has none.
    CPieceData& operator=(const CPieceData& other);
    // A new heap copy; the caller owns it.
    CPieceData* Clone() const;

    // Empties the strings, every polyline group and the grain line, deletes
    // an owned display list; counts, colour, area, shrinks and selection to
    // their defaults. Text height, text angle and the box stay.
    void Destroy();
    // This piece becomes the bare placing shape of the other: identity, the
    // seam line when it has one or else the frame, the grain line, colour,
    // shrinks and text settings. Returns this piece.
    CPieceData& CopyFrame(const CPieceData& other);

    // The record. Save is false when the stream fails. Load empties the
    // piece, reads the record and takes the file name given; a record that
    // ends early leaves the rest empty and still loads, but a count the
    // bytes left cannot hold, a polyline cut short, or a point, shrink or
    // text setting that is not model geometry (CMathOp::IsCoordinate) is
    // damage: false.
    bool Save(CMemFile* file) const;
    bool Load(CMemFile* file, const wxString& fileName);
    // Load, and the record was there to its last field: a set of pieces
    // read from a section takes a record cut short as damage.
    bool LoadWhole(CMemFile* file, const wxString& fileName);

    const wxString& GetFile() const { return m_file; }
    void SetFile(const wxString& file) { m_file = file; }
    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    // The name a sewing template's piece carries here: the template's own
    // name between two carriage returns, which tells it from a garment
    // piece of the same name.
    static wxString TemplateName(const wxString& name);
    const wxString& GetSize() const { return m_size; }
    void SetSize(const wxString& size) { m_size = size; }
    const wxString& GetMaterial() const { return m_material; }
    void SetMaterial(const wxString& material) { m_material = material; }
    uint32_t GetColor() const { return m_color; }
    void SetColor(uint32_t colour) { m_color = colour; }
    // Warp, then weft.
    void GetShrink(float& warp, float& weft) const
    {
        warp = m_warpShrink;
        weft = m_weftShrink;
    }
    // Each value replaces the piece's own only when its magnitude is at
    // least 0.00001: a zero keeps what the piece has.
    void SetShrink(float warp, float weft);
    float GetTextHeight() const { return m_textHeight; }
    void SetTextHeight(float height) { m_textHeight = height; }
    float GetTextAngle() const { return m_textAngle; }
    void SetTextAngle(float angle) { m_textAngle = angle; }

    CPolylineFArray* GetFrame() { return &m_frame; }
    CPolylineFArray* GetSew() { return &m_sew; }
    CPolylineFArray* GetInner() { return &m_inner; }
    CPolylineFArray* GetFlag() { return &m_flag; }
    CPolylineFArray* GetDirect() { return &m_direct; }
    CPolylineF* GetDir() { return &m_dir; }
    CPolylineFArray* GetCharGarment() { return &m_charGarment; }
    CPolylineFArray* GetCharName() { return &m_charName; }
    CPolylineFArray* GetCharMaterial() { return &m_charMaterial; }
    CPolylineFArray* GetCharSize() { return &m_charSize; }
    CPolylineFArray* GetCharShrink() { return &m_charShrink; }
    CPolylineFArray* GetCharLabel() { return &m_charLabel; }
    CPolylineFArray* GetCutter() { return &m_cutter; }
    CPolylineFArray* GetHole() { return &m_hole; }
    const CPolylineFArray* GetFrame() const { return &m_frame; }
    const CPolylineFArray* GetSew() const { return &m_sew; }
    const CPolylineFArray* GetInner() const { return &m_inner; }
    const CPolylineFArray* GetFlag() const { return &m_flag; }
    const CPolylineFArray* GetDirect() const { return &m_direct; }
    const CPolylineF* GetDir() const { return &m_dir; }
    const CPolylineFArray* GetCharGarment() const { return &m_charGarment; }
    const CPolylineFArray* GetCharName() const { return &m_charName; }
    const CPolylineFArray* GetCharMaterial() const { return &m_charMaterial; }
    const CPolylineFArray* GetCharSize() const { return &m_charSize; }
    const CPolylineFArray* GetCharShrink() const { return &m_charShrink; }
    const CPolylineFArray* GetCharLabel() const { return &m_charLabel; }
    const CPolylineFArray* GetCutter() const { return &m_cutter; }
    const CPolylineFArray* GetHole() const { return &m_hole; }

    int GetNum() const { return m_num; }
    void SetNum(int num) { m_num = num; }
    int GetInvNum() const { return m_invNum; }
    void SetInvNum(int num) { m_invNum = num; }
    int GetTotal() const { return m_total; }
    void SetTotal(int total) { m_total = total; }
    int GetMarked() const { return m_marked; }
    void SetMarked(int marked) { m_marked = marked; }
    int GetWillMarked() const { return m_willMarked; }
    void SetWillMarked(int count) { m_willMarked = count; }
    // The area cached by the last CalcuArea.
    float GetArea() const { return m_area; }
    bool IsSelected() const { return m_selected; }
    void Selected(bool selected) { m_selected = selected; }

    // File, size and name, not mirrored, this piece.
    ONEPIECE GetPiece();
    // The seam line's (or the frame's) polylines as one, each point equal
    // to the one before it (within 0.00001 in x and y) left out.
    CPolylineF GetPiecePoly(bool sew) const;

    // The box of the cutting outline, walked now: an outline whose
    // polylines hold no point leaves the inverted box (minima at the
    // largest float, maxima at its negative); all 0 without any outline.
    void GetBoundBox(float& minX, float& minY, float& maxX, float& maxY) const;
    // Recomputes the cached box from the cutting outline (all 0 when it has
    // no point); GetBoundBox2 hands the cached one out.
    void UpdateBox();
    void GetBoundBox2(float& minX, float& minY, float& maxX, float& maxY) const;
    // The mean of every point of the cutting outline; (0, 0) without any.
    void GetBaryCenter(float& x, float& y) const;
    // The centre of GetBoundBox.
    void GetCircleCenter(float& x, float& y) const;
    float CalcuPerimeter(bool sew) const;
    // The area of the seam line's (or the frame's) points joined into one
    // polygon, cached for GetArea; 0 for fewer than three points.
    float CalcuArea(bool sew);
    // The same for the cutting outline.
    float CalcuArea();
    // Inside the cutting outline (its box inclusive, then the polygon).
    bool PtInPiece(float x, float y) const;

    // Every point of every polyline and the grain line, and the text height,
    // from the unit into centimetres.
    void ConvertToCM(UNIT from);
    // Keeps what a preview needs (frame, inner lines, grain line): the seam
    // line, notches, texts, arrow, cutter marks and holes go; counts and
    // colour become 0.
    void ExtractPreview();

    // ---- placing transforms. Angles in degrees, counter-clockwise. The
    // whole piece is every polyline with the grain line and the label; the
    // box centre is that of GetBoundBox at the time of the call. Only Offset
    // (and Move, which is an Offset) keeps the cached box in step; after any
    // other transform it is stale until UpdateBox.
    //
    // The grain line is points 0 and 1 of GetDir. A piece without two
    // grain points is taken to lie along x: its angle is 0, nothing turns
    // it horizontal, the mirrors go by x and leave the texts, and Invert
    // has no line to mirror across.
    // The direction of the grain line, 0 to 360.
    float GetAngle() const;
    // Turns the piece so that its grain line points along +x; a grain line
    // that is already level (either way) stays as it is.
    void MakeHorz();
    // About the box centre, or about (x, y); nothing for a turn below
    // 0.00001 degrees.
    void Rotate(float angle);
    void Rotate(float angle, float x, float y);
    static void Rotate(CPolylineFArray& polylines, float angle, float x, float y);
    static void Rotate(CPolylineFArrayPtr& polylines, float angle, float x, float y);
    static void Offset(CPolylineFArray& polylines, float dx, float dy);
    static void Offset(CPolylineFArrayPtr& polylines, float dx, float dy);
    // Mirrored across the line through the box centre across the grain
    // (Horz) or along it (Vert). The texts are not mirrored: they follow the
    // grain line's centre and stay readable. The label stays.
    void HorzMirror();
    void VertMirror();
    // The whole piece, texts and label too, mirrored across the vertical
    // (Horz) or horizontal (Vert) line through the box centre.
    void HorzMirror2();
    void VertMirror2();
    // The mirrored twin: the outlines and marks mirrored across the grain
    // line itself; the grain line and the texts stay.
    void Invert();
    // Laid against the grain: outline and marks turned by half a turn about
    // the box centre; the grain line keeps its direction and the texts their
    // reading direction.
    void Against();
    // About the box centre; nothing for factors within 0.00001 of 1.
    void Scale(float f);
    void Scale(float fx, float fy);
    // Applies the piece's shrink (undo: takes it back), along x and y or
    // along the grain. Pieces whose names end in '@' or '$' never shrink.
    void DoShrink(bool alongAxes, bool undo);
    // Moves the box centre to (x, y).
    void Move(float x, float y);
    // Moves the whole piece, and the cached box with it.
    void Offset(float dx, float dy);
    // The placing transform of a marker instance: grain level, mirrors,
    // turn, shrink, then the box centre to the method's place.
    void DoMethod(bool alongAxes, const PIECEMARKMETHOD& method);
    // Extra clearance: every edge of the cutting outline, one edge, or every
    // edge with another amount on one of them, moved outward by the amount
    // (inward when negative). An edge index out of range changes nothing.
    void AddDelta(float d);
    void AddEdgeDelta(int edge, float d);
    void AddEdgeDelta(int edge, float d, float dEdge);

    // ---- text layout of the five texts (garment, name, material, size,
    // shrink); the label is none of them. C is the middle of the grain line;
    // without two grain points nothing is laid out.
    void MoveChar(float dx, float dy);
    // Scales the texts about C; nothing for a factor within 0.00001 of 1.
    void ZoomChar(float f);
    // Shrinks all five texts so that the chosen ones are no longer than the
    // grain line, measured along it.
    void FitChar(bool garment, bool material, bool name, bool size, bool shrink);
    // Rows around C, read along the texts: garment name and size above,
    // piece name and material below, the shrink below them, 1 cm between
    // the two texts of a row and 0.5 cm between rows and from C.
    void AlignString(bool garment, bool material, bool name, bool size, bool shrink);
    // ---- splitting along a line, in marker coordinates
    // Whether the segment can cut the frame in two.
    bool CanSplit(float x1, float y1, float x2, float y2) const;
    // The two halves, new pieces the caller owns: first on the non-negative
    // side of the line, second on the other, each with the cut edge as a
    // polyline of its frame and, with a seam line, a seam allowance of
    // width seam folded over the cut. False, both null, when the segment
    // does not cut the piece in two; this piece never changes.
    bool Split(float x1, float y1, float x2, float y2, float seam, CPieceData** first, CPieceData** second) const;
    // Centres the grain line on the box centre, two thirds of the chord
    // through it along the grain, and takes the arrow and texts along.
    void AdjustDir();

    // ---- drawing. Colours are the piece's (0x00BBGGRR).
    // The filled cutting outline at a plain scale, outlined in the inverse
    // colour.
    void Draw(wxDC* dc, float scale) const;
    // Outline and inner lines fitted into the rectangle; the highlight is
    // an index into the cutting outline, drawn wide in green. Any of the
    // three pointers may be null.
    void Draw(wxDC* dc, const wxRect& rect, const int* highlight, const float* zoom, const wxPen* pen) const;
    // OpenGL, by the display list when there is one.
    void Draw(bool sew, bool frame, bool inner, bool fill, bool garment, bool material, bool name, bool size,
              bool shrink, bool grain) const;
    // Compiles the display list; a list already owned is kept. Note that
    // grain comes before shrink here.
    void CreateViewList(bool sew, bool frame, bool inner, bool fill, bool garment, bool material, bool name,
                        bool size, bool grain, bool shrink);
    void DeleteViewList();
    bool HasViewList() const { return m_hasViewList; }
    unsigned int GetViewList() const { return m_viewList; }

    // The union of the polylines' boxes; all 0 for no polylines.
    static void GetBoundBox(const CPolylineFArray& polylines, float& minX, float& minY, float& maxX, float& maxY);
    static void GetBoundBox(const CPolylineFArrayPtr& polylines, float& minX, float& minY, float& maxX,
                            float& maxY);

private:
    // The seam line when it holds a polyline, else the frame.
    const CPolylineFArray& CuttingOutline() const;
    // Every polyline group, the grain line aside.
    template <typename Visit> void ForEachGroup(Visit visit);
    // The record; whole tells whether it was there to its last field.
    bool ReadRecord(CMemFile* file, const wxString& fileName, bool& whole);
    // Grain points 0 and 1; false when the grain line has fewer.
    bool GrainPoints(float& x0, float& y0, float& x1, float& y1) const;
    bool GrainMiddle(float& x, float& y) const;
    // Every point of the whole piece (grain line and label included).
    template <typename Change> void ForEachPoint(Change change);
    // The five texts, in the order garment, material, name, size, shrink.
    template <typename Visit> void ForEachText(Visit visit);
    // The lines of the GL drawing in the current state, and the filled
    // polygon of an outline.
    void DrawLines(bool sew, bool frame, bool inner, bool garment, bool material, bool name, bool size,
                   bool shrink, bool grain) const;
    static void DrawFill(const CPolylineFArray& outline);
    // Mirrors the outline and marks (frame, seam line, inner lines, notches,
    // arrow, cutter marks, holes), and the grain line when asked, across the
    // line through the two points.
    void Reflect(float x1, float y1, float x2, float y2, bool grain);
    // Mirrors across the line through the box centre at the grain angle
    // (along) or across it; the texts follow the grain middle.
    void GrainMirror(bool along);

    wxString m_file;
    wxString m_name;
    wxString m_size;
    uint32_t m_color = 0;
    wxString m_material;
    float m_warpShrink = 0;
    float m_weftShrink = 0;
    float m_textHeight = 0.7f;
    float m_textAngle = 0;
    CPolylineFArray m_frame;
    CPolylineFArray m_sew;
    CPolylineFArray m_inner;
    CPolylineFArray m_flag;
    CPolylineFArray m_direct;
    CPolylineF m_dir;
    CPolylineFArray m_charGarment;
    CPolylineFArray m_charName;
    CPolylineFArray m_charMaterial;
    CPolylineFArray m_charSize;
    CPolylineFArray m_charShrink;
    CPolylineFArray m_charLabel;
    CPolylineFArray m_cutter;
    CPolylineFArray m_hole;
    int m_num = 1;
    int m_invNum = 0;
    int m_total = 0;
    int m_marked = 0;
    int m_willMarked = 0;
    float m_area = 0;
    bool m_selected = false;
    unsigned int m_viewList = 0;
    bool m_hasViewList = false;
    // min x, max x, min y, max y
    float m_box[4] = {0, 0, 0, 0};
};

template <typename Visit> void CPieceData::ForEachGroup(Visit visit)
{
    for (CPolylineFArray* group : {&m_frame, &m_sew, &m_inner, &m_flag, &m_direct, &m_charGarment, &m_charName,
                                   &m_charMaterial, &m_charSize, &m_charShrink, &m_charLabel, &m_cutter, &m_hole})
        visit(*group);
}

template <typename Visit> void CPieceData::ForEachText(Visit visit)
{
    for (CPolylineFArray* text : {&m_charGarment, &m_charMaterial, &m_charName, &m_charSize, &m_charShrink})
        visit(*text);
}

#pragma once

#include <cstdint>

#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/foundation/Unit.h"
#include "garvel/marker/OnePiece.h"
#include "garvel/piece/PolylineF.h"
#include "output/PolylineFArray.h"

class CMemFile;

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
    // bytes left cannot hold, or a polyline cut short, is damage: false.
    bool Save(CMemFile* file) const;
    bool Load(CMemFile* file, const wxString& fileName);

    const wxString& GetFile() const { return m_file; }
    void SetFile(const wxString& file) { m_file = file; }
    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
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

private:
    // The seam line when it holds a polyline, else the frame.
    const CPolylineFArray& CuttingOutline() const;
    // Every polyline group, the grain line aside.
    template <typename Visit> void ForEachGroup(Visit visit);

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

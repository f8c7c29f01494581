#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PgmCapObjScale.h"
#include "tests/garvel/history/PieceFixture.h"

// The garment the README's walk-through makes in Vurovi, made here through
// the model with the steps the walk records by hand: sizes S, M (the base),
// L and XL; a rectangle 40 by 60 that grows 2 and 1 a size, with a waist
// line a third down it; the piece "Front" of cloth made of them and laid
// beside them, with a seam of 1, a notch on its side seam 20 up and a grain
// line 40 long; and the template "Front plate" made of the outline, with
// margins of 1. Vurovi's walk checks that it saves this garment; Zuro's
// walk lays it.
namespace WalkGarment
{
// The colour the size table gives the size typed after S, M and L.
constexpr uint32_t ExtraSizeColour = 0xFF0080;

// A step's per-size table of the garment's sizes, each cell the value of
// its size.
inline CGrid Table(const CGrid& sizes, const std::vector<float>& values)
{
    CGrid t;
    t.SetUnit(sizes.GetUnit());
    for (int i = 0; i + 1 < sizes.GetColumnCount(); ++i)
    {
        CColumn* column = t.AddColumn(sizes.GetColumn(i)->GetName(), 60);
        if (sizes.GetColumn(i)->IsPrimary())
            column->SetAsPrimary(true);
    }
    t.AddRow(wxS("Yard data"), 20);
    for (size_t i = 0; i < values.size() && int(i) < t.GetColumnCount(); ++i)
        t.SetAsFloat(0, int(i), values[i]);
    return t;
}

// The point at that share of the object's length.
inline CPtGenMethod Along(int object, float share)
{
    CPtGenMethod m;
    pgmCapObjScale* p = static_cast<pgmCapObjScale*>(m.SetKind(pgmCapObjScale::Kind));
    p->objId = object;
    p->ratio = share;
    return m;
}

// Type 16, the piece as the piece dialog makes it at first: cut as drawn
// and mirrored, one a set, its seam of the given width reset, the objects
// it is made of kept.
inline std::string Piece(const wxString& name, const wxString& material, const std::vector<int>& frame,
                         const std::vector<int>& inner)
{
    CPiece piece(nullptr);
    piece.SetName(name);
    piece.SetMaterial(material);
    piece.SetEdgeData(1);
    piece.ResetEdge(true);
    piece.MakeOrgPiece(true);
    piece.MakeMirrorPiece(true);
    piece.SetPieceNum(1);
    piece.SaveOldObj(true);
    for (int id : frame)
        piece.GetFrame().Add(id);
    for (int id : inner)
        piece.GetInner().Add(id);
    CMemFile f;
    piece.Save(&f);
    return Steps::Bytes(f);
}

// Type 102, a rectangle template of the objects with the margins all round,
// as the template dialog leaves it.
inline std::string RectangleTemplate(const wxString& name, float margin, const std::vector<int>& objects)
{
    CMemFile f;
    f.Write(name);
    f.Write(int32_t(0));
    for (int side = 0; side < 4; ++side)
        f.Write(margin);
    f.Write(false); // no slots cut by themselves
    f.Write(int32_t(1));
    f.Write(3.0f);
    f.Write(int32_t(0));
    f.Write(0.5f);
    f.Write(1.0f);
    f.Write(false); // of objects, not of a piece
    Edits::WriteIds(f, objects);
    f.Write(0.7f); // text height
    f.Write(0.0f); // text angle
    for (int corner = 0; corner < 4; ++corner)
        f.Write(false);
    f.Write(1.0f);
    return Steps::Bytes(f);
}

// Writes the garment to path; false when a step or the save fails.
inline bool Save(const wxString& path)
{
    CGarment g;
    if (!g.New(path))
        return false;
    CGrid* sizes = g.GetSizeGrid();
    sizes->InsertColumn(3, wxS("XL"), 60)->SetColor(ExtraSizeColour);
    g.ChangeSizeGrid();
    CActionList* history = g.GetActionList();
    const auto add = [history](int type, std::string payload) {
        return history->AddRecord(type, payload.data(), int(payload.size()));
    };
    // The rectangle's lines are 1 to 4 (bottom, right, top, left), the
    // waist 5; the piece's copies of them 6 to 10.
    const bool made =
        add(1, Steps::Rect(Steps::Free(0, 0), wxS("40"), wxS("60"), Table(*sizes, {-2, 0, 2, 4}),
                           Table(*sizes, {-1, 0, 1, 2}))) &&
        add(2, Steps::Line(Along(4, 1.0f / 3), Along(2, 2.0f / 3))) && add(16, Piece(wxS("Front"), wxS("Cloth"), {1, 2, 3, 4}, {5})) &&
        add(17, PieceSteps::SameWidth(false, 1, {6, 7, 8, 9})) &&
        add(90, PieceSteps::CutFlags(false, true, wxS("20"), 0, Table(*sizes, {}), {{7, true}})) &&
        add(60, PieceSteps::Grain(wxS("Front"), 0, -20, 40, 90, -1)) &&
        add(102, RectangleTemplate(wxS("Front plate"), 1, {1, 2, 3, 4, 5}));
    if (!made)
        return false;
    history->RefreshAllData();
    // As Turn Zuro saves it, with the pieces for the marker made anew (and
    // their notches on the seam line, as ShowSew has it at first).
    return g.Save(true, true);
}
} // namespace WalkGarment

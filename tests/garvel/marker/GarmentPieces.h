#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Line.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"

// Garments for the piece sets: the sizes given (then the placeholder "..."),
// the first of them the base, and in every size the pieces named, each a
// rectangle with a seam allowance of 1, wider by 1 per size and per piece.
// Without the gtest framework, so that the benchmarks use it too.
namespace GarmentPieces
{
inline void Build(CGarment& g, const std::vector<std::string>& sizes, const std::vector<std::string>& pieces)
{
    CGrid* table = g.GetSizeGrid();
    for (const std::string& size : sizes)
        table->AddColumn(wxString::FromUTF8(size.c_str()), 60);
    table->AddColumn("...", 60);
    if (!sizes.empty())
        table->SetPrimary(false, wxString::FromUTF8(sizes[0].c_str()));
    CActionList* history = g.GetActionList();
    history->GenNewData();
    for (size_t s = 0; s < sizes.size(); ++s)
    {
        CDataManage* store = history->GetDM(wxString::FromUTF8(sizes[s].c_str()));
        if (!store)
            continue;
        for (size_t p = 0; p < pieces.size(); ++p)
        {
            const float x = float(p) * 40, w = 10 + float(s + p), h = 4 + float(p);
            const float corners[4][2] = {{x, 0}, {x + w, 0}, {x + w, h}, {x, h}};
            CPointF* pts[4];
            for (int k = 0; k < 4; ++k)
            {
                pts[k] = store->GetPM()->NewPoint();
                pts[k]->x(corners[k][0]);
                pts[k]->y(corners[k][1]);
            }
            CPiece* piece = store->AddPiece(wxString::FromUTF8(pieces[p].c_str()));
            for (int k = 0; k < 4; ++k)
                piece->AddObject(CPiece::FRAME, store->AddLine(pts[k], pts[(k + 1) % 4]));
            piece->SetGrainLength(w / 2);
            piece->ResetSewEdge(1);
            piece->UpdateSewEdge();
        }
    }
}
} // namespace GarmentPieces

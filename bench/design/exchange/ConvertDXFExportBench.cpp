// The graded DXF export of a large garment: 10 sizes (and the placeholder),
// each of 20 pieces framed by four curves of 126 points, 10,000 points a
// size, every size a little larger. One run builds the rule table, writes
// the rule file and writes the DXF.
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include "design/exchange/ConvertDXF.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Spline.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"

namespace {
constexpr int Sizes = 10;
constexpr int Pieces = 20;
constexpr int CurvePoints = 126;

void BuildGarment(CGarment& garment)
{
    CGrid* grid = garment.GetSizeGrid();
    for (int s = 0; s < Sizes; ++s)
        grid->AddColumn(wxString::Format("S%d", s), 60);
    grid->AddColumn(wxS("..."), 60);
    grid->SetPrimary(false, wxS("S4"));
    garment.UseActList(false);
    garment.GetActionList()->GenNewData();
    for (int s = 0; s < Sizes; ++s)
    {
        CDataManage* store = garment.GetActionList()->GetDM(wxString::Format("S%d", s));
        if (!store)
            continue;
        const float grow = 1 + 0.02f * float(s);
        for (int p = 0; p < Pieces; ++p)
        {
            CPiece* piece = store->AddPiece(wxString::Format("P%d", p));
            CPointF* first = nullptr;
            CPointF* previous = nullptr;
            for (int c = 0; c < 4; ++c)
            {
                CSpline* curve = store->AddSpline();
                for (int i = 0; i < CurvePoints; ++i)
                {
                    const bool closing = c == 3 && i == CurvePoints - 1;
                    CPointF* point = i == 0 && previous ? previous : closing ? first : nullptr;
                    if (!point)
                    {
                        const double a = 2 * M_PI * (c * (CurvePoints - 1) + i) / (4 * (CurvePoints - 1));
                        point = store->GetPM()->NewPoint();
                        point->x(float(100 * p + 30 * grow * std::cos(a)));
                        point->y(float(40 * grow * std::sin(a)));
                    }
                    if (!first)
                        first = point;
                    curve->AddPoint(point);
                    previous = point;
                }
                curve->OnlyUsePts(true);
                piece->AddObject(CPiece::FRAME, curve);
            }
        }
    }
}

void BM_ExportGraded(benchmark::State& state)
{
    static wxInitializer wx;
    char pattern[] = "/tmp/dxf-export-bench-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    CGarment garment;
    BuildGarment(garment);
    const wxString path = wxString::FromUTF8(folder + "/large.dxf");
    for (auto _ : state)
    {
        CConvertDXF converter;
        if (!converter.ExportGraded(path, &garment))
        {
            std::filesystem::remove_all(folder);
            return state.SkipWithError("the export failed");
        }
    }
    state.counters["points"] = Pieces * 4 * (CurvePoints - 1);
    state.counters["sizes"] = Sizes;
    state.counters["dxf bytes"] = double(std::filesystem::file_size(folder + "/large.dxf"));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ExportGraded)->Unit(benchmark::kMillisecond);
} // namespace

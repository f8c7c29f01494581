// The AAMA DXF export of CConvertDXF: every size's pieces as blocks, or
// the base size's with rule numbers beside a grade-rule file.
#include "design/exchange/ConvertDXF.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "design/app/DesignApp.h"
#include "design/exchange/LocaleNumbers.h"
#include "design/piece/OutLine.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/NumberText.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Row.h"
#include "garvel/history/ActionList.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/marker/PieceData.h"
#include "garvel/piece/FlagBase.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PolylineF.h"
#include "garvel/piece/SewEdgeData.h"
#include "garvel/piece/PointF.h"
#include "output/PolylineFArray.h"
#include "platform/Gb18030.h"
#include "platform/FileSet.h"

namespace {
// The steps of the annotation texts, in inches.
const float TextSteps[] = {0, 0.14f, 0.28f, 0.42f, 0.56f, 0.70f, 0.84f, 0.98f, 1.12f, 1.26f};

// Layers of the AAMA convention.
enum
{
    LayerBlock = 0,
    LayerCut = 1,
    LayerTurn = 2,
    LayerCurve = 3,
    LayerNotch = 4,
    LayerGrainCopy = 5,
    LayerGrain = 7,
    LayerInner = 8,
    LayerSew = 14,
};

// A group: its code right-aligned in three characters, then its value;
// every line ends with CR LF whatever the platform.
void Group(FILE* file, int code, const char* value)
{
    std::fprintf(file, "%3d\r\n%s\r\n", code, value);
}

void Group(FILE* file, int code, const std::string& value)
{
    Group(file, code, value.c_str());
}

void Number(FILE* file, int code, float value)
{
    std::fprintf(file, "%3d\r\n%.4f\r\n", code, double(value));
}

void Layer(FILE* file, int layer)
{
    std::fprintf(file, "  8\r\n%d\r\n", layer);
}

void Point(FILE* file, int layer, float x, float y)
{
    Group(file, 0, "POINT");
    Layer(file, layer);
    Number(file, 10, x);
    Number(file, 20, y);
}

void Line(FILE* file, int layer, float x1, float y1, float x2, float y2)
{
    Group(file, 0, "LINE");
    Layer(file, layer);
    Number(file, 10, x1);
    Number(file, 20, y1);
    Number(file, 11, x2);
    Number(file, 21, y2);
}

void PolylineHead(FILE* file, int layer, bool closed)
{
    Group(file, 0, "POLYLINE");
    Layer(file, layer);
    Group(file, 66, "1");
    Group(file, 70, closed ? "1" : "0");
}

void Vertex(FILE* file, int layer, float x, float y)
{
    Group(file, 0, "VERTEX");
    Layer(file, layer);
    Number(file, 10, x);
    Number(file, 20, y);
}

void PolylineEnd(FILE* file, int layer)
{
    Group(file, 0, "SEQEND");
    Layer(file, layer);
}

// A point of a polyline; (0, 0) past its end.
void PointOf(const CPolylineFBase& polyline, int i, float& x, float& y)
{
    x = y = 0;
    polyline.GetPoint(i, x, y);
}

// An inner line, flag shape or sew line: a LINE with its two ends, or an
// open polyline with its points, ends turn points and the others curve
// points.
void WriteOpen(FILE* file, const CPolylineFBase& polyline, int layer)
{
    const int count = polyline.GetCount();
    float x = 0, y = 0;
    if (count == 2)
    {
        float x2 = 0, y2 = 0;
        PointOf(polyline, 0, x, y);
        PointOf(polyline, 1, x2, y2);
        Line(file, layer, x, y, x2, y2);
        Point(file, LayerTurn, x, y);
        Point(file, LayerTurn, x2, y2);
        return;
    }
    PolylineHead(file, layer, false);
    for (int i = 0; i < count; ++i)
    {
        PointOf(polyline, i, x, y);
        Vertex(file, layer, x, y);
    }
    PolylineEnd(file, layer);
    for (int i = 0; i < count; ++i)
    {
        PointOf(polyline, i, x, y);
        Point(file, i == 0 || i == count - 1 ? LayerTurn : LayerCurve, x, y);
    }
}

// Inner lines and the shapes of marks, on the inner-line layer, each as
// WriteOpen writes it.
void WriteInnerLines(FILE* file, const CPolylineFArray& lines)
{
    for (unsigned i = 0; i < lines.GetCount(); ++i)
        WriteOpen(file, lines[i], LayerInner);
}

// The cut line: one closed polyline through the outline edges, each later
// edge without its first point (the end of the edge before it).
void WriteCutLine(FILE* file, const CPolylineFArray& edges)
{
    PolylineHead(file, LayerCut, true);
    float x = 0, y = 0;
    for (unsigned e = 0; e < edges.GetCount(); ++e)
        for (int i = e == 0 ? 0 : 1; i < edges[e].GetCount(); ++i)
        {
            PointOf(edges[e], i, x, y);
            Vertex(file, LayerCut, x, y);
        }
    PolylineEnd(file, LayerCut);
    for (unsigned e = 0; e < edges.GetCount(); ++e)
    {
        const int count = edges[e].GetCount();
        for (int i = e == 0 ? 0 : 1; i < count; ++i)
        {
            PointOf(edges[e], i, x, y);
            Point(file, i == 0 || i == count - 1 ? LayerTurn : LayerCurve, x, y);
        }
    }
}

std::string Bytes(const wxString& text)
{
    return CGb18030::Encode(text);
}

// Flags stand on the seam line as the design panel's "ShowSew" shows them.
bool FlagsOnSeam()
{
    const CDesignApp* app = CDesignApp::Running();
    return !app || app->ShowSew;
}

// The sizes of the export: every column of the size table but the last
// (the placeholder), with the data the history has for each; null data for
// a size the history lacks.
struct SizeData
{
    wxString name;
    CDataManage* store;
};

std::vector<SizeData> SizesOf(CGarment* garment)
{
    std::vector<SizeData> sizes;
    CGrid* table = garment->GetSizeGrid();
    CActionList* history = garment->GetActionList();
    for (int c = 0; c + 1 < table->GetColumnCount(); ++c)
    {
        const wxString name = table->GetColumn(c)->GetName();
        sizes.push_back({name, history ? history->GetDM(name) : nullptr});
    }
    return sizes;
}

// The piece's five annotation texts upwards from the anchor. The quantity
// is the number of pieces to cut, which the import reads back as half
// drawn, half mirrored when it is even.
void WritePieceTexts(FILE* file, const CPiece* piece, const wxString& size, float x, float y, UNIT unit)
{
    const float height = CUnit::InchTo(0.25f, unit);
    const wxString texts[] = {"Piece Name: " + piece->GetName(), "ANNOTATION",
                              "CATEGORY: " + piece->GetMaterial(),
                              wxString::Format("Quantity: %d", piece->CutCount()), "SIZE: " + size};
    for (int i = 0; i < 5; ++i)
    {
        const float at = y + CUnit::InchTo(TextSteps[i], unit);
        CConvertDXF::WriteText(file, texts[i], x, at, height, 0, LayerCut);
    }
}

// The texts about the file at the start of the ENTITIES section; the lines
// of the variant follow "Sample Size".
void WriteFileTexts(FILE* file, CGarment* garment, const wxDateTime& now, const wxArrayString& more)
{
    const UNIT unit = garment->GetSizeGrid()->GetUnit();
    const wxString style = garment->GetFile().empty() ? wxString() : wxFileName(garment->GetFile()).GetName();
    wxArrayString texts;
    texts.Add("Style Name: " + style);
    texts.Add("Creation Date: " + now.Format("%d-%m-%Y"));
    texts.Add("Creation Time: " + now.Format("%H:%M"));
    texts.Add("Author: BREVANTA");
    texts.Add("PRODUCT: DESIGN");
    texts.Add("VERSION: 2.0.0");
    texts.Add("Sample Size: " + garment->GetSizeGrid()->GetPrimary(false));
    for (const wxString& text : more)
        texts.Add(text);
    texts.Add(unit == UNIT_CM || unit == UNIT_MM ? "Units: METRIC" : "Units: ENGLISH");
    texts.Add("TOLERANCE: " + CNumberText::Fixed(double(CUnit::InchTo(0.006f, unit)), 3));
    const float height = CUnit::InchTo(0.25f, unit);
    for (size_t i = 0; i < texts.GetCount() && i < sizeof TextSteps / sizeof TextSteps[0]; ++i)
        CConvertDXF::WriteText(file, texts[i], 0, CUnit::InchTo(TextSteps[i], unit), height, 0, LayerCut);
}

// The HEADER section and the start of the BLOCKS section. The header
// declares the code page of the texts (the document's 8-bit bytes, GBK), so
// that readers elsewhere need not guess it, with the version of the
// entities' layout (POLYLINE and VERTEX, no handles) that goes with it.
void BeginFile(FILE* file)
{
    Group(file, 0, "SECTION");
    Group(file, 2, "HEADER");
    Group(file, 9, "$ACADVER");
    Group(file, 1, CConvertDXF::ExportVersion);
    Group(file, 9, "$DWGCODEPAGE");
    Group(file, 3, CConvertDXF::ExportCodePage);
    Group(file, 0, "ENDSEC");
    Group(file, 0, "SECTION");
    Group(file, 2, "BLOCKS");
}

// The header of the block of the piece in the size; its name.
std::string BeginBlock(FILE* file, const wxString& piece, const wxString& size)
{
    const std::string block = Bytes(piece + "_" + size);
    Group(file, 0, "BLOCK");
    Layer(file, LayerBlock);
    Group(file, 2, block);
    Group(file, 70, "64");
    Group(file, 10, "0.0000");
    Group(file, 20, "0.0000");
    return block;
}

// The end of the BLOCKS section, the ENTITIES section with the file's texts
// and an INSERT of every block, the end of the file.
void EndFile(FILE* file, CGarment* garment, const wxDateTime& now, const wxArrayString& more,
             const std::vector<std::string>& blocks)
{
    Group(file, 0, "ENDSEC");
    Group(file, 0, "SECTION");
    Group(file, 2, "ENTITIES");
    WriteFileTexts(file, garment, now, more);
    for (const std::string& block : blocks)
    {
        Group(file, 0, "INSERT");
        Layer(file, LayerCut);
        Group(file, 2, block);
        Group(file, 10, "0.0000");
        Group(file, 20, "0.0000");
    }
    Group(file, 0, "ENDSEC");
    Group(file, 0, "EOF");
}

// A stream that gathers a file in memory; AddTo writes it beside its target
// as one of the files put in place together.
class MemoryFile
{
public:
    MemoryFile() : m_file(open_memstream(&m_data, &m_size)) {}
    ~MemoryFile()
    {
        if (m_file)
            std::fclose(m_file);
        std::free(m_data);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    FILE* Get() const { return m_file; }
    // False, with the failure said, when the stream lost bytes or the file
    // cannot be written beside the path.
    bool AddTo(CFileSet& set, const wxString& path, CConvertDXF::WriteFailure* failure)
    {
        bool whole = m_file != nullptr && !std::ferror(m_file);
        if (m_file)
            whole = std::fclose(m_file) == 0 && whole;
        m_file = nullptr;
        if (!whole)
        {
            if (failure)
                *failure = {path, wxSysErrorMsgStr(ENOMEM), wxString(), wxArrayString()};
            return false;
        }
        if (set.Write(path, m_data, m_size))
            return true;
        if (failure)
            *failure = {set.GetFailed(), set.GetReason(), set.Leftovers(), set.GetLeftNew()};
        return false;
    }

private:
    char* m_data = nullptr;
    size_t m_size = 0;
    FILE* m_file;
};

// Gives the set's files their names (no earlier set to remove); the
// failure said when they cannot take them.
bool PutInPlace(CFileSet& set, CConvertDXF::WriteFailure* failure)
{
    if (set.Publish(wxArrayString()))
        return true;
    if (failure)
        *failure = {set.GetFailed(), set.GetReason(), set.Leftovers(), set.GetLeftNew()};
    return false;
}
} // namespace

void CConvertDXF::WriteText(FILE* file, wxString text, float x, float y, float height, float angle, int layer)
{
    CLocaleNumbers numbers;
    Group(file, 0, "TEXT");
    Layer(file, layer);
    Number(file, 10, x);
    Number(file, 20, y);
    Number(file, 40, height);
    Number(file, 50, angle);
    Group(file, 1, Bytes(text));
    Group(file, 7, "STANDARD");
}

bool CConvertDXF::ExportAllSizes(const wxString& path, CGarment* garment, WriteFailure* failure)
{
    if (!garment)
        return false;
    CLocaleNumbers numbers;
    const UNIT unit = garment->GetSizeGrid()->GetUnit();
    const wxDateTime now = wxDateTime::Now();
    const bool showSew = FlagsOnSeam();
    MemoryFile out;
    FILE* file = out.Get();
    if (!file)
        return false;

    BeginFile(file);
    CPieceData data;
    std::vector<std::string> blocks;
    for (const SizeData& size : SizesOf(garment))
    {
        if (!size.store)
            continue;
        wxArrayString names;
        size.store->GetPiecesName(&names);
        for (const wxString& name : names)
        {
            CPiece* piece = size.store->GetPiece(name);
            if (!piece)
                continue;
            piece->MakePieceData(true, false, false, &data, showSew, false);
            blocks.push_back(BeginBlock(file, piece->GetName(), size.store->GetSize()));
            float cx = 0, cy = 0;
            data.GetCircleCenter(cx, cy);
            WritePieceTexts(file, piece, size.store->GetSize(), cx, cy, unit);
            WriteCutLine(file, *data.GetSew());
            const CPolylineF& grain = *data.GetDir();
            if (grain.GetCount() >= 2)
            {
                float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                PointOf(grain, 0, x1, y1);
                PointOf(grain, 1, x2, y2);
                Line(file, LayerGrain, x1, y1, x2, y2);
                Line(file, LayerGrainCopy, x1, y1, x2, y2);
                Point(file, LayerTurn, x1, y1);
                Point(file, LayerTurn, x2, y2);
            }
            WriteInnerLines(file, *data.GetInner());
            WriteInnerLines(file, *data.GetFlag());
            const CPolylineFArray& frame = *data.GetFrame();
            for (unsigned i = 0; i < frame.GetCount(); ++i)
                WriteOpen(file, frame[i], LayerSew);
            Group(file, 0, "ENDBLK");
        }
    }
    EndFile(file, garment, now, wxArrayString(), blocks);
    CFileSet set;
    return out.AddTo(set, path, failure) && PutInPlace(set, failure);
}

// ---------------------------------------------------------------- grade rules

namespace {
// Cut and direction flags carry rules; notches and labels none.
bool IsRuleFlag(const CFlagBase* flag)
{
    return flag && (flag->IsObjDir() || flag->IsCutter());
}

wxString Position(float x, float y)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.4f,%.4f", double(x), double(y));
    return text;
}

// The position of a cell; (0, 0) for a cell that holds none.
void ReadPosition(const CRow* row, int column, float& x, float& y)
{
    x = y = 0;
    if (row && column >= 0)
        std::sscanf(row->GetAsString(column).utf8_str(), "%f,%f", &x, &y);
}

// A new row with every cell at the base position.
CRow* AddRuleRow(CGrid* table, const wxString& key, float x, float y)
{
    CRow* row = table->AddRow(key, 20);
    const wxString base = Position(x, y);
    for (int c = 0; c < table->GetColumnCount(); ++c)
        row->SetAsString(c, base);
    return row;
}
} // namespace

wxString CConvertDXF::PointRuleKey(int pointId)
{
    return wxString::Format("%d", pointId);
}

wxString CConvertDXF::FlagRuleKey(int flagIndex)
{
    return wxString::Format("F%d", 10000 + flagIndex);
}

void CConvertDXF::BuildRuleTable(CGarment* garment, CGrid* table)
{
    if (!garment || !table)
        return;
    CLocaleNumbers numbers;
    table->Free();
    CGrid* sizes = garment->GetSizeGrid();
    const wxString base = sizes->GetPrimary(false);
    const std::vector<SizeData> columns = SizesOf(garment);
    for (const SizeData& size : columns)
        table->AddColumn(size.name, 60);
    table->SetPrimary(false, base);
    table->SetUnit(sizes->GetUnit());
    CActionList* history = garment->GetActionList();
    CDataManage* baseData = history ? history->GetDM(base) : nullptr;
    if (!baseData)
        return;

    wxArrayString names;
    baseData->GetPiecesName(&names);
    const CFlagGroup& flags = baseData->GetFlags();
    for (const wxString& name : names)
    {
        const CPiece* piece = baseData->GetPiece(name);
        if (!piece)
            continue;
        for (int k = 0; k < flags.GetCount(); ++k)
        {
            CFlagBase* flag = flags.GetFlag(k);
            float x = 0, y = 0;
            if (!IsRuleFlag(flag) || !piece->IsFrameObj(flag->GetEdge()) || table->GetRow(FlagRuleKey(k)) ||
                !flag->GetPos(x, y, true))
                continue;
            CRow* row = AddRuleRow(table, FlagRuleKey(k), x, y);
            for (size_t c = 0; c < columns.size(); ++c)
            {
                CDataManage* store = columns[c].store;
                if (!store || store == baseData || k >= store->GetFlags().GetCount())
                    continue;
                CFlagBase* other = store->GetFlags().GetFlag(k);
                if (IsRuleFlag(other) && other->GetPos(x, y, true))
                    row->SetAsString(int(c), Position(x, y));
            }
        }
        wxArrayInt objects = piece->GetFrame();
        for (int id : piece->GetInner())
            objects.Add(id);
        for (int id : objects)
        {
            const CDataObj* obj = baseData->GetObject(id);
            for (int i = 0; obj && i < obj->NumPoints(); ++i)
            {
                const CPointF* point = obj->Point(i);
                if (!point || table->GetRow(PointRuleKey(point->GetID())))
                    continue;
                CRow* row = AddRuleRow(table, PointRuleKey(point->GetID()), point->x(), point->y());
                for (size_t c = 0; c < columns.size(); ++c)
                {
                    CDataManage* store = columns[c].store;
                    const CPointF* other = store && store != baseData ? store->GetPoint(point->GetID()) : nullptr;
                    if (other)
                        row->SetAsString(int(c), Position(other->x(), other->y()));
                }
            }
        }
    }
}

bool CConvertDXF::WriteRuleFile(const wxString& path, CGrid* table)
{
    if (!table)
        return false;
    MemoryFile out;
    if (!out.Get())
        return false;
    WriteRules(out.Get(), path, table);
    CFileSet set;
    return out.AddTo(set, path, nullptr) && PutInPlace(set, nullptr);
}

void CConvertDXF::WriteRules(FILE* file, const wxString& path, CGrid* table)
{
    CLocaleNumbers numbers;
    const UNIT unit = table->GetUnit();
    const wxDateTime now = wxDateTime::Now();
    const int columns = table->GetColumnCount();
    const wxString sample = table->GetPrimary(false);
    wxString head;
    head << "ANSI/AAMA VERSION: 1.0.0\r\n"
         << "AUTHOR: BREVANTA TECHNOLOGY\r\n"
         << "PRODUCT: DESIGN\r\n"
         << "VERSION: 2.0.0\r\n"
         << "CREATION DATE: " << now.Format("%d-%m-%Y") << "\r\n"
         << "CREATION TIME: " << now.Format("%H:%M") << "\r\n"
         << (unit == UNIT_CM || unit == UNIT_MM ? "UNITS: METRIC" : "UNITS: ENGLISH") << "\r\n"
         << "GRADE RULE TABLE: " << wxFileName(path).GetName() << "\r\n"
         << "NUMBER OF SIZES: " << columns << "\r\n"
         << "SIZE LIST:";
    for (int c = 0; c < columns; ++c)
        head << " " << table->GetColumn(c)->GetName();
    head << "\r\n"
         << "SAMPLE SIZE: " << sample << "\r\n";
    std::fputs(Bytes(head).c_str(), file);

    const int primary = table->GetColumnIndex(sample);
    for (int r = 0; r < table->GetRowCount(); ++r)
    {
        const CRow* row = table->GetRow(r);
        std::fprintf(file, "RULE: DELTA %d\r\n", r);
        float bx = 0, by = 0;
        ReadPosition(row, primary, bx, by);
        for (int c = 0; c < columns; ++c)
        {
            float cx = 0, cy = 0;
            ReadPosition(row, c, cx, cy);
            std::fprintf(file, "% 10.4f,% 10.4f", double(cx - bx), double(cy - by));
            if (c % 4 == 3)
                std::fputs("\r\n", file);
        }
        std::fputs(columns % 4 == 0 ? "\r\n" : "\r\n\r\n", file);
    }
    std::fputs("END\r\n", file);
}

// ---------------------------------------------------------------- graded

namespace {
// The own point of an object of `own` points that point j of a polyline of
// `count` points made from it stands on; -1 when it stands on none. A
// polyline of fewer than two points, or an object of fewer than two own
// points (a circle's centre), numbers nothing.
int OwnPointAt(int j, int count, int own, bool backwards)
{
    if (count < 2 || own < 2)
        return -1;
    const float ratio = float(own - 1) / float(count - 1);
    const float at = float(j) * ratio;
    const float nearest = std::round(at);
    if (std::fabs(at - nearest) > 0.00001f)
        return -1;
    const int r = int(nearest);
    return backwards ? own - 1 - r : r;
}

// The blocks of the graded export: base-size objects with the rule numbers
// of the rule table beside their points.
class GradedBlocks
{
public:
    GradedBlocks(FILE* file, const CGrid& rules, CDataManage* store, UNIT unit, bool flagsOnSeam)
        : m_file(file), m_rules(rules), m_store(store), m_unit(unit), m_flagsOnSeam(flagsOnSeam)
    {
    }

    void Write(CPiece* piece)
    {
        COutLine chain(m_store);
        for (int id : piece->GetFrame())
            chain.AddObject(id);
        chain.Build();
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        piece->GetBoundBox(minX, minY, maxX, maxY);
        WritePieceTexts(m_file, piece, m_store->GetSize(), minX, minY, m_unit);

        const wxArrayInt& chained = chain.GetObjects();
        PolylineHead(m_file, LayerCut, true);
        CPolylineF edge;
        float x = 0, y = 0;
        for (size_t k = 0; k < chained.GetCount(); ++k)
        {
            EdgePolyline(piece, chain, k, edge);
            for (int j = k == 0 ? 0 : 1; j < edge.GetCount(); ++j)
            {
                PointOf(edge, j, x, y);
                Vertex(m_file, LayerCut, x, y);
            }
        }
        PolylineEnd(m_file, LayerCut);
        for (size_t k = 0; k < chained.GetCount(); ++k)
        {
            const CDataObj* obj = EdgePolyline(piece, chain, k, edge);
            const bool backwards = k < chain.GetReversed().GetCount() && chain.GetReversed()[k] != 0;
            const int count = edge.GetCount();
            for (int j = k == 0 ? 0 : 1; j < count; ++j)
                NumberedPoint(edge, j, j == 0 || j == count - 1 ? LayerTurn : LayerCurve, obj, backwards);
        }

        const CFlagGroup& flags = m_store->GetFlags();
        for (int k = 0; k < flags.GetCount(); ++k)
        {
            CFlagBase* flag = flags.GetFlag(k);
            if (!IsRuleFlag(flag) || !piece->IsFrameObj(flag->GetEdge()) || !flag->GetPos(x, y, true))
                continue;
            Group(m_file, 0, "POINT");
            Layer(m_file, LayerNotch);
            Number(m_file, 10, x);
            Number(m_file, 20, y);
            Number(m_file, 30, CUnit::InchTo(0.1968f, m_unit));
            Number(m_file, 39, CUnit::InchTo(0.0787f, m_unit));
            RuleText(CConvertDXF::FlagRuleKey(k), x, y, LayerNotch);
        }

        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        piece->GetGrainPos(x1, y1, x2, y2);
        Line(m_file, LayerGrain, x1, y1, x2, y2);
        Line(m_file, LayerGrainCopy, x1, y1, x2, y2);
        Point(m_file, LayerTurn, x1, y1);
        Point(m_file, LayerTurn, x2, y2);

        for (int id : piece->GetInner())
            WriteObject(m_store->GetObject(id), LayerInner);
        CPolylineFArray marks;
        MarkShapes(piece, marks);
        WriteInnerLines(m_file, marks);
        for (int id : piece->GetFrame())
            if (piece->GetSewEdge(id))
                WriteObject(m_store->GetObject(id), LayerSew);
    }

private:
    // The shapes of the piece's marks that are neither cutter nor direction
    // marks (buttons, buttonholes, pleat marks, holes: the notch flags on
    // its objects), as the all-sizes export takes them from the piece; they
    // carry no rule numbers.
    void MarkShapes(CPiece* piece, CPolylineFArray& shapes) const
    {
        const CFlagGroup& flags = m_store->GetFlags();
        for (int k = 0; k < flags.GetCount(); ++k)
        {
            CFlagBase* flag = flags.GetFlag(k);
            if (flag && flag->IsNormal())
                flag->MakePolyline(piece, &shapes, nullptr, nullptr, false, m_flagsOnSeam);
        }
    }

    // The rule-number text of the row of that key, when the table has one.
    void RuleText(const wxString& key, float x, float y, int layer)
    {
        const CRow* row = m_rules.GetRow(key);
        if (row)
            CConvertDXF::WriteText(m_file, wxString::Format("# %d", row->GetIndex()), x, y,
                                   CUnit::InchTo(0.25f, m_unit), 0, layer);
    }

    // A POINT at point j of the polyline, with the rule number of the
    // object's own point it stands on.
    void NumberedPoint(const CPolylineFBase& polyline, int j, int layer, const CDataObj* obj, bool backwards)
    {
        float x = 0, y = 0;
        PointOf(polyline, j, x, y);
        Point(m_file, layer, x, y);
        const int own = obj ? OwnPointAt(j, polyline.GetCount(), obj->NumPoints(), backwards) : -1;
        const CPointF* point = own >= 0 ? obj->Point(own) : nullptr;
        if (point)
            RuleText(CConvertDXF::PointRuleKey(point->GetID()), x, y, layer);
    }

    // The polyline of chain position k: the seam-allowance line of the
    // object where the piece has one, else the object itself, in the
    // chain's direction. The object, null when the store lacks it.
    const CDataObj* EdgePolyline(CPiece* piece, const COutLine& chain, size_t k, CPolylineF& edge)
    {
        edge.Destroy();
        const int id = chain.GetObjects()[k];
        CDataObj* obj = m_store->GetObject(id);
        if (const CSewEdgeData* seam = piece->GetSewEdge(id))
        {
            float x = 0, y = 0;
            for (int i = 0; i < seam->GetCount(); ++i)
                if (seam->GetData(i, x, y))
                    edge.AddPoint(x, y);
        }
        else if (obj)
            edge.FromVector(obj);
        if (k < chain.GetReversed().GetCount() && chain.GetReversed()[k])
            edge.Invert();
        return obj;
    }

    // An inner line or seamed outline object: a line as LINE with its two
    // numbered ends, anything else as an open polyline with numbered points.
    void WriteObject(CDataObj* obj, int layer)
    {
        if (!obj)
            return;
        CPolylineF line;
        line.FromVector(obj);
        if (obj->IsLine() && line.GetCount() == 2)
        {
            float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            PointOf(line, 0, x1, y1);
            PointOf(line, 1, x2, y2);
            Line(m_file, layer, x1, y1, x2, y2);
            NumberedPoint(line, 0, LayerTurn, obj, false);
            NumberedPoint(line, 1, LayerTurn, obj, false);
            return;
        }
        PolylineHead(m_file, layer, false);
        float x = 0, y = 0;
        for (int j = 0; j < line.GetCount(); ++j)
        {
            PointOf(line, j, x, y);
            Vertex(m_file, layer, x, y);
        }
        PolylineEnd(m_file, layer);
        const int count = line.GetCount();
        for (int j = 0; j < count; ++j)
            NumberedPoint(line, j, j == 0 || j == count - 1 ? LayerTurn : LayerCurve, obj, false);
    }

    FILE* m_file;
    const CGrid& m_rules;
    CDataManage* m_store;
    UNIT m_unit;
    bool m_flagsOnSeam;
};
} // namespace

bool CConvertDXF::ExportGraded(const wxString& path, CGarment* garment, WriteFailure* failure)
{
    if (!garment)
        return false;
    CGrid rules;
    BuildRuleTable(garment, &rules);
    MemoryFile ruleFile;
    if (!ruleFile.Get())
        return false;
    const wxString rulePath = RuleFilePath(path);
    WriteRules(ruleFile.Get(), rulePath, &rules);

    CLocaleNumbers numbers;
    CGrid* sizes = garment->GetSizeGrid();
    const UNIT unit = sizes->GetUnit();
    const wxDateTime now = wxDateTime::Now();
    CActionList* history = garment->GetActionList();
    CDataManage* store = history ? history->GetDM(sizes->GetPrimary(false)) : nullptr;
    MemoryFile out;
    FILE* file = out.Get();
    if (!file)
        return false;

    BeginFile(file);
    std::vector<std::string> blocks;
    if (store)
    {
        GradedBlocks writer(file, rules, store, unit, FlagsOnSeam());
        wxArrayString names;
        store->GetPiecesName(&names);
        for (const wxString& name : names)
            if (CPiece* piece = store->GetPiece(name))
            {
                blocks.push_back(BeginBlock(file, piece->GetName(), store->GetSize()));
                writer.Write(piece);
                Group(file, 0, "ENDBLK");
            }
    }
    wxArrayString more;
    more.Add("Grade Rule Table: " + wxFileName(path).GetName());
    EndFile(file, garment, now, more, blocks);
    // The rule numbers of the drawing mean the rules of this rule file
    // only: both take their names, or neither.
    CFileSet set;
    return ruleFile.AddTo(set, rulePath, failure) && out.AddTo(set, path, failure) && PutInPlace(set, failure);
}

wxString CConvertDXF::RuleFilePath(const wxString& path)
{
    wxFileName rulePath(path);
    rulePath.SetExt("RUL");
    return rulePath.GetFullPath();
}

#include "design/exchange/ConvertDXF.h"

#include <iconv.h>
#include <locale.h>
#include <stdlib.h>
#include <unistd.h>

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include <dime/Input.h>
#include <dime/Model.h>
#include <dime/entities/Arc.h>
#include <dime/entities/Block.h>
#include <dime/entities/Circle.h>
#include <dime/entities/Line.h>
#include <dime/entities/Point.h>
#include <dime/entities/Polyline.h>
#include <dime/entities/Spline.h>
#include <dime/entities/Vertex.h>
#include <dime/sections/BlocksSection.h>
#include <dime/sections/EntitiesSection.h>
#include <dime/util/Array.h>

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "bspline/BSplineApi.h"
#include "design/exchange/DimeCopy.h"
#include "design/exchange/LocaleNumbers.h"
#include "design/grading/GridWnd.h"
#include "garvel/foundation/NumberText.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/GarmentFile.h"
#include "garvel/garment/Row.h"
#include "platform/Gb18030.h"
#include "platform/UserTempFolder.h"

namespace {
// The material of a piece whose block names none.
const char* const DefaultMaterial = "面料";

bool SamePlace(const CConvertDXF::EDGEPOINT& a, const CConvertDXF::EDGEPOINT& b)
{
    return a.x == b.x && a.y == b.y;
}

bool IsFinite(float v)
{
    return std::isfinite(v);
}

// The text of the entity's group (null when it has none).
const char* StringOf(const dimeEntity* entity, int group)
{
    dimeParam param;
    param.string_data = nullptr;
    return entity->getRecord(group, param) ? param.string_data : nullptr;
}

float FloatOf(const dimeEntity* entity, int group)
{
    dimeParam param;
    param.double_data = 0;
    return entity->getRecord(group, param) ? float(param.double_data) : 0.0f;
}

// A C integer at p (blanks, a sign, digits): p is moved past it. False,
// with p unchanged, when there are no digits.
bool ScanInt(const char*& p, int& value)
{
    const char* q = p;
    while (*q == ' ' || *q == '\t' || *q == '\n' || *q == '\r' || *q == '\v' || *q == '\f')
        ++q;
    bool negative = false;
    if (*q == '+' || *q == '-')
        negative = *q++ == '-';
    if (*q < '0' || *q > '9')
        return false;
    long long v = 0;
    for (; *q >= '0' && *q <= '9'; ++q)
        if (v <= INT_MAX)
            v = v * 10 + (*q - '0');
    // Kept within what abs() takes.
    if (v > INT_MAX)
        v = INT_MAX;
    value = int(negative ? -v : v);
    p = q;
    return true;
}

// Up to max integers separated by commas, as sscanf("%d,%d,...") reads
// them; the number read.
int ScanInts(const char* p, int* values, int max)
{
    int n = 0;
    while (n < max && ScanInt(p, values[n]))
    {
        ++n;
        if (*p != ',')
            break;
        ++p;
    }
    return n;
}

// Every point of the current edges at exactly (x, y) whose field is still
// unset gets the value.
void Mark(const std::vector<CConvertDXF::CAEdge*>& edges, float x, float y, int CConvertDXF::EDGEPOINT::*field,
          int unset, int value)
{
    for (CConvertDXF::CAEdge* edge : edges)
        for (CConvertDXF::EDGEPOINT& p : edge->points)
            if (p.x == x && p.y == y && p.*field == unset)
                p.*field = value;
}

// Kinds of a line sampled from a circle, arc or spline: its ends corners,
// the rest curve points.
std::vector<CConvertDXF::EDGEPOINT> CurvePoints(const std::vector<std::pair<float, float>>& xy)
{
    std::vector<CConvertDXF::EDGEPOINT> points;
    for (size_t i = 0; i < xy.size(); ++i)
    {
        const bool end = i == 0 || i + 1 == xy.size();
        points.push_back({xy[i].first, xy[i].second, end ? CConvertDXF::KindCorner : CConvertDXF::KindCurve,
                          CConvertDXF::NoRule});
    }
    return points;
}

// An angle in degrees within [0, 360).
float Circular(float degrees)
{
    double a = std::fmod(double(degrees), 360.0);
    if (a < 0)
        a += 360.0;
    float f = float(a);
    return f >= 360.0f ? 0.0f : f;
}

// The copy as a file of its own in the user's private folder, removed when
// the object goes.
class CTempCopy
{
public:
    explicit CTempCopy(const std::string& bytes)
    {
        const wxString folder = CUserTempFolder::Get();
        if (folder.empty())
            return;
        std::string name = std::string(folder.utf8_str()) + "/dxf-XXXXXX";
        const int fd = mkstemp(&name[0]);
        if (fd < 0)
            return;
        m_path = name;
        size_t done = 0;
        while (done < bytes.size())
        {
            const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                break;
            done += size_t(n);
        }
        m_ok = close(fd) == 0 && done == bytes.size();
    }
    ~CTempCopy()
    {
        if (!m_path.empty())
            unlink(m_path.c_str());
    }
    CTempCopy(const CTempCopy&) = delete;
    CTempCopy& operator=(const CTempCopy&) = delete;

    bool IsOk() const { return m_ok; }
    const std::string& GetPath() const { return m_path; }

private:
    std::string m_path;
    bool m_ok = false;
};
} // namespace

// What a block, or the ENTITIES section of a file without blocks, is read
// with.
struct CConvertDXF::Reading
{
    // A block (else the ENTITIES section).
    bool block = true;
    UNIT unit = UNIT_CM;
    // The edges the lines, polylines and drill holes gave since the last
    // marks, which the marks (corner and curve points, rule texts) go to.
    std::vector<CAEdge*> current;
    // A mark was made since the last edge: the next one starts a new list.
    bool marked = false;

    void Join(CAEdge* edge)
    {
        if (edge)
            current.push_back(edge);
    }
    void StartList()
    {
        if (marked)
            current.clear();
        marked = false;
    }
};

// ---------------------------------------------------------------- edges

CConvertDXF::CAEdge::~CAEdge() = default;

void CConvertDXF::CAEdge::AddPoint(float x, float y, int kind, int rule)
{
    points.push_back({x, y, kind, rule});
}

float CConvertDXF::CAEdge::GetLength() const
{
    double length = 0;
    for (size_t i = 1; i < points.size(); ++i)
        length += std::hypot(double(points[i].x) - points[i - 1].x, double(points[i].y) - points[i - 1].y);
    return float(length);
}

bool CConvertDXF::CAEdge::IsJoinedTo(const CAEdge& other) const
{
    return !points.empty() && other.points.size() >= 2 && SamePlace(other.points.front(), points.back());
}

CConvertDXF::CAPiece::~CAPiece() = default;

CConvertDXF::CAEdge* CConvertDXF::CAPiece::FindEdge(const std::vector<EDGEPOINT>& found) const
{
    for (const CAEdgeArray* list : {&outline, &inner})
        for (const std::unique_ptr<CAEdge>& edge : *list)
            if (edge->points.size() == found.size() &&
                std::equal(found.begin(), found.end(), edge->points.begin(), SamePlace))
                return edge.get();
    return nullptr;
}

void CConvertDXF::CAPiece::AddNotch(float x, float y)
{
    for (const std::unique_ptr<CAEdge>& notch : notches)
        if (notch->points[0].x == x && notch->points[0].y == y)
            return;
    notches.push_back(std::make_unique<CAEdge>());
    notches.back()->AddPoint(x, y, KindNone, NoRule);
}

// ---------------------------------------------------------------- loading

CConvertDXF::CConvertDXF() = default;

CConvertDXF::~CConvertDXF() = default;

bool CConvertDXF::LoadFile(const wxString& path)
{
    m_model.reset();
    std::string bytes, copy;
    if (!GarmentFile::ReadWholeFile(path, bytes) || !CDimeCopy::Make(bytes, copy))
        return false;
    bytes.clear();
    CTempCopy file(copy);
    if (!file.IsOk())
        return false;
    CLocaleNumbers numbers;
    try
    {
        dimeInput input;
        if (!input.setFile(file.GetPath().c_str()))
            return false;
        std::unique_ptr<dimeModel> model(new dimeModel(false));
        if (!model->read(&input))
            return false;
        for (int i = 0; i < model->getNumSections(); ++i)
            if (!model->getSection(i))
                return false;
        m_model = std::move(model);
    }
    catch (...)
    {
        return false;
    }
    m_file = path;
    return true;
}

dimeBlocksSection* CConvertDXF::GetBlocks() const
{
    dimeSection* section = m_model ? m_model->findSection("BLOCKS") : nullptr;
    return section && section->typeId() == dimeBase::dimeBlocksSectionType ? static_cast<dimeBlocksSection*>(section)
                                                                            : nullptr;
}

dimeEntitiesSection* CConvertDXF::GetEntities() const
{
    dimeSection* section = m_model ? m_model->findSection("ENTITIES") : nullptr;
    return section && section->typeId() == dimeBase::dimeEntitiesSectionType
               ? static_cast<dimeEntitiesSection*>(section)
               : nullptr;
}

UNIT CConvertDXF::UnitOf(CGarment* garment)
{
    return garment ? garment->GetSizeGrid()->GetUnit() : UNIT_CM;
}

// ---------------------------------------------------------------- pieces

int CConvertDXF::ReadPieces(CAPieceArray& pieces, CGarment* garment)
{
    dimeBlocksSection* blocks = GetBlocks();
    dimeEntitiesSection* entities = GetEntities();
    if (blocks && blocks->getNumBlocks() > 0)
    {
        for (int i = 0; i < blocks->getNumBlocks(); ++i)
        {
            std::unique_ptr<CAPiece> piece = ReadBlock(blocks->getBlock(i), garment);
            for (const std::unique_ptr<CAPiece>& earlier : pieces)
                if (earlier->name == piece->name && earlier->size == piece->size)
                {
                    piece->name += wxS("$");
                    break;
                }
            pieces.push_back(std::move(piece));
        }
    }
    else if (entities)
    {
        // Free lines: the drawing of a file without blocks.
        auto piece = std::make_unique<CAPiece>();
        Reading reading;
        reading.block = false;
        reading.unit = UnitOf(garment);
        for (int i = 0; i < entities->getNumEntities(); ++i)
            ReadEntity(entities->getEntity(i), piece.get(), reading);
        for (std::unique_ptr<CAEdge>& edge : piece->outline)
            piece->inner.push_back(std::move(edge));
        piece->outline.clear();
        pieces.push_back(std::move(piece));
    }
    return int(pieces.size());
}

std::unique_ptr<CConvertDXF::CAPiece> CConvertDXF::ReadBlock(dimeBlock* block, CGarment* garment)
{
    auto piece = std::make_unique<CAPiece>();
    Reading reading;
    reading.unit = UnitOf(garment);
    for (int i = 0; block && i < block->getNumEntities(); ++i)
        ReadEntity(block->getEntity(i), piece.get(), reading);
    FinishBlock(piece.get(), block && block->getName() ? DecodeText(block->getName()) : wxString());
    return piece;
}

void CConvertDXF::ReadEntity(dimeEntity* entity, CAPiece* piece, Reading& reading)
{
    if (!entity)
        return;
    if (IsPolyline(entity))
    {
        reading.StartList();
        reading.Join(ReadPolylineEntity(entity, piece));
    }
    else if (IsLine(entity))
    {
        reading.StartList();
        reading.Join(ReadLineEntity(entity, piece));
    }
    else if (IsPoint(entity))
    {
        const dimeVec3f& at = static_cast<dimePoint*>(entity)->getCoords();
        const int layer = GetLayerNumber(entity);
        if (layer == 4)
            piece->AddNotch(at.x, at.y);
        else if (layer == 2 || layer == 3)
        {
            Mark(reading.current, at.x, at.y, &EDGEPOINT::kind, KindNone, layer == 2 ? KindCorner : KindCurve);
            reading.marked = true;
        }
        else
        {
            // In a block a drill hole joins the lines before it; among free
            // lines it starts a list of its own after marks.
            if (!reading.block)
                reading.StartList();
            reading.Join(ReadPointEntity(entity, piece, reading.unit));
        }
    }
    else if (IsCircle(entity))
        ReadCircleEntity(entity, piece);
    else if (IsArc(entity))
        ReadArcEntity(entity, piece);
    else if (IsSpline(entity))
        ReadSplineEntity(entity, piece);
    else if (IsText(entity))
        ReadText(entity, piece, reading);
}

void CConvertDXF::ReadText(const dimeEntity* entity, CAPiece* piece, Reading& reading)
{
    const wxString text = GetText(entity);
    if (IsRuleText(text))
    {
        float x, y;
        int rule;
        if (ReadRuleText(entity, x, y, rule))
            Mark(reading.current, x, y, &EDGEPOINT::rule, NoRule, rule);
        reading.marked = true;
    }
    else if (IsPieceNameText(text))
        piece->name = GetTextValue(text);
    else if (IsMaterialText(text))
        piece->material = GetTextValue(text);
    else if (IsSizeText(text))
        piece->size = GetTextValue(text);
    else if (IsQuantityText(text))
        ReadQuantity(GetTextValue(text), piece->unmirrored, piece->mirrored);
    else if (IsCommentText(text))
        ReadComment(entity, piece);
}

void CConvertDXF::FinishBlock(CAPiece* piece, const wxString& blockName)
{
    if (piece->outline.empty() && !piece->inner.empty())
        ChainOutline(piece);
    if (piece->size.empty())
        piece->size = wxS("S");
    if (piece->name.empty())
        piece->name = blockName;
    if (piece->material.empty())
        piece->material = wxString::FromUTF8(DefaultMaterial);
    // A block named for its size (FRONT.M of size M) gives the piece FRONT.
    if (piece->name.Contains(wxS(".")) && piece->name.AfterLast('.') == piece->size)
        piece->name = piece->name.BeforeLast('.');
}

void CConvertDXF::ChainOutline(CAPiece* piece)
{
    CAEdgeArray& inner = piece->inner;
    for (size_t start = 0; start < inner.size(); ++start)
    {
        const std::vector<EDGEPOINT>& first = inner[start]->points;
        if (first.empty())
            continue;
        // The chain so far: where it starts and ends, and its point count.
        const EDGEPOINT from = first.front();
        EDGEPOINT to = first.back();
        size_t count = first.size();
        std::vector<size_t> chain{start};
        bool closed = count > 2 && SamePlace(from, to);
        for (size_t other = 0; other < inner.size() && !closed; ++other)
        {
            const std::vector<EDGEPOINT>& points = inner[other]->points;
            if (other == start || points.size() < 2 || !SamePlace(points.front(), to))
                continue;
            chain.push_back(other);
            count += points.size() - 1;
            to = points.back();
            closed = count > 2 && SamePlace(from, to);
        }
        if (!closed)
            continue;
        for (const size_t i : chain)
            piece->outline.push_back(std::move(inner[i]));
        CAEdgeArray rest;
        for (std::unique_ptr<CAEdge>& edge : inner)
            if (edge)
                rest.push_back(std::move(edge));
        inner = std::move(rest);
        return;
    }
}

CConvertDXF::CAEdge* CConvertDXF::StoreEdge(CAPiece* piece, std::vector<EDGEPOINT>& points, bool asOutline)
{
    if (points.empty())
        return nullptr;
    if (CAEdge* same = piece->FindEdge(points))
        return same;
    auto edge = std::make_unique<CAEdge>();
    edge->points = std::move(points);
    CAEdgeArray& list = asOutline ? piece->outline : piece->inner;
    list.push_back(std::move(edge));
    return list.back().get();
}

// ---------------------------------------------------------------- entities

bool CConvertDXF::IsPolyline(const dimeEntity* entity)
{
    return entity->typeId() == dimeBase::dimePolylineType;
}

bool CConvertDXF::IsLine(const dimeEntity* entity)
{
    return entity->typeId() == dimeBase::dimeLineType;
}

bool CConvertDXF::IsPoint(const dimeEntity* entity)
{
    return entity->typeId() == dimeBase::dimePointType;
}

bool CConvertDXF::IsCircle(const dimeEntity* entity)
{
    return entity->typeId() == dimeBase::dimeCircleType;
}

bool CConvertDXF::IsArc(const dimeEntity* entity)
{
    return entity->typeId() == dimeBase::dimeArcType;
}

bool CConvertDXF::IsSpline(const dimeEntity* entity)
{
    return entity->typeId() == dimeBase::dimeSplineType;
}

bool CConvertDXF::IsText(const dimeEntity* entity)
{
    const char* name = entity->getEntityName();
    return name && (strcmp(name, "TEXT") == 0 || strcmp(name, "MTEXT") == 0);
}

bool CConvertDXF::IsRuleText(const wxString& text)
{
    return text.StartsWith(wxS("#"));
}

bool CConvertDXF::IsPieceNameText(const wxString& text)
{
    const wxString upper = text.Upper();
    return upper.Contains(wxS("PIECE NAME:")) || upper.Contains(wxS("PIECE:")) || upper.Contains(wxS("NAME:"));
}

bool CConvertDXF::IsMaterialText(const wxString& text)
{
    const wxString upper = text.Upper();
    return upper.Contains(wxS("MATERIAL:")) || upper.Contains(wxS("FABRIC:"));
}

bool CConvertDXF::IsSizeText(const wxString& text)
{
    return text.Upper().Contains(wxS("SIZE:"));
}

bool CConvertDXF::IsQuantityText(const wxString& text)
{
    return text.Upper().Contains(wxS("QUANTITY:"));
}

bool CConvertDXF::IsCommentText(const wxString& text)
{
    return text.Upper().Contains(wxS("COMMENT:"));
}

CConvertDXF::CAEdge* CConvertDXF::ReadPolylineEntity(dimeEntity* entity, CAPiece* piece)
{
    if (!IsPolyline(entity))
        return nullptr;
    dimePolyline* polyline = static_cast<dimePolyline*>(entity);
    std::vector<EDGEPOINT> points;
    for (int i = 0; i < polyline->getNumCoordVertices(); ++i)
    {
        const dimeVertex* vertex = polyline->getCoordVertex(i);
        if (!vertex)
            continue;
        const dimeVec3f& at = vertex->getCoords();
        EDGEPOINT p{at.x, at.y, KindNone, NoRule};
        if (!points.empty() && SamePlace(points.back(), p))
            continue;
        // The vertex's record: unused, corner (1) or curve point, notch
        // (above 0), rule; more values are not read.
        if (const char* record = StringOf(vertex, CDimeCopy::CommentGroup))
        {
            int values[4] = {0, 0, 0, 0};
            const int n = ScanInts(record, values, 4);
            p.kind = values[1] == 1 ? KindCorner : KindCurve;
            if (values[2] > 0)
                piece->AddNotch(p.x, p.y);
            if (n == 4)
                p.rule = std::abs(values[3]);
        }
        points.push_back(p);
    }
    bool closed = false;
    if (points.size() > 1)
    {
        if (!SamePlace(points.front(), points.back()) && (polyline->getFlags() & dimePolyline::CLOSED))
            points.push_back(points.front());
        closed = points.size() > 2 && SamePlace(points.front(), points.back());
    }
    const char* record = StringOf(entity, CDimeCopy::CommentGroup);
    const int layer = record ? ReadInteger(record) : GetLayerNumber(entity);
    if (points.empty())
        return nullptr;
    CAEdge* same = piece->FindEdge(points);
    if (!same)
        return StoreEdge(piece, points, piece->outline.empty() && layer == 1 && closed);
    // The identical edge takes the kinds and rules of this one.
    for (size_t i = 0; i < points.size(); ++i)
    {
        same->points[i].kind = points[i].kind;
        same->points[i].rule = points[i].rule;
    }
    return same;
}

CConvertDXF::CAEdge* CConvertDXF::ReadLineEntity(dimeEntity* entity, CAPiece* piece)
{
    if (!IsLine(entity))
        return nullptr;
    const dimeLine* line = static_cast<const dimeLine*>(entity);
    const dimeVec3f& a = line->getCoords(0);
    const dimeVec3f& b = line->getCoords(1);
    const char* record = StringOf(entity, CDimeCopy::CommentGroup);
    const int layer = record ? ReadInteger(record) : GetLayerNumber(entity);
    if (layer == 7 || layer == 3)
    {
        piece->grain = true;
        piece->grainX1 = a.x;
        piece->grainY1 = a.y;
        piece->grainX2 = b.x;
        piece->grainY2 = b.y;
        return nullptr;
    }
    std::vector<EDGEPOINT> points{{a.x, a.y, KindNone, NoRule}, {b.x, b.y, KindNone, NoRule}};
    return StoreEdge(piece, points, false);
}

CConvertDXF::CAEdge* CConvertDXF::ReadPointEntity(dimeEntity* entity, CAPiece* piece, UNIT unit)
{
    const dimeVec3f& at = static_cast<dimePoint*>(entity)->getCoords();
    const float r = CUnit::CMTo(HoleRadius, unit);
    std::vector<EDGEPOINT> points{{at.x, at.y, KindHole, NoRule}, {r, r, KindHole, NoRule}};
    return StoreEdge(piece, points, false);
}

CConvertDXF::CAEdge* CConvertDXF::ReadCircleEntity(dimeEntity* entity, CAPiece* piece)
{
    if (!IsCircle(entity))
        return nullptr;
    const dimeCircle* circle = static_cast<const dimeCircle*>(entity);
    const dimeVec3f& c = circle->getCenter();
    const float r = float(circle->getRadius());
    if (!IsFinite(c.x) || !IsFinite(c.y) || !IsFinite(r) || r <= 0)
        return nullptr;
    float* xy = nullptr;
    const int n = apiGetCirclePts(c.x, c.y, r, &xy);
    std::vector<std::pair<float, float>> samples;
    for (int i = 0; i < n; ++i)
        samples.emplace_back(xy[2 * i], xy[2 * i + 1]);
    delete[] xy;
    std::vector<EDGEPOINT> points = CurvePoints(samples);
    return StoreEdge(piece, points, false);
}

CConvertDXF::CAEdge* CConvertDXF::ReadArcEntity(dimeEntity* entity, CAPiece* piece)
{
    if (!IsArc(entity))
        return nullptr;
    dimeArc* arc = static_cast<dimeArc*>(entity);
    dimeVec3f c;
    arc->getCenter(c);
    const float r = float(arc->getRadius());
    const float start = float(arc->getStartAngle());
    const float end = float(arc->getEndAngle());
    if (!IsFinite(c.x) || !IsFinite(c.y) || !IsFinite(r) || !IsFinite(start) || !IsFinite(end))
        return nullptr;
    // DIME divides a full turn by the arc's sweep: angles within a turn
    // keep the sweep below it, and an arc without sweep has no points.
    arc->setStartAngle(Circular(start));
    arc->setEndAngle(Circular(end));
    if (arc->getStartAngle() == arc->getEndAngle())
        return nullptr;
    dimeArray<dimeVec3f> vertices;
    dimeArray<int> indices;
    dimeVec3f extrusion;
    dxfdouble thickness = 0;
    arc->extractGeometry(vertices, indices, extrusion, thickness);
    std::vector<std::pair<float, float>> samples;
    for (int i = 0; i < vertices.count(); ++i)
        samples.emplace_back(vertices[i].x, vertices[i].y);
    std::vector<EDGEPOINT> points = CurvePoints(samples);
    return StoreEdge(piece, points, false);
}

CConvertDXF::CAEdge* CConvertDXF::ReadSplineEntity(dimeEntity* entity, CAPiece* piece)
{
    if (!IsSpline(entity))
        return nullptr;
    const dimeSpline* spline = static_cast<const dimeSpline*>(entity);
    std::vector<std::pair<float, float>> samples;
    for (int i = 0; i < spline->getNumFitPoints(); ++i)
    {
        const dimeVec3f& p = spline->getFitPoint(i);
        samples.emplace_back(p.x, p.y);
    }
    std::vector<EDGEPOINT> points = CurvePoints(samples);
    return StoreEdge(piece, points, false);
}

// ---------------------------------------------------------------- texts

bool CConvertDXF::ReadRuleText(const dimeEntity* entity, float& x, float& y, int& rule)
{
    const wxString text = GetText(entity);
    if (!IsRuleText(text))
        return false;
    x = FloatOf(entity, 10);
    y = FloatOf(entity, 20);
    rule = std::abs(ReadInteger(text.Mid(1).utf8_str()));
    return true;
}

void CConvertDXF::ReadComment(const dimeEntity* entity, CAPiece* piece)
{
    if (int(piece->labels.size()) >= MaxLabels)
        return;
    LABEL label;
    label.x = FloatOf(entity, 10);
    label.y = FloatOf(entity, 20);
    label.height = FloatOf(entity, 40);
    label.angle = FloatOf(entity, 50);
    label.text = GetTextValue(entity);
    piece->labels.push_back(label);
}

wxString CConvertDXF::GetText(const dimeEntity* entity)
{
    const char* raw = StringOf(entity, 1);
    if (!raw)
        return wxString();
    wxString text = DecodeText(raw);
    text.Trim(true).Trim(false);
    return text;
}

wxString CConvertDXF::GetTextValue(const dimeEntity* entity)
{
    return GetTextValue(GetText(entity));
}

wxString CConvertDXF::GetTextValue(const wxString& text)
{
    const int colon = text.Find(':');
    if (colon == wxNOT_FOUND)
        return wxString();
    wxString value = text.Mid(size_t(colon) + 1);
    value.Trim(false);
    return value;
}

wxString CConvertDXF::DecodeText(const char* raw)
{
    return DecodeText(std::string(raw ? raw : ""));
}

wxString CConvertDXF::DecodeText(const std::string& raw)
{
    if (raw.empty())
        return wxString();
    wxString text;
    const iconv_t japanese = iconv_open("UTF-8", "CP932");
    if (japanese != iconv_t(-1))
    {
        std::string utf8(raw.size() * 4 + 4, '\0');
        char* in = const_cast<char*>(raw.data());
        size_t inLeft = raw.size();
        char* out = &utf8[0];
        size_t outLeft = utf8.size();
        if (iconv(japanese, &in, &inLeft, &out, &outLeft) != size_t(-1) && inLeft == 0 &&
            iconv(japanese, nullptr, nullptr, &out, &outLeft) != size_t(-1))
        {
            utf8.resize(utf8.size() - outLeft);
            text = wxString::FromUTF8(utf8);
        }
        iconv_close(japanese);
    }
    return text.empty() ? CGb18030::Decode(raw) : text;
}

int CConvertDXF::GetLayerNumber(const dimeEntity* entity)
{
    const char* name = entity->getLayerName();
    return name ? ReadInteger(name) : 0;
}

int CConvertDXF::ReadInteger(const char* text)
{
    int value = 0;
    return text && ScanInt(text, value) ? value : 0;
}

void CConvertDXF::ReadQuantity(const wxString& value, int& unmirrored, int& mirrored)
{
    int counts[2] = {0, 0};
    switch (ScanInts(value.utf8_str(), counts, 2))
    {
    case 2:
        unmirrored = counts[0];
        mirrored = counts[1];
        break;
    case 1:
        // Pairs: as many drawn as mirrored.
        unmirrored = counts[0] % 2 == 0 ? counts[0] / 2 : counts[0];
        mirrored = counts[0] % 2 == 0 ? counts[0] / 2 : 0;
        break;
    default:
        unmirrored = 1;
        mirrored = 0;
    }
}

// ---------------------------------------------------------------- sizes

namespace {
// Companion files larger than this are not looked into.
const wxFileOffset MaxCompanionFile = 16 * 1024 * 1024;
// The extensions of companion files, in the order they are looked for.
const char* const CompanionExtensions[] = {"RUL", "SIZ", "TXT"};

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string TrimmedLine(const std::string& s)
{
    size_t from = 0, to = s.size();
    while (from < to && IsSpace(s[from]))
        ++from;
    while (to > from && IsSpace(s[to - 1]))
        --to;
    return s.substr(from, to - from);
}

// The line starts with the word, in any letter case.
bool StartsWithNoCase(const std::string& line, const char* word)
{
    const size_t n = strlen(word);
    return line.size() >= n && strncasecmp(line.c_str(), word, n) == 0;
}

// The numbers of the text, separated by commas and blanks; a part that is
// no number reads as 0.
std::vector<double> ReadNumbers(const std::string& text)
{
    std::vector<double> numbers;
    const char* p = text.c_str();
    while (*p)
    {
        while (*p == ',' || IsSpace(*p))
            ++p;
        if (!*p)
            break;
        const char* start = p;
        while (*p && *p != ',' && !IsSpace(*p))
            ++p;
        const std::string word(start, size_t(p - start));
        char* end = nullptr;
        const double v = strtod(word.c_str(), &end);
        numbers.push_back(end && *end == '\0' && std::isfinite(v) ? v : 0.0);
    }
    return numbers;
}

// A size file's second line: sizes, sample (1 for the first), rows.
void ReadSizeFileCounts(const std::string& line, int& sizes, int& sample, int& rows)
{
    int values[3] = {0, 0, 0};
    ScanInts(line.c_str(), values, 3);
    sizes = values[0];
    sample = values[1];
    rows = values[2];
}

// A size file's name line: the name between exactly two quotes, trimmed;
// false for any other line and for an empty name.
bool ReadQuotedName(std::string line, wxString& name)
{
    if (std::count(line.begin(), line.end(), '"') != 2)
        return false;
    std::replace(line.begin(), line.end(), '"', ' ');
    name = CConvertDXF::DecodeText(TrimmedLine(line));
    return !name.empty();
}

bool HasExtension(const wxString& path, const char* extension)
{
    return wxFileName(path).GetExt().IsSameAs(extension, false);
}

// The files of the folder with that extension (any letter case), sorted.
wxArrayString FilesWithExtension(const wxString& folder, const char* extension)
{
    wxArrayString files;
    wxLogNull quiet;
    wxDir dir(folder);
    wxString name;
    if (dir.IsOpened())
        for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
             more = dir.GetNext(&name))
            if (HasExtension(name, extension))
                files.Add(name);
    files.Sort();
    return files;
}

// The file names the table in a "GRADE RULE TABLE:" or "GRADING RULE
// TABLE:" line; read line by line up to the first such line that does.
bool NamesTable(const wxString& path, const std::string& table)
{
    wxLogNull quiet;
    if (wxFileName::GetSize(path) > MaxCompanionFile)
        return false;
    std::ifstream in(path.fn_str(), std::ios::binary);
    std::string line;
    while (in && std::getline(in, line))
    {
        size_t skip = 0;
        if (StartsWithNoCase(line, "GRADE RULE TABLE:"))
            skip = 17;
        else if (StartsWithNoCase(line, "GRADING RULE TABLE:"))
            skip = 19;
        else
            continue;
        if (TrimmedLine(line.substr(skip)) == table)
            return true;
    }
    return false;
}

wxString Translated(const char* utf8)
{
    return wxGetTranslation(wxString::FromUTF8(utf8));
}
} // namespace

void CConvertDXF::ReadSizes(CGarment* garment)
{
    if (!garment)
        return;
    wxString sample, table;
    ReadSizeTexts(sample, table);
    if (!table.empty() && ImportRuleFile(table, garment))
        return;
    wxArrayString sizes;
    ReadBlockSizes(sizes);
    if (!sizes.empty())
        RebuildSizeTable(garment->GetSizeGrid(), sizes, sample);
}

void CConvertDXF::ReadSizeTexts(wxString& sample, wxString& table) const
{
    sample.clear();
    table.clear();
    dimeEntitiesSection* entities = GetEntities();
    if (!entities)
        return;
    for (int i = 0; i < entities->getNumEntities(); ++i)
    {
        const dimeEntity* entity = entities->getEntity(i);
        if (!entity || !IsText(entity))
            continue;
        const wxString text = GetText(entity);
        const wxString upper = text.Upper();
        wxString* value = nullptr;
        size_t skip = 0;
        if (upper.Contains(wxS("SAMPLE SIZE:")) || upper.Contains(wxS("MASTER SIZE:")))
            value = &sample, skip = 12;
        else if (upper.Contains(wxS("GRADE RULE TABLE:")))
            value = &table, skip = 17;
        else if (upper.Contains(wxS("GRADING RULE TABLE:")))
            value = &table, skip = 19;
        if (value)
        {
            *value = text.Mid(skip);
            value->Trim(true).Trim(false);
        }
    }
}

void CConvertDXF::ReadBlockSizes(wxArrayString& sizes) const
{
    sizes.clear();
    dimeBlocksSection* blocks = GetBlocks();
    if (!blocks)
        return;
    for (int b = 0; b < blocks->getNumBlocks(); ++b)
    {
        dimeBlock* block = blocks->getBlock(b);
        for (int i = 0; block && i < block->getNumEntities(); ++i)
        {
            const dimeEntity* entity = block->getEntity(i);
            if (!entity || !IsText(entity))
                continue;
            const wxString text = GetText(entity);
            if (!text.Upper().Contains(wxS("SIZE:")))
                continue;
            wxString size = text.Mid(5);
            size.Trim(true).Trim(false);
            if (sizes.Index(size, true) == wxNOT_FOUND)
                sizes.Add(size);
            break;
        }
    }
}

bool CConvertDXF::ImportRuleFile(const wxString& table, CGarment* garment)
{
    const wxString path = FindRuleFile(table);
    std::string text;
    if (path.empty() || wxFileName::GetSize(path) > MaxCompanionFile || !GarmentFile::ReadWholeFile(path, text))
        return false;
    wxArrayString sizes;
    wxString sample;
    const bool sizeFile = HasExtension(path, "SIZ");
    if (sizeFile)
    {
        m_ruleTable.Free();
        ReadSizeFileSizes(text, sizes, sample);
    }
    else
    {
        ReadRuleFileSizes(text, sizes, sample);
        ReadRuleTable(text, int(sizes.size()));
    }
    if (sizes.empty() || !garment)
        return false;
    RebuildSizeTable(garment->GetSizeGrid(), sizes, sample);
    if (sizeFile)
        ReadSizeFileRows(text, garment->GetSizeGrid());
    return true;
}

wxString CConvertDXF::FindRuleFile(const wxString& table)
{
    const wxString folder = wxFileName(m_file).GetPath();
    // The name is a file name in the DXF's folder, never a way out of it.
    const bool plain = !table.empty() && table != wxS(".") && table != wxS("..") && !table.Contains(wxS("/")) &&
                       !table.Contains(wxS("\\"));
    if (plain)
        for (const char* extension : CompanionExtensions)
            for (const wxString& name : FilesWithExtension(folder, extension))
                if (wxFileName(name).GetName() == table)
                    return folder + wxS("/") + name;
    const std::string wanted(table.utf8_str());
    for (const char* extension : CompanionExtensions)
        for (const wxString& name : FilesWithExtension(folder, extension))
            if (NamesTable(folder + wxS("/") + name, wanted))
                return folder + wxS("/") + name;
    wxFileDialog dialog(nullptr, Translated("Select rule file"), folder, wxEmptyString,
                        Translated("Rule File (*.rul;*.siz;*.txt)|*.rul;*.siz;*.txt|All File (*.*)|*.*"),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

bool CConvertDXF::ReadTextLine(const char*& cursor, const char* end, std::string& line)
{
    line.clear();
    if (!cursor || cursor >= end)
        return false;
    const char* start = cursor;
    while (cursor < end && *cursor != '\r' && *cursor != '\n')
        ++cursor;
    line.assign(start, size_t(cursor - start));
    while (cursor < end && (*cursor == '\r' || *cursor == '\n'))
        ++cursor;
    return true;
}

void CConvertDXF::ReadRuleFileSizes(const std::string& text, wxArrayString& sizes, wxString& sample)
{
    sizes.clear();
    sample.clear();
    const char* cursor = text.data();
    const char* end = cursor + text.size();
    std::string line;
    for (int headers = 0; headers < 2 && ReadTextLine(cursor, end, line);)
    {
        if (StartsWithNoCase(line, "SIZE LIST:"))
        {
            ++headers;
            std::istringstream words(line.substr(10));
            std::string word;
            while (words >> word)
                sizes.Add(DecodeText(word));
        }
        else if (StartsWithNoCase(line, "SAMPLE SIZE:"))
        {
            ++headers;
            std::istringstream words(line.substr(12));
            std::string word;
            if (words >> word)
                sample = DecodeText(word);
        }
    }
}

void CConvertDXF::ReadRuleTable(const std::string& text, int sizeCount)
{
    CLocaleNumbers numbers;
    m_ruleTable.Free();
    sizeCount = std::max(sizeCount, 0);
    for (int j = 0; j <= sizeCount; ++j)
        m_ruleTable.AddColumn(wxString::Format("%d", j), 60);
    const char* cursor = text.data();
    const char* end = cursor + text.size();
    std::string line;
    bool haveLine = false;
    // Up to the first rule.
    while (ReadTextLine(cursor, end, line))
    {
        if (StartsWithNoCase(line, "RULE:"))
        {
            haveLine = true;
            break;
        }
        if (StartsWithNoCase(line, "END"))
            return;
    }
    while (haveLine || ReadTextLine(cursor, end, line))
    {
        haveLine = false;
        if (StartsWithNoCase(line, "END"))
            return;
        if (!StartsWithNoCase(line, "RULE:"))
            continue;
        // "RULE:", the kind word, the number, the values if on this line.
        std::istringstream head(line.substr(5));
        std::string kind;
        head >> kind;
        const bool delta = StartsWithNoCase(kind, "DELTA");
        std::string rest;
        std::getline(head, rest, '\0');
        const char* p = rest.c_str();
        int number = 0;
        ScanInt(p, number);
        std::string values = TrimmedLine(p);
        if (values.empty())
        {
            std::string next;
            while (ReadTextLine(cursor, end, next))
            {
                if (StartsWithNoCase(next, "RULE:"))
                {
                    line = next;
                    haveLine = true;
                    break;
                }
                if (StartsWithNoCase(next, "END"))
                    break;
                values += ' ';
                values += next;
            }
        }
        CRow* row = m_ruleTable.AddRow(wxString::Format("%d", number == INT_MIN ? INT_MAX : std::abs(number)), 20);
        if (!row)
            continue;
        row->SetAsBool(0, delta);
        const std::vector<double> read = ReadNumbers(values);
        for (int j = 1; j <= sizeCount; ++j)
        {
            const size_t x = size_t(j - 1) * 2;
            const double vx = x < read.size() ? read[x] : 0.0;
            const double vy = x + 1 < read.size() ? read[x + 1] : 0.0;
            row->SetAsString(j, CNumberText::Fixed(vx, 6) + ',' + CNumberText::Fixed(vy, 6));
        }
    }
}

void CConvertDXF::ReadSizeFileSizes(const std::string& text, wxArrayString& sizes, wxString& sample)
{
    sizes.clear();
    sample.clear();
    const char* cursor = text.data();
    const char* end = cursor + text.size();
    std::string line;
    int count = 0, sampleIndex = 0, rows = 0;
    if (!ReadTextLine(cursor, end, line) || !ReadTextLine(cursor, end, line))
        return;
    ReadSizeFileCounts(line, count, sampleIndex, rows);
    // A count beyond the file ends with it.
    for (int i = 0; i < count && ReadTextLine(cursor, end, line); ++i)
    {
        wxString name;
        if (ReadQuotedName(line, name))
            sizes.Add(name);
    }
    if (sampleIndex >= 1 && sampleIndex <= int(sizes.size()))
        sample = sizes[size_t(sampleIndex - 1)];
}

void CConvertDXF::ReadSizeFileRows(const std::string& text, CGrid* grid)
{
    const char* cursor = text.data();
    const char* end = cursor + text.size();
    std::string line;
    int count = 0, sampleIndex = 0, rows = 0;
    if (!ReadTextLine(cursor, end, line) || !ReadTextLine(cursor, end, line))
        return;
    ReadSizeFileCounts(line, count, sampleIndex, rows);
    for (int i = 0; i < count; ++i)
        if (!ReadTextLine(cursor, end, line))
            return;
    // The values go to the sizes only, never into the trailing "..."
    // column: the file may count sizes it does not name.
    const int columns = std::min(count, grid->GetColumnCount() - 1);
    CLocaleNumbers numbers;
    for (int r = 0; r < rows && ReadTextLine(cursor, end, line); ++r)
    {
        std::replace(line.begin(), line.end(), '"', ' ');
        CRow* row = grid->AddRow(DecodeText(TrimmedLine(line)), 20);
        if (!row)
            return;
        if (!ReadTextLine(cursor, end, line))
            return;
        const std::vector<double> values = ReadNumbers(line);
        for (int j = 0; j < columns && size_t(j) < values.size(); ++j)
            row->SetAsFloat(j, float(values[size_t(j)]));
    }
}

void CConvertDXF::RebuildSizeTable(CGrid* grid, const wxArrayString& sizes, const wxString& sample)
{
    // A name twice, an empty one or the trailing placeholder's makes no
    // column.
    const int count = grid->GetColumnCount();
    const wxString placeholder = count > 0 ? grid->GetColumn(count - 1)->GetName() : wxString();
    wxArrayString names;
    for (const wxString& size : sizes)
        if (!size.empty() && size != placeholder && names.Index(size, true) == wxNOT_FOUND)
            names.Add(size);
    if (names.empty())
        return;
    while (grid->GetRowCount() > 0 && grid->RemoveRow(grid->GetRow(0)->GetName()))
    {
    }
    while (grid->GetColumnCount() > 1 && grid->RemoveColumn(grid->GetColumn(0)->GetName()))
    {
    }
    for (size_t i = 0; i < names.size(); ++i)
        if (CColumn* column = grid->InsertColumn(int(i), names[i], 60))
            column->SetColor(GetNextColour(i == 0));
    grid->SetPrimary(false, names.Index(sample, true) != wxNOT_FOUND ? sample : names[names.size() / 2]);
}

bool CConvertDXF::GetRuleDelta(int rule, int column, float& dx, float& dy, float baseX, float baseY) const
{
    const CRow* row = m_ruleTable.GetRow(wxString::Format("%d", rule));
    if (!row || column < 0 || !m_ruleTable.GetColumn(column))
        return false;
    const bool delta = row->GetAsBool(0);
    float x = 0, y = 0;
    {
        CLocaleNumbers numbers;
        sscanf(row->GetAsString(column).utf8_str(), "%f,%f", &x, &y);
    }
    dx = delta ? x : x - baseX;
    dy = delta ? y : y - baseY;
    return true;
}

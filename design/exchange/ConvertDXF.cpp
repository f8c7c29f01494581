// The DXF converter's edges and pieces, the loading of a file through
// DIME, and the reading of its blocks (or of its free lines) into pieces.
#include "design/exchange/ConvertDXF.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include <dime/Input.h>
#include <dime/Model.h>
#include <dime/entities/Block.h>
#include <dime/entities/Point.h>
#include <dime/sections/BlocksSection.h>
#include <dime/sections/EntitiesSection.h>

#include "design/exchange/DimeCopy.h"
#include "design/exchange/DxfRead.h"
#include "design/exchange/LocaleNumbers.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/GarmentFile.h"
#include "garvel/piece/Piece.h"
#include "platform/UserTempFolder.h"

namespace {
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

// The code page of the texts of a file of that version ($ACADVER) that
// declares that code page ($DWGCODEPAGE): UTF-8 from version AC1021 on,
// whatever it declares; else the declared one.
std::string TextCodePage(const std::string& version, const std::string& codePage)
{
    const wxString upper = wxString::FromUTF8(version).Upper();
    // "AC" and four digits, in order as texts.
    if (upper.length() == 6 && upper.StartsWith(wxS("AC")) && upper >= wxS("AC1021"))
        return CConvertDXF::Utf8;
    return codePage;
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
    // The value of the last CATEGORY text: the material unless a MATERIAL
    // or FABRIC text gives one.
    wxString category;
    // The edges that lines on layer 5 gave, which may be copies of the
    // grain line; and the edges every other entity gave, which are not,
    // whatever the layer-5 lines that gave the same edge.
    std::vector<const CAEdge*> layer5;
    std::unordered_set<const CAEdge*> others;
    // The rule texts, in order, each with its place and how far from it,
    // in x and y, the place it was written for may lie; and that reach of
    // the notches given by POINTs.
    struct RulePlace
    {
        float x, y, reachX, reachY;
        int rule;
    };
    std::vector<RulePlace> rules;
    std::unordered_map<const CAEdge*, std::pair<float, float>> notchReach;

    void Join(CAEdge* edge)
    {
        if (edge)
            current.push_back(edge);
    }
    void Gave(const CAEdge* edge, bool onLayer5)
    {
        if (!edge)
            return;
        if (onLayer5)
            layer5.push_back(edge);
        else
            others.insert(edge);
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
    return !points.empty() && other.points.size() >= 2 && DxfRead::SamePlace(other.points.front(), points.back());
}

CConvertDXF::CAPiece::~CAPiece() = default;

CConvertDXF::CAEdge* CConvertDXF::CAPiece::FindEdge(const std::vector<EDGEPOINT>& found) const
{
    for (const CAEdgeArray* list : {&outline, &inner})
        for (const std::unique_ptr<CAEdge>& edge : *list)
            if (edge->points.size() == found.size() &&
                std::equal(found.begin(), found.end(), edge->points.begin(), DxfRead::SamePlace))
                return edge.get();
    return nullptr;
}

CConvertDXF::CAEdge* CConvertDXF::CAPiece::AddNotch(float x, float y, int rule)
{
    for (const std::unique_ptr<CAEdge>& notch : notches)
        if (notch->points[0].x == x && notch->points[0].y == y)
        {
            if (notch->points[0].rule == NoRule)
                notch->points[0].rule = rule;
            return notch.get();
        }
    notches.push_back(std::make_unique<CAEdge>());
    notches.back()->AddPoint(x, y, KindNone, rule);
    return notches.back().get();
}

// ---------------------------------------------------------------- loading

CConvertDXF::CConvertDXF() = default;

CConvertDXF::~CConvertDXF() = default;

bool CConvertDXF::LoadFile(const wxString& path)
{
    m_model.reset();
    m_codePage.clear();
    std::string bytes, copy;
    CDimeCopy::Header header;
    if (!GarmentFile::ReadWholeFile(path, bytes) || !CDimeCopy::Make(bytes, copy, &header))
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
    m_codePage = TextCodePage(header.version, header.codePage);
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
        GiveNotchesRules(piece.get(), reading);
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
    DropGrainCopies(piece.get(), reading);
    GiveNotchesRules(piece.get(), reading);
    if (piece->material.empty())
        piece->material = reading.category;
    FinishBlock(piece.get(), block && block->getName() ? DecodeText(block->getName(), m_codePage) : wxString());
    return piece;
}

void CConvertDXF::ReadEntity(dimeEntity* entity, CAPiece* piece, Reading& reading)
{
    if (!entity)
        return;
    if (IsPolyline(entity))
    {
        reading.StartList();
        CAEdge* edge = ReadPolylineEntity(entity, piece);
        reading.Join(edge);
        reading.Gave(edge, false);
    }
    else if (IsLine(entity))
    {
        reading.StartList();
        CAEdge* edge = ReadLineEntity(entity, piece);
        reading.Join(edge);
        reading.Gave(edge, GetLineLayer(entity) == 5);
    }
    else if (IsPoint(entity))
    {
        const dimeVec3f& at = static_cast<dimePoint*>(entity)->getCoords();
        const int layer = GetLayerNumber(entity);
        if (layer == 4)
        {
            std::pair<float, float> reach;
            GetPlaceReach(entity, reach.first, reach.second);
            const CAEdge* notch = piece->AddNotch(at.x, at.y);
            reading.notchReach.emplace(notch, reach);
        }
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
            CAEdge* edge = ReadPointEntity(entity, piece, reading.unit);
            reading.Join(edge);
            reading.Gave(edge, false);
        }
    }
    else if (IsCircle(entity))
        reading.Gave(ReadCircleEntity(entity, piece), false);
    else if (IsArc(entity))
        reading.Gave(ReadArcEntity(entity, piece), false);
    else if (IsSpline(entity))
        reading.Gave(ReadSplineEntity(entity, piece), false);
    else if (IsText(entity))
        ReadText(entity, piece, reading);
}

void CConvertDXF::ReadText(const dimeEntity* entity, CAPiece* piece, Reading& reading) const
{
    const wxString text = GetText(entity);
    if (IsRuleText(text))
    {
        float x, y;
        int rule;
        if (ReadRuleText(entity, x, y, rule))
        {
            Mark(reading.current, x, y, &EDGEPOINT::rule, NoRule, rule);
            // Notches take their rules once the block is read (the graded
            // export numbers its cutter marks so, and other writers put the
            // number before the mark or round its place).
            Reading::RulePlace place{x, y, 0, 0, rule};
            GetPlaceReach(entity, place.reachX, place.reachY);
            reading.rules.push_back(place);
        }
        reading.marked = true;
    }
    else if (IsCategoryText(text))
        reading.category = GetTextValue(text);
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

void CConvertDXF::GiveNotchesRules(CAPiece* piece, const Reading& reading)
{
    if (reading.rules.empty() || piece->notches.empty())
        return;
    // What the floats of two places written alike may differ by.
    auto slack = [](double a, double b) {
        return 4 * double(FLT_EPSILON) * std::max({std::fabs(a), std::fabs(b), 1.0});
    };
    // Every point of the piece a rule text may stand at.
    std::vector<std::pair<double, double>> places;
    for (const CAEdgeArray* list : {&piece->outline, &piece->inner})
        for (const std::unique_ptr<CAEdge>& edge : *list)
            for (size_t i = 0; i < edge->points.size(); ++i)
                // A drill hole's second point holds its radius.
                if (edge->points[i].kind != KindHole || i == 0)
                    places.emplace_back(edge->points[i].x, edge->points[i].y);
    for (const std::unique_ptr<CAEdge>& notch : piece->notches)
        places.emplace_back(notch->points[0].x, notch->points[0].y);
    // How near each text lies to the nearest of them, measured for the
    // texts that reach a notch only.
    std::vector<double> nearest(reading.rules.size(), -1.0);
    auto nearestTo = [&](size_t i) {
        if (nearest[i] < 0)
        {
            const Reading::RulePlace& text = reading.rules[i];
            double d = std::numeric_limits<double>::infinity();
            for (const std::pair<double, double>& p : places)
                d = std::min(d, std::hypot(p.first - text.x, p.second - text.y));
            nearest[i] = d;
        }
        return nearest[i];
    };
    for (const std::unique_ptr<CAEdge>& notch : piece->notches)
    {
        EDGEPOINT& p = notch->points[0];
        if (p.rule != NoRule)
            continue;
        std::pair<float, float> reach(0.0f, 0.0f);
        const auto known = reading.notchReach.find(notch.get());
        if (known != reading.notchReach.end())
            reach = known->second;
        int best = -1;
        double bestDistance = 0;
        for (size_t i = 0; i < reading.rules.size(); ++i)
        {
            const Reading::RulePlace& text = reading.rules[i];
            if (std::fabs(double(p.x) - text.x) > std::max(reach.first, text.reachX) + slack(p.x, text.x) ||
                std::fabs(double(p.y) - text.y) > std::max(reach.second, text.reachY) + slack(p.y, text.y))
                continue;
            const double d = std::hypot(double(p.x) - text.x, double(p.y) - text.y);
            if (d > nearestTo(i) + slack(std::max(std::fabs(p.x), std::fabs(p.y)), 0))
                continue;
            if (best < 0 || d < bestDistance)
            {
                best = int(i);
                bestDistance = d;
            }
        }
        if (best >= 0)
            p.rule = reading.rules[size_t(best)].rule;
    }
}

void CConvertDXF::DropGrainCopies(CAPiece* piece, const Reading& reading)
{
    if (!reading.block || !piece->grain || reading.layer5.empty())
        return;
    auto within = [](const EDGEPOINT& p, float x, float y) {
        return std::fabs(p.x - x) <= GrainCopyTolerance && std::fabs(p.y - y) <= GrainCopyTolerance;
    };
    auto isCopy = [&](const CAEdge& edge) {
        if (edge.points.size() != 2 ||
            std::find(reading.layer5.begin(), reading.layer5.end(), &edge) == reading.layer5.end() ||
            reading.others.count(&edge) != 0)
            return false;
        const EDGEPOINT& a = edge.points[0];
        const EDGEPOINT& b = edge.points[1];
        return (within(a, piece->grainX1, piece->grainY1) && within(b, piece->grainX2, piece->grainY2)) ||
               (within(a, piece->grainX2, piece->grainY2) && within(b, piece->grainX1, piece->grainY1));
    };
    CAEdgeArray& inner = piece->inner;
    inner.erase(std::remove_if(inner.begin(), inner.end(),
                               [&](const std::unique_ptr<CAEdge>& edge) { return isCopy(*edge); }),
                inner.end());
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
        piece->material = CPiece::DxfMaterial();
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
        bool closed = count > 2 && DxfRead::SamePlace(from, to);
        for (size_t other = 0; other < inner.size() && !closed; ++other)
        {
            const std::vector<EDGEPOINT>& points = inner[other]->points;
            if (other == start || points.size() < 2 || !DxfRead::SamePlace(points.front(), to))
                continue;
            chain.push_back(other);
            count += points.size() - 1;
            to = points.back();
            closed = count > 2 && DxfRead::SamePlace(from, to);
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

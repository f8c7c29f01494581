// The DXF converter's entities: polylines, lines, drill holes, circles,
// arcs and splines read as edges of a piece; and its texts: rule numbers,
// the piece's name, material, size and quantity, labels, and the decoding
// of their bytes.
#include "design/exchange/ConvertDXF.h"

#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <dime/entities/Arc.h>
#include <dime/entities/Circle.h>
#include <dime/entities/Line.h>
#include <dime/entities/Point.h>
#include <dime/entities/Polyline.h>
#include <dime/entities/Spline.h>
#include <dime/entities/Vertex.h>
#include <dime/util/Array.h>

#include "bspline/BSplineApi.h"
#include "design/exchange/DimeCopy.h"
#include "design/exchange/DxfRead.h"
#include "platform/Gb18030.h"

namespace {
// Rejects NaN and both infinities, so that bad coordinates are dropped before any sampling or
// storing.
bool IsFinite(float v)
{
    return std::isfinite(v);
}

// The text of the entity's group (null when it has none).
const char* StringOf(const dimeEntity* entity, int group)
{
    dimeParam param;
    // Cleared first so that a lookup that fails returns null rather than whatever the parameter
    // held; only a found record's text is returned.
    param.string_data = nullptr;
    return entity->getRecord(group, param) ? param.string_data : nullptr;
}

float FloatOf(const dimeEntity* entity, int group)
{
    dimeParam param;
    param.double_data = 0;
    // A missing group reads as 0, so a text without position, height or angle lands at the origin
    // with zero size or no rotation.
    return entity->getRecord(group, param) ? float(param.double_data) : 0.0f;
}

// Kinds of a line sampled from a circle, arc or spline: its ends corners,
// the rest curve points.
std::vector<CConvertDXF::EDGEPOINT> CurvePoints(const std::vector<std::pair<float, float>>& xy)
{
    std::vector<CConvertDXF::EDGEPOINT> points;
    for (size_t i = 0; i < xy.size(); ++i)
    {
        // Five samples give corner, curve, curve, curve, corner; a single sample is both first and
        // last, so it is a corner; no samples give an empty list.
        const bool end = i == 0 || i + 1 == xy.size();
        points.push_back({xy[i].first, xy[i].second, end ? CConvertDXF::KindCorner : CConvertDXF::KindCurve,
                          CConvertDXF::NoRule});
    }
    return points;
}

// An angle in degrees within [0, 360).
float Circular(float degrees)
{
    // fmod keeps the sign of the dividend: -90 gives -90 and is lifted to 270, and 450 gives 90.
    double a = std::fmod(double(degrees), 360.0);
    if (a < 0)
        a += 360.0;
    float f = float(a);
    // A tiny negative angle plus 360 can round to exactly 360.0f as a float; it is folded to 0 to
    // keep the range half-open.
    return f >= 360.0f ? 0.0f : f;
}

// The bytes as text of that code page (an iconv name); empty when they are
// not, or when the code page is unknown here.
wxString FromCodePage(const std::string& raw, const char* codePage)
{
    wxString text;
    const iconv_t codec = iconv_open("UTF-8", codePage);
    // An iconv name it does not know makes iconv_open fail, which yields empty text.
    if (codec == iconv_t(-1))
        return text;
    // Each decoded character takes at least one input byte and at most four UTF-8 bytes, so the
    // output buffer cannot run out; the extra four leave room for the flush.
    std::string utf8(raw.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(raw.data());
    size_t inLeft = raw.size();
    char* out = &utf8[0];
    size_t outLeft = utf8.size();
    // Success needs every input byte consumed and the closing flush call (null input) to succeed;
    // an invalid or truncated sequence leaves the text empty.
    if (iconv(codec, &in, &inLeft, &out, &outLeft) != size_t(-1) && inLeft == 0 &&
        iconv(codec, nullptr, nullptr, &out, &outLeft) != size_t(-1))
    {
        // outLeft counts the unused tail, so trimming it leaves exactly the converted bytes.
        utf8.resize(utf8.size() - outLeft);
        text = wxString::FromUTF8(utf8);
    }
    iconv_close(codec);
    return text;
}

// The bytes as code page 932; empty when they are not.
wxString FromCodePage932(const std::string& raw)
{
    return FromCodePage(raw, "CP932");
}

// Half-width katakana: what the lead bytes of Chinese text (0xA1 to 0xDF)
// become when the text is taken for code page 932.
bool HasHalfWidthKana(const wxString& text)
{
    for (const wxUniChar c : text)
        if (c >= 0xFF61 && c <= 0xFF9F)
            return true;
    return false;
}

// Every byte decoded: no character stands for a byte that is not GB18030.
bool IsWholeGb18030(const wxString& text)
{
    for (const wxUniChar c : text)
        if (c >= 0xDC00 && c <= 0xDCFF)
            return false;
    return true;
}
} // namespace

// ---------------------------------------------------------------- entities

bool CConvertDXF::IsPolyline(const dimeEntity* entity)
{
    // ReadPolylineEntity, ReadLineEntity, ReadCircleEntity, ReadArcEntity and ReadSplineEntity
    // call these type tests before their static casts.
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
    // Goes by the entity name rather than a type id so that both TEXT and MTEXT match; an entity
    // without a name is never text.
    const char* name = entity->getEntityName();
    return name && (strcmp(name, "TEXT") == 0 || strcmp(name, "MTEXT") == 0);
}

bool CConvertDXF::IsRuleText(const wxString& text)
{
    // Case-sensitive, and the '#' must come first; GetText has already trimmed surrounding spaces.
    return text.StartsWith(wxS("#"));
}

bool CConvertDXF::IsCategoryText(const wxString& text)
{
    // Unlike the Contains tests below, the marker must start the text; Upper() makes the match
    // case-insensitive.
    return text.Upper().StartsWith(wxS("CATEGORY:"));
}

bool CConvertDXF::IsPieceNameText(const wxString& text)
{
    const wxString upper = text.Upper();
    // Any of the three markers anywhere in the text matches, so a text such as 'Style Name: A'
    // also passes through 'NAME:'.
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
    // Only coordinate vertices are read, and a null vertex is skipped.
    for (int i = 0; i < polyline->getNumCoordVertices(); ++i)
    {
        const dimeVertex* vertex = polyline->getCoordVertex(i);
        if (!vertex)
            continue;
        const dimeVec3f& at = vertex->getCoords();
        EDGEPOINT p{at.x, at.y, KindNone, NoRule};
        // A consecutive duplicate is dropped before its record is read, so it adds no notch and
        // does not change the kept point's kind or rule.
        if (!points.empty() && DxfRead::SamePlace(points.back(), p))
            continue;
        // The vertex's record: unused, corner (1) or curve point, notch
        // (above 0), rule; more values are not read.
        if (const char* record = StringOf(vertex, CDimeCopy::CommentGroup))
        {
            int values[4] = {0, 0, 0, 0};
            // Values that are not read stay 0. For example, '0 1 1 12' gives a corner with rule 12
            // and a notch, while '0 2' gives a curve point with NoRule kept because n is below 4.
            // A vertex without a record stays KindNone.
            const int n = DxfRead::ScanInts(record, values, 4);
            p.kind = values[1] == 1 ? KindCorner : KindCurve;
            if (n == 4)
                p.rule = std::abs(values[3]);
            // The notch carries the vertex's rule.
            if (values[2] > 0)
                piece->AddNotch(p.x, p.y, p.rule);
        }
        points.push_back(p);
    }
    bool closed = false;
    if (points.size() > 1)
    {
        // A polyline flagged CLOSED whose ends differ gets its first point repeated; a flagged
        // square of four points becomes five.
        if (!DxfRead::SamePlace(points.front(), points.back()) && (polyline->getFlags() & dimePolyline::CLOSED))
            points.push_back(points.front());
        // At least three points are required, so a two-point back-and-forth never counts as
        // closed.
        closed = points.size() > 2 && DxfRead::SamePlace(points.front(), points.back());
    }
    const int layer = GetLineLayer(entity);
    if (points.empty())
        return nullptr;
    // An edge that FindEdge already matches is not stored a second time.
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
    const int layer = GetLineLayer(entity);
    // Lines on layer 7 or 3 are not edges: each sets the piece's grain, overwriting any earlier
    // one, and nothing is stored.
    if (layer == 7 || layer == 3)
    {
        piece->grain = true;
        piece->grainX1 = a.x;
        piece->grainY1 = a.y;
        piece->grainX2 = b.x;
        piece->grainY2 = b.y;
        return nullptr;
    }
    // Both ends are KindNone; a line takes no kind or rule from records.
    std::vector<EDGEPOINT> points{{a.x, a.y, KindNone, NoRule}, {b.x, b.y, KindNone, NoRule}};
    return StoreEdge(piece, points, false);
}

CConvertDXF::CAEdge* CConvertDXF::ReadPointEntity(dimeEntity* entity, CAPiece* piece, UNIT unit)
{
    const dimeVec3f& at = static_cast<dimePoint*>(entity)->getCoords();
    const float r = CUnit::CMTo(HoleRadius, unit);
    // A point becomes a hole: the first entry holds the centre, and the second carries the radius,
    // converted by CMTo into the unit, in both x and y.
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
    // A non-finite or non-positive radius rejects the circle before sampling.
    if (!IsFinite(c.x) || !IsFinite(c.y) || !IsFinite(r) || r <= 0)
        return nullptr;
    float* xy = nullptr;
    // xy holds n interleaved x,y pairs and is released below with delete[].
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
    // Compared after normalizing, so start 10 and end 370 both become 10, and 0 and 360 both
    // become 0; such arcs are dropped.
    if (arc->getStartAngle() == arc->getEndAngle())
        return nullptr;
    dimeArray<dimeVec3f> vertices;
    dimeArray<int> indices;
    dimeVec3f extrusion;
    dxfdouble thickness = 0;
    // Only the vertices are used; indices, extrusion and thickness are filled but ignored.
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
    // Only fit points are sampled; a spline that has none yields an empty point list, which is
    // still passed to StoreEdge.
    for (int i = 0; i < spline->getNumFitPoints(); ++i)
    {
        const dimeVec3f& p = spline->getFitPoint(i);
        samples.emplace_back(p.x, p.y);
    }
    std::vector<EDGEPOINT> points = CurvePoints(samples);
    return StoreEdge(piece, points, false);
}

// ---------------------------------------------------------------- texts

bool CConvertDXF::ReadRuleText(const dimeEntity* entity, float& x, float& y, int& rule) const
{
    const wxString text = GetText(entity);
    if (!IsRuleText(text))
        return false;
    // Groups 10 and 20 are the text's insertion point in DXF; a missing group reads as 0.
    x = FloatOf(entity, 10);
    y = FloatOf(entity, 20);
    // Mid(1) drops the '#'; a negative number gives its absolute value, and text that ScanInt
    // cannot read gives 0.
    rule = std::abs(ReadInteger(text.Mid(1).utf8_str()));
    return true;
}

void CConvertDXF::GetPlaceReach(const dimeEntity* entity, float& x, float& y)
{
    // Without the record, or for a value the record lacks, an axis keeps MaxDecimals.
    int decimals[2] = {CDimeCopy::MaxDecimals, CDimeCopy::MaxDecimals};
    if (const char* record = StringOf(entity, CDimeCopy::PlaceGroup))
        DxfRead::ScanInts(record, decimals, 2);
    auto half = [](int d) {
        // The decimals are clamped to [0, MaxDecimals], then halved at the last decimal: 2
        // decimals give 0.005, and 0 gives 0.5.
        return float(0.5 * std::pow(10.0, -double(std::min(std::max(d, 0), CDimeCopy::MaxDecimals))));
    };
    x = half(decimals[0]);
    y = half(decimals[1]);
}

void CConvertDXF::ReadComment(const dimeEntity* entity, CAPiece* piece) const
{
    // Labels beyond MaxLabels are dropped without notice.
    if (int(piece->labels.size()) >= MaxLabels)
        return;
    LABEL label;
    label.x = FloatOf(entity, 10);
    label.y = FloatOf(entity, 20);
    // Groups 40 and 50 are the DXF text height and rotation angle.
    label.height = FloatOf(entity, 40);
    label.angle = FloatOf(entity, 50);
    // Only the part after the first colon is kept, so a text without a colon becomes an empty
    // label.
    label.text = GetTextValue(entity);
    piece->labels.push_back(label);
}

wxString CConvertDXF::GetText(const dimeEntity* entity) const
{
    // Group 1 holds the text string; it is decoded with the code page the file declared
    // (m_codePage), then trimmed at both ends.
    const char* raw = StringOf(entity, 1);
    if (!raw)
        return wxString();
    wxString text = DecodeText(raw, m_codePage);
    text.Trim(true).Trim(false);
    return text;
}

wxString CConvertDXF::GetTextValue(const dimeEntity* entity) const
{
    return GetTextValue(GetText(entity));
}

wxString CConvertDXF::GetTextValue(const wxString& text)
{
    // For example, 'Size: M' gives 'M' and 'a:b:c' gives 'b:c'; only leading spaces of the value
    // are trimmed here.
    const int colon = text.Find(':');
    if (colon == wxNOT_FOUND)
        return wxString();
    wxString value = text.Mid(size_t(colon) + 1);
    value.Trim(false);
    return value;
}

wxString CConvertDXF::DecodeText(const char* raw)
{
    // A null pointer is treated as empty input, which yields empty text.
    return DecodeText(std::string(raw ? raw : ""));
}

wxString CConvertDXF::DecodeText(const std::string& raw)
{
    if (raw.empty())
        return wxString();
    const wxString japanese = FromCodePage932(raw);
    // When code page 932 cannot read the bytes, the GB18030 reading is returned without the
    // wholeness check.
    if (japanese.empty())
        return CGb18030::Decode(raw);
    // Chinese text (the exports write GB18030) mostly reads as code page 932
    // too, as half-width katakana and odd kanji; Japanese text seldom holds
    // half-width katakana.
    if (HasHalfWidthKana(japanese))
    {
        const wxString chinese = CGb18030::Decode(raw);
        if (IsWholeGb18030(chinese))
            return chinese;
    }
    // The code page 932 reading is kept unless it shows half-width katakana and the GB18030
    // reading decodes every byte.
    return japanese;
}

wxString CConvertDXF::DecodeText(const std::string& raw, const std::string& codePage)
{
    if (raw.empty())
        return wxString();
    // Converted and upper-cased so that, for example, 'ansi_936' matches too.
    const wxString declared = wxString::FromUTF8(codePage).Upper();
    wxString text;
    // Three declared forms are read: ANSI_936 as GB18030, the Utf8 name as UTF-8, and ANSI_
    // followed only by digits as iconv's CP with those digits; 'ANSI_' alone or with letters falls
    // through.
    if (declared == wxS("ANSI_936"))
    {
        // The exports' own code page: GB18030, of which GBK is part.
        text = CGb18030::Decode(raw);
        // A partial reading is cleared so that the guessing DecodeText(raw) below takes over.
        if (!IsWholeGb18030(text))
            text.clear();
    }
    else if (declared == wxString(Utf8))
        text = wxString::FromUTF8(raw);
    else if (declared.StartsWith(wxS("ANSI_")) && declared.length() > 5 &&
             declared.Mid(5).find_first_not_of(wxS("0123456789")) == wxString::npos)
        text = FromCodePage(raw, ("CP" + declared.Mid(5)).utf8_str());
    // An empty result from any branch, such as invalid UTF-8 or a codec iconv lacks, falls back to
    // guessing between code page 932 and GB18030.
    return text.empty() ? DecodeText(raw) : text;
}

int CConvertDXF::GetLayerNumber(const dimeEntity* entity)
{
    const char* name = entity->getLayerName();
    // Layer names are read as numbers; no name, or one that ScanInt cannot read, gives layer 0.
    return name ? ReadInteger(name) : 0;
}

int CConvertDXF::GetLineLayer(const dimeEntity* entity)
{
    const char* record = StringOf(entity, CDimeCopy::CommentGroup);
    // The comment record, when present, wins over the layer name, and its leading number is taken
    // as the layer.
    return record ? ReadInteger(record) : GetLayerNumber(entity);
}

int CConvertDXF::ReadInteger(const char* text)
{
    int value = 0;
    // Null and unreadable text both give 0, so a result of 0 cannot tell failure from a real zero.
    return text && DxfRead::ScanInt(text, value) ? value : 0;
}

void CConvertDXF::ReadQuantity(const wxString& value, int& unmirrored, int& mirrored)
{
    int counts[2] = {0, 0};
    switch (DxfRead::ScanInts(value.utf8_str(), counts, 2))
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
        // When no number is read, one drawn piece is assumed.
        unmirrored = 1;
        mirrored = 0;
    }
}

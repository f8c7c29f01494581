/*
 * Copies, saves and loads a marking piece and answers geometric questions about it. Copying goes
 * through operator=, which empties the target with Destroy and then takes every field but the
 * OpenGL display list. Save and ReadRecord walk the fields in one fixed order, so the two must
 * change together; ReadRecord lets a record end early but fails on a damaged polyline array, grain
 * line or out-of-range settings. The box, centres, area and hit test read the outline
 * CuttingOutline picks, and UpdateBox caches a box that GetBoundBox2 returns without walking
 * points.
 */
#include "garvel/marker/PieceData.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include <GL/gl.h>

#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"

namespace {
// Points closer than this in x and in y are one point.
constexpr float SamePoint = 0.00001f;

// Every point of the polylines, in order, into two lists.
void JoinPoints(const CPolylineFArray& polylines, std::vector<float>& xs, std::vector<float>& ys)
{
    // Cleared first; the points of all polylines run on in one list, so callers treat several
    // polylines as one polygon.
    xs.clear();
    ys.clear();
    for (unsigned i = 0; i < polylines.GetCount(); ++i)
    {
        const CPolylineFBase& p = polylines[i];
        for (int k = 0; k < p.GetCount(); ++k)
        {
            float x = 0, y = 0;
            p.GetPoint(k, x, y);
            xs.push_back(x);
            ys.push_back(y);
        }
    }
}

void ConvertPoints(CPolylineFBase& p, UNIT from)
{
    for (int k = 0; k < p.GetCount(); ++k)
    {
        float x = 0, y = 0;
        p.GetPoint(k, x, y);
        // CUnit::ToCM converts each coordinate on its own, in place.
        p.SetPoint(k, CUnit::ToCM(from, x), CUnit::ToCM(from, y));
    }
}
} // namespace

// Members start at their defaults, so the Destroy inside operator= finds no display list to
// delete.
CPieceData::CPieceData(const CPieceData& other)
{
    *this = other;
}

CPieceData::~CPieceData()
{
    Destroy();
}

CPieceData& CPieceData::operator=(const CPieceData& other)
{
    // Without this, Destroy would empty the source before it is read.
    if (this == &other)
        return *this;
    Destroy();
    m_file = other.m_file;
    m_name = other.m_name;
    m_size = other.m_size;
    m_material = other.m_material;
    m_color = other.m_color;
    m_frame = other.m_frame;
    m_sew = other.m_sew;
    m_inner = other.m_inner;
    m_flag = other.m_flag;
    m_direct = other.m_direct;
    m_dir = other.m_dir;
    m_charGarment = other.m_charGarment;
    m_charName = other.m_charName;
    m_charMaterial = other.m_charMaterial;
    m_charSize = other.m_charSize;
    m_charShrink = other.m_charShrink;
    m_charLabel = other.m_charLabel;
    m_cutter = other.m_cutter;
    m_hole = other.m_hole;
    m_num = other.m_num;
    m_invNum = other.m_invNum;
    m_total = other.m_total;
    m_marked = other.m_marked;
    m_willMarked = other.m_willMarked;
    m_area = other.m_area;
    m_warpShrink = other.m_warpShrink;
    m_weftShrink = other.m_weftShrink;
    m_selected = other.m_selected;
    m_textHeight = other.m_textHeight;
    m_textAngle = other.m_textAngle;
    for (int i = 0; i < 4; ++i)
        m_box[i] = other.m_box[i];
    // The copy owns no list: two owners would each delete the same list in Destroy.
    m_viewList = 0;
    m_hasViewList = false;
    return *this;
}

CPieceData* CPieceData::Clone() const
{
    return new CPieceData(*this);
}

wxString CPieceData::TemplateName(const wxString& name)
{
    // "Back" becomes "\rBack\r".
    return wxS("\r") + name + wxS("\r");
}

void CPieceData::Destroy()
{
    // Only an owned, non-zero list is deleted.
    if (m_hasViewList && m_viewList)
        glDeleteLists(m_viewList, 1);
    m_viewList = 0;
    m_hasViewList = false;
    m_file.clear();
    m_name.clear();
    m_size.clear();
    m_material.clear();
    ForEachGroup([](CPolylineFArray& group) { group.DoEmpty(); });
    m_dir.Destroy();
    // The count returns to its default of 1, not 0.
    m_num = 1;
    m_invNum = 0;
    m_color = 0;
    m_total = m_marked = m_willMarked = 0;
    m_area = 0;
    m_warpShrink = m_weftShrink = 0;
    m_selected = false;
}

CPieceData& CPieceData::CopyFrame(const CPieceData& other)
{
    if (this == &other)
        return *this;
    Destroy();
    m_file = other.m_file;
    m_name = other.m_name;
    m_size = other.m_size;
    // Only one outline is copied; the other stays empty after Destroy, so the copy's cutting
    // outline is the source's.
    if (other.m_sew.GetCount() > 0)
        m_sew = other.m_sew;
    else
        m_frame = other.m_frame;
    m_dir = other.m_dir;
    m_color = other.m_color;
    m_warpShrink = other.m_warpShrink;
    m_weftShrink = other.m_weftShrink;
    m_textHeight = other.m_textHeight;
    m_textAngle = other.m_textAngle;
    return *this;
}

bool CPieceData::Save(CMemFile* file) const
{
    if (!file)
        return false;
    // Field order must match ReadRecord. The file name, label text, counts other than num and
    // inverse num, area, selection and box are not written.
    file->Write(RecordVersion);
    file->Write(m_name);
    file->Write(m_size);
    file->Write(m_color);
    file->Write(m_material);
    CPolylineF::SaveArray(file, m_frame);
    CPolylineF::SaveArray(file, m_sew);
    CPolylineF::SaveArray(file, m_inner);
    CPolylineF::SaveArray(file, m_flag);
    m_dir.Save(file);
    CPolylineF::SaveArray(file, m_charGarment);
    CPolylineF::SaveArray(file, m_charMaterial);
    CPolylineF::SaveArray(file, m_charName);
    CPolylineF::SaveArray(file, m_charSize);
    // Fixed 32-bit width, whatever the size of int.
    file->Write(int32_t(m_num));
    file->Write(int32_t(m_invNum));
    CPolylineF::SaveArray(file, m_direct);
    file->Write(m_warpShrink);
    file->Write(m_weftShrink);
    // The zero byte fills the place ReadRecord reads into reserved.
    file->Write(uint8_t(0));
    CPolylineF::SaveArray(file, m_charShrink);
    CPolylineF::SaveArray(file, m_cutter);
    CPolylineF::SaveArray(file, m_hole);
    file->Write(m_textHeight);
    file->Write(m_textAngle);
    return !file->Failed();
}

bool CPieceData::Load(CMemFile* file, const wxString& fileName)
{
    bool whole = false;
    // Whether the record was whole is ignored here.
    return ReadRecord(file, fileName, whole);
}

bool CPieceData::LoadWhole(CMemFile* file, const wxString& fileName)
{
    bool whole = false;
    return ReadRecord(file, fileName, whole) && whole;
}

bool CPieceData::ReadRecord(CMemFile* file, const wxString& fileName, bool& whole)
{
    whole = false;
    if (!file)
        return false;
    // Emptied first, so fields a short record lacks stay empty; on failure the fields read so far
    // remain.
    Destroy();
    m_file = fileName;
    // At the end of the data every reader gives 0 or nothing: what the
    // record no longer holds stays empty.
    int32_t version = 0, num = 0, invNum = 0;
    uint8_t reserved = 0;
    // The version is read and dropped; these reads are unchecked.
    file->Read(version);
    file->Read(m_name);
    file->Read(m_size);
    file->Read(m_color);
    file->Read(m_material);
    // Unlike the plain reads, every array load is checked and a failure ends the load.
    if (!CPolylineF::LoadArray(file, m_frame) || !CPolylineF::LoadArray(file, m_sew) ||
        !CPolylineF::LoadArray(file, m_inner) || !CPolylineF::LoadArray(file, m_flag))
        return false;
    if (!m_dir.Load(file))
        return false;
    if (!CPolylineF::LoadArray(file, m_charGarment) || !CPolylineF::LoadArray(file, m_charMaterial) ||
        !CPolylineF::LoadArray(file, m_charName) || !CPolylineF::LoadArray(file, m_charSize))
        return false;
    file->Read(num);
    file->Read(invNum);
    // Read through fixed-width locals, then stored in the int counts.
    m_num = num;
    m_invNum = invNum;
    if (!CPolylineF::LoadArray(file, m_direct))
        return false;
    file->Read(m_warpShrink);
    file->Read(m_weftShrink);
    file->Read(reserved);
    if (!CPolylineF::LoadArray(file, m_charShrink) || !CPolylineF::LoadArray(file, m_cutter) ||
        !CPolylineF::LoadArray(file, m_hole))
        return false;
    // Text height is read unchecked; only the angle read below decides whether the record was
    // whole.
    file->Read(m_textHeight);
    // A failed read takes at most what is left, and every field before
    // the last is no longer than it: the last one read means all were.
    whole = file->Read(m_textAngle);
    // Shrinks and text settings beyond any garment mark a damaged record.
    return CMathOp::IsCoordinate(m_warpShrink, m_weftShrink) && CMathOp::IsCoordinate(m_textHeight, m_textAngle);
}

void CPieceData::SetShrink(float warp, float weft)
{
    // A magnitude below 0.00001 counts as unset: SetShrink(0, 0.02) changes only the weft.
    if (std::fabs(warp) >= SamePoint)
        m_warpShrink = warp;
    if (std::fabs(weft) >= SamePoint)
        m_weftShrink = weft;
}

ONEPIECE CPieceData::GetPiece()
{
    ONEPIECE id;
    id.file = m_file;
    id.size = m_size;
    id.name = m_name;
    // Never the mirrored twin; the piece pointer is this object.
    id.mirrored = false;
    id.piece = this;
    return id;
}

CPolylineF CPieceData::GetPiecePoly(bool sew) const
{
    // The group asked for, not CuttingOutline: sew true with no seam line gives an empty result.
    const CPolylineFArray& group = sew ? m_sew : m_frame;
    CPolylineF out;
    bool any = false;
    float lastX = 0, lastY = 0;
    for (unsigned i = 0; i < group.GetCount(); ++i)
        for (int k = 0; k < group[i].GetCount(); ++k)
        {
            float x = 0, y = 0;
            group[i].GetPoint(k, x, y);
            // The check spans polyline joins, so an end point equal to the next polyline's start
            // appears once.
            if (any && std::fabs(x - lastX) < SamePoint && std::fabs(y - lastY) < SamePoint)
                continue;
            out.AddPoint(x, y);
            lastX = x;
            lastY = y;
            any = true;
        }
    return out;
}

const CPolylineFArray& CPieceData::CuttingOutline() const
{
    // A seam line array holding polylines wins even if they hold no points.
    return m_sew.GetCount() > 0 ? m_sew : m_frame;
}

void CPieceData::GetBoundBox(float& minX, float& minY, float& maxX, float& maxY) const
{
    if (m_sew.GetCount() == 0 && m_frame.GetCount() == 0)
    {
        minX = minY = maxX = maxY = 0;
        return;
    }
    // Sentinels that any first point replaces in all four values.
    minX = minY = FLT_MAX;
    maxX = maxY = -FLT_MAX;
    const CPolylineFArray& outline = CuttingOutline();
    for (unsigned i = 0; i < outline.GetCount(); ++i)
        for (int k = 0; k < outline[i].GetCount(); ++k)
        {
            float x = 0, y = 0;
            outline[i].GetPoint(k, x, y);
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
}

void CPieceData::UpdateBox()
{
    bool any = false;
    const CPolylineFArray& outline = CuttingOutline();
    // Zeroed first; the first point then seeds all four, so an outline without points leaves
    // zeros, unlike GetBoundBox.
    for (int i = 0; i < 4; ++i)
        m_box[i] = 0;
    for (unsigned i = 0; i < outline.GetCount(); ++i)
        for (int k = 0; k < outline[i].GetCount(); ++k)
        {
            float x = 0, y = 0;
            outline[i].GetPoint(k, x, y);
            if (!any)
            {
                m_box[0] = m_box[1] = x;
                m_box[2] = m_box[3] = y;
                any = true;
                continue;
            }
            m_box[0] = std::min(m_box[0], x);
            m_box[1] = std::max(m_box[1], x);
            m_box[2] = std::min(m_box[2], y);
            m_box[3] = std::max(m_box[3], y);
        }
}

void CPieceData::GetBoundBox2(float& minX, float& minY, float& maxX, float& maxY) const
{
    // No recomputation: stale after any transform but Offset until UpdateBox.
    minX = m_box[0];
    maxX = m_box[1];
    minY = m_box[2];
    maxY = m_box[3];
}

void CPieceData::GetBaryCenter(float& x, float& y) const
{
    std::vector<float> xs, ys;
    JoinPoints(CuttingOutline(), xs, ys);
    x = y = 0;
    if (xs.empty())
        return;
    // Vertex mean, not area centroid, summed in double: (0,0), (4,0), (4,2) give (8/3, 2/3).
    double sx = 0, sy = 0;
    for (size_t i = 0; i < xs.size(); ++i)
    {
        sx += xs[i];
        sy += ys[i];
    }
    x = float(sx / double(xs.size()));
    y = float(sy / double(xs.size()));
}

void CPieceData::GetCircleCenter(float& x, float& y) const
{
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    GetBoundBox(minX, minY, maxX, maxY);
    // A box of 0..10 by 2..6 gives (5, 4).
    x = (minX + maxX) / 2;
    y = (minY + maxY) / 2;
}

float CPieceData::CalcuPerimeter(bool sew) const
{
    const CPolylineFArray& group = sew ? m_sew : m_frame;
    float total = 0;
    for (unsigned i = 0; i < group.GetCount(); ++i)
        total += group[i].Length();
    return total;
}

float CPieceData::CalcuArea(bool sew)
{
    // Reset first so a result of 0 is also cached.
    m_area = 0;
    std::vector<float> xs, ys;
    JoinPoints(sew ? m_sew : m_frame, xs, ys);
    // Two points or fewer enclose no area.
    if (xs.size() <= 2)
        return 0;
    // PolygonArea over the joined points of every polyline.
    m_area = CMathOp::PolygonArea(xs.data(), ys.data(), int(xs.size()));
    return m_area;
}

float CPieceData::CalcuArea()
{
    // Seam line when it holds polylines, as CuttingOutline picks.
    return CalcuArea(m_sew.GetCount() > 0);
}

bool CPieceData::PtInPiece(float x, float y) const
{
    std::vector<float> xs, ys;
    JoinPoints(CuttingOutline(), xs, ys);
    if (xs.empty())
        return false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    GetBoundBox(minX, minY, maxX, maxY);
    // The box test rejects far points cheaply; points inside it go to the polygon test.
    if (x < minX || x > maxX || y < minY || y > maxY)
        return false;
    return CMathOp::PtInPolygon(x, y, xs.data(), ys.data(), int(xs.size()));
}

void CPieceData::ConvertToCM(UNIT from)
{
    // Every group, the label included; shrinks and text angle are not converted.
    ForEachGroup([from](CPolylineFArray& group) {
        for (unsigned i = 0; i < group.GetCount(); ++i)
            ConvertPoints(group[i], from);
    });
    ConvertPoints(m_dir, from);
    m_textHeight = CUnit::ToCM(from, m_textHeight);
}

void CPieceData::ExtractPreview()
{
    // The label text goes too; the frame, inner lines and grain line stay, and totals keep their
    // values.
    for (CPolylineFArray* group : {&m_sew, &m_flag, &m_charGarment, &m_charName, &m_charMaterial, &m_charSize,
                                   &m_charShrink, &m_charLabel, &m_direct, &m_cutter, &m_hole})
        group->DoEmpty();
    m_num = 0;
    m_invNum = 0;
    m_color = 0;
}

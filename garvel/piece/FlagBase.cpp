#include "garvel/piece/FlagBase.h"

#include "garvel/foundation/MemFile.h"
#include "garvel/foundation/Setting.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/SewEdgeData.h"

CFlagBase::CFlagBase(CDataManage* store) : m_store(store), m_color(uint32_t(CSetting::GetCutColor()))
{
}

void CFlagBase::Split(int, int, int)
{
}

bool CFlagBase::GetPos(float&, float&, bool)
{
    return false;
}

void CFlagBase::SetPos(float)
{
}

FlagDir CFlagBase::GetFlagDir() const
{
    return FLAGDIR_LEFT;
}

void CFlagBase::SetFlagDir(FlagDir)
{
}

bool CFlagBase::operator==(const CFlagBase& other) const
{
    return m_style == other.m_style && m_color == other.m_color && m_edge == other.m_edge &&
           m_edgeDir == other.m_edgeDir;
}

bool CFlagBase::operator!=(const CFlagBase& other) const
{
    return !(*this == other);
}

CFlagBase& CFlagBase::operator=(const CFlagBase& other)
{
    m_style = other.m_style;
    m_color = other.m_color;
    m_edge = other.m_edge;
    m_edgeDir = other.m_edgeDir;
    m_genIndex = other.m_genIndex;
    m_selected = other.m_selected;
    return *this;
}

bool CFlagBase::Load(CMemFile* file)
{
    if (!file)
        return false;
    m_selected = false;
    int32_t style = 0, edge = 0, edgeDir = 0, genIndex = 0;
    uint32_t colour = 0;
    file->Read(style);
    file->Read(colour);
    file->Read(edge);
    file->Read(edgeDir);
    file->Read(genIndex);
    // The kind stays the class's own: the group picked the class by the
    // tag in front of the record, and code that asks IsNormal() and the
    // like relies on the two agreeing.
    m_color = colour;
    m_edge = edge;
    m_edgeDir = edgeDir;
    m_genIndex = genIndex;
    return true;
}

bool CFlagBase::Save(CMemFile* file) const
{
    if (!file)
        return false;
    file->Write(int32_t(m_style));
    file->Write(m_color);
    file->Write(int32_t(m_edge));
    file->Write(int32_t(m_edgeDir));
    file->Write(int32_t(m_genIndex));
    return !file->Failed();
}

bool CFlagBase::LoadCad1(CMemFile* file)
{
    return CFlagBase::Load(file);
}

bool CFlagBase::SeamCross(CPiece* piece, CDataObj* edge, bool fromStart, float x1, float y1, float x2, float y2,
                          float& x, float& y)
{
    const CSewEdgeData* seam = piece && edge ? piece->GetSewEdge(edge) : nullptr;
    // An edge of no seam width has no seam line.
    if (!seam || seam->GetCount() < 2)
        return false;
    float cx = x, cy = y;
    // False when one of its segments crosses; true when only its
    // lengthened line would.
    if (!seam->Cross(fromStart, x1, y1, x2, y2, cx, cy))
    {
        x = cx;
        y = cy;
    }
    return true;
}

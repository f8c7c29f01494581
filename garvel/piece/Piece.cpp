/*
 * Keeps one garment piece: its attributes (visibility, name, material, cut count, grain line,
 * shrink, label text), three id lists naming frame, hole and inner objects held by a CDataManage
 * store, and its seam allowance and fill. Save writes one record; Load reads that layout and
 * LoadCad1 an older tagged one, and both end in LoadTail for the lists, seam allowance and fill.
 * Geometric queries resolve ids through the store and chain the frame objects into an outline with
 * CObjChain. A FrameHold caches that outline and each point's frame edges while it lives,
 * installing itself on the piece and restoring the previous hold when destroyed.
 */
#include "garvel/piece/Piece.h"

#include <cmath>
#include <initializer_list>
#include <vector>

#include <wx/translation.h>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/Circle.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/YardManage.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/ObjChain.h"
#include "garvel/piece/PieceFillGrid.h"
#include "garvel/piece/PointF.h"
#include "output/PolylineFBase.h"

namespace {
// Markers of the optional blocks in the LoadCad1 layout: a material list, the grain-object pair
// and a table that is read and dropped.
constexpr int32_t kMaterialListTag = 0x1100FF38;
constexpr int32_t kGrainObjectTag = int32_t(0xA1B2C301u);
constexpr int32_t kTableTag = int32_t(0xF1E2D3C4u);

// Without a store the unit is centimetres, so defaults derived from 0.7 cm stay at 0.7.
UNIT DocumentUnit(const CDataManage* store)
{
    return store ? store->GetUnit() : UNIT_CM;
}

// Reads an int32 tag; on another value the four bytes are handed back, at
// the end of the data nothing is.
bool ReadTag32(CMemFile* file, int32_t tag)
{
    int32_t value = 0;
    if (!file->Read(value))
        return false;
    if (value == tag)
        return true;
    file->SeekFromCurrent(-4);
    return false;
}

// Layout: an int32 count, then each id as int32, which is what ReadIds expects.
void WriteIds(CMemFile* file, const wxArrayInt& ids)
{
    file->Write(int32_t(ids.GetCount()));
    for (size_t i = 0; i < ids.GetCount(); ++i)
        file->Write(int32_t(ids[i]));
}

// A list count the remaining bytes cannot hold is damage.
bool ReadIds(CMemFile* file, wxArrayInt& ids)
{
    // Cleared first so a refused list leaves no stale ids behind.
    ids.Clear();
    int32_t n = 0;
    // No count at all, at the end of the data, is taken as an empty list, not as damage.
    if (!file->Read(n))
        return true;
    // Example: n = 3 needs 12 bytes, so with 8 left the list is refused. The int64 product keeps a
    // huge n from overflowing.
    if (n < 0 || int64_t(n) * 4 > int64_t(file->GetLength()) - file->GetPos())
        return false;
    for (int32_t i = 0; i < n; ++i)
    {
        int32_t id = 0;
        // The count was already checked against the remaining bytes, so the element reads are not
        // tested one by one.
        file->Read(id);
        ids.Add(id);
    }
    return true;
}

// Whether every value is model geometry; a piece record holding another is
// damaged.
bool AllCoordinates(std::initializer_list<float> values)
{
    for (const float v : values)
        if (!CMathOp::IsCoordinate(v))
            return false;
    return true;
}

// Whether an object of the lists, as the store holds it, passes the test;
// false without a store.
template <typename Test>
bool AnyObject(CDataManage* store, std::initializer_list<const wxArrayInt*> lists, Test test)
{
    if (!store)
        return false;
    for (const wxArrayInt* list : lists)
        for (size_t i = 0; i < list->GetCount(); ++i)
        {
            // Ids the store has no object for are skipped.
            const CDataObj* obj = store->GetObject((*list)[i]);
            if (obj && test(obj))
                return true;
        }
    return false;
}
} // namespace

// The seam allowance and fill are built with a pointer to this piece. The store is only
// referenced: neither Free nor the destructor deletes it.
CPiece::CPiece(CDataManage* store) : m_sewEdge(this), m_fill(this), m_store(store)
{
}

CPiece::~CPiece()
{
    // Free resets the fields and empties the seam allowance and fill. The store's objects named by
    // the lists are left in place; Delete is the call that removes them.
    Free();
}

CPiece& CPiece::operator=(const CPiece& other)
{
    // Assigning a piece to itself must keep it, not free it first.
    if (this == &other)
        return *this;
    // The store is taken before the pointer assignment, which frees this piece and copies the
    // attributes, lists, seam allowance and fill. That assignment resets the grain-follow pair, so
    // the pair is copied after it.
    m_store = other.m_store;
    *this = &other;
    m_grainFollows = other.m_grainFollows;
    m_grainObject = other.m_grainObject;
    return *this;
}

CPiece& CPiece::operator=(const CPiece* other)
{
    // A null or self source leaves the piece as it is; self must not be freed before copying from
    // it.
    if (!other || other == this)
        return *this;
    // Free resets the grain-follow pair and does not touch m_store. After this form the piece
    // follows no object and keeps its own store, while the copied lists name ids from the other
    // piece's store.
    Free();
    m_visible = other->m_visible;
    m_selected = other->m_selected;
    m_name = other->m_name;
    m_material = other->m_material;
    m_resetEdge = other->m_resetEdge;
    m_edgeWidth = other->m_edgeWidth;
    m_cutDrawn = other->m_cutDrawn;
    m_cutMirrored = other->m_cutMirrored;
    m_count = other->m_count;
    m_grainType = other->m_grainType;
    m_grainAngle = other->m_grainAngle;
    m_grainX = other->m_grainX;
    m_grainY = other->m_grainY;
    m_grainLength = other->m_grainLength;
    m_frame = other->m_frame;
    m_hole = other->m_hole;
    m_inner = other->m_inner;
    m_keepOld = other->m_keepOld;
    m_sewEdge = other->m_sewEdge;
    m_fill = other->m_fill;
    m_shrinkX = other->m_shrinkX;
    m_shrinkY = other->m_shrinkY;
    m_textHeight = other->m_textHeight;
    m_textAngle = other->m_textAngle;
    return *this;
}

void CPiece::Free()
{
    // Load and LoadCad1 start from these values, so any field a record lacks keeps them.
    m_visible = true;
    m_selected = false;
    m_name.clear();
    m_material.clear();
    m_resetEdge = false;
    m_edgeWidth = 1.0f;
    m_cutDrawn = true;
    m_cutMirrored = false;
    m_count = 1;
    m_grainType = 1;
    m_grainAngle = 0;
    m_grainX = m_grainY = 0;
    m_grainLength = 10.0f;
    m_grainFollows = false;
    m_grainObject = -1;
    m_frame.Clear();
    m_hole.Clear();
    m_inner.Clear();
    m_keepOld = true;
    m_sewEdge.Destroy();
    m_fill.Destroy();
    m_shrinkX = m_shrinkY = 0;
    // This 0.7 is not converted to the document unit; the loaders convert it only when the record
    // carries another tag where the text block would be.
    m_textHeight = 0.7f;
    m_textAngle = 0;
}

void CPiece::Delete()
{
    if (m_store)
    {
        // The lists are copied before the loop, so the walk does not depend on the member lists
        // staying unchanged while objects are deleted.
        const wxArrayInt frame = m_frame, hole = m_hole, inner = m_inner;
        for (const wxArrayInt* list : {&frame, &hole, &inner})
            for (size_t i = 0; i < list->GetCount(); ++i)
                m_store->DeleteObject((*list)[i]);
    }
    Free();
    // The piece deletes itself, so it must have been allocated with new and must not be touched
    // after this call.
    delete this;
}

bool CPiece::Save(CMemFile* file)
{
    if (!file)
        return false;
    // The field order here is the layout Load reads back; a change on one side needs the same
    // change on the other.
    file->Write(m_visible);
    file->Write(m_selected);
    file->Write(m_name);
    file->Write(m_material);
    file->Write(m_resetEdge);
    file->Write(m_edgeWidth);
    file->Write(m_cutDrawn);
    file->Write(m_cutMirrored);
    // Counts, types and ids are written as int32 whatever the width of the members.
    file->Write(int32_t(m_count));
    file->Write(int32_t(m_grainType));
    file->Write(m_grainAngle);
    file->Write(m_grainX);
    file->Write(m_grainY);
    file->Write(m_grainLength);
    // The current layout stores the grain-follow pair plainly; LoadCad1 expects it behind
    // kGrainObjectTag.
    file->Write(m_grainFollows);
    file->Write(int32_t(m_grainObject));
    file->Write(m_shrinkX);
    file->Write(m_shrinkY);
    WriteIds(file, m_frame);
    WriteIds(file, m_hole);
    WriteIds(file, m_inner);
    m_sewEdge.Save(file);
    m_fill.Save(file);
    file->Write(m_keepOld);
    // The tag lets Load tell whether the text block follows or the data belongs to something after
    // the piece.
    file->Write(TextTag);
    file->Write(m_textHeight);
    file->Write(m_textAngle);
    return true;
}

bool CPiece::LoadTail(CMemFile* file, bool older)
{
    // The lists come in frame, hole, inner order, as Save writes them; a count the remaining bytes
    // cannot hold ends the record.
    if (!ReadIds(file, m_frame) || !ReadIds(file, m_hole) || !ReadIds(file, m_inner))
        return false;
    // older selects the seam-allowance and fill readers of the LoadCad1 layout.
    if (!(older ? m_sewEdge.LoadCad1(file) : m_sewEdge.Load(file)))
        return false;
    // The fill block is optional: absent, the same bytes go on.
    if (!(older ? m_fill.LoadCad1(file) : m_fill.Load(file)) && m_fill.HadTag())
        return false;
    file->Read(m_keepOld);
    return true;
}

bool CPiece::Load(CMemFile* file)
{
    if (!file)
        return false;
    // Unlike the point-method records, the piece is read in place: a failure part way leaves the
    // fields already read in the piece.
    Free();
    // The int fields are read through int32 locals at their record width and stored into the
    // members afterwards.
    int32_t count = 1, grainType = 1, grainObject = -1;
    file->Read(m_visible);
    file->Read(m_selected);
    file->Read(m_name);
    file->Read(m_material);
    file->Read(m_resetEdge);
    file->Read(m_edgeWidth);
    file->Read(m_cutDrawn);
    file->Read(m_cutMirrored);
    file->Read(count);
    file->Read(grainType);
    file->Read(m_grainAngle);
    file->Read(m_grainX);
    file->Read(m_grainY);
    file->Read(m_grainLength);
    file->Read(m_grainFollows);
    file->Read(grainObject);
    file->Read(m_shrinkX);
    file->Read(m_shrinkY);
    m_count = count;
    m_grainType = grainType;
    m_grainObject = grainObject;
    // The float fields are checked together after they are all read; any value that is not a model
    // coordinate fails the whole record.
    if (!AllCoordinates({m_edgeWidth, m_grainAngle, m_grainX, m_grainY, m_grainLength, m_shrinkX, m_shrinkY}) ||
        !LoadTail(file, false))
        return false;
    int32_t tag = 0;
    // At the end of the data the record has no text block, and the plain 0.7 default is kept.
    if (!file->Read(tag))
    {
        m_textHeight = 0.7f;
        m_textAngle = 0;
        return true;
    }
    // Another value belongs to what follows the piece, so it is handed back and the height
    // defaults to 0.7 cm in the document unit.
    if (tag != TextTag)
    {
        file->SeekFromCurrent(-4);
        m_textHeight = CUnit::CMTo(0.7f, DocumentUnit(m_store));
        m_textAngle = 0;
        return true;
    }
    file->Read(m_textHeight);
    file->Read(m_textAngle);
    return AllCoordinates({m_textHeight, m_textAngle});
}

bool CPiece::LoadCad1(CMemFile* file)
{
    if (!file)
        return false;
    Free();
    file->Read(m_visible);
    file->Read(m_selected);
    file->Read(m_name);
    // The older layout may hold a list of materials in place of a single text.
    if (ReadTag32(file, kMaterialListTag))
    {
        int32_t n = 0;
        file->Read(n);
        // A text starts with its int32 byte count, as ReadText shows, so n texts need at least n *
        // 4 bytes; a larger n is damage.
        if (n < 0 || int64_t(n) * 4 > int64_t(file->GetLength()) - file->GetPos())
            return false;
        // The last of the list is the piece's material; a text that
        // cannot be read ends the record.
        for (int32_t i = 0; i < n; ++i)
            if (!file->Read(m_material))
                return false;
    }
    else
        file->Read(m_material);
    file->Read(m_resetEdge);
    file->Read(m_edgeWidth);
    file->Read(m_cutDrawn);
    file->Read(m_cutMirrored);
    int32_t count = 1, grainType = 1;
    file->Read(count);
    file->Read(grainType);
    m_count = count;
    m_grainType = grainType;
    file->Read(m_grainAngle);
    file->Read(m_grainX);
    file->Read(m_grainY);
    file->Read(m_grainLength);
    // The grain-follow pair exists only behind its tag; without it the piece follows no object.
    if (ReadTag32(file, kGrainObjectTag))
    {
        int32_t id = -1;
        file->Read(m_grainFollows);
        file->Read(id);
        m_grainObject = id;
    }
    else
    {
        m_grainFollows = false;
        m_grainObject = -1;
    }
    file->Read(m_shrinkX);
    file->Read(m_shrinkY);
    if (!AllCoordinates({m_edgeWidth, m_grainAngle, m_grainX, m_grainY, m_grainLength, m_shrinkX, m_shrinkY}) ||
        !LoadTail(file, true))
        return false;
    // A tagged table may follow the tail. It is read only to step past it and is then discarded,
    // but a damaged table still fails the load.
    if (ReadTag32(file, kTableTag))
    {
        CGrid dropped;
        if (!dropped.Load(file))
            return false;
    }
    // Unlike Load, any value other than TextTag, including the end of the data, gives the
    // unit-converted default.
    if (ReadTag32(file, TextTag))
    {
        file->Read(m_textHeight);
        file->Read(m_textAngle);
    }
    else
    {
        m_textHeight = CUnit::CMTo(0.7f, DocumentUnit(m_store));
        m_textAngle = 0;
    }
    return AllCoordinates({m_textHeight, m_textAngle});
}

void CPiece::ChangeUnit(UNIT from, UNIT to)
{
    // Only lengths are converted; the grain and text angles and the shrink values stay as they
    // are.
    m_edgeWidth = CUnit::FromTo(from, to, m_edgeWidth);
    m_grainX = CUnit::FromTo(from, to, m_grainX);
    m_grainY = CUnit::FromTo(from, to, m_grainY);
    m_grainLength = CUnit::FromTo(from, to, m_grainLength);
    m_textHeight = CUnit::FromTo(from, to, m_textHeight);
    m_sewEdge.ChangeUnit(from, to);
    m_fill.ChangeUnit(from, to);
}

bool CPiece::IsPiece() const
{
    // The comparison is with the untranslated text, so a template must store the source text,
    // never its translation.
    return m_material != TemplateMaterial();
}

const wxString& CPiece::TemplateMaterial()
{
    // Built once on first use. wxTRANSLATE only marks the text for the catalogue and yields it
    // untranslated, so stored materials keep the source text.
    static const wxString material = wxString::FromUTF8(wxTRANSLATE("模板"));
    return material;
}

// The imports' materials are translated in a context of their own: the
// catalogue has the same words as column headers, which read otherwise.
const wxString& CPiece::DxfMaterial()
{
    // The context marked here must match the one ShownMaterial passes to wxGetTranslation, or the
    // lookup finds nothing.
    static const wxString material = wxString::FromUTF8(wxTRANSLATE_IN_CONTEXT("material", "面料"));
    return material;
}

const wxString& CPiece::PlotMaterial()
{
    static const wxString material = wxString::FromUTF8(wxTRANSLATE_IN_CONTEXT("material", "物料"));
    return material;
}

const wxString& CPiece::WeltMaterial()
{
    static const wxString material = wxString::FromUTF8(wxTRANSLATE_IN_CONTEXT("material", "里料"));
    return material;
}

wxString CPiece::ShownMaterial(const wxString& material)
{
    // Only these known materials are translated for display; any other text is the user's own and
    // is shown as it is.
    if (material == TemplateMaterial())
        return wxGetTranslation(material);
    if (material == DxfMaterial() || material == PlotMaterial() || material == WeltMaterial())
        return wxGetTranslation(material, wxString(), wxS("material"));
    return material;
}

void CPiece::SetTextHeight(float height)
{
    m_textHeight = height;
    // Without a store the height is kept exactly as given. With a store it is raised to at least
    // 0.2 cm in the document unit.
    if (m_store)
    {
        const float least = CUnit::CMTo(0.2f, DocumentUnit(m_store));
        if (m_textHeight < least)
            m_textHeight = least;
    }
}

int CPiece::GetObjType(int id) const
{
    // The lists are checked frame, hole, inner in that order, so an id in several lists reports
    // the first; 0 means it is in none.
    if (IsFrameObj(id))
        return FRAME;
    if (IsHoleObj(id))
        return HOLE;
    if (IsInnerObj(id))
        return INNER;
    return 0;
}

int CPiece::GetObjType(const CDataObj* obj) const
{
    return obj ? GetObjType(obj->GetID()) : 0;
}

bool CPiece::IsFrameObj(const CDataObj* obj) const
{
    return obj && IsFrameObj(obj->GetID());
}

bool CPiece::IsHoleObj(const CDataObj* obj) const
{
    return obj && IsHoleObj(obj->GetID());
}

bool CPiece::IsInnerObj(const CDataObj* obj) const
{
    return obj && IsInnerObj(obj->GetID());
}

bool CPiece::IsPieceObj(const CDataObj* obj) const
{
    return obj && IsPieceObj(obj->GetID());
}

bool CPiece::IsFramePt(int pointId) const
{
    return AnyObject(m_store, {&m_frame}, [pointId](const CDataObj* obj) { return obj->IsObjectPt(pointId); });
}

bool CPiece::IsFramePt(const CPointF* pt) const
{
    return pt && IsFramePt(pt->GetID());
}

bool CPiece::IsCornerPt(int pointId) const
{
    // Only lines and splines of the frame make a point a corner; circles and other kinds never do.
    return AnyObject(m_store, {&m_frame}, [pointId](const CDataObj* obj) {
        return (obj->IsLine() || obj->IsSpline()) && obj->IsCornerPt(pointId);
    });
}

bool CPiece::IsCornerPt(const CPointF* pt) const
{
    return pt && IsCornerPt(pt->GetID());
}

bool CPiece::IsYardPt(int pointId) const
{
    if (!m_store)
        return false;
    const CPointF* pt = m_store->GetPoint(pointId);
    // A graded point counts anywhere on an object of the piece, otherwise only as an object's
    // corner. Hole and inner objects count as well as the frame.
    const bool graded = pt && pt->IsYard();
    return AnyObject(m_store, {&m_frame, &m_inner, &m_hole}, [pointId, graded](const CDataObj* obj) {
        return obj->IsCornerPt(pointId) || (graded && obj->IsObjectPt(pointId));
    });
}

bool CPiece::IsYardPt(const CPointF* pt) const
{
    return pt && IsYardPt(pt->GetID());
}

bool CPiece::IsPiecePt(int pointId) const
{
    return AnyObject(m_store, {&m_frame, &m_hole, &m_inner},
                     [pointId](const CDataObj* obj) { return obj->IsObjectPt(pointId); });
}

bool CPiece::IsPiecePt(const CPointF* pt) const
{
    return pt && IsPiecePt(pt->GetID());
}

bool CPiece::AddObject(int kind, int id)
{
    if (!m_store)
        return false;
    CDataObj* obj = m_store->GetObject(id);
    if (!obj)
        return false;
    // Any kind other than the three list kinds is refused, and then the object is not marked.
    wxArrayInt* list = kind == FRAME ? &m_frame : kind == HOLE ? &m_hole : kind == INNER ? &m_inner : nullptr;
    if (!list)
        return false;
    // Adding an id twice keeps one entry, and the object is marked as used by a piece either way.
    if (list->Index(id) == wxNOT_FOUND)
        list->Add(id);
    obj->SetPieceObj(true);
    return true;
}

bool CPiece::AddObject(int kind, CDataObj* obj)
{
    return obj && AddObject(kind, obj->GetID());
}

bool CPiece::RemoveObject(int id)
{
    bool found = false;
    bool wasFrame = false;
    // Only the first list holding the id loses one entry, so an id also held by a later list stays
    // there.
    for (wxArrayInt* list : {&m_frame, &m_hole, &m_inner})
    {
        const int at = list->Index(id);
        if (at != wxNOT_FOUND)
        {
            list->RemoveAt(size_t(at));
            wasFrame = list == &m_frame;
            found = true;
            break;
        }
    }
    if (found && m_store)
    {
        if (CDataObj* obj = m_store->GetObject(id))
        {
            // The mark says some piece uses the object: keep it while this
            // piece (in another list) or another piece still does.
            obj->SetPieceObj(IsPieceObj(id) || m_store->FindPieceOf(obj));
        }
        // Only a frame removal drops the object's seam-allowance entry.
        if (wasFrame)
            m_sewEdge.DeleteSewEdgeInfo(id);
    }
    // This runs even when the id was in no list. A grain line following the removed object is
    // first fixed at that object's direction, which needs the object still in the store.
    if (m_grainFollows && m_grainObject == id && m_store && m_store->GetObject(id))
        FreeGrainFromObject(id);
    return found;
}

bool CPiece::RemoveObject(CDataObj* obj)
{
    return obj && RemoveObject(obj->GetID());
}

void CPiece::FreeGrainFromObject(int id)
{
    // The caller has made sure the store and the object exist; neither is checked here.
    CDataObj* obj = m_store->GetObject(id);
    const int n = obj->NumPoints();
    const CPointF* a = n > 0 ? obj->Point(0) : nullptr;
    const CPointF* b = n > 0 ? obj->Point(n - 1) : nullptr;
    if (a && b)
    {
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        GetBoundBox(minX, minY, maxX, maxY);
        // The grain line starts at the bounding-box centre plus the grain offset and runs
        // m_grainLength along m_grainAngle. When GetBoundBox fails the box stays zero, so the
        // start is the offset itself.
        const double sx = (minX + maxX) / 2.0 + m_grainX;
        const double sy = (minY + maxY) / 2.0 + m_grainY;
        // Converts degrees to radians.
        const double rad = m_grainAngle * 0.017453292519943295;
        const double ex = sx + m_grainLength * std::cos(rad);
        const double ey = sy + m_grainLength * std::sin(rad);
        double s1x = 0, s1y = 0, e1x = 0, e1y = 0;
        CMathOp::PtToLineApeak(sx, sy, a->x(), a->y(), b->x(), b->y(), s1x, s1y, nullptr);
        CMathOp::PtToLineApeak(ex, ey, a->x(), a->y(), b->x(), b->y(), e1x, e1y, nullptr);
        // Both ends are projected onto the line through the object's first and last points.
        // Example: angle 0 and length 10 against a vertical object from (0,0) to (0,10) project
        // both ends to one spot, so the angle falls back to 0.
        if (CMathOp::Dist(s1x, s1y, e1x, e1y) < CMathOp::Tolerance)
            m_grainAngle = 0;
        else
            m_grainAngle = CMathOp::Angle(float(s1x), float(s1y), float(e1x), float(e1y), true);
    }
    m_grainFollows = false;
    m_grainObject = -1;
}

bool CPiece::IsBaseSize() const
{
    return m_store && m_store->IsBaseSize();
}

void CPiece::ReplacePt(int oldId, int newId)
{
    m_sewEdge.ReplacePt(oldId, newId);
    m_fill.ReplacePt(oldId, newId);
    if (IsBaseSize())
        if (CYardManage* rules = m_store->GetYM())
            rules->ReplacePt(oldId, newId);
}

void CPiece::ReplacePt(const CPointF* oldPt, const CPointF* newPt)
{
    if (oldPt && newPt)
        ReplacePt(oldPt->GetID(), newPt->GetID());
}

void CPiece::ReplaceEdge(int oldId, int newId)
{
    // The seam allowance is updated for every size; only the rules depend on the size being
    // edited.
    m_sewEdge.ReplaceEdge(oldId, newId, true);
    // The rules are the base size's: an edit of another size leaves them.
    if (IsBaseSize())
        if (CYardManage* rules = m_store->GetYM())
            rules->ReplaceEdge(oldId, newId);
}

void CPiece::ReplaceEdge(const CDataObj* oldObj, const CDataObj* newObj)
{
    if (oldObj && newObj)
        ReplaceEdge(oldObj->GetID(), newObj->GetID());
}

void CPiece::ReplaceFlagEdge(int oldId, int newId)
{
    // Only the seam allowance is touched; the store's rules are not updated for flag edges.
    m_sewEdge.ReplaceFlagEdge(oldId, newId);
}

void CPiece::ReplaceFlagEdge(const CDataObj* oldObj, const CDataObj* newObj)
{
    if (oldObj && newObj)
        ReplaceFlagEdge(oldObj->GetID(), newObj->GetID());
}

// ---------------------------------------------------------------- seam allowance

void CPiece::UpdateSewEdge()
{
    m_sewEdge.GenData();
    m_fill.GenData();
}

void CPiece::ResetSewEdge(float width)
{
    // All seam data is dropped, then each frame object gets the same width at both ends; for
    // example, width 1 gives start 1 and end 1. The allowance and fill are then regenerated.
    m_sewEdge.Destroy();
    for (size_t i = 0; i < m_frame.GetCount(); ++i)
        m_sewEdge.SetSewEdgeData(m_frame[i], width, width);
    UpdateSewEdge();
}

void CPiece::SetSewEdge(int id, float start, float end)
{
    m_sewEdge.SetSewEdgeData(id, start, end);
}

void CPiece::SetSewEdge(CDataObj* obj, float start, float end)
{
    if (obj)
        SetSewEdge(obj->GetID(), start, end);
}

bool CPiece::GetSewEdge(int id, float& start, float& end) const
{
    // The outputs are zeroed first, so a missing entry reads as no allowance.
    start = end = 0;
    return m_sewEdge.GetSewEdgeData(id, start, end);
}

bool CPiece::GetSewEdge(const CDataObj* obj, float& start, float& end) const
{
    start = end = 0;
    return obj && GetSewEdge(obj->GetID(), start, end);
}

CSewEdgeData* CPiece::GetSewEdge(int id) const
{
    return m_sewEdge.GetSewEdgeData(id);
}

CSewEdgeData* CPiece::GetSewEdge(const CDataObj* obj) const
{
    return obj ? GetSewEdge(obj->GetID()) : nullptr;
}

bool CPiece::GetCornerEdge(int pointId, int& first, int& second) const
{
    first = second = -1;
    // While a FrameHold is alive, the edges come from its prebuilt map; otherwise the frame is
    // scanned.
    if (m_frameHold)
    {
        const auto it = m_frameHold->m_cornerEdges.find(pointId);
        if (it != m_frameHold->m_cornerEdges.end())
        {
            first = it->second.first;
            second = it->second.second;
        }
        return first != -1 && second != -1;
    }
    // The scan stops at the second hit, so the first two frame objects in frame order that hold
    // the point are its edges. With fewer than two the result is false, and a single hit is left
    // in first.
    for (size_t i = 0; m_store && i < m_frame.GetCount() && second == -1; ++i)
    {
        const CDataObj* obj = m_store->GetObject(m_frame[i]);
        if (!obj || !obj->IsObjectPt(pointId))
            continue;
        (first == -1 ? first : second) = m_frame[i];
    }
    return first != -1 && second != -1;
}

bool CPiece::GetCornerData(int pointId, unsigned long& type, int& objectId, float& value) const
{
    return m_sewEdge.GetSewEdgeCornerType(pointId, type, objectId, value);
}

bool CPiece::GetCornerData(const CPointF* pt, unsigned long& type, int& objectId, float& value) const
{
    return pt && GetCornerData(pt->GetID(), type, objectId, value);
}

bool CPiece::SetCornerData(int pointId, unsigned long type, int objectId, float value)
{
    // Refused unless the point exists and is a corner of a frame line or spline.
    if (!m_store || !m_store->GetPoint(pointId) || !IsCornerPt(pointId))
        return false;
    return m_sewEdge.SetSewEdgeCornerType(pointId, type, objectId, value);
}

bool CPiece::SetCornerData(const CPointF* pt, unsigned long type, int objectId, float value)
{
    return pt && SetCornerData(pt->GetID(), type, objectId, value);
}

bool CPiece::GetMulEdge(int id, MULEDGE* out) const
{
    return m_sewEdge.GetMulEdge(id, out);
}

bool CPiece::GetMulEdge(const CDataObj* obj, MULEDGE* out) const
{
    if (obj)
        return GetMulEdge(obj->GetID(), out);
    // A null object still resets the output, so the caller reads a defined value.
    if (out)
        out->Init();
    return false;
}

bool CPiece::SetMulEdge(int id, const MULEDGE* edge)
{
    // Only frame objects may carry multi-edge data.
    return IsFrameObj(id) && m_sewEdge.SetMulEdge(id, edge);
}

bool CPiece::SetMulEdge(const CDataObj* obj, const MULEDGE* edge)
{
    return obj && SetMulEdge(obj->GetID(), edge);
}

bool CPiece::RemoveMulEdge(int id)
{
    return m_sewEdge.RemoveMulEdge(id);
}

bool CPiece::RemoveMulEdge(const CDataObj* obj)
{
    return obj && RemoveMulEdge(obj->GetID());
}

bool CPiece::GetBoundBox(float& minX, float& minY, float& maxX, float& maxY) const
{
    if (!m_store)
        return false;
    // The first box found seeds the outputs, so no sentinel values are needed. With no box at all,
    // the outputs are left untouched.
    bool any = false;
    for (size_t i = 0; i < m_frame.GetCount(); ++i)
    {
        CDataObj* obj = m_store->GetObject(m_frame[i]);
        float x0, y0, x1, y1;
        if (!obj || !obj->GetBoundBox(x0, y0, x1, y1))
            continue;
        if (!any)
        {
            minX = x0;
            minY = y0;
            maxX = x1;
            maxY = y1;
            any = true;
            continue;
        }
        minX = std::min(minX, x0);
        minY = std::min(minY, y0);
        maxX = std::max(maxX, x1);
        maxY = std::max(maxY, y1);
    }
    return any;
}

// The objects chained end to end and read as one run of points; false, with
// no points, when they do not form one path.
static bool ChainPoints(CDataManage* store, const wxArrayInt& ids, wxArrayDouble& x, wxArrayDouble& y)
{
    x.Clear();
    y.Clear();
    CObjChain chain(store);
    for (size_t i = 0; i < ids.GetCount(); ++i)
        chain.AddObject(ids[i]);
    if (!chain.Sort())
        return false;
    chain.GetPoints(x, y);
    return true;
}

int CPiece::GetContour(bool frame, float scale, double** out) const
{
    // *out is null unless points are returned.
    if (!out)
        return 0;
    *out = nullptr;
    wxArrayDouble x, y;
    // false selects the hole list, whose objects are chained into one path.
    if (!ChainPoints(m_store, frame ? m_frame : m_hole, x, y))
        return 0;
    const size_t n = x.GetCount();
    if (n == 0)
        return 0;
    // Three doubles per vertex: x and y scaled, and z set to 0. The caller owns the array and
    // frees it with delete[]; for example, 4 points give 12 doubles.
    double* vertices = new double[3 * n];
    for (size_t i = 0; i < n; ++i)
    {
        vertices[3 * i] = x[i] * scale;
        vertices[3 * i + 1] = y[i] * scale;
        vertices[3 * i + 2] = 0;
    }
    *out = vertices;
    return int(n);
}

static bool FrameOutline(const CPiece& piece, CPolylineFBase& outline)
{
    const wxArrayInt& frame = piece.GetFrame();
    if (frame.IsEmpty())
        return false;
    // Any frame that is not empty returns true; one that does not chain into a path leaves the
    // outline empty.
    outline.Destroy();
    wxArrayDouble x, y;
    ChainPoints(piece.GetDM(), frame, x, y);
    for (size_t i = 0; i < x.GetCount(); ++i)
        outline.AddPoint(float(x[i]), float(y[i]));
    return true;
}

bool CPiece::PtInPiece(float x, float y) const
{
    // The cached outline spares chaining the frame on every call; m_hasFrame is false when the
    // piece had no frame objects.
    if (m_frameHold)
        return m_frameHold->m_hasFrame && m_frameHold->m_outline.PtInPoly(x, y);
    CPolylineFBase outline;
    return FrameOutline(*this, outline) && outline.PtInPoly(x, y);
}

// The previous hold is remembered so holds can nest; the newest one answers queries.
CPiece::FrameHold::FrameHold(const CPiece& piece) : m_piece(piece), m_previous(piece.m_frameHold)
{
    m_hasFrame = FrameOutline(piece, m_outline);
    // The first two frame objects, in frame order, that hold each point.
    const wxArrayInt& frame = piece.m_frame;
    for (size_t i = 0; piece.m_store && i < frame.GetCount(); ++i)
    {
        const CDataObj* obj = piece.m_store->GetObject(frame[i]);
        for (int k = 0; obj && k < obj->NumPoints(); ++k)
        {
            const CPointF* pt = obj->Point(k);
            if (!pt)
                continue;
            Edges& edges = m_cornerEdges[pt->GetID()];
            // entry records the last frame index that touched this point, so a point met twice in
            // one object counts that object once.
            if (edges.entry == i)
                continue;
            edges.entry = i;
            if (edges.first == -1)
                edges.first = frame[i];
            else if (edges.second == -1)
                edges.second = frame[i];
        }
    }
    // Installed only after the outline and map are complete, so a query made during construction
    // takes the uncached path.
    piece.m_frameHold = this;
}

CPiece::FrameHold::~FrameHold()
{
    // Restores the previous hold, so holds must end in reverse order of creation and must not
    // outlive the piece.
    m_piece.m_frameHold = m_previous;
}

bool CPiece::ObjectInPiece(CDataObj* obj) const
{
    CPolylineFBase outline;
    if (!obj || !FrameOutline(*this, outline))
        return false;
    // Sample points stand in for the object: each must lie inside the outline or on a frame
    // object, and a single sample doing neither fails it.
    std::vector<std::pair<float, float>> samples;
    const int n = obj->NumPoints();
    auto add = [&](const CPointF* p) {
        if (p)
            samples.emplace_back(p->x(), p->y());
    };
    if (obj->IsLine())
    {
        const CPointF* a = obj->Point(0);
        const CPointF* b = obj->Point(1);
        if (!a || !b)
            return false;
        add(a);
        samples.emplace_back((a->x() + b->x()) / 2, (a->y() + b->y()) / 2);
        add(b);
    }
    else if (obj->IsSpline())
    {
        for (int i = 0; i < n; ++i)
        {
            add(obj->Point(i));
            // A two-point spline also gets its midpoint, so it has three samples like a line.
            if (n == 2 && i == 0 && obj->Point(0) && obj->Point(1))
                samples.emplace_back((obj->Point(0)->x() + obj->Point(1)->x()) / 2,
                                     (obj->Point(0)->y() + obj->Point(1)->y()) / 2);
        }
    }
    else if (obj->IsCircle())
    {
        const CPointF* c = obj->Point(0);
        if (!c)
            return false;
        const double r = std::fabs(static_cast<const CCircle*>(obj)->GetR());
        // Ten samples around the circle, each a tenth of a full turn from the last.
        for (int k = 0; k < 10; ++k)
            samples.emplace_back(float(c->x() + r * std::cos(k * 0.6283185307179586)),
                                 float(c->y() + r * std::sin(k * 0.6283185307179586)));
    }
    else
        return false;
    for (const auto& s : samples)
    {
        if (outline.PtInPoly(s.first, s.second))
            continue;
        bool onFrame = false;
        for (size_t i = 0; i < m_frame.GetCount() && !onFrame; ++i)
        {
            CDataObj* edge = m_store->GetObject(m_frame[i]);
            onFrame = edge && edge->PtOnObject(s.first, s.second);
        }
        if (!onFrame)
            return false;
    }
    return true;
}

float CPiece::GetArea() const
{
    if (m_frame.IsEmpty() || !m_store)
        return 0;
    auto area = [&](const wxArrayInt& ids) -> float {
        wxArrayDouble x, y;
        if (!ChainPoints(m_store, ids, x, y))
            return 0.0f;
        std::vector<float> xs(x.begin(), x.end()), ys(y.begin(), y.end());
        return CMathOp::PolygonArea(xs.data(), ys.data(), int(xs.size()));
    };
    // Example: a frame of area 100 and a hole of area 20 give 80. Holes are chained into one path,
    // and a list that does not chain contributes 0.
    return area(m_frame) - area(m_hole);
}

float CPiece::GetPerimeter() const
{
    float total = 0;
    // Missing objects and a missing store add nothing.
    for (size_t i = 0; i < m_frame.GetCount(); ++i)
        if (CDataObj* obj = m_store ? m_store->GetObject(m_frame[i]) : nullptr)
            total += obj->GetLength();
    return total;
}

bool CPiece::CanSplit(CDataObj* cut) const
{
    // Only a line or spline that is not itself a frame or hole object can cut.
    if (!cut || !m_store || !(cut->IsLine() || cut->IsSpline()) || IsFrameObj(cut) || IsHoleObj(cut))
        return false;
    std::vector<std::pair<float, float>> recorded;
    int total = 0;
    for (size_t i = 0; i < m_frame.GetCount(); ++i)
    {
        CDataObj* edge = m_store->GetObject(m_frame[i]);
        if (!edge)
            continue;
        float x = 0, y = 0;
        // The crossing counts from each frame edge are summed. An edge whose crossing lies where
        // one was already counted, such as a corner shared by two edges, is skipped.
        const int c = edge->Cross(cut, x, y, false);
        if (c <= 0)
            continue;
        bool seen = false;
        for (const auto& r : recorded)
            if (CMathOp::Dist(r.first, r.second, x, y) < CMathOp::Tolerance)
                seen = true;
        if (seen)
            continue;
        recorded.emplace_back(x, y);
        total += c;
    }
    // Example: a cut entering through one edge and leaving through another gives 2, which means it
    // runs across the piece.
    return total > 1;
}

bool CPiece::CanSplit(int id) const
{
    return m_store && CanSplit(m_store->GetObject(id));
}

int CPiece::GetAllPoints(wxArrayInt& out) const
{
    out.Clear();
    if (!m_store)
        return 0;
    wxArrayInt ids;
    // Points of all three lists are gathered by the store, and its count is what is returned.
    for (const wxArrayInt* list : {&m_frame, &m_inner, &m_hole})
        for (size_t i = 0; i < list->GetCount(); ++i)
            ids.Add((*list)[i]);
    return m_store->GetObjsPts(ids, &out);
}


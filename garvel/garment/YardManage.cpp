/*
 * Keeps the owned list of one garment's grading rules and runs them. Rules are found by target
 * key: keys of 0 and up name points of the base size, and negative keys name flags (a flag's index
 * in the base size's flag group minus CYardMethod::FlagKeyBase). A new rule can be derived by
 * measuring, in each size's store from the garment's action list, how far a point or flag lies
 * from where it lies in the base size. Its step texts come from the first size that differs.
 * DoYard applies the rules in list order and then rebuilds seams, and Save, Load and LoadCad1 move
 * the list through a CMemFile.
 */
#include "garvel/garment/YardManage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/YardMethod.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/FlagBase.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"

namespace {
// Offsets and steps smaller than this in magnitude count as zero in SetStepTexts.
constexpr float kTolerance = 0.00001f;
// The shortest rule record: a target and a method byte of 0.
constexpr int kMinRuleBytes = 5;
} // namespace

// The CYardMethod copy constructor keeps the source's owner, so m_owner of each copy is pointed at
// this manager here.
CYardManage::CYardManage(const CYardManage& other) : m_garment(other.m_garment)
{
    for (const CYardMethod* rule : other.m_rules)
    {
        CYardMethod* copy = new CYardMethod(*rule);
        copy->m_owner = this;
        m_rules.push_back(copy);
    }
}

CYardManage& CYardManage::operator=(const CYardManage& other)
{
    if (this == &other)
        return *this;
    // The copy is built before Destroy, so every rule of other is duplicated before any rule here
    // is freed. Its rules then move in by swap, and the temporary destructs holding the empty
    // list.
    CYardManage copy(other);
    Destroy();
    m_garment = other.m_garment;
    m_rules.swap(copy.m_rules);
    // The copies were bound to the temporary by its copy constructor, so they are pointed back at
    // this manager.
    for (CYardMethod* rule : m_rules)
        rule->m_owner = this;
    return *this;
}

CYardManage::~CYardManage()
{
    Destroy();
}

// Takes ownership: Destroy and the destructor delete the rule later.
CYardMethod* CYardManage::Add(CYardMethod* rule)
{
    m_rules.push_back(rule);
    return rule;
}

void CYardManage::Destroy()
{
    for (CYardMethod* rule : m_rules)
        delete rule;
    m_rules.clear();
}

int CYardManage::GetIndex(const CYardMethod* rule) const
{
    for (size_t i = 0; i < m_rules.size(); ++i)
        if (m_rules[i] == rule)
            return int(i);
    return -1;
}

CYardMethod* CYardManage::FromIndex(int i) const
{
    return i >= 0 && i < GetCount() ? m_rules[size_t(i)] : nullptr;
}

CActionList* CYardManage::GetHistory() const
{
    return m_garment ? m_garment->GetActionList() : nullptr;
}

CDataManage* CYardManage::GetBaseStore() const
{
    CActionList* history = GetHistory();
    return history ? history->GetDM(history->GetBaseSize()) : nullptr;
}

CYardMethod* CYardManage::GetYard(int key) const
{
    // Linear search in list order. A target that holds only alignment rules answers null.
    for (CYardMethod* rule : m_rules)
        if (rule->m_target == key && rule->GetMethod() != CYardMethod::ALIGN)
            return rule;
    return nullptr;
}

CYardMethod* CYardManage::GetYard(const CPointF* pt) const
{
    return pt ? GetYard(pt->GetID()) : nullptr;
}

CFlagBase* CYardManage::GradedFlag(int key) const
{
    // Only negative keys are flag keys. Adding FlagKeyBase turns the key back into the flag's
    // index in the base store's flag group, the inverse of the key computed in
    // GenYard(CFlagBase*).
    CDataManage* base = key < 0 ? GetBaseStore() : nullptr;
    CFlagBase* flag = base ? base->GetFlags().GetFlag(key + CYardMethod::FlagKeyBase) : nullptr;
    return flag && (flag->IsNormal() || flag->IsCutter()) ? flag : nullptr;
}

CYardMethod* CYardManage::NewYard(int key)
{
    // An existing rule is reused, so a target never gets a second non-alignment rule through this
    // call.
    if (CYardMethod* rule = GetYard(key))
        return rule;
    // A flag is graded only as a notch or a cut flag of the base size.
    if (key < 0 && !GradedFlag(key))
        return nullptr;
    return Add(new CYardMethod(this, key));
}

CYardMethod* CYardManage::NewYard(const CPointF* pt)
{
    return pt ? NewYard(pt->GetID()) : nullptr;
}

CYardMethod* CYardManage::NewAlignYard(int key)
{
    return NewAlignYard(key, key);
}

CYardMethod* CYardManage::NewAlignYard(int key, int ref)
{
    // No lookup is made, so every call appends a further rule, with ref kept in param 0.
    CYardMethod* rule = Add(new CYardMethod(this, key));
    rule->SetMethod(CYardMethod::ALIGN);
    rule->SetParam(0, ref);
    return rule;
}

CYardMethod* CYardManage::GenYard(int key, int objectA, int objectB)
{
    // Flag keys are not measured here; they get a fresh rule through NewYard, which is null for a
    // flag that is no notch or cut flag.
    if (key < 0)
        return NewYard(key);
    CDataManage* base = GetBaseStore();
    const CPointF* p = base ? base->GetPoint(key) : nullptr;
    if (!p)
        return nullptr;
    if (CYardMethod* rule = GetYard(key))
        return rule;
    // Appended directly, not through NewYard. The constructor built the table with a row per size
    // in size-grid order, which is why row index i is compared with the base column index b.
    CYardMethod* rule = new CYardMethod(this, key);
    m_rules.push_back(rule);

    CActionList* history = GetHistory();
    CGrid* sizes = m_garment->GetSizeGrid();
    const wxString baseSize = history->GetBaseSize();
    const int b = sizes->GetColumnIndex(baseSize);
    CGrid& table = rule->m_table;
    const float px = p->x(), py = p->y();
    // Each row gets that size's position minus the base position. Example: base point at (10, 4)
    // and a larger size's position at (10.6, 4.2) give that row 0.6 and 0.2.
    for (int i = 0; i < table.GetRowCount(); ++i)
    {
        if (i == b)
        {
            table.SetAsFloat(i, 0, 0);
            table.SetAsFloat(i, 1, 0);
            continue;
        }
        CDataManage* store = history->GetDM(table.GetRow(i)->GetName());
        float x = 0, y = 0;
        bool found = false;
        if (store)
        {
            CDataObj* a = store->GetObject(objectA);
            CDataObj* c = store->GetObject(objectB);
            // The crossing of the two objects wins when Cross answers above 0; otherwise the point
            // with the same key in that size is used.
            if (a && c && a->Cross(c, x, y, true) > 0)
                found = true;
            else if (const CPointF* q = store->GetPoint(key))
            {
                x = q->x();
                y = q->y();
                found = true;
            }
        }
        // One size with neither a crossing nor the point clears the whole table and stops
        // measuring. The rule stays in the list, and SetStepTexts then runs on the cleared table.
        if (!found)
        {
            table.CleanData();
            break;
        }
        table.SetAsFloat(i, 0, x - px);
        table.SetAsFloat(i, 1, y - py);
    }

    // With vertical true, both the x and the y step text are derived.
    SetStepTexts(rule, b, true);
    return rule;
}

void CYardManage::SetStepTexts(CYardMethod* rule, int b, bool vertical)
{
    CGrid& table = rule->m_table;
    const int last = table.GetRowCount() - 1;
    // Only the first row off the base whose step is not zero sets the texts, then the loop stops.
    // With b below 0, nothing is set.
    for (int i = 0; i < table.GetRowCount() && b >= 0; ++i)
    {
        if (i == b)
            continue;
        // The offset is divided by the number of sizes between the row and the base. Example: base
        // row 2 and row 0 holding x offset -1.0 give a step of -0.5, flipped below to 0.5 and
        // written as "0.500".
        const float steps = float(std::abs(i - b));
        float sx = table.GetAsFloat(i, 0) / steps;
        float sy = vertical ? table.GetAsFloat(i, 1) / steps : 0.0f;
        if (std::fabs(sx) < kTolerance && std::fabs(sy) < kTolerance)
            continue;
        // Rows before the base have their sign flipped, unless the base is the last row, where the
        // sign is kept.
        if (i < b && b != last)
        {
            sx = -sx;
            sy = -sy;
        }
        // A zero component leaves its text as it was.
        if (std::fabs(sx) >= kTolerance)
            rule->SetX(wxString::Format("%.3f", sx));
        if (std::fabs(sy) >= kTolerance)
            rule->SetY(wxString::Format("%.3f", sy));
        break;
    }
}

CYardMethod* CYardManage::GenYard(CFlagBase* flag)
{
    CDataManage* base = GetBaseStore();
    // Only notch and cut flags of the base store whose edge exists and has a first point get a
    // rule.
    if (!flag || !base || !(flag->IsNormal() || flag->IsCutter()))
        return nullptr;
    CDataObj* obj = base->GetObject(flag->GetEdge());
    const int index = base->GetFlags().GetFlagIndex(flag);
    if (!obj || index < 0 || obj->NumPoints() < 1 || !obj->Point(0))
        return nullptr;
    // The flag's key is its index minus FlagKeyBase, undone again by GradedFlag.
    const int key = index - CYardMethod::FlagKeyBase;
    if (CYardMethod* rule = GetYard(key))
        return rule;
    // Where along its edge the flag stands, from the edge's start.
    auto lengthTo = [](CFlagBase* f, CDataObj* edge, float& length) {
        float x = 0, y = 0, t = 0;
        if (!f->GetPos(x, y, false))
            return false;
        // The length is the edge's total length times the parameter of the edge point nearest the
        // flag's position. The lambda answers false when the flag reports no position.
        edge->GetNearestPt(x, y, t);
        length = edge->GetLength() * t;
        return true;
    };
    float l0 = 0;
    if (!lengthTo(flag, obj, l0))
        return nullptr;
    // Param 0 is the edge's first point and param 1 is the edge itself, so the rule measures along
    // the edge from its start.
    CYardMethod* rule = Add(new CYardMethod(this, key));
    rule->SetMethod(CYardMethod::SEGMENT_LENGTH);
    rule->SetParam(0, obj->Point(0)->GetID());
    rule->SetParam(1, obj->GetID());

    CActionList* history = GetHistory();
    CGrid* sizes = m_garment->GetSizeGrid();
    const int b = sizes->GetColumnIndex(history->GetBaseSize());
    CGrid& table = rule->m_table;
    // The flag with the same index in each size gives its row that length minus the base length
    // l0. The base row, sizes without a store, and flags that are missing, of another kind or
    // without an edge all give 0. Example: base length 12.0 and a larger size at 12.8 give that
    // row 0.8.
    for (int i = 0; i < table.GetRowCount(); ++i)
    {
        float length = 0;
        CDataManage* store = i == b ? nullptr : history->GetDM(table.GetRow(i)->GetName());
        CFlagBase* sized = store ? store->GetFlags().GetFlag(index) : nullptr;
        CDataObj* edge = sized && (sized->IsNormal() || sized->IsCutter()) ? store->GetObject(sized->GetEdge()) : nullptr;
        table.SetAsFloat(i, 0, edge && lengthTo(sized, edge, length) ? length - l0 : 0.0f);
    }
    // Horizontal only: a length has one component, kept in column 0.
    SetStepTexts(rule, b, false);
    return rule;
}

CYardMethod* CYardManage::GenYard(const CPointF* pt)
{
    return pt ? GenYard(pt->GetID(), -1, -1) : nullptr;
}

CYardMethod* CYardManage::ForceGenYard(int key)
{
    // Rules of the target met before its first normal rule are deleted, alignment rules included.
    // Rules after the normal one are kept. The index is not advanced after an erase, since the
    // next rule slides into place.
    for (size_t i = 0; i < m_rules.size();)
    {
        CYardMethod* rule = m_rules[i];
        if (rule->m_target != key)
        {
            ++i;
            continue;
        }
        if (rule->GetMethod() == CYardMethod::NORMAL)
            return rule;
        delete rule;
        m_rules.erase(m_rules.begin() + long(i));
    }
    // No normal rule was found, so every rule of the target is gone, and GenYard makes one with -1
    // for both objects.
    return GenYard(key, -1, -1);
}

CYardMethod* CYardManage::ForceGenYard(const CPointF* pt)
{
    return pt ? ForceGenYard(pt->GetID()) : nullptr;
}

CYardMethod* CYardManage::CopyYard(int from, int to)
{
    CYardMethod* source = GetYard(from);
    if (!source)
        return nullptr;
    CYardMethod* target = NewYard(to);
    if (!target)
        return nullptr;
    // Part 1 copies everything but the target. NewYard may have returned an existing rule, which
    // is overwritten.
    return &target->Copy(*source, 1);
}

bool CYardManage::DeleteYard(int key, bool renumber)
{
    bool deleted = false;
    for (size_t i = 0; i < m_rules.size();)
    {
        if (m_rules[i]->m_target == key)
        {
            delete m_rules[i];
            m_rules.erase(m_rules.begin() + long(i));
            deleted = true;
        }
        else
            ++i;
    }
    // Example: deleting key -5 turns a rule of -3 into -4 and leaves -7 alone. ReplacePt also
    // changes that rule's point params that equal its old key.
    if (renumber && key < 0)
        for (CYardMethod* rule : m_rules)
            if (rule->m_target < 0 && rule->m_target > key)
                rule->ReplacePt(rule->m_target, rule->m_target - 1);

    // Only point keys reach this step: a base point carrying a yard mark has it turned off.
    CDataManage* base = key >= 0 ? GetBaseStore() : nullptr;
    CPointF* pt = base ? base->GetPoint(key) : nullptr;
    if (pt && pt->GetYardType() > 0)
    {
        const int type = pt->GetYardType();
        pt->EnableYard(0);
        if (type == 2)
        {
            // A point put into curves only to carry its rule leaves them. The
            // point itself goes with its last curve: look it up anew.
            wxArrayInt users;
            base->GetObjsUsePt(key, users);
            for (size_t i = 0; i < users.GetCount(); ++i)
            {
                CDataObj* obj = base->GetObject(users[i]);
                CPointF* p = base->GetPoint(key);
                if (!obj || !obj->IsSpline() || !p)
                    continue;
                CSpline* spline = static_cast<CSpline*>(obj);
                const int at = spline->GetPointIndex(p);
                // Only inner points are taken out; a curve's first and last points stay.
                if (at > 0 && at < spline->GetPointCount() - 1)
                    spline->DeletePoint(at);
            }
            // Counts as a deletion even when no rule of the key existed.
            deleted = true;
        }
    }
    return deleted;
}

void CYardManage::Append(CYardManage* other)
{
    if (!other || other == this)
        return;
    // The other list as it stands: rules made here must not be walked.
    const std::vector<CYardMethod*> rules = other->m_rules;
    for (const CYardMethod* rule : rules)
    {
        // Matched by target only. An alignment rule of the other manager therefore lands on the
        // non-alignment rule of its target here.
        CYardMethod* mine = GetYard(rule->GetPoint());
        if (!mine)
            mine = NewYard(rule->GetPoint());
        // operator= leaves the receiving rule's owner and saved axes in place, so mine stays bound
        // to this manager.
        if (mine)
            *mine = *rule;
    }
}

bool CYardManage::DeleteYard(const CPointF* pt)
{
    return pt && DeleteYard(pt->GetID(), false);
}

void CYardManage::ReplacePt(int oldId, int newId)
{
    for (CYardMethod* rule : m_rules)
        rule->ReplacePt(oldId, newId);
}

void CYardManage::ReplaceEdge(int oldId, int newId)
{
    for (CYardMethod* rule : m_rules)
        rule->ReplaceEdge(oldId, newId);
}

bool CYardManage::IsOnPiece(const CYardMethod* rule, const CPiece* piece) const
{
    if (!piece)
        return false;
    // A point rule lies on the piece when the piece holds its target point.
    if (!rule->IsFlagYard())
        return piece->IsPiecePt(rule->GetPoint());
    // A flag lies on the piece when its store has it on one of the piece's
    // objects.
    CDataManage* store = piece->GetDM();
    const CFlagBase* flag = store ? store->GetFlags().GetFlag(rule->GetFlag()) : nullptr;
    CDataObj* obj = flag ? store->GetObject(flag->GetEdge()) : nullptr;
    return obj && piece->IsPieceObj(obj);
}

void CYardManage::RotatePieceYard(CPiece* piece, float degrees)
{
    for (CYardMethod* rule : m_rules)
        if (IsOnPiece(rule, piece))
            rule->Rotate(degrees);
}

void CYardManage::MirrorPieceYard(CPiece* piece, float x, float y)
{
    for (CYardMethod* rule : m_rules)
        if (IsOnPiece(rule, piece))
            rule->Mirror(x, y);
}

void CYardManage::RepairYard(CGrid* sizeTable)
{
    for (CYardMethod* rule : m_rules)
        rule->RepairYard(sizeTable);
}

void CYardManage::ChangeUnit(UNIT from, UNIT to)
{
    for (CYardMethod* rule : m_rules)
        rule->ChangeUnit(from, to);
}

void CYardManage::DoYard()
{
    // The list is moved out and rebuilt one rule at a time, each rule pushed back just before it
    // runs. While a rule's DoYard runs, the list therefore holds only that rule and the earlier
    // ones.
    std::vector<CYardMethod*> rules;
    rules.swap(m_rules);
    for (CYardMethod* rule : rules)
    {
        m_rules.push_back(rule);
        rule->DoYard();
    }

    CActionList* history = GetHistory();
    CGrid* sizes = m_garment ? m_garment->GetSizeGrid() : nullptr;
    if (!history || !sizes)
        return;
    // The size grid's last column is passed over, as in the rule tables built by CYardMethod. Each
    // size's store is looked up by its column name.
    for (int c = 0; c + 1 < sizes->GetColumnCount(); ++c)
    {
        CDataManage* store = history->GetDM(sizes->GetColumn(c)->GetName());
        if (!store)
            continue;
        // Each piece whose frame holds a point rule's target has its seam rebuilt once per size.
        // Flag rules, and rules on points off the frame, cause no rebuild.
        std::vector<CPiece*> graded;
        for (CYardMethod* rule : m_rules)
        {
            CPiece* piece = nullptr;
            if (rule->IsFlagYard() || !store->GetPM()->IsPiecePt(rule->GetPoint(), &piece) || !piece)
                continue;
            if (piece->IsFramePt(rule->GetPoint()) && std::find(graded.begin(), graded.end(), piece) == graded.end())
                graded.push_back(piece);
        }
        for (CPiece* piece : graded)
            CActionList::UpdateSewEdge(piece);
    }
}

bool CYardManage::Save(CMemFile* file) const
{
    if (!file)
        return false;
    // The count goes first, so ReadRules can check it against the bytes left.
    file->Write(int32_t(m_rules.size()));
    for (const CYardMethod* rule : m_rules)
        rule->Save(file);
    return true;
}

bool CYardManage::ReadRules(CMemFile* file, bool keep)
{
    // A block that ends before its count holds no rules.
    if (file->IsEOF())
        return true;
    int32_t count = 0;
    // Every record takes at least kMinRuleBytes, so a count needing more than the remaining bytes
    // is refused before anything is allocated. Example: 12 bytes left and a count of 3 need 15,
    // which is more than 12, so the answer is false.
    if (!file->Read(count) || count < 0 || int64_t(count) * kMinRuleBytes > int64_t(file->GetLength()) - file->GetPos())
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        // Each rule is made under this manager's garment, so its table has a row per current size
        // before Load reads the stored table. unique_ptr frees a rule that fails or is not kept. A
        // failure part-way leaves the rules already kept in the list.
        std::unique_ptr<CYardMethod> rule(new CYardMethod(this, -1));
        if (!rule->Load(file))
            return false;
        if (keep)
            m_rules.push_back(rule.release());
    }
    return true;
}

bool CYardManage::Load(CMemFile* file)
{
    if (!file)
        return false;
    Destroy();
    if (ReadRules(file, true))
        return true;
    // A refused block must leave no rules, so the partly filled list is cleared again.
    Destroy();
    return false;
}

bool CYardManage::LoadCad1(CMemFile* file)
{
    if (!file)
        return false;
    Destroy();
    // With keep false, the old records are only checked and skipped.
    if (!ReadRules(file, false))
        return false;
    CGrid* sizes = m_garment ? m_garment->GetSizeGrid() : nullptr;
    CDataManage* base = GetBaseStore();
    // With fewer than two sizes or no base store, the answer is true with an empty list.
    if (!sizes || sizes->GetColumnCount() - 1 < 2 || !base)
        return true;
    wxArrayString pieces;
    base->GetPiecesName(&pieces);
    for (size_t k = 0; k < pieces.GetCount(); ++k)
    {
        const CPiece* piece = base->GetPiece(pieces[k]);
        wxArrayInt objects;
        // Frame, hole and inner objects all count. Each of their points gets a measured rule
        // unless it already has one.
        for (const wxArrayInt* list : {&piece->GetFrame(), &piece->GetHole(), &piece->GetInner()})
            for (size_t i = 0; i < list->GetCount(); ++i)
                objects.Add((*list)[i]);
        wxArrayInt points;
        base->GetObjsPts(objects, &points);
        for (size_t i = 0; i < points.GetCount(); ++i)
            if (!GetYard(points[i]))
                GenYard(base->GetPoint(points[i]));
        CFlagGroup& flags = base->GetFlags();
        for (int i = 0; i < flags.GetCount(); ++i)
        {
            CFlagBase* flag = flags.GetFlag(i);
            if (!(flag->IsNormal() || flag->IsCutter()))
                continue;
            CDataObj* obj = base->GetObject(flag->GetEdge());
            // Flags on any object of this piece get a segment-length rule; GenYard returns the
            // existing rule for a flag met before.
            if (obj && piece->IsPieceObj(obj))
                GenYard(flag);
        }
    }
    return true;
}

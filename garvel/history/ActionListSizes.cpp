// The sizes follow the size table; units, grading and free-hand conversion.
#include <algorithm>
#include <vector>

#include "garvel/drawing/Circle.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/YardManage.h"
#include "garvel/garment/YardMethod.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/FlagBase.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "garvel/piece/PtGenMethod.h"

// Drops all stored data, then takes the base size from the size table's primary column, or an
// empty name when there is no owner or no size table. Each name from GetSizeNames gets a fresh,
// empty store.
void CActionList::GenNewData()
{
    Destroy();
    CGrid* table = m_owner ? m_owner->GetSizeGrid() : nullptr;
    m_baseSize = table ? table->GetPrimary(false) : wxString();
    m_curSize = m_baseSize;
    const wxArrayString sizes = GetSizeNames();
    for (size_t i = 0; i < sizes.GetCount(); ++i)
        EnterSize(sizes[i], new CDataManage(m_owner));
}

void CActionList::ChangeSizeGrid()
{
    CGrid* table = m_owner ? m_owner->GetSizeGrid() : nullptr;
    if (!table)
        return;
    // The old base store is fetched before m_baseSize changes, so that a renamed base size can
    // have its geometry copied into the new store.
    CDataManage* oldBase = GetDM(m_baseSize);
    m_baseSize = table->GetPrimary(false);
    m_curSize = m_baseSize;
    // Stores may be deleted below, so no cached point may outlive them.
    m_lastPoint = nullptr;
    if (!GetDM(m_baseSize))
    {
        CDataManage* store = new CDataManage(m_owner);
        EnterSize(m_baseSize, store);
        // A renamed base size keeps its geometry.
        if (oldBase)
            store->CopyData(oldBase);
    }

    const wxArrayString sizes = GetSizeNames();
    // Names are gathered first and deleted afterwards, so that m_sizes is not changed while it is
    // being walked.
    std::vector<wxString> gone;
    for (auto& entry : m_sizes)
        if (sizes.Index(entry.first, true) == wxNOT_FOUND)
            gone.push_back(entry.first);
    for (const wxString& name : gone)
        DeleteData(name);
    for (size_t i = 0; i < sizes.GetCount(); ++i)
        if (!GetDM(sizes[i]))
            EnterSize(sizes[i], new CDataManage(m_owner));

    // Each record whose step type has a refit handler is rewritten against the new size table.
    // DoAdjustSplineLen, for example, repairs its number table and writes its payload back; the
    // geometry is not touched.
    for (RECORD* record : m_records)
    {
        const StepType* step = GetStepType(record->type);
        if (step && step->refit)
        {
            try
            {
                (this->*step->refit)(record, true);
            }
            catch (...)
            {
                // A record that cannot be re-fitted keeps its payload.
            }
        }
    }
    // The yard rules are repaired last, after the size stores and the records match the new table.
    m_yards->RepairYard(table);
}

// Makes the columns of table follow the first GetColumnCount()-1 columns of sizeTable, in order,
// by name and primary flag. A size table with 4 columns leaves table with 3 columns. It does
// nothing when either table is missing or both are the same table.
void CActionList::RepairYard(CGrid* sizeTable, CGrid* table)
{
    if (!sizeTable || !table || sizeTable == table)
        return;
    const int sizes = sizeTable->GetColumnCount() > 0 ? sizeTable->GetColumnCount() - 1 : 0;

    // Surplus columns are removed from index `sizes` on, one at a time and by name.
    while (table->GetColumnCount() > sizes)
    {
        CColumn* surplus = table->GetColumn(sizes);
        // A table read from a file may hold a name twice, and then the name
        // may lead to another column: the one to go gets a name of its own.
        if (table->GetColumnIndex(surplus->GetName()) != sizes)
        {
            // The name is grown from "~" to "~~" and so on until no column holds it.
            wxString unique = "~";
            while (table->GetColumnIndex(unique) >= 0)
                unique += "~";
            surplus->SetName(unique);
        }
        const int before = table->GetColumnCount();
        table->RemoveColumn(surplus->GetName());
        // If removal did not shrink the table, the loop stops instead of spinning forever.
        if (table->GetColumnCount() == before)
            break;
    }

    // Existing columns are renamed in place by position, and missing ones are appended.
    for (int i = 0; i < sizes; ++i)
    {
        const CColumn* size = sizeTable->GetColumn(i);
        CColumn* column = table->GetColumn(i);
        if (column)
            column->SetName(size->GetName());
        else
        {
            column = table->AddColumn(size->GetName(), size->GetWidth());
            // The size table holds a name only once; should it not, the name
            // is in the table already and there is no column to fill.
            if (column->GetIndex() != i)
                continue;
            column->SetDataType(size->GetDataType());
            // A new size starts from the value of the size before it.
            for (int r = 0; r < table->GetRowCount(); ++r)
            {
                // Column 0 is filled with zero. Any later new column copies each row from the
                // column before it; a new column 2 takes row r's value from column 1.
                if (i == 0)
                    table->SetAsFloat(r, i, 0);
                else
                    table->SetAsVariant(r, i, table->GetAsVariant(r, i - 1));
            }
        }
        // The primary flag mirrors the size table's flag, for both renamed and new columns.
        column->SetAsPrimary(size->IsPrimary());
    }
}

void CActionList::RepairTable(CGrid& table)
{
    RepairYard(m_owner ? m_owner->GetSizeGrid() : nullptr, &table);
}

void CActionList::RepairMethod(CPtGenMethod& method)
{
    // Hands RepairYard, with the current size table, to the method so that it can repair the
    // tables it holds.
    method.RepairYard(&CActionList::RepairYard, m_owner ? m_owner->GetSizeGrid() : nullptr);
}

void CActionList::ChangeUnit(UNIT from, UNIT to)
{
    // The history is dropped before converting, so no undo step can bring back values in the old
    // unit. SaveUndo then records the converted state as the new start.
    m_undo.Destroy();
    m_yards->ChangeUnit(from, to);
    for (auto& entry : m_sizes)
        entry.second->ChangeUnit(from, to);
    SaveUndo();
}

// A non-negative key is a point id in the base store. A negative key is a flag key that is shifted
// by CYardMethod::FlagKeyBase to get the flag id. The result is null without a base store or when
// no piece holds the target.
CPiece* CActionList::PieceOfTarget(int key) const
{
    CDataManage* base = GetDM(m_baseSize);
    if (!base)
        return nullptr;
    CPiece* piece = nullptr;
    if (key >= 0)
        return base->GetPM()->IsPiecePt(key, &piece) ? piece : nullptr;
    // A notch or cut flag touches the piece of the object it sits on.
    const CFlagBase* flag = base->GetFlags().GetFlag(key + CYardMethod::FlagKeyBase);
    if (!flag || !(flag->IsNormal() || flag->IsCutter()))
        return nullptr;
    return base->IsPieceObj(flag->GetEdge(), &piece) ? piece : nullptr;
}

void CActionList::DoYard(const wxArrayInt& keys)
{
    // Piece names are de-duplicated, so each piece is refreshed once however many of its targets
    // are listed.
    wxArrayString pieces;
    for (size_t i = 0; i < keys.GetCount(); ++i)
        if (CPiece* piece = PieceOfTarget(keys[i]))
            if (pieces.Index(piece->GetName(), true) == wxNOT_FOUND)
                pieces.Add(piece->GetName());
    for (size_t i = 0; i < pieces.GetCount(); ++i)
        RefreshPieceData(pieces[i]);
    SaveUndo();
}

void CActionList::DoDeleteYard(const wxArrayInt& keys)
{
    wxArrayString pieces;
    for (size_t i = 0; i < keys.GetCount(); ++i)
    {
        // Keys with no yard rule are skipped, and they add no piece to refresh.
        if (!m_yards->GetYard(keys[i]))
            continue;
        if (CPiece* piece = PieceOfTarget(keys[i]))
            if (pieces.Index(piece->GetName(), true) == wxNOT_FOUND)
                pieces.Add(piece->GetName());
        m_yards->DeleteYard(keys[i], false);
    }
    for (size_t i = 0; i < pieces.GetCount(); ++i)
        RefreshPieceData(pieces[i]);
    SaveUndo();
}

// Copies the named piece from the base store into every other store, then re-runs the yard rules
// that target that piece in the base, and then updates the seams of the copies. The copy runs even
// when the base has no such piece; only the rule and seam steps are skipped then.
void CActionList::RefreshPieceData(const wxString& name)
{
    CDataManage* base = GetDM(m_baseSize);
    if (!base)
        return;
    CPiece* basePiece = base->GetPiece(name);
    m_lastPoint = nullptr;
    for (auto& entry : m_sizes)
        if (entry.second != base)
            entry.second->CopyPieceData(base, name);
    if (!basePiece)
        return;

    std::vector<CYardMethod*>& list = m_yards->GetAllYards();
    std::vector<CYardMethod*> rules;
    // The rule list is emptied and refilled one rule at a time before each rule runs. While a rule
    // runs, the list holds only that rule and the ones before it.
    rules.swap(list);
    for (CYardMethod* rule : rules)
    {
        list.push_back(rule);
        bool inPiece = false;
        // A point rule applies when its point exists in the base and belongs to the piece. A flag
        // rule applies when its flag is normal or a cutter and sits on an object of the piece.
        if (!rule->IsFlagYard())
            inPiece = base->GetPoint(rule->GetPoint()) && basePiece->IsPiecePt(rule->GetPoint());
        else if (const CFlagBase* flag = base->GetFlags().GetFlag(rule->GetFlag()))
        {
            CDataObj* obj = base->GetObject(flag->GetEdge());
            inPiece = (flag->IsNormal() || flag->IsCutter()) && obj && basePiece->IsPieceObj(obj);
        }
        if (inPiece)
            rule->DoYard();
    }
    // Seams are updated only after the rules have moved the points.
    for (auto& entry : m_sizes)
        if (entry.second != base)
            if (CPiece* piece = entry.second->GetPiece(name))
                UpdateSewEdge(piece);
}

void CActionList::RefreshAllData()
{
    // With an action list, every record is replayed once for each size. The undo history, the
    // shown size and m_curIndex are saved first and restored afterwards; m_curIndex is reset after
    // each Run. Without an action list, the base geometry is copied wholesale into the other
    // stores.
    if (m_owner && m_owner->IsUseActList())
    {
        const CUndo undo = m_undo;
        m_undo.Destroy();
        const wxString shown = m_curSize;
        const int index = m_curIndex;
        std::vector<wxString> names;
        for (auto& entry : m_sizes)
            names.push_back(entry.first);
        for (const wxString& name : names)
        {
            m_curSize = name;
            Run();
            m_curIndex = index;
        }
        m_curSize = shown;
        m_undo = undo;
    }
    else
    {
        CDataManage* base = GetDM(m_baseSize);
        m_lastPoint = nullptr;
        if (base)
            for (auto& entry : m_sizes)
                if (entry.second != base)
                    entry.second->CopyData(base);
    }
    m_yards->DoYard();
    SaveUndo();
}

// Returns false unless the action list is in use. The list is switched off before RefreshAllData
// runs, so the refresh takes the copy branch rather than replaying records that have just been
// freed.
bool CActionList::ConvertToFreehand()
{
    if (!m_owner || !m_owner->IsUseActList())
        return false;
    m_undo.Destroy();
    m_owner->UseActList(false);
    FreeRecordsAfter(-1);
    m_curIndex = -1;

    if (CDataManage* base = GetDM(m_baseSize))
    {
        wxArrayString pieces;
        base->GetPiecesName(&pieces);
        for (size_t k = 0; k < pieces.GetCount(); ++k)
        {
            const CPiece* piece = base->GetPiece(pieces[k]);
            // Every frame, hole and inner object of every base piece gets a yard rule at its first
            // point and at its last point.
            for (const wxArrayInt* list : {&piece->GetFrame(), &piece->GetHole(), &piece->GetInner()})
                for (size_t i = 0; i < list->GetCount(); ++i)
                {
                    CDataObj* obj = base->GetObject((*list)[i]);
                    if (!obj || obj->NumPoints() < 1)
                        continue;
                    m_yards->GenYard(obj->Point(0));
                    // The last point is skipped when it already has a rule, for example when it is
                    // the object's own first point.
                    if (!m_yards->GetYard(obj->Point(obj->NumPoints() - 1)))
                        m_yards->GenYard(obj->Point(obj->NumPoints() - 1));
                }
        }
    }
    RefreshAllData();
    return true;
}

void CActionList::UpdateSewEdge(CPiece* piece)
{
    if (piece)
        piece->UpdateSewEdge();
}

// Updates the seam of every piece in the store that has pointId as a corner point or a frame
// point. A null store does nothing.
void CActionList::RefreshPiecesAt(CDataManage* store, int pointId)
{
    if (!store)
        return;
    for (auto& entry : store->GetPieces())
    {
        CPiece* piece = entry.second;
        if (piece->IsCornerPt(pointId) || piece->IsFramePt(pointId))
            UpdateSewEdge(piece);
    }
}

// Cutting a piece in two along an object and joining two pieces along
// their edges.
#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"

bool CActionList::DoSplitPiece(RECORD* record)
{
    CMemFile file;
    wxString name;
    int32_t cutter = -1;
    if (!OpenPayload(record, file) || !ReadText(file, name) || !file.Read(cutter))
        return false;
    CDataManage* store = GetDM();
    CPiece* piece = store ? store->GetPiece(name) : nullptr;
    if (!piece || !piece->Split(cutter, nullptr, nullptr))
        return false;
    store->DeletePiece(piece);
    return true;
}

bool CActionList::DoCombinePiece(RECORD* record)
{
    CMemFile file;
    wxString nameA, nameB;
    int32_t edgeA = -1, edgeB = -1;
    bool startA = false, startB = false;
    if (!OpenPayload(record, file) || !ReadText(file, nameA) || !file.Read(edgeA) || !file.Read(startA) ||
        !ReadText(file, nameB) || !file.Read(edgeB) || !file.Read(startB))
        return false;
    CDataManage* store = GetDM();
    CPiece* a = store ? store->GetPiece(nameA) : nullptr;
    CPiece* b = store ? store->GetPiece(nameB) : nullptr;
    // Combine refuses a piece joined to itself, which is then not deleted.
    if (!a || !b || !a->Combine(b, edgeA, startA, edgeB, startB, false))
        return false;
    store->DeletePiece(b);
    return true;
}

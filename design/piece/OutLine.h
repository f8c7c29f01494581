#pragma once

#include <wx/dynarray.h>

#include "garvel/piece/ObjChain.h"

class CDataManage;
class CPolylineFBase;

// One job's chain of drawing objects of a size: the objects are added in any
// order, Build puts them end to end and notes for each whether it is walked
// from its last point to its first, and the chain is then read as one run of
// points. The expand and dart tools and the DXF export go through it. It
// never changes the objects.
class COutLine : private CObjChain
{
public:
    explicit COutLine(CDataManage* owner) : CObjChain(owner) {}
    virtual ~COutLine() = default;

    void Clear();
    // An id the owner does not know, or one already added, is ignored.
    using CObjChain::AddObject;
    // False (no chain, ids in the order added, no flags) when the objects do
    // not make one open or closed chain, or without an owner; true for none.
    bool Build();
    // The ids: as added, in chain order after a successful Build.
    const wxArrayInt& GetObjects() const { return GetCandidates(); }
    // 1 for each chain object walked backwards, 0 otherwise. When no start
    // direction fits every object, only those before the misfit have one.
    const wxArrayInt& GetReversed() const { return m_reversed; }
    // The chain's points, each object in its walking direction and the
    // point shared with the one before left out; nothing before Build.
    void GetPoints(wxArrayDouble& xs, wxArrayDouble& ys) const;
    // The same points as the caller's polyline (emptied first).
    void GetPolyline(CPolylineFBase* polyline) const;

private:
    wxArrayInt m_reversed;
};

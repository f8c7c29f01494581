#pragma once

#include <list>

#include <wx/dynarray.h>

#include "garvel/GarvelExport.h"

class CDataManage;
class CPolylineFArray;
class CPolylineFBase;

// Puts drawing objects that touch end to end into one chain and reads the
// chain's points with every object turned to continue the one before. A
// piece's outline objects come in any order and direction; everything that
// needs the outline as one shape goes through here.
class GARVEL_API CObjChain
{
public:
    explicit CObjChain(CDataManage* store) : m_store(store) {}
    virtual ~CObjChain() = default;
    CObjChain(const CObjChain&) = delete;
    CObjChain& operator=(const CObjChain&) = delete;

    void Clear();
    void AddObject(int id);
    int IndexOf(int id) const;
    // False (and an empty chain) when the candidates do not form one path.
    bool Sort();
    void GetPoints(wxArrayDouble& x, wxArrayDouble& y) const;
    void MakePolyline(CPolylineFBase* polyline) const;
    void MakePolylines(CPolylineFArray* polylines) const;
    const wxArrayInt& GetCandidates() const { return m_candidates; }
    // The objects in chain order after Sort.
    wxArrayInt GetOrder() const
    {
        wxArrayInt order;
        for (int id : m_chain)
            order.Add(id);
        return order;
    }

protected:
    void AppendPoints(int id, bool reversed, wxArrayDouble& x, wxArrayDouble& y, bool withFirst) const;
    // Walks the chain deciding each object's direction; false at a break,
    // with the objects before the break left in order.
    bool Walk(bool firstReversed, std::list<std::pair<int, bool>>& order) const;

private:

    CDataManage* m_store;
    std::list<int> m_chain;
    wxArrayInt m_candidates;
};

#pragma once

#include <memory>

#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/garment/Grid.h"

class CActionList;

// The garment document: its file, size table and design history. So far
// what the geometry of its sizes needs of it.
class GARVEL_API CGarment
{
public:
    CGarment();
    virtual ~CGarment();
    CGarment(const CGarment&) = delete;
    CGarment& operator=(const CGarment&) = delete;

    // One column per size (the last a placeholder), the base size primary.
    CGrid* GetSizeGrid() { return &m_sizeGrid; }
    CActionList* GetActionList() const { return m_history.get(); }
    const wxString& GetFile() const { return m_file; }
    void SetFile(const wxString& file) { m_file = file; }
    // Parametric mode: steps are recorded and replayed.
    bool IsUseActList() const { return m_useHistory; }
    void UseActList(bool use) { m_useHistory = use; }

private:
    wxString m_file;
    CGrid m_sizeGrid;
    std::unique_ptr<CActionList> m_history;
    bool m_useHistory = true;
};

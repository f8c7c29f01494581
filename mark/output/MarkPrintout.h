#pragma once

#include <functional>

#include <wx/print.h>

#include "mark/output/MarkPrintLayout.h"

// One printed marker: a print document whose pages the layout function
// makes once the printer context is known, each page printed `copies`
// times in a row (not collated), drawn with the y axis up.
class CMarkPrintout : public wxPrintout
{
public:
    // Fills the layout for the page the printer offers; false leaves the
    // document without a drawing.
    using LayoutFunction = std::function<bool(const CMarkPrintLayout::Measure&, CMarkPrintLayout&)>;

    CMarkPrintout(const wxString& title, int copies, LayoutFunction layout);

    void OnPreparePrinting() override;
    bool HasPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool OnPrintPage(int page) override;

    const CMarkPrintLayout& GetLayout() const { return m_layout; }

private:
    int GetPrintedPages() const;

    int m_copies;
    LayoutFunction m_function;
    CMarkPrintLayout m_layout;
    bool m_laidOut = false;
};

// A marker as a print document of the toolkit's printing framework.
#include "mark/output/MarkPrintout.h"

#include <algorithm>

#include <wx/dc.h>

CMarkPrintout::CMarkPrintout(const wxString& title, int copies, LayoutFunction layout)
    : wxPrintout(title), m_copies(std::max(1, copies)), m_function(std::move(layout))
{
}

void CMarkPrintout::OnPreparePrinting()
{
    m_laidOut = false;
    wxDC* dc = GetDC();
    if (!dc || !m_function)
        return;
    // The printable page, which the printer gives as the page size: the
    // context's own size is the whole paper's.
    CMarkPrintLayout::Measure measure;
    int width = 0, height = 0;
    GetPageSizePixels(&width, &height);
    const wxSize ppi = dc->GetPPI();
    measure.pageWidth = width - 5;
    measure.pageHeight = height - 5;
    measure.ppiX = ppi.x;
    measure.ppiY = ppi.y;
    m_laidOut = m_function(measure, m_layout) && m_layout.GetPageCount() > 0;
}

int CMarkPrintout::GetPrintedPages() const
{
    // A document needs a page; one that could not be laid out stays blank.
    if (!m_laidOut)
        return 1;
    return int(std::min<long long>((long long)m_layout.GetPageCount() * m_copies, 1000000));
}

bool CMarkPrintout::HasPage(int page)
{
    return page >= 1 && page <= GetPrintedPages();
}

void CMarkPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = *pageFrom = 1;
    *maxPage = *pageTo = GetPrintedPages();
}

bool CMarkPrintout::OnPrintPage(int page)
{
    wxDC* dc = GetDC();
    const int index = (page - 1) / m_copies;
    if (!dc || !m_laidOut || index < 0 || index >= m_layout.GetPageCount())
        return true;
    dc->SetAxisOrientation(true, true);
    dc->SetUserScale(m_layout.GetUserScale(), m_layout.GetUserScale());
    dc->SetDeviceOrigin(m_layout.GetOriginX(), m_layout.GetOriginY());
    m_layout.GetPage(index).Draw(dc);
    return true;
}

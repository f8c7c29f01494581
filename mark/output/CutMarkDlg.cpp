#include "mark/output/CutMarkDlg.h"

#include <utility>

#include "garvel/marker/MarkAction.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "mark/app/MarkApp.h"

wxIMPLEMENT_DYNAMIC_CLASS(CCutMarkDlg, wxDialog);

CCutMarkDlg::CCutMarkDlg()
{
    Init();
}

CCutMarkDlg::~CCutMarkDlg()
{
    m_cutOrders.clear();
}

void CCutMarkDlg::Init()
{
    m_kind = 0;
}

CMarkData* CCutMarkDlg::Task()
{
    CMarkApp* app = dynamic_cast<CMarkApp*>(wxTheApp);
    return app ? app->GetMarkDataManage().GetMarkData() : nullptr;
}

CPieceDataArrayPtr* CCutMarkDlg::GetCutOrder(const wxString& material)
{
    auto found = m_cutOrders.find(material);
    if (found != m_cutOrders.end())
        return &found->second->order;
    CMarkData* task = Task();
    COneMark* mark = task ? task->GetMark(material) : nullptr;
    if (!mark)
        return nullptr;
    std::unique_ptr<CutOrder> made(new CutOrder);
    mark->GetSortMarkPieces(made->pieces);
    for (size_t i = 0; i < made->pieces.GetCount(); ++i)
        made->order.Add(&made->pieces[i]);
    CPieceDataArrayPtr* order = &made->order;
    m_cutOrders[material] = std::move(made);
    return order;
}

int CCutMarkDlg::CopyCutOrder(const wxString& material, CPieceDataArrayPtr& out)
{
    out.Empty();
    const CPieceDataArrayPtr* order = GetCutOrder(material);
    if (!order)
        return 0;
    out = *order;
    return int(out.GetCount());
}

int CCutMarkDlg::GetPiecesInRect(const wxString& material, CPieceDataArrayPtr& out, float x1, float y1, float x2,
                                 float y2)
{
    out.Empty();
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    CPieceData page = CMarkAction::RectangleShape(x1 - 0.1f, y1 - 0.1f, x2 + 0.1f, y2 + 0.1f);
    CPieceDataArrayPtr order;
    CopyCutOrder(material, order);
    for (size_t i = 0; i < order.GetCount(); ++i)
        if (CMarkAction::IsOverlapped(order[i], &page))
            out.Add(order[i]);
    return int(out.GetCount());
}

/*
 * Keeps a size's saved data, its grading rules and its objects' selection marks in memory, so that
 * a preview can run a command on the live size and then undo it by reading them back. Take must
 * come before Put or DrawCommandPreview, which do nothing while the snapshot is empty.
 * DrawCommandPreview puts the size back through a Guard, so the Put happens even when the command
 * throws.
 */
#include "design/piece/SizeSnapshot.h"

#include "design/app/DesignApp.h"
#include "design/canvas/DesignWnd.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/garment/YardManage.h"

void CSizeSnapshot::Take(CDataManage* store)
{
    // Drop comes first, so a Take without a store leaves the snapshot empty rather than stale.
    Drop();
    if (!store)
        return;
    store->Save(&m_data);
    unsigned long cursor = 0;
    for (CDataObj* object = store->GetFirstObject(cursor); object; object = store->GetNextObject(cursor))
        if (object->IsSelected())
            m_marks.emplace_back(object->GetID(), object->IsAlternate());
    // A default rules object is saved when the store has none, so the data always ends with a
    // rules block.
    if (CYardManage* rules = store->GetYM())
        rules->Save(&m_data);
    else
        CYardManage().Save(&m_data);
}

void CSizeSnapshot::Put(CDataManage* store)
{
    if (!store || IsEmpty())
        return;
    try
    {
        m_data.SeekToBegin();
        store->Load(&m_data);
        if (CYardManage* rules = store->GetYM())
            rules->Load(&m_data);
        for (const auto& mark : m_marks)
            if (CDataObj* object = store->GetObject(mark.first))
                object->Select(true, mark.second);
    }
    catch (...)
    {
    }
    // Rewound also after a failed read, so the next Put starts at the beginning again.
    m_data.SeekToBegin();
}

void CSizeSnapshot::Drop()
{
    m_data.Destroy();
    m_marks.clear();
}

void CSizeSnapshot::DrawCommandPreview(CDesignWnd* canvas, uint32_t colour,
                                       const std::function<void(CDataManage*)>& run)
{
    CDataManage* store = canvas ? canvas->GetDM() : nullptr;
    if (!store || IsEmpty())
        return;
    canvas->DeleteOverlayList();
    {
        // This scope closes before Render, so the canvas redraws the restored size under the new
        // overlay list.
        Guard back(*this, store);
        try
        {
            run(store);
        }
        catch (...)
        {
            // Whatever the command built before it threw is drawn.
        }
        CDesignApp* app = CDesignApp::Running();
        const uint32_t slotColour = app ? uint32_t(app->ZidSlotColor) : colour;
        canvas->BeginOverlayList();
        unsigned long cursor = 0;
        for (CDataObj* object = store->GetFirstObject(cursor); object; object = store->GetNextObject(cursor))
            object->Draw(colour, slotColour);
        canvas->EndOverlayList();
    }
    canvas->Render(false);
}

void CSizeSnapshot::KeepOnly(CDataManage* store, const std::function<bool(int)>& keep)
{
    // The ids are gathered first, so no object is deleted while the cursor is still walking the
    // store.
    wxArrayInt others;
    unsigned long cursor = 0;
    for (CDataObj* object = store->GetFirstObject(cursor); object; object = store->GetNextObject(cursor))
        if (!keep(object->GetID()))
            others.Add(object->GetID());
    for (int id : others)
        store->DeleteObject(id);
}

#include "design/piece/SizeSnapshot.h"

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/garment/YardManage.h"

void CSizeSnapshot::Take(CDataManage* store)
{
    Drop();
    if (!store)
        return;
    store->Save(&m_data);
    unsigned long cursor = 0;
    for (CDataObj* object = store->GetFirstObject(cursor); object; object = store->GetNextObject(cursor))
        if (object->IsSelected())
            m_marks.emplace_back(object->GetID(), object->IsAlternate());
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
    m_data.SeekToBegin();
}

void CSizeSnapshot::Drop()
{
    m_data.Destroy();
    m_marks.clear();
}

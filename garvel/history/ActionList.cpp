#include "garvel/history/ActionList.h"

#include "garvel/garment/Grid.h"
#include "garvel/garment/YardManage.h"

CActionList::CActionList(CGarment* owner) : m_owner(owner), m_yards(new CYardManage(owner))
{
}

CActionList::~CActionList() = default;

void CActionList::RepairYard(CGrid* sizeTable, CGrid* table)
{
    if (!sizeTable || !table || sizeTable == table)
        return;
    const int sizes = sizeTable->GetColumnCount() > 0 ? sizeTable->GetColumnCount() - 1 : 0;

    while (table->GetColumnCount() > sizes)
    {
        CColumn* surplus = table->GetColumn(sizes);
        // A table read from a file may hold a name twice, and then the name
        // may lead to another column: the one to go gets a name of its own.
        if (table->GetColumnIndex(surplus->GetName()) != sizes)
        {
            wxString unique = "~";
            while (table->GetColumnIndex(unique) >= 0)
                unique += "~";
            surplus->SetName(unique);
        }
        const int before = table->GetColumnCount();
        table->RemoveColumn(surplus->GetName());
        if (table->GetColumnCount() == before)
            break;
    }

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
                if (i == 0)
                    table->SetAsFloat(r, i, 0);
                else
                    table->SetAsVariant(r, i, table->GetAsVariant(r, i - 1));
            }
        }
        column->SetAsPrimary(size->IsPrimary());
    }
}

#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/Row.h"
#include "tests/garvel/foundation/RecordBytes.h"

// A per-size table as the "Yard data" buttons hand it to the popup: one
// column per size, 60 pixels wide, the base primary (none for ""), one row
// "Yard data"; the values in the unit, "" leaving its cell empty.
inline CGrid YardRow(const std::vector<std::string>& sizes, const std::string& base,
                     const std::vector<std::string>& values, UNIT unit = UNIT_CM)
{
    CGrid grid;
    grid.SetUnit(unit);
    for (const std::string& size : sizes)
        grid.AddColumn(wxString(size), 60);
    if (!base.empty())
        grid.SetPrimary(false, wxString(base));
    grid.AddRow(wxS("Yard data"), 20);
    for (size_t i = 0; i < values.size(); ++i)
        if (!values[i].empty())
            grid.SetAsString(0, int(i), wxString(values[i]));
    return grid;
}

// A grading rule's table: "Horz" and "Vert", one row per size, the base row
// primary, every cell 0.
inline CGrid YardColumn(const std::vector<std::string>& sizes, const std::string& base)
{
    CGrid grid;
    grid.AddColumn(wxS("Horz"), 60);
    grid.AddColumn(wxS("Vert"), 60);
    for (const std::string& size : sizes)
        grid.AddRow(wxString(size), 20);
    grid.SetPrimary(true, wxString(base));
    for (int r = 0; r < grid.GetRowCount(); ++r)
        for (int c = 0; c < 2; ++c)
            grid.SetAsFloat(r, c, 0);
    return grid;
}

// What the table saves: the bytes of its "SizeGridData" record.
inline std::string TableBytes(const CGrid& table)
{
    CMemFile file;
    EXPECT_TRUE(table.Save(&file));
    return RecordBytes::Of(file);
}

// The clipboard block of drawing objects as the paste tool checks it before
// recording it: whatever the bytes, the check ends without touching memory
// it was not given, and a block it lets through (with no missing point)
// is one the paste step then builds on an empty drawing, object for object,
// and that the canvas can then draw, label with lengths and zoom to.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "design/canvas/ToolClipboard.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
void Check(bool ok, const char* what)
{
    if (!ok)
    {
        fprintf(stderr, "%s\n", what);
        abort();
    }
}

// Every object outlined and measured, as drawing it with its length does,
// and the box of the whole drawing.
void ShowAndZoom(CDataManage* store)
{
    unsigned long cursor = 0;
    for (CDataObj* obj = store->GetFirstObject(cursor); obj; obj = store->GetNextObject(cursor))
    {
        obj->GenData(false, false);
        obj->GetLength();
    }
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (store->GetBoundBox(true, x1, y1, x2, y2))
        Check(x1 <= x2 && y1 <= y2, "the drawing's box is not a box");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Exactly the given bytes, so that a read past them is caught.
    std::string bytes(reinterpret_cast<const char*>(data), size);
    char* copy = size ? static_cast<char*>(malloc(size)) : nullptr;
    if (size)
        memcpy(copy, data, size);
    bool missing = false;
    const bool ok = ToolClipboard::CheckBlock(copy, size, &missing);
    free(copy);
    if (!ok || missing || size > 1 << 20)
        return 0;

    int32_t objects = 0;
    memcpy(&objects, bytes.data() + 4 + 16 * size_t(*reinterpret_cast<const int32_t*>(bytes.data())), 4);
    CGarment garment;
    CGrid* table = garment.GetSizeGrid();
    for (const char* s : {"S", "M", "L", "..."})
        table->AddColumn(s, 60);
    table->SetPrimary(false, "M");
    CActionList* history = garment.GetActionList();
    history->GenNewData();
    Check(history->AddRecord(81, bytes.data(), int(bytes.size())), "a checked block did not paste");
    CDataManage* store = history->GetDM();
    Check(store->GetObjectCount() == objects, "the pasted objects are not those of the block");

    // As the canvas after a paste: the drawing with its length labels, and
    // the box of it all to zoom to. Then every size generated and drawn, as
    // the button for all sizes does: there the points move by their grading
    // values.
    ShowAndZoom(store);
    history->RefreshAllData();
    for (const auto& size : history->GetSizeData())
        ShowAndZoom(size.second);
    return 0;
}

/*
 * Holds one grading rule: a target key, a method with up to two parameters, an x and a y axis
 * vector, and a step table with a Horz and a Vert column and a row per size. The step texts may be
 * constants or expressions. RepairYard and RefillColumn rebuild the table's offsets from them size
 * by size, evaluating expressions in each size's store. Rotate, Mirror and the axis setters move
 * the axes, ReplacePt and ReplaceEdge follow renumbered objects, and Save and Load write and check
 * one rule record of a CMemFile.
 */
#include "garvel/garment/YardMethod.h"

#include <cmath>
#include <initializer_list>

#include <wx/intl.h>

#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/YardManage.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"

namespace {
constexpr float kQuarterTurn = 1.5707964f;
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr int kStepColumnWidth = 60;
constexpr int kSizeRowHeight = 20;
} // namespace

CYardMethod::CYardMethod(CYardManage* owner, int target) : m_target(target), m_owner(owner)
{
    // Without an owner, a garment or a size grid, the table keeps its two columns and no rows.
    NormalAxis();
    CGarment* garment = owner ? owner->GetGarment() : nullptr;
    CGrid* sizes = garment ? garment->GetSizeGrid() : nullptr;
    m_table.AddColumn(_("Horz"), kStepColumnWidth)->SetColor(0x0000FF);
    m_table.AddColumn(_("Vert"), kStepColumnWidth)->SetColor(0xFF0000);
    if (!sizes)
        return;
    // There is a row per size-grid column except the last, named as that column, so row indexes
    // match column indexes. The grid's base size, when it names one, becomes the table's primary
    // row.
    for (int i = 0; i + 1 < sizes->GetColumnCount(); ++i)
        m_table.AddRow(sizes->GetColumn(i)->GetName(), kSizeRowHeight);
    const wxString base = sizes->GetPrimary(false);
    if (!base.empty())
        m_table.SetPrimary(true, base);
}

// Copies everything, owner and saved axes included; CYardManage's copy constructor then rebinds
// the owner.
CYardMethod::CYardMethod(const CYardMethod& other)
    : m_target(other.m_target), m_method(other.m_method), m_xAxisX(other.m_xAxisX), m_xAxisY(other.m_xAxisY),
      m_yAxisX(other.m_yAxisX), m_yAxisY(other.m_yAxisY), m_textX(other.m_textX), m_textY(other.m_textY),
      m_table(other.m_table), m_param1(other.m_param1), m_param2(other.m_param2), m_owner(other.m_owner)
{
    for (int i = 0; i < 4; ++i)
        m_saved[i] = other.m_saved[i];
}

CYardMethod::~CYardMethod()
{
    m_table.Free();
}

// Unlike the copy constructor, this keeps the owner and saved axes, so a rule assigned from
// another manager's rule stays in its own manager.
CYardMethod& CYardMethod::operator=(const CYardMethod& other)
{
    if (this == &other)
        return *this;
    m_target = other.m_target;
    m_method = other.m_method;
    m_xAxisX = other.m_xAxisX;
    m_xAxisY = other.m_xAxisY;
    m_yAxisX = other.m_yAxisX;
    m_yAxisY = other.m_yAxisY;
    m_textX = other.m_textX;
    m_textY = other.m_textY;
    m_table = other.m_table;
    m_param1 = other.m_param1;
    m_param2 = other.m_param2;
    return *this;
}

void CYardMethod::SetGrid(const CGrid* table)
{
    // Self-assignment is skipped, and a null table changes nothing.
    if (table && table != &m_table)
        m_table = *table;
}

int CYardMethod::GetParam(int index) const
{
    // Only indexes 0 and 1 exist; any other answers -1.
    return index == 0 ? m_param1 : index == 1 ? m_param2 : -1;
}

void CYardMethod::SetParam(int id)
{
    // One-parameter methods set param 1 and clear param 2. BOTH_PARALLEL and BETWEEN push the old
    // first parameter into the second. Example: SetParam(7) then SetParam(9) gives 9 and 7. Other
    // methods ignore the call.
    switch (m_method)
    {
    case HORZ_PARALLEL:
    case VERT_PARALLEL:
    case POINT_DISTANCE:
    case SEGMENT_LENGTH:
    case DIRECT_CROSS:
    case EXTEND_COLLIDE:
    case ALIGN:
        m_param1 = id;
        m_param2 = -1;
        break;
    case BOTH_PARALLEL:
    case BETWEEN:
        m_param2 = m_param1;
        m_param1 = id;
        break;
    default:
        break;
    }
}

void CYardMethod::SetParam(int index, int value)
{
    if (index == 0)
        m_param1 = value;
    else if (index == 1)
        m_param2 = value;
}

void CYardMethod::GetAxes(float& xx, float& xy, float& yx, float& yy) const
{
    xx = m_xAxisX;
    xy = m_xAxisY;
    yx = m_yAxisX;
    yy = m_yAxisY;
}

void CYardMethod::AngleAxis(float a)
{
    // The y axis is a quarter turn ahead of x. Example: a = 0 gives x as (1, 0) and y as about (0,
    // 1).
    AngleX(a);
    AngleY(a + kQuarterTurn);
}

void CYardMethod::AngleX(float a)
{
    m_xAxisX = std::cos(a);
    m_xAxisY = std::sin(a);
}

void CYardMethod::AngleY(float a)
{
    m_yAxisX = std::cos(a);
    m_yAxisY = std::sin(a);
}

void CYardMethod::SaveAxis()
{
    // The four slots hold x.x, x.y, y.x and y.y in that order, and RestoreAxis reads them back.
    // The copy constructor copies them; operator= does not.
    m_saved[0] = m_xAxisX;
    m_saved[1] = m_xAxisY;
    m_saved[2] = m_yAxisX;
    m_saved[3] = m_yAxisY;
}

void CYardMethod::RestoreAxis()
{
    m_xAxisX = m_saved[0];
    m_xAxisY = m_saved[1];
    m_yAxisX = m_saved[2];
    m_yAxisY = m_saved[3];
}

void CYardMethod::MirrorX()
{
    m_xAxisX = -m_xAxisX;
    m_xAxisY = -m_xAxisY;
}

void CYardMethod::MirrorY()
{
    m_yAxisX = -m_yAxisX;
    m_yAxisY = -m_yAxisY;
}

void CYardMethod::Mirror(float x, float y)
{
    // Each axis vector is passed to CMathOp::SymmetryPt with the origin and (x, y); the step table
    // is not touched.
    CMathOp::SymmetryPt(m_xAxisX, m_xAxisY, 0.0f, 0.0f, x, y);
    CMathOp::SymmetryPt(m_yAxisX, m_yAxisY, 0.0f, 0.0f, x, y);
}

void CYardMethod::Rotate(float degrees)
{
    // Degrees become radians through kRadiansPerDegree, and both axis vectors are turned through
    // CMathOp::Rotate. The table is left unchanged, since its steps are read along the axes.
    const float a = float(degrees * kRadiansPerDegree);
    CMathOp::Rotate(m_xAxisX, m_xAxisY, a, 0.0f, 0.0f);
    CMathOp::Rotate(m_yAxisX, m_yAxisY, a, 0.0f, 0.0f);
}

bool CYardMethod::ReplacePt(int from, int to)
{
    bool changed = false;
    // The target and the params that hold point keys, chosen by method, are replaced. The answer
    // tells whether any field matched.
    auto swap = [&](int& id) {
        if (id == from)
        {
            id = to;
            changed = true;
        }
    };
    swap(m_target);
    switch (m_method)
    {
    case BETWEEN:
        swap(m_param1);
        swap(m_param2);
        break;
    case POINT_DISTANCE:
    case SEGMENT_LENGTH:
    case ALIGN:
        swap(m_param1);
        break;
    default:
        break;
    }
    return changed;
}

void CYardMethod::ReplaceEdge(int from, int to)
{
    // These are the params that hold edge ids: both for the parallel, cross and collide methods,
    // and only the second for POINT_DISTANCE, whose first is a point.
    switch (m_method)
    {
    case HORZ_PARALLEL:
    case VERT_PARALLEL:
    case BOTH_PARALLEL:
    case DIRECT_CROSS:
    case EXTEND_COLLIDE:
        if (m_param1 == from)
            m_param1 = to;
        if (m_param2 == from)
            m_param2 = to;
        break;
    case POINT_DISTANCE:
        if (m_param2 == from)
            m_param2 = to;
        break;
    default:
        break;
    }
}

CYardMethod& CYardMethod::Copy(const CYardMethod& from, int part)
{
    if (&from == this)
        return *this;
    // The method is always taken; the target never is.
    m_method = from.m_method;
    // Works row by row by index through the text of each cell, over this table's rows only.
    auto copyColumn = [&](int column) {
        for (int r = 0; r < m_table.GetRowCount(); ++r)
            m_table.SetAsString(r, column, from.m_table.GetAsString(r, column));
    };
    auto copyAll = [&](float xSign, float ySign) {
        m_xAxisX = xSign * from.m_xAxisX;
        m_xAxisY = xSign * from.m_xAxisY;
        m_yAxisX = ySign * from.m_yAxisX;
        m_yAxisY = ySign * from.m_yAxisY;
        m_textX = from.m_textX;
        m_textY = from.m_textY;
        m_table = from.m_table;
        m_param1 = from.m_param1;
        m_param2 = from.m_param2;
    };
    // Part 1 or any unknown value copies all, 2 negates both axes, 3 negates x and 4 negates y.
    // Parts 5 and 7 take only the x axis, its text and column 0, negated for 7. Parts 6 and 8 do
    // the same for y and column 1, negated for 8.
    switch (part)
    {
    case 2:
        copyAll(-1, -1);
        break;
    case 3:
        copyAll(-1, 1);
        break;
    case 4:
        copyAll(1, -1);
        break;
    case 5:
    case 7:
    {
        const float sign = part == 7 ? -1.0f : 1.0f;
        m_xAxisX = sign * from.m_xAxisX;
        m_xAxisY = sign * from.m_xAxisY;
        m_textX = from.m_textX;
        copyColumn(0);
        break;
    }
    case 6:
    case 8:
    {
        const float sign = part == 8 ? -1.0f : 1.0f;
        m_yAxisX = sign * from.m_yAxisX;
        m_yAxisY = sign * from.m_yAxisY;
        m_textY = from.m_textY;
        copyColumn(1);
        break;
    }
    default:
        copyAll(1, 1);
        break;
    }
    return *this;
}

bool CYardMethod::IsConst(const wxString& text)
{
    // Only arithmetic signs, blanks, parentheses, digits, the point and the apostrophe are
    // allowed, so any letter makes the text an expression. Empty text passes.
    static const wxString allowed = wxS("+-*/ ().0123456789'");
    for (wxUniChar c : text)
        if (allowed.Find(c) == wxNOT_FOUND)
            return false;
    return true;
}

CActionList* CYardMethod::GetHistory() const
{
    CGarment* garment = m_owner ? m_owner->GetGarment() : nullptr;
    return garment ? garment->GetActionList() : nullptr;
}

CDataManage* CYardMethod::StoreOf(const wxString& size) const
{
    CActionList* history = GetHistory();
    return history ? history->GetDM(size) : nullptr;
}

void CYardMethod::RepairYard(CGrid* sizeTable)
{
    if (!sizeTable)
        return;
    // n is the number of sizes: every grid column but the last.
    const int n = sizeTable->GetColumnCount() > 0 ? sizeTable->GetColumnCount() - 1 : 0;
    // Extra rows go one at a time, by the name of row n. The loop stops when a removal removes
    // nothing, so it cannot spin.
    while (m_table.GetRowCount() > n)
    {
        const int before = m_table.GetRowCount();
        m_table.RemoveRow(m_table.GetRow(n)->GetName());
        if (m_table.GetRowCount() == before)
            break;
    }
    for (int i = 0; i < n; ++i)
    {
        const CColumn* size = sizeTable->GetColumn(i);
        CRow* row = m_table.GetRow(i);
        // Existing rows are renamed in place and keep their values.
        if (row)
            row->SetName(size->GetName());
        else
        {
            row = m_table.AddRow(size->GetName(), size->GetWidth());
            // A name the table already holds: no new row to fill.
            if (row->GetIndex() != i)
                continue;
            m_table.SetAsFloat(i, 0, 0);
            m_table.SetAsFloat(i, 1, 0);
        }
        // The primary row follows the grid's primary size, which RefillColumn then uses as its
        // base.
        row->SetAsPrimary(size->IsPrimary());
    }
    // Both columns are recomputed from their texts; an empty text leaves its column as repaired.
    RefillColumn(0, m_textX);
    RefillColumn(1, m_textY);
}

void CYardMethod::RefillColumn(int column, const wxString& text)
{
    if (text.empty())
        return;
    const wxString primary = m_table.GetPrimary(true);
    // Without a primary row, the column is left alone.
    const int b = primary.empty() ? -1 : m_table.GetRowIndex(primary);
    if (b < 0)
        return;
    const int rows = m_table.GetRowCount();
    // A size's value is its store's evaluation of the text. With no store, a constant text is
    // parsed and an expression counts as 0.
    auto value = [&](int row) {
        CDataManage* store = StoreOf(m_table.GetRow(row)->GetName());
        if (store)
            return store->GetPM()->Expression(text, true);
        return IsConst(text) ? CUnit::StringToFloat(text) : 0.0f;
    };
    // A constant is a per-size step, so row j gets it times its distance from the base. Example:
    // base row 2 and "0.5" give row 0 -1.0 and row 4 1.0.
    if (IsConst(text))
    {
        for (int j = 0; j < rows; ++j)
            m_table.SetAsFloat(j, column, value(j) * float(j - b));
        return;
    }
    // An expression gives each size its own step. Rows before the base are negated, and then both
    // sides are summed outward from the base. Example: base row 1 and a step of 0.3 in every size
    // give rows 0, 2 and 3 the values -0.3, 0.3 and 0.6.
    for (int j = 0; j < rows; ++j)
        if (j != b)
            m_table.SetAsFloat(j, column, j < b ? -value(j) : value(j));
    m_table.SetAsFloat(b, column, 0);
    for (int j = b - 1; j >= 0; --j)
        m_table.SetAsFloat(j, column, m_table.GetAsFloat(j, column) + m_table.GetAsFloat(j + 1, column));
    for (int j = b + 1; j < rows; ++j)
        m_table.SetAsFloat(j, column, m_table.GetAsFloat(j, column) + m_table.GetAsFloat(j - 1, column));
}

void CYardMethod::ChangeUnit(UNIT from, UNIT to)
{
    for (int r = 0; r < m_table.GetRowCount(); ++r)
        for (int c = 0; c < 2 && c < m_table.GetColumnCount(); ++c)
            m_table.SetAsFloat(r, c, CUnit::FromTo(from, to, m_table.GetAsFloat(r, c)));
    // Expression texts stay as written; only constant texts are converted and rewritten in the new
    // unit.
    for (wxString* text : {&m_textX, &m_textY})
        if (!text->empty() && IsConst(*text))
            *text = CUnit::GetAsString(to, CUnit::FromTo(from, to, CUnit::StringToFloat(*text)));
}

bool CYardMethod::Save(CMemFile* file) const
{
    if (!file)
        return false;
    file->Write(int32_t(m_target));
    // Method 0 ends the record after 5 bytes, the shortest record that CYardManage's count check
    // assumes.
    file->Write(m_method);
    if (m_method == 0)
        return true;
    file->Write(m_xAxisX);
    file->Write(m_xAxisY);
    file->Write(m_yAxisX);
    file->Write(m_yAxisY);
    file->Write(m_textX);
    file->Write(m_textY);
    m_table.Save(file);
    file->Write(int32_t(m_param1));
    file->Write(int32_t(m_param2));
    return true;
}

bool CYardMethod::IsKnownMethod(unsigned char method)
{
    // Method values up to EXTEND_COLLIDE are known, plus ALIGN.
    return method <= EXTEND_COLLIDE || method == ALIGN;
}

bool CYardMethod::Load(CMemFile* file)
{
    if (!file)
        return false;
    int32_t target = 0;
    // The remaining fields are still read after a failed read, and whole collects the failures.
    bool whole = file->Read(target);
    m_target = target;
    unsigned char method = 0;
    whole = file->Read(method) && whole;
    m_method = method;
    // A short header or an unknown method stops at once, and the caller drops the rule.
    if (!whole || !IsKnownMethod(method))
        return false;
    if (method == 0)
        return true;
    whole = file->Read(m_xAxisX) && whole;
    whole = file->Read(m_xAxisY) && whole;
    whole = file->Read(m_yAxisX) && whole;
    whole = file->Read(m_yAxisY) && whole;
    whole = file->Read(m_textX) && whole;
    whole = file->Read(m_textY) && whole;
    // A damaged table keeps the one the rule was made with.
    whole = m_table.Load(file) && whole;
    int32_t param = 0;
    whole = file->Read(param) && whole;
    m_param1 = param;
    param = 0;
    whole = file->Read(param) && whole;
    m_param2 = param;
    // A complete record is still refused when an axis or a step is no coordinate, as
    // CMathOp::IsCoordinate judges it.
    return whole && NumbersAreGeometry();
}

bool CYardMethod::NumbersAreGeometry() const
{
    float value = 0;
    return !FindValueBeyond(value);
}

bool CYardMethod::FindValueBeyond(float& value) const
{
    // The first failing number is reported in value, checking the axes first and then the table
    // row by row.
    for (const float axis : {m_xAxisX, m_xAxisY, m_yAxisX, m_yAxisY})
        if (!CMathOp::IsCoordinate(axis))
        {
            value = axis;
            return true;
        }
    // The steps along the axes: columns 0 and 1, a row per size.
    for (int r = 0; r < m_table.GetRowCount(); ++r)
        for (int c = 0; c < 2 && c < m_table.GetColumnCount(); ++c)
            if (!CMathOp::IsCoordinate(m_table.GetAsFloat(r, c)))
            {
                value = m_table.GetAsFloat(r, c);
                return true;
            }
    return false;
}

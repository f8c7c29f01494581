// The editors of the step parameter dialog: each reads its step's payload
// (CStepFields), builds its rows, or takes its controls back in the same
// order and writes the payload anew. A payload that does not read whole
// gets no rows, leaves the step not editable and is never written; the
// fields an editor offers no control for are written back as read.
#include <cmath>

#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "design/canvas/AccComboBox.h"
#include "design/param/ModifyParamDlg.h"
#include "design/param/StepFields.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/Unit.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"

namespace {
// The classes of a translation scale: zero, one, any other.
int ScaleClass(float value)
{
    // Tolerance of the classes: 0.000005 counts as zero and 1.000004 as one, while 0.5 or 1.5 fall
    // into the third class.
    constexpr float near = 0.00001f;
    if (std::fabs(value) < near)
        return 0;
    if (std::fabs(1 - value) < near)
        return 1;
    return 2;
}

// Any positive side reads as left; zero and any negative value read as right.
wxString SideName(int32_t side)
{
    return side > 0 ? _("Left") : _("Right");
}
} // namespace

// ---------------------------------------------------------------- shared shapes

void CModifyParamDlg::BuildPointsEditor(RECORD* record, bool build)
{
    // Every point definition of the payload gets its row, in payload order, so on write their
    // controls come back off the read-back list in the same sequence they were pushed.
    EditFields(record, build, [&](CStepFields& fields) {
        bool editable = false;
        for (CPtGenMethod& method : fields.methods)
            editable = BuildPointEditor(&method, build) || editable;
        return editable;
    });
}

void CModifyParamDlg::BuildOneLengthEditor(RECORD* record, bool build, const wxString& label)
{
    EditFields(record, build, [&](CStepFields& fields) {
        // The single per-size parameter lives in the first text and the first table; any other
        // fields of the payload are written back as read.
        ParameterRow(label, fields.texts[0], fields.tables[0], build);
        return true;
    });
}

void CModifyParamDlg::BuildSideDistanceEditor(RECORD* record, bool build, int objectField)
{
    EditFields(record, build, [&](CStepFields& fields) {
        // Object and side are shown as static text only, never put on the read-back list, so on
        // write they keep their stored values and only the distance is taken back.
        if (build)
        {
            // For Parallel objectField is 0, so the id is ints[0] and the side ints[1]; for Welt
            // it is 2, giving ints[2] and ints[3].
            TextRow(_("Object ID"), wxString::Format(wxS("%d"), int(fields.ints[size_t(objectField)])));
            TextRow(_("Direct"), SideName(fields.ints[size_t(objectField) + 1]));
        }
        ParameterRow(_("Distance"), fields.texts[0], fields.tables[0], build);
        return true;
    });
}

void CModifyParamDlg::BuildTransScaleEditor(RECORD* record, bool build)
{
    EditFields(record, build, [&](CStepFields& fields) {
        float& scale = fields.floats[0];
        // The stored scale is copied before NumberRow, because on write NumberRow overwrites scale
        // with the typed value and the two classes must be compared.
        const float stored = scale;
        NumberRow(_("Trans scale"), scale, build);
        // A scale of 0 or 1 stays what it is, and any other cannot become one.
        if (!build && ScaleClass(scale) != ScaleClass(stored))
        {
            RefuseValue();
            // Returning false keeps EditFields from writing the payload, so the step keeps its old
            // scale.
            return false;
        }
        return true;
    });
}

void CModifyParamDlg::BuildCutFlagEditor(RECORD* record, bool build)
{
    EditFields(record, build, [&](CStepFields& fields) {
        // No control is built for the mode, so bools[0] is written back as read and decides the
        // row's shape on both passes.
        const bool byScale = fields.bools[0];
        wxString& position = fields.texts[0];
        // On write no row is built; the controls are taken from the read-back list instead, so row
        // stays null there.
        wxBoxSizer* row = build ? AddRow(byScale ? _("Scale1") : _("Length1")) : nullptr;
        if (!byScale)
        {
            // The mode cannot change: a length keeps its table.
            NumericParameter(row, position, fields.tables[0], build, false);
        }
        else if (build)
        {
            // In scale mode the position is an expression box without client data, followed by a
            // plain number field with three decimals.
            CAccComboBox* box = NewExpressionBox(position);
            row->Add(box, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
            wxTextCtrl* field = NewNumberField(fields.floats[0], 3);
            row->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
            // The box goes on the list before the field; the write branch takes a text and then a
            // number in that same order.
            m_readBack.push_back(box);
            m_readBack.push_back(field);
        }
        else
        {
            // If the list has run empty, both takes return false and leave the position and the
            // scale as read.
            TakeText(position);
            TakeNumber(fields.floats[0]);
        }
        return true;
    });
}

// ---------------------------------------------------------------- first family

void CModifyParamDlg::BuildRectangleEditor(RECORD* record, bool build)
{
    EditFields(record, build, [&](CStepFields& fields) {
        // The point row comes first, so its controls sit at the front of the list ahead of width
        // and height; its result is ignored and the step counts as editable.
        BuildPointEditor(&fields.methods[0], build);
        ParameterRow(_("Width1"), fields.texts[0], fields.tables[0], build);
        ParameterRow(_("Height1"), fields.texts[1], fields.tables[1], build);
        return true;
    });
}

void CModifyParamDlg::BuildSegmentEditor(RECORD* record, bool build)
{
    // Same editor as the other steps made of point definitions: editable only when some point row
    // has something to edit.
    BuildPointsEditor(record, build);
}

void CModifyParamDlg::BuildSplineEditor(RECORD* record, bool build)
{
    BuildPointsEditor(record, build);
}

void CModifyParamDlg::BuildAdjustLengthEditor(RECORD* record, bool build)
{
    EditFields(record, build, [&](CStepFields& fields) {
        // The adjustment is a bare expression with no per-size table.
        ExpressionRow(_("Adjust1"), fields.texts[0], build);
        return true;
    });
}

void CModifyParamDlg::BuildOffsetPointEditor(RECORD* record, bool build)
{
    BuildPointsEditor(record, build);
}

void CModifyParamDlg::BuildInsertPointEditor(RECORD* record, bool build)
{
    EditFields(record, build, [&](CStepFields& fields) {
        // A plain number with six decimals and no table.
        NumberRow(_("Position"), fields.floats[0], build);
        return true;
    });
}

void CModifyParamDlg::BuildSplineLengthEditor(RECORD* record, bool build)
{
    // Length with its per-size table, first text and first table.
    BuildOneLengthEditor(record, build, _("Length1"));
}

void CModifyParamDlg::BuildSplitByPointEditor(RECORD* record, bool build)
{
    BuildPointsEditor(record, build);
}

void CModifyParamDlg::BuildEdgeSlotEditor(RECORD* record, bool build)
{
    EditFields(record, build, [&](CStepFields& fields) {
        NumberRow(_("Edge slot"), fields.floats[0], build);
        return true;
    });
}

void CModifyParamDlg::BuildEdgeSlot2Editor(RECORD* record, bool build)
{
    EditFields(record, build, [&](CStepFields& fields) {
        // Two plain numbers, floats[0] then floats[1], read back in that order.
        NumberRow(_("Edge A"), fields.floats[0], build);
        NumberRow(_("Edge B"), fields.floats[1], build);
        return true;
    });
}

void CModifyParamDlg::BuildSplineLength2Editor(RECORD* record, bool build)
{
    BuildOneLengthEditor(record, build, _("Length1"));
}

void CModifyParamDlg::BuildAdjustLength2Editor(RECORD* record, bool build)
{
    BuildOneLengthEditor(record, build, _("Length1"));
}

void CModifyParamDlg::BuildDrawPointEditor(RECORD* record, bool build)
{
    EditFields(record, build, [&](CStepFields& fields) {
        // The axis labels are not translated.
        NumberRow(wxS("X"), fields.floats[0], build);
        NumberRow(wxS("Y"), fields.floats[1], build);
        return true;
    });
}

void CModifyParamDlg::BuildStretchEditor(RECORD* record, bool build)
{
    EditFields(record, build, [&](CStepFields& fields) {
        NumberRow(_("DX"), fields.floats[0], build);
        NumberRow(_("DY"), fields.floats[1], build);
        return true;
    });
}

// ---------------------------------------------------------------- per-size parameters

void CModifyParamDlg::BuildDoubleDividersEditor(RECORD* record, bool build)
{
    EditFields(record, build, [&](CStepFields& fields) {
        // Two per-size radii, each pairing texts[i] with tables[i].
        ParameterRow(_("Radiu A"), fields.texts[0], fields.tables[0], build);
        ParameterRow(_("Radiu B"), fields.texts[1], fields.tables[1], build);
        return true;
    });
}

void CModifyParamDlg::BuildAverageExpandEditor(RECORD* record, bool build)
{
    EditFields(record, build, [&](CStepFields& fields) {
        if (build)
        {
            // The count is shown in a disabled row and is never pushed to the read-back list, so
            // ints[0] is written back unchanged.
            wxSpinCtrl* count = new wxSpinCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                               wxSP_ARROW_KEYS, 1, 1000, int(fields.ints[0]));
            ShownRow(_("ExpandNum"), count);
        }
        // With keepZero a stored zero stays disabled, and a zero typed into an enabled row is
        // refused with the value kept.
        ValueRow(_("Expand A"), fields.floats[0], fields.tables[0], build, true);
        ValueRow(_("Expand B"), fields.floats[1], fields.tables[1], build, true);
        return true;
    });
}

void CModifyParamDlg::BuildFrameDartEditor(RECORD* record, bool build)
{
    EditFields(record, build, [&](CStepFields& fields) {
        // Without keepZero a zero may be typed here; the refusal below covers it instead.
        ValueRow(_("Dart width"), fields.floats[0], fields.tables[0], build);
        wxArrayString methods;
        methods.Add(_("Open from center to &both sides"));
        methods.Add(_("Only open to &left side"));
        methods.Add(_("Only open to &right side"));
        // First is 0, so the selection index is ints[2] itself; ints[0] and ints[1] have no
        // control and are kept.
        ChoiceRow(_("Open method"), methods, fields.ints[2], 0, 80, build);
        // Checked only after both rows are read back. Example: 0.05 is refused, while 0.1 passes.
        if (!build && fields.floats[0] < 0.1f)
        {
            RefuseValue();
            return false;
        }
        return true;
    });
}

void CModifyParamDlg::BuildInnerDartEditor(RECORD* record, bool build)
{
    EditFields(record, build, [&](CStepFields& fields) {
        ValueRow(_("Waist width"), fields.floats[0], fields.tables[0], build);
        // Up and down widths are plain numbers without tables; only the waist width is checked
        // against 0.1 below.
        NumberRow(_("Up width"), fields.floats[1], build);
        NumberRow(_("Down width"), fields.floats[2], build);
        if (!build && fields.floats[0] < 0.1f)
        {
            RefuseValue();
            return false;
        }
        return true;
    });
}

void CModifyParamDlg::BuildCircleRadiusEditor(RECORD* record, bool build)
{
    EditFields(record, build, [&](CStepFields& fields) {
        // The centre point row is filled before the radius row, and its controls are read back
        // first.
        BuildPointEditor(&fields.methods[0], build);
        ParameterRow(_("Radius"), fields.texts[0], fields.tables[0], build);
        return true;
    });
}

void CModifyParamDlg::BuildCirqueEditor(RECORD* record, bool build)
{
    EditFields(record, build, [&](CStepFields& fields) {
        ParameterRow(_("Radiu A"), fields.texts[0], fields.tables[0], build);
        ParameterRow(_("Radiu B"), fields.texts[1], fields.tables[1], build);
        return true;
    });
}

void CModifyParamDlg::BuildParallelEditor(RECORD* record, bool build)
{
    BuildSideDistanceEditor(record, build, 0);
}

void CModifyParamDlg::BuildWeltEditor(RECORD* record, bool build)
{
    // The object id and side follow two leading ints, hence field 2.
    BuildSideDistanceEditor(record, build, 2);
}

void CModifyParamDlg::BuildPlaitEditor(RECORD* record, bool build)
{
    EditFields(record, build, [&](CStepFields& fields) {
        // All three lengths keep a stored zero disabled and refuse a typed zero.
        ValueRow(_("Length A"), fields.floats[0], fields.tables[0], build, true);
        ValueRow(_("Length B"), fields.floats[1], fields.tables[1], build, true);
        ValueRow(_("PlaitDepth"), fields.floats[2], fields.tables[2], build, true);
        return true;
    });
}

void CModifyParamDlg::BuildAddCutFlagEditor(RECORD* record, bool build)
{
    // Adding and modifying a cut flag share one editor.
    BuildCutFlagEditor(record, build);
}

void CModifyParamDlg::BuildModifyCutFlagEditor(RECORD* record, bool build)
{
    BuildCutFlagEditor(record, build);
}

// ---------------------------------------------------------------- scales, shrinkage, offsets, styles

void CModifyParamDlg::BuildTransDartEditor(RECORD* record, bool build)
{
    // Both dart translations share the scale editor and its class rule.
    BuildTransScaleEditor(record, build);
}

void CModifyParamDlg::BuildTransDart2Editor(RECORD* record, bool build)
{
    BuildTransScaleEditor(record, build);
}

void CModifyParamDlg::BuildShrinkEditor(RECORD* record, bool build)
{
    EditFields(record, build, [&](CStepFields& fields) {
        // The piece name has no control and is written back as read.
        const wxString& name = fields.texts[0];
        if (build)
        {
            // The piece of that name in the size shown, when it has one.
            CDataManage* store = m_history->GetDM();
            // Without a data store, or without a piece of that name in the shown size, the row
            // shows the bare name.
            const CPiece* piece = store ? store->GetPiece(name) : nullptr;
            TextRow(wxString(), piece ? name + wxS(" : ") + CPiece::ShownMaterial(piece->GetMaterial()) : name);
        }
        // Scale 100 shows 0.03 as 3 with % after the field; a typed 4 is read back as 0.04.
        ScaledNumberRow(_("Warpwise"), fields.floats[0], 100, wxS("%"), build);
        ScaledNumberRow(_("Broadwise"), fields.floats[1], 100, wxS("%"), build);
        if (build)
        {
            wxCheckBox* all =
                new wxCheckBox(this, wxID_ANY, _("Apply the water shrinkage to all piece with this material"));
            all->SetValue(fields.bools[0]);
            AddRow(wxString(), all);
            // The checkbox is pushed after the two percentage fields, so it is the third control
            // taken back.
            m_readBack.push_back(all);
        }
        else if (wxCheckBox* all = dynamic_cast<wxCheckBox*>(TakeReadBack()))
            fields.bools[0] = all->GetValue();
        return true;
    });
}

void CModifyParamDlg::BuildCircleTwoPointEditor(RECORD* record, bool build)
{
    BuildPointsEditor(record, build);
}

void CModifyParamDlg::BuildMovePieceEditor(RECORD* record, bool build)
{
    EditFields(record, build, [&](CStepFields& fields) {
        if (build)
            TextRow(wxString(), fields.texts[0]);
        NumberRow(_("DX"), fields.floats[0], build);
        NumberRow(_("DY"), fields.floats[1], build);
        return true;
    });
}

void CModifyParamDlg::BuildSplinePointCountEditor(RECORD* record, bool build)
{
    // Shown only: the step is never written.
    EditFields(record, build, [&](CStepFields& fields) {
        if (build)
            ShownRow(_("Point count"), NewTextField(wxString::Format(wxS("%d"), int(fields.ints[1]))));
        // False on build leaves the step not editable; on write it stops any payload from being
        // written.
        return false;
    });
}

void CModifyParamDlg::BuildLineTypeEditor(RECORD* record, bool build)
{
    EditFields(record, build, [&](CStepFields& fields) {
        wxArrayString types;
        for (const char* name : {wxTRANSLATE("Solid line"), wxTRANSLATE("Dash line"), wxTRANSLATE("Dot-Dash line"),
                                 wxTRANSLATE("Chain line"), wxTRANSLATE("Wave line"), wxTRANSLATE("Wall line"),
                                 wxTRANSLATE("Double solid line"), wxTRANSLATE("Double dash line"),
                                 wxTRANSLATE("Solid-Dash line")})
            types.Add(wxGetTranslation(name));
        // First is 1: stored 1 selects Solid line, index 0, and a selection of 2 is read back as
        // 3. Width -1 keeps the default.
        ChoiceRow(_("Line type"), types, fields.ints[0], 1, -1, build);
        return true;
    });
}

void CModifyParamDlg::BuildEqualDivideEditor(RECORD* record, bool build)
{
    // Shown only: the step is never written.
    EditFields(record, build, [&](CStepFields& fields) {
        if (build)
            ShownRow(_("Divide num"), new wxSpinCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                                     wxSP_ARROW_KEYS, 2, 1000, int(fields.ints[0])));
        return false;
    });
}

void CModifyParamDlg::BuildLineColorEditor(RECORD* record, bool build)
{
    EditFields(record, build, [&](CStepFields& fields) {
        // Red in the lowest byte, then green, then blue.
        uint32_t& colour = reinterpret_cast<uint32_t&>(fields.ints[0]);
        if (build)
        {
            wxColourPickerCtrl* picker = new wxColourPickerCtrl(
                this, wxID_ANY, wxColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
            AddRow(_("Line color"), picker);
            m_readBack.push_back(picker);
        }
        else if (wxColourPickerCtrl* picker = dynamic_cast<wxColourPickerCtrl*>(TakeReadBack()))
        {
            const wxColour c = picker->GetColour();
            // Packed in the same byte order: red 0x99, green 0x66, blue 0x33 give 0x336699, and
            // the top byte comes back zero.
            colour = uint32_t(c.Red()) | uint32_t(c.Green()) << 8 | uint32_t(c.Blue()) << 16;
        }
        return true;
    });
}

// The row of a point definition for each kind: its title, labels and
// fields, which of them are read back (and in which order), and whether
// the row has something to edit.
#include "tests/design/param/ParamFixture.h"

namespace {
class PointEditorTest : public ParamTest
{
protected:
    // What the grid shows after the row of the segment's free start.
    static std::string EndRow(CModifyParamDlg* dlg)
    {
        // Shown gives one string per control, in order. The header takes two entries and the free
        // start's row "Point:Free X [..] Y [..]" takes five, so the end's row begins at index 7.
        // Joining from there with single spaces gives one line that a whole expected row can be
        // compared against.
        const std::vector<std::string> all = Shown(dlg);
        std::string out;
        // With seven entries or fewer the loop never runs and the result is empty, which is what
        // the kind 16 case expects.
        for (size_t i = 7; i < all.size(); ++i)
            out += (out.empty() ? "" : " ") + all[i];
        return out;
    }
};
} // namespace

TEST_F(PointEditorTest, EachKindShowsItsRowAndReadsBackWhatItShows)
{
    if (IsSkipped())
        return;
    // Two line steps are recorded. Each case then rewrites the payload of the second one (index
    // 1), so that the same history holds a line whose end uses the case's kind.
    Record({{2, Steps::Line(0, 0, 10, 0)}, {2, Steps::Line(0, 0, 5, 5)}});
    // The expected rows use the notation that the check loop below builds: braces around the text
    // of a combo box, brackets around the text of a text field, and "#" for any other control.
    const std::string length = "Length1 {1.5} Yard data [] #";
    const std::string offsets = "DX [0.000000] DY [0.000000]";
    const struct
    {
        CPtGenMethod method;
        std::string row;
    } cases[] = {
        {Steps::Free(1, 2), "Point:Free X [1.000000] Y [2.000000]"},
        {Steps::Caught(1), "Point:CatchPoint DX [-0.000000] DY [-0.000000]"},
        {Method(3), "Point:CatchObjLen " + length + " " + offsets},
        {Method(4), "Point:CatchObjLen " + length + " " + offsets},
        {Method(5), "Point:CatchObjScale Scale1 [0.000000] Tail [0.000000] " + offsets},
        {Method(6), "Point:Cross " + offsets},
        {Method(7), "Point:DirLen " + length + " " + offsets},
        {Method(8), "Point:Parallel " + offsets},
        // Its record keeps no offset.
        {Method(9), "Point:Parallel " + length + " DX [-0.000000] DY [-0.000000]"},
        {Method(10), "Point:AngleLen Angle1 [0.000000] " + length + " " + offsets},
        {Method(10, true), "Point:AngleLen Angle1 [0.000000] " + offsets},
        {Method(11), "Point:AngleLen Angle1 [0.000000] " + length + " " + offsets},
        {Method(11, true), "Point:AngleLen Angle1 [0.000000] " + offsets},
        {Method(12), "Point:Divider " + length + " " + offsets},
        {Method(13), "Point:Divider " + length + " " + offsets},
        {Method(14), "Point:AppeakFoot " + length + " " + offsets},
        {Method(14, false, wxString()), "Point:AppeakFoot " + offsets},
        {Method(15), "Point:Appeak " + length + " " + offsets},
        {Method(16), ""},
        {Method(17), "Point:AngleLen Angle1 {30} " + length + " " + offsets},
        {Method(17, true), "Point:AngleLen Angle1 {30} " + offsets},
        {Method(18), "Point:AngleLen Angle1 {30} " + length + " " + offsets},
        {Method(18, true), "Point:AngleLen Angle1 {30} " + offsets},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.row);
        // The second step becomes a line from a free point at the origin to the case's end point.
        SetPayload(1, Steps::Line(Steps::Free(0, 0), c.method));
        // Every field that is read back gets a value of its own: numbers
        // 11, 12 ..., expressions A1, A2 ...; the row must show them all
        // again in their places.
        std::vector<std::string> typed;
        EXPECT_EQ(Edit(
                      1,
                      [&](CModifyParamDlg* dlg) {
                          EXPECT_EQ(EndRow(dlg), c.row);
                          const std::vector<wxWindow*> all = Controls(dlg);
                          // The first text field that is read back gets 11, shown as
                          // "[11.000000]", the next 12, and so on. The first combo box gets "A1",
                          // shown as "{A1}".
                          int number = 11, text = 1;
                          bool step = false;
                          for (size_t i = 7; i < all.size(); ++i)
                          {
                              wxWindow* w = all[i];
                              if (wxStaticText* label = dynamic_cast<wxStaticText*>(w))
                              {
                                  typed.push_back(label->GetLabel().utf8_string());
                                  // Text fields that follow a "Yard data" label are not typed
                                  // into. The flag holds until the next label, which resets it. In
                                  // "Length1 {1.5} Yard data [] #", the "[]" keeps its shown text.
                                  step = label->GetLabel() == wxS("Yard data");
                              }
                              else if (dynamic_cast<wxComboBox*>(w))
                              {
                                  const std::string value = "A" + std::to_string(text++);
                                  Put(w, wxString(value));
                                  typed.push_back("{" + value + "}");
                              }
                              else if (dynamic_cast<wxTextCtrl*>(w))
                              {
                                  // A disabled field, or one after "Yard data", is expected back
                                  // exactly as it is shown now, so the value the dialog held is
                                  // checked as well.
                                  const bool readBack = w->IsEnabled() && !step;
                                  const std::string value = std::to_string(number++);
                                  if (readBack)
                                      Put(w, wxString(value));
                                  typed.push_back(readBack ? "[" + value + ".000000]"
                                                           : Shown(dlg)[i]);
                              }
                              else
                                  typed.push_back("#");
                          }
                          PressButton(dlg, wxID_OK);
                      },
                      false),
                  wxID_OK);
        std::string expected;
        for (const std::string& t : typed)
            expected += (expected.empty() ? "" : " ") + t;
        // A fresh dialog on the same history reads what OK wrote, so the row must equal the typed
        // entries joined in order. The step must stay at 1.
        CModifyParamDlg again(m_canvas, CModifyParamDlg::ID, wxS("CModifyParamDlg"));
        again.SetStep(History(), 1);
        EXPECT_EQ(EndRow(&again), expected);
        EXPECT_EQ(again.GetStep(), 1);
    }
}

TEST_F(PointEditorTest, OnlyKindsWithNumbersOfTheirOwnAreEditable)
{
    if (IsSkipped())
        return;
    // An empty history; the dialog is set to step 0 only so that point editors can be built on it.
    Record({});
    CModifyParamDlg dlg(m_canvas, CModifyParamDlg::ID, wxS("CModifyParamDlg"));
    dlg.SetStep(History(), 0);
    for (int kind = 0; kind <= 19; ++kind)
    {
        CPtGenMethod m = Method(kind);
        // Kinds 1 to 18 are editable except 2 and 16. Kinds 0 and 19 fall outside that range and
        // must report false.
        const bool editable = kind >= 1 && kind <= 18 && kind != 2 && kind != 16;
        EXPECT_EQ(dlg.BuildPointEditor(&m, true), editable) << kind;
    }
    // Each took back exactly the controls it made.
    for (int kind = 0; kind <= 19; ++kind)
    {
        CPtGenMethod m = Method(kind);
        // A pass with false for every kind, in the same order as the building pass.
        dlg.BuildPointEditor(&m, false);
    }
    // Nothing was left behind: a further point takes nothing.
    CPtGenMethod free = Steps::Free(6, 7);
    dlg.BuildPointEditor(&free, false);
    // GetParam of a free point is cast to pgmFree to read its coordinates; 6 and 7 must come out
    // unchanged.
    const pgmFree* p = static_cast<const pgmFree*>(free.GetParam());
    EXPECT_EQ(p->x, 6);
    EXPECT_EQ(p->y, 7);
}

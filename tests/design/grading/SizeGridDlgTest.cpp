// The size-table dialog as the user meets it: .sgd files exported, read by
// an outside reader and imported back (bad files refused whole), even
// grading from the base size, emptying, the unit choice, the parts list with
// the settings database, and what OK and Cancel do to the garment.
#include "design/grading/SizeGridDlg.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/radiobox.h>
#include <wx/tglbtn.h>

#include "design/grading/GridWnd.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Row.h"
#include "tests/design/app/FrameCommandFixture.h"
#include "tests/design/grading/GradingFixture.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/RunPython.h"

namespace {
using Strings = std::vector<std::string>;

// The record as the layout describes it, read by a reader that knows
// nothing of ours: tag, version and unit, then each column and each row.
const char* const kReadSgd = R"(import sys, struct
b = open(sys.argv[1], 'rb').read()
p = 0
def take(n):
    global p
    r = b[p:p + n]
    if len(r) != n:
        raise SystemExit('short')
    p += n
    return r
def i32(): return struct.unpack('<i', take(4))[0]
def text(): return take(i32()).decode('gb18030')
tag = take(13)
print(tag[:12].decode(), tag[12], hex(i32()), i32())
for _ in range(i32()):
    kind = struct.unpack('<H', take(2))[0]
    name = text(); width = i32(); colour = struct.unpack('<I', take(4))[0]; primary = take(1)[0]
    print('column', name, 'primary' if primary else '-')
for _ in range(i32()):
    name = text(); height = i32()
    cells = [text() for _ in range(i32())]
    primary = take(1)[0]; colour = struct.unpack('<I', take(4))[0]
    print('row', name, cells)
print('left', len(b) - p)
)";

// The body-part list as the settings database holds it.
const char* const kBodyParts = R"(import sys, olefile
ole = olefile.OleFileIO(sys.argv[1])
print(ole.openstream('BodyParts').read().decode('gb18030'))
)";

// Serialises a table through CGrid::Save into a memory stream and returns the bytes, so cases can
// compare a table byte for byte with a file on disk or with an earlier snapshot. A failed Save is
// reported by the expectation, but whatever was written is still returned.
std::string Bytes(const CGrid& table)
{
    CMemFile stream;
    EXPECT_TRUE(table.Save(&stream));
    return std::string(reinterpret_cast<const char*>(stream.GetData()), size_t(stream.GetLength()));
}

// Headers in column order as UTF-8, including the "..." placeholder column wherever the table
// carries one.
Strings Names(const CGrid& table)
{
    Strings out;
    for (int c = 0; c < table.GetColumnCount(); ++c)
        out.push_back(std::string(table.GetColumn(c)->GetName().utf8_str()));
    return out;
}

// Takes the immutable item-container interface so wxChoice and wxComboBox lists can be read the
// same way, in display order.
Strings Items(const wxItemContainerImmutable* list)
{
    Strings out;
    for (unsigned k = 0; k < list->GetCount(); ++k)
        out.push_back(std::string(list->GetString(k).utf8_str()));
    return out;
}

class SizeGridDlgTest : public GradingTest
{
protected:
    // Destroys a modeless dialog left open by Show before the base fixture's own teardown runs.
    void TearDown() override
    {
        if (dialog)
            dialog->Destroy();
        dialog = nullptr;
        GradingTest::TearDown();
    }

    // The garment's table with these rows of texts, one per size.
    CGarment& Open(const Strings& sizes, const std::string& base,
                   const std::vector<std::pair<std::string, Strings>>& rows, UNIT unit = UNIT_CM)
    {
        // Each row gets height 20, and its k-th text goes into size column k. A row with fewer
        // texts than sizes leaves the later cells, and always the placeholder, empty. Using
        // GetRowCount() - 1 relies on AddRow appending the new row last.
        CGarment& g = GradingTest::Open(sizes, base, unit);
        CGrid* table = g.GetSizeGrid();
        for (const auto& row : rows)
        {
            table->AddRow(wxString::FromUTF8(row.first), 20);
            for (size_t k = 0; k < row.second.size(); ++k)
                table->SetAsString(table->GetRowCount() - 1, int(k), wxString::FromUTF8(row.second[k]));
        }
        return g;
    }

    // The dialog shown (not modal) on the open garment.
    CSizeGridDlg* Show()
    {
        // Any earlier dialog is replaced, so a case may call Show once per loop pass. Waiting
        // until the grid is on screen, then raising and settling, lets later clicks and typed keys
        // reach this window.
        if (dialog)
            dialog->Destroy();
        dialog = new CSizeGridDlg(nullptr);
        grid = dialog->GetGridWnd();
        dialog->Show();
        Run(2, [this] { return grid->IsShownOnScreen(); });
        dialog->Raise();
        Settle();
        return dialog;
    }

    // The dialog shown modal, the user acting on it.
    int Modal(const std::function<void(CSizeGridDlg*)>& user)
    {
        // The driver's callback runs while ShowModal blocks. The user code must end the dialog
        // with OK or Cancel, or ShowModal would not return. The grid pointer is taken from the
        // dialog handed in, because the modal dialog lives on this stack frame.
        ModalDialogDriver driver([&](wxDialog* d) {
            grid = static_cast<CSizeGridDlg*>(d)->GetGridWnd();
            Run(2, [this] { return grid->IsShownOnScreen(); });
            user(static_cast<CSizeGridDlg*>(d));
        });
        CSizeGridDlg modal(nullptr, 10028, wxS("Size grid dialog"));
        const int result = modal.ShowModal();
        // The modal dialog is destroyed on return, so the grid pointer is cleared rather than left
        // dangling.
        grid = nullptr;
        return result;
    }

    static bool Enabled(wxDialog* d, int id)
    {
        // Update-UI events are sent through the whole dialog first, so any enable state computed
        // in update-UI handlers is current before it is read.
        d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return d->FindWindow(id)->IsEnabled();
    }

    static void Send(wxWindow* control, wxEventType type, int selection)
    {
        // SetSelection on a wx control emits no event, so cases build the command event the
        // control would send on a real choice. The item's text is attached only for item
        // containers with a selection of 0 or more. A toggle button is not an item container and
        // gets none. The event is processed synchronously.
        wxCommandEvent event(type, control->GetId());
        event.SetEventObject(control);
        event.SetInt(selection);
        if (auto* items = dynamic_cast<wxItemContainerImmutable*>(control); items && selection >= 0)
            event.SetString(items->GetString(unsigned(selection)));
        control->GetEventHandler()->ProcessEvent(event);
    }

    // Owned until Destroy in Show or TearDown. The grid pointer refers to whichever dialog,
    // modeless or modal, is current.
    CSizeGridDlg* dialog = nullptr;
    CGridWnd* grid = nullptr;
};
} // namespace

TEST_F(SizeGridDlgTest, ExportedFilesReadOutsideAndImportBackWhole)
{
    // M is the base, so it is the column the exported record must mark primary.
    CGarment& g = Open({"S", "M", "L"}, "M", {{"Bust", {"88", "92", "96"}}});
    Show();
    const std::string path = dir.File("table.sgd");
    ASSERT_TRUE(dialog->ExportFile(wxString::FromUTF8(path)));
    // The outside reader expects the three sizes plus a trailing "..." column, only M primary, and
    // a fourth empty cell per row for the placeholder. "left 0" proves no bytes follow the last
    // row.
    EXPECT_EQ(RunPython(dir, kReadSgd, path).Text(), "SizeGridData 0 0x10001 2\n"
                                                     "column S -\ncolumn M primary\ncolumn L -\ncolumn ... -\n"
                                                     "row Bust ['88', '92', '96', '']\nleft 0\n");
    const std::string exported = dir.Read("table.sgd");
    // Export writes exactly the record CGrid::Save produces for the garment's table.
    EXPECT_EQ(exported, Bytes(*g.GetSizeGrid()));

    // Emptied, then the file taken back after the question.
    MessageBoxRecorder boxes(wxYES);
    PressButton(dialog, CSizeGridDlg::ID_EMPTY);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, wxS("Be sure to clean the grid data ?"));
    EXPECT_EQ(boxes.Shown()[0].caption, wxS("Make sure"));
    EXPECT_EQ(Values(*grid), (Strings{"", "", "", ""}));
    // The flag is cleared so the check after the import proves that the import itself marks the
    // grid modified.
    grid->SetModified(false);
    boxes.Clear();
    EXPECT_TRUE(dialog->ImportFile(wxString::FromUTF8(path)));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, wxS("Are you sure replace current size grid data?"));
    // The round trip restores every byte, including the placeholder and the primary mark.
    EXPECT_EQ(Bytes(*grid), exported);
    EXPECT_TRUE(grid->IsModified());
    // The base-size list is rebuilt from the imported columns without the placeholder, and the
    // file's primary size is selected again.
    EXPECT_EQ(Items(dialog->GetBaseSizeChoice()), (Strings{"S", "M", "L"}));
    EXPECT_EQ(dialog->GetBaseSizeChoice()->GetStringSelection(), wxS("M"));

    // No to the question: nothing read.
    boxes.Clear();
    boxes.Answer(wxNO);
    // A marker edit that a refused import must leave in place.
    grid->SetAsString(0, 0, wxS("1"));
    EXPECT_FALSE(dialog->ImportFile(wxString::FromUTF8(path)));
    EXPECT_EQ(grid->GetAsString(0, 0), wxS("1"));
}

// Import and Export start in the user's documents folder, then where the
// last size table was chosen; never in the program folder, so that a table
// exported without looking does not land among the programs.
TEST_F(SizeGridDlgTest, ImportAndExportStartInTheDocumentsFolderThenWhereTheLastTableWasChosen)
{
    for (const char* folder : {"Papers", "tables"})
        ::mkdir(dir.File(folder).c_str(), 0700);
    // The user-dirs file names the Papers folder as the documents folder, so the chooser's first
    // start folder can be told apart from tables.
    dir.Write("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + dir.File("Papers") + "\"\n");
    Open({"S", "M", "L"}, "M", {{"Bust", {"88", "92", "96"}}});
    Show();
    struct Step
    {
        const char* what;
        int button;
        std::string chosen; // empty: cancelled
        std::string startsIn;
    };
    // Two cancelled choosers change nothing, so both start in Papers. After one export into
    // tables, both Import and Export start there. The remembered folder is therefore shared by
    // both buttons and set only by a confirmed choice.
    const std::vector<Step> steps{
        {"import, cancelled", CSizeGridDlg::ID_IMPORT, "", dir.File("Papers")},
        {"export, cancelled", CSizeGridDlg::ID_EXPORT, "", dir.File("Papers")},
        {"export into another folder", CSizeGridDlg::ID_EXPORT, dir.File("tables/bust.sgd"), dir.File("Papers")},
        {"import", CSizeGridDlg::ID_IMPORT, "", dir.File("tables")},
        {"export", CSizeGridDlg::ID_EXPORT, "", dir.File("tables")},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        wxString startedIn;
        DialogScript user;
        user.Then([&](wxDialog* d) {
            wxFileDialog* files = dynamic_cast<wxFileDialog*>(d);
            ASSERT_NE(files, nullptr);
            // Read before the chooser is ended, while it still reports the folder it opened in.
            startedIn = files->GetDirectory();
            const wxString chosen = wxString::FromUTF8(step.chosen);
            if (chosen.empty())
                return files->EndModal(wxID_CANCEL);
            // The chooser takes the path in its own time.
            files->SetPath(chosen);
            // Confirming before the chooser reports the new path would return its old path.
            Run(10, [&] { return files->GetPath() == chosen; });
            Run(0.1);
            files->EndModal(wxID_OK);
        });
        PressButton(dialog, step.button);
        // Zero left means the scripted chooser really opened for this button.
        EXPECT_EQ(user.Left(), 0u);
        EXPECT_EQ(startedIn, wxString::FromUTF8(step.startsIn));
    }
    // The export step wrote the dialog's current table to the chosen file.
    EXPECT_EQ(dir.Read("tables/bust.sgd"), Bytes(*grid));
}

TEST_F(SizeGridDlgTest, BadFilesLeaveTheTableAndTablesWithoutThePlaceholderGetItLast)
{
    Open({"S", "M", "L"}, "M", {{"Bust", {"88", "92", "96"}}});
    Show();
    const std::string whole = Bytes(*grid);
    // The last three bytes are cut, so the reader runs short inside the final row.
    dir.Write("short.sgd", whole.substr(0, whole.size() - 3));
    std::string wrongTag = whole;
    // Only the first tag byte differs, and the rest of the record stays valid.
    wrongTag[0] = 'X';
    dir.Write("tag.sgd", wrongTag);
    MessageBoxRecorder boxes(wxYES);
    for (const char* name : {"short.sgd", "tag.sgd", "missing.sgd"})
    {
        SCOPED_TRACE(name);
        boxes.Clear();
        EXPECT_FALSE(dialog->ImportFile(dir.WxFile(name)));
        // Two boxes appear: first the replace question, answered Yes, then the failure notice. So
        // even an unreadable or missing file is asked about before being opened.
        ASSERT_EQ(boxes.Shown().size(), 2u);
        EXPECT_EQ(boxes.Shown()[1].text, wxS("Open size grid file failed!"));
        EXPECT_EQ(boxes.Shown()[1].caption, wxS("Information"));
        // The table is unchanged byte for byte, so a bad file is refused whole, never applied in
        // part.
        EXPECT_EQ(Bytes(*grid), whole);
    }

    // "..." missing, or first and the base: put last, no base.
    for (const Strings& columns : {Strings{"XS", "S"}, Strings{"...", "XS", "S"}})
    {
        // The first file lacks the placeholder. The second has it first and marks it as base.
        // After import both end as XS, S, "...", with XS as base in the first case and no base in
        // the second.
        CGrid file;
        for (const std::string& c : columns)
            file.AddColumn(wxString::FromUTF8(c), 60);
        file.AddRow(wxS("Waist"), 20);
        file.SetPrimary(false, wxString::FromUTF8(columns[0]));
        ASSERT_TRUE(file.Save(dir.WxFile("sizes.sgd")));
        EXPECT_TRUE(dialog->ImportFile(dir.WxFile("sizes.sgd")));
        EXPECT_EQ(Names(*grid), (Strings{"XS", "S", "..."}));
        EXPECT_EQ(Items(dialog->GetBaseSizeChoice()), (Strings{"XS", "S"}));
        EXPECT_EQ(grid->GetPrimary(false), columns[0] == "..." ? wxString() : wxS("XS"));
    }

    // A file that cannot be written.
    boxes.Clear();
    // The folder does not exist, so the write fails. Only the warning appears, with no question
    // before it.
    EXPECT_FALSE(dialog->ExportFile(dir.WxFile("no/such/folder/t.sgd")));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, wxS("Save size grid data failed!"));
    EXPECT_EQ(boxes.Shown()[0].style & wxICON_WARNING, wxICON_WARNING);
}

TEST_F(SizeGridDlgTest, ImportTakesTheUnitShown)
{
    Open({"S", "M"}, "M", {{"Bust", {"8", "9"}}});
    Show();
    // The file stores 100 in millimetres while the dialog shows centimetres. Import converts into
    // the shown unit, giving 10, instead of switching the unit.
    CGrid file;
    file.SetUnit(UNIT_MM);
    file.AddColumn(wxS("S"), 60);
    file.AddRow(wxS("Bust"), 20);
    file.SetAsString(0, 0, wxS("100"));
    ASSERT_TRUE(file.Save(dir.WxFile("mm.sgd")));
    MessageBoxRecorder boxes(wxYES);
    EXPECT_TRUE(dialog->ImportFile(dir.WxFile("mm.sgd")));
    EXPECT_EQ(grid->GetUnit(), UNIT_CM);
    EXPECT_FLOAT_EQ(grid->GetAsFloat(0, 0), 10.0f);
}

TEST_F(SizeGridDlgTest, EvenGradingFromTheBaseThroughItsNeighbour)
{
    Open({"XS", "S", "M", "L", "XL"}, "M", {{"Bust", {"", "", "100", "104", ""}}, {"Hip", {"", "", "", "", ""}}});
    Show();
    struct Case
    {
        int current;
        std::string value;
        Strings expected;
    };
    // The base M holds 100. Setting L to 104 gives a step of 4, so S is 96, XS 92 and XL 108.
    // Setting S to 97 gives a step of 3, so XS is 94, L 103 and XL 106. The placeholder never
    // receives a value.
    const Case cases[] = {
        {3, "104", {"92", "96", "100", "104", "108", ""}},
        {1, "97", {"94", "97", "100", "103", "106", ""}},
        // The base itself, and a size not next to it: nothing.
        {2, "100", {"94", "97", "100", "103", "106", ""}},
        {4, "120", {"94", "97", "100", "103", "120", ""}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.current);
        grid->SetAsString(0, c.current, wxString::FromUTF8(c.value));
        ClickCell(grid, 0, c.current);
        ASSERT_EQ(grid->GetCurrentColumn(), c.current);
        PressButton(dialog, CSizeGridDlg::ID_AVERAGE_ALL);
        EXPECT_EQ(Values(*grid), c.expected);
        // The empty row stays empty.
        EXPECT_EQ(grid->GetAsString(1, 0), wxString());
    }

    // One row: the current one.
    grid->SetAsString(1, 2, wxS("90"));
    grid->SetAsString(1, 3, wxS("92"));
    grid->SetAsString(0, 3, wxS("110"));
    ClickCell(grid, 1, 3);
    grid->SetModified(false);
    PressButton(dialog, CSizeGridDlg::ID_AVERAGE_ONE);
    EXPECT_FLOAT_EQ(grid->GetAsFloat(1, 0), 86.0f);
    EXPECT_FLOAT_EQ(grid->GetAsFloat(1, 4), 94.0f);
    EXPECT_EQ(grid->GetAsString(0, 4), wxS("120"));
    EXPECT_TRUE(grid->IsModified());

    // Empty, No: nothing; Yes: every cell, rows and sizes stay.
    MessageBoxRecorder boxes(wxNO);
    PressButton(dialog, CSizeGridDlg::ID_EMPTY);
    EXPECT_EQ(grid->GetAsString(0, 2), wxS("100"));
    boxes.Answer(wxYES);
    PressButton(dialog, CSizeGridDlg::ID_EMPTY);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    // The question is a Yes/No question box. Emptying clears values only: two rows and all six
    // headers remain.
    EXPECT_EQ(boxes.Shown()[1].style & (wxYES_NO | wxICON_QUESTION), wxYES_NO | wxICON_QUESTION);
    EXPECT_EQ(Values(*grid), (Strings{"", "", "", "", "", ""}));
    EXPECT_EQ(Values(*grid, 0).size(), 2u);
    EXPECT_EQ(Names(*grid), (Strings{"XS", "S", "M", "L", "XL", "..."}));
}

TEST_F(SizeGridDlgTest, RelativeDisplayShowsAndTakesTheStepFromTheNeighbourTowardsTheBase)
{
    // Uneven steps, two sizes on either side of the base M.
    const Strings sizes = {"XS", "S", "M", "L", "XL"};
    // Relative display shows each non-base cell as its gap to the neighbour nearer the base: 88 -
    // 83 = 5, 92 - 88 = 4, then 4 and 5 on the other side. The base shows its own value.
    const Strings bust = {"83", "88", "92", "96", "101"};
    struct Case
    {
        int column;
        const char* typed;
        Strings shown;  // after the entry, in relative display
        Strings stored; // the row's values, the placeholder last
    } const cases[] = {
        // Nothing typed: what the table shows.
        {-1, "", {"5.000", "4.000", "92.000", "4.000", "5.000"}, {"83", "88", "92", "96", "101", ""}},
        // The step it shows: nothing moves.
        {3, "4", {"5.000", "4.000", "92.000", "4.000", "5.000"}, {"83", "88", "92", "96", "101", ""}},
        // A step after the base: the size and those after it move by 1.
        {3, "5", {"5.000", "4.000", "92.000", "5.000", "5.000"}, {"83", "88", "92", "97", "102", ""}},
        {4, "2", {"5.000", "4.000", "92.000", "4.000", "2.000"}, {"83", "88", "92", "96", "98", ""}},
        // A step before it: the size and those before it.
        {1, "3", {"5.000", "3.000", "92.000", "4.000", "5.000"}, {"84", "89", "92", "96", "101", ""}},
        {0, "7", {"7.000", "4.000", "92.000", "4.000", "5.000"}, {"81", "88", "92", "96", "101", ""}},
        // The base: every size moves with it.
        {2, "90", {"5.000", "4.000", "90.000", "4.000", "5.000"}, {"81", "86", "90", "94", "99", ""}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.column);
        // A fresh garment and dialog per case, so edits from one case never feed the next.
        Open(sizes, "M", {{"Bust", bust}});
        Show();
        wxToggleButton* display = dialog->GetDisplayToggle();
        // A real click at the button's centre, then a wait until the grid leaves absolute display.
        Click(display, wxPoint(display->GetSize().x / 2, display->GetSize().y / 2));
        Run(2, [&] { return !grid->IsAbsolute(); });
        ASSERT_FALSE(grid->IsAbsolute());
        EXPECT_EQ(display->GetLabel(), wxS("Relative"));
        if (c.column >= 0)
        {
            ClickCell(grid, 0, c.column);
            Type(c.typed);
            Key(WXK_RETURN);
        }
        Strings shown;
        for (size_t k = 0; k < sizes.size(); ++k)
            shown.push_back(std::string(grid->GetCellText(0, int(k)).utf8_str()));
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(Values(*grid), c.stored);
    }
}

TEST_F(SizeGridDlgTest, TheUnitChoice)
{
    CGarment& g = Open({"S", "M"}, "M", {{"Bust", {"", "100"}}});
    Show();
    wxRadioBox* unit = dialog->GetUnitChoice();
    // Seven units are offered, from CM at the first entry to INCH64 at the last.
    ASSERT_EQ(unit->GetCount(), 7u);
    // The toolkit keeps the labels without their mnemonic marks.
    EXPECT_EQ(unit->GetString(0), wxS("CM"));
    EXPECT_EQ(unit->GetString(6), wxS("INCH64"));
    EXPECT_TRUE(Enabled(dialog, CSizeGridDlg::ID_UNIT));
    // Nothing has changed yet, so OK is off while the unit choice is on.
    EXPECT_FALSE(Enabled(dialog, wxID_OK));
    unit->SetSelection(1);
    Send(unit, wxEVT_RADIOBOX, 1);
    EXPECT_EQ(grid->GetUnit(), UNIT_MM);
    // 100 cm shows as 1000 mm. An empty cell stays empty rather than showing zero.
    EXPECT_EQ(grid->GetCellText(0, 1), wxS("1000.000"));
    EXPECT_EQ(grid->GetCellText(0, 0), wxString());
    EXPECT_TRUE(grid->IsAppearanceChanged());
    // A unit change counts as an appearance change, which alone is enough to enable OK.
    EXPECT_TRUE(Enabled(dialog, wxID_OK));
    // The garment is untouched until OK.
    EXPECT_EQ(g.GetSizeGrid()->GetUnit(), UNIT_CM);

    // Once the history has a step, the unit stays.
    g.UseActList(true);
    const std::string line = Steps::Line(0, 0, 10, 0);
    ASSERT_TRUE(g.GetActionList()->AddRecord(2, line.data(), int(line.size())));
    ASSERT_EQ(g.GetActionList()->GetCount(), 1);
    // A single recorded step in the garment's action list is enough to lock the unit choice.
    EXPECT_FALSE(Enabled(dialog, CSizeGridDlg::ID_UNIT));
}

TEST_F(SizeGridDlgTest, ARulerUnitTableOpensInCentimetres)
{
    Open({"S", "M"}, "M", {{"Bust", {"", "3"}}}, UNIT_RULER);
    Show();
    EXPECT_EQ(grid->GetUnit(), UNIT_CM);
    EXPECT_EQ(dialog->GetUnitChoice()->GetSelection(), 0);
    EXPECT_EQ(dialog->GetUnitChoice()->GetStringSelection(), wxS("CM"));
    // The stored 3 reads back near 100 once shown in centimetres. The comparison allows a small
    // tolerance because the conversion is not exact.
    EXPECT_NEAR(grid->GetAsFloat(0, 1), 100.0f, 1e-3);
}

TEST_F(SizeGridDlgTest, PartsComeFromTheKnownNamesAndGoBack)
{
    Open({"S", "M"}, "M", {});
    wxArrayString& known = m_app->GetDBM()->BodyParts;
    known.clear();
    for (const char* name : {"Bust", "Waist", "Hip"})
        known.Add(name);
    m_app->GetGarment().GetSizeGrid()->AddRow(wxS("Waist"), 20);
    Show();
    wxComboBox* parts = dialog->GetPartsList();
    // Waist already has a row, so only the remaining known names are offered, in their stored
    // order.
    ASSERT_EQ(Items(parts), (Strings{"Bust", "Hip"}));

    // Chosen: a row, gone from the list.
    parts->SetSelection(0);
    Send(parts, wxEVT_COMBOBOX, 0);
    EXPECT_EQ(Items(parts), (Strings{"Hip"}));
    ASSERT_EQ(grid->GetRowCount(), 2);
    EXPECT_EQ(grid->GetRow(1)->GetName(), wxS("Bust"));
    // A part chosen from the list gets the same height 20 the fixture uses, and marks the grid
    // modified.
    EXPECT_EQ(grid->GetRow(1)->GetHeight(), 20);
    EXPECT_TRUE(grid->IsModified());

    // A double click on its header: back last.
    const wxRect header = grid->GetRowHeaderRect(1);
    // The row header is assumed to start at x 0. The true flag makes this the double click that
    // removes the row.
    Click(grid, wxPoint(header.width / 2, header.y + header.height / 2), true);
    Run(2, [&] { return grid->GetRowCount() == 1; });
    EXPECT_EQ(grid->GetRowCount(), 1);
    // The removed name is offered again at the end of the list, not in its old place.
    EXPECT_EQ(Items(parts), (Strings{"Hip", "Bust"}));

    // The display toggle.
    wxToggleButton* display = dialog->GetDisplayToggle();
    // The toggle starts pressed, labelled "Abstract", for absolute display. Releasing it and
    // sending the event switches to relative.
    EXPECT_TRUE(display->GetValue());
    EXPECT_EQ(display->GetLabel(), wxS("Abstract"));
    display->SetValue(false);
    Send(display, wxEVT_TOGGLEBUTTON, 0);
    EXPECT_FALSE(grid->IsAbsolute());
    EXPECT_EQ(display->GetLabel(), wxS("Relative"));
}

TEST_F(SizeGridDlgTest, ATypedPartIsARowAndAKnownNameAfterOK)
{
    Open({"S", "M"}, "M", {});
    wxArrayString& known = m_app->GetDBM()->BodyParts;
    known.clear();
    known.Add(wxS("Bust"));
    const int result = Modal([&](CSizeGridDlg* d) {
        wxComboBox* parts = d->GetPartsList();
        parts->SetFocus();
        Settle();
        // Typed into the parts box and confirmed with Return. The lowercase name is kept as typed,
        // while known "Bust" is still matched and removed from the list.
        Type("bust");
        Key(WXK_RETURN);
        // The same name again adds nothing.
        Type("bust");
        Key(WXK_RETURN);
        Type("Neck");
        Key(WXK_RETURN);
        // Three headers means S, M and the placeholder, so typing parts added no columns.
        EXPECT_EQ(Names(*grid).size(), 3u);
        ASSERT_EQ(grid->GetRowCount(), 2);
        EXPECT_EQ(grid->GetRow(0)->GetName(), wxS("bust"));
        EXPECT_EQ(grid->GetRow(1)->GetName(), wxS("Neck"));
        // Found without regard to case: gone from the list.
        EXPECT_EQ(Items(parts), Strings{});
        EXPECT_TRUE(d->IsShown());
        PressButton(d, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    // After OK the known names gain "bust" and "Neck" next to "Bust", making three.
    EXPECT_EQ(known.size(), 3u);
    ASSERT_NE(m_app->GetGarment().GetSizeGrid()->GetRow(wxS("Neck")), nullptr);

    // Written when the program ends (which takes the case's frame along).
    m_frame = nullptr;
    EndApp();
    // The settings database holds the names joined by semicolons in the order they were added.
    EXPECT_EQ(RunPython(dir, kBodyParts, dir.File("DesignConfig.dat")).Text(), "Bust;bust;Neck;\n");
}

TEST_F(SizeGridDlgTest, OKAppliesTheTableAndAColourOrUnitAlone)
{
    CGarment& g = Open({"S", "M", "L"}, "M", {{"Bust", {"88", "92", "96"}}});
    MessageBoxRecorder boxes(wxYES);
    // Nothing changed, or no base: OK is off.
    int result = Modal([&](CSizeGridDlg* d) {
        // With an unmodified table OK is off. An edit plus the modified flag turns it on. Clearing
        // M's primary mark leaves no base, and OK goes off again.
        EXPECT_FALSE(Enabled(d, wxID_OK));
        grid->SetAsString(0, 0, wxS("87"));
        grid->SetModified(true);
        EXPECT_TRUE(Enabled(d, wxID_OK));
        grid->GetColumn(1)->SetAsPrimary(false);
        EXPECT_FALSE(Enabled(d, wxID_OK));
        // A key reaching the button does nothing either.
        PressButton(d, wxID_OK);
        EXPECT_TRUE(d->IsModal());
        // The recorder answers Yes, so the cancel question that follows the edit lets the dialog
        // close.
        PressButton(d, wxID_CANCEL);
    });
    EXPECT_EQ(result, wxID_CANCEL);

    // XL named in the placeholder's header: its cells from the base.
    result = Modal([&](CSizeGridDlg* d) {
        // Column 3 is the placeholder. Naming it XL turns it into a size and adds a new
        // placeholder after it.
        const wxRect r = grid->GetColumnHeaderRect(3);
        Click(grid, wxPoint(r.x + r.width / 2, 8));
        Type("XL");
        Key(WXK_RETURN);
        EXPECT_EQ(Items(d->GetBaseSizeChoice()), (Strings{"S", "M", "L", "XL"}));
        EXPECT_EQ(d->GetBaseSizeChoice()->GetStringSelection(), wxS("M"));
        ASSERT_TRUE(Enabled(d, wxID_OK));
        PressButton(d, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(Names(*g.GetSizeGrid()), (Strings{"S", "M", "L", "XL", "..."}));
    // XL's cell copies the base value 92, and the new placeholder also holds 92 once applied.
    EXPECT_EQ(Values(*g.GetSizeGrid()), (Strings{"88", "92", "96", "92", "92"}));
    // Applying a new size also gives the garment's action list an entry under that size's name.
    EXPECT_NE(g.GetActionList()->GetDM(wxS("XL")), nullptr);

    // The base chosen anew.
    result = Modal([&](CSizeGridDlg* d) {
        d->GetBaseSizeChoice()->SetSelection(0);
        Send(d->GetBaseSizeChoice(), wxEVT_CHOICE, 0);
        PressButton(d, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(g.GetSizeGrid()->GetPrimary(false), wxS("S"));

    // A colour alone, a unit alone.
    result = Modal([&](CSizeGridDlg* d) {
        // A colour change with the appearance flag set is enough for OK to apply it without any
        // value edits.
        grid->GetColumn(1)->SetColor(0x123456);
        grid->SetAppearanceChanged(true);
        PressButton(d, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(g.GetSizeGrid()->GetColumn(1)->GetColor(), 0x123456u);
    result = Modal([&](CSizeGridDlg* d) {
        d->GetUnitChoice()->SetSelection(1);
        Send(d->GetUnitChoice(), wxEVT_RADIOBOX, 1);
        PressButton(d, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(g.GetSizeGrid()->GetUnit(), UNIT_MM);
    // Every value, including XL and the placeholder, is multiplied by ten on the way to
    // millimetres.
    EXPECT_EQ(Values(*g.GetSizeGrid()), (Strings{"880", "920", "960", "920", "920"}));
}

TEST_F(SizeGridDlgTest, CancelAsksAfterEditsAndLeavesTheGarment)
{
    CGarment& g = Open({"S", "M", "L"}, "M", {{"Bust", {"88", "92", "96"}}});
    const std::string before = Bytes(*g.GetSizeGrid());
    MessageBoxRecorder boxes(wxNO);
    const int result = Modal([&](CSizeGridDlg* d) {
        ClickCell(grid, 0, 0);
        Type("80");
        Key(WXK_RETURN);
        ASSERT_TRUE(grid->IsModified());
        // The recorder first answers No, so the dialog must stay modal. Only the second Cancel,
        // after Yes, closes it.
        PressButton(d, wxID_CANCEL);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, wxS("Are you sure cancel the operator?"));
        EXPECT_TRUE(d->IsModal());
        boxes.Answer(wxYES);
        PressButton(d, wxID_CANCEL);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(boxes.Shown().size(), 2u);
    // Cancel leaves the garment's table byte for byte as it was before the dialog opened.
    EXPECT_EQ(Bytes(*g.GetSizeGrid()), before);

    // Nothing changed: no question.
    boxes.Clear();
    // With no edits Cancel closes at once and shows no question.
    EXPECT_EQ(Modal([&](CSizeGridDlg* d) { PressButton(d, wxID_CANCEL); }), wxID_CANCEL);
    EXPECT_TRUE(boxes.Shown().empty());
}

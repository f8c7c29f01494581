// The DXF import options dialog on the test's display: the file dialogs of
// the toolkit answered as a user would, the OK button's state, and the
// question before a garment file is replaced.
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include "design/exchange/ImportDxfDlg.h"
#include "tests/design/app/AppFixture.h"
#include "tests/support/FileDialogListing.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDialog.h"

namespace {
bool IsFileDialog(wxDialog* d)
{
    return dynamic_cast<wxFileDialog*>(d) != nullptr;
}

class ImportDxfDlgTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        if (!getenv("DISPLAY"))
            GTEST_SKIP() << "the dialog needs a display";
        m_dlg = std::make_unique<CImportDxfDlg>(nullptr, CImportDxfDlg::ID, wxS("Import dxf file"));
        m_dlg->Show();
        Run(2, [this] { return m_dlg->IsShownOnScreen(); });
    }

    void TearDown() override
    {
        m_dlg.reset();
        AppTest::TearDown();
    }

    bool OkEnabled()
    {
        m_dlg->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return m_dlg->FindWindow(wxID_OK)->IsEnabled();
    }

    // Presses a browse button; the file dialog it opens is noted once on
    // screen, looked at, and answered with the path (Cancel for an empty
    // one).
    void Browse(int button, const wxString& path, std::function<void(wxFileDialog*)> look = nullptr)
    {
        FileDialogAnswer answer(this, path, std::move(look));
        PressButton(m_dlg.get(), button);
        EXPECT_TRUE(answer.shown);
    }

    class FileDialogAnswer : public wxModalDialogHook
    {
    public:
        FileDialogAnswer(ImportDxfDlgTest* test, const wxString& path, std::function<void(wxFileDialog*)> look)
            : m_test(test), m_path(path), m_look(std::move(look))
        {
            Register();
        }
        ~FileDialogAnswer() override { Unregister(); }

        int Enter(wxDialog* d) override
        {
            auto* files = dynamic_cast<wxFileDialog*>(d);
            if (!files || shown)
                return wxID_NONE;
            shown = true;
            files->CallAfter([this, files] {
                Run(0.2);
                m_test->title = files->GetMessage();
                m_test->wildcard = files->GetWildcard();
                m_test->style = files->GetWindowStyleFlag();
                m_test->offered = files->GetFilename();
                m_test->startedIn = files->GetDirectory();
                if (m_look)
                    m_look(files);
                if (m_path.empty())
                    return files->EndModal(wxID_CANCEL);
                files->SetPath(m_path);
                // The chooser takes the path in its own time.
                Run(10, [files, this] { return files->GetPath() == m_path; });
                Run(0.1);
                files->EndModal(wxID_OK);
            });
            return wxID_NONE;
        }
        void Exit(wxDialog*) override {}

        bool shown = false;

    private:
        ImportDxfDlgTest* m_test;
        wxString m_path;
        std::function<void(wxFileDialog*)> m_look;
    };

    std::unique_ptr<CImportDxfDlg> m_dlg;
    wxString title, wildcard, offered, startedIn;
    long style = 0;
};

TEST_F(ImportDxfDlgTest, ControlsAndTheirStart)
{
    EXPECT_EQ(m_dlg->GetId(), 10039);
    EXPECT_EQ(m_dlg->GetTitle(), wxS("Import dxf file"));
    EXPECT_TRUE(m_dlg->GetClassInfo()->IsKindOf(wxCLASSINFO(wxDialog)));
    EXPECT_STREQ(m_dlg->GetClassInfo()->GetClassName(), L"CImportDxfDlg");
    EXPECT_EQ(m_dlg->FindWindow(CImportDxfDlg::ID_DXFPATH), m_dlg->m_dxfPath);
    EXPECT_EQ(m_dlg->FindWindow(CImportDxfDlg::ID_GMTPATH), m_dlg->m_garmentPath);
    ASSERT_EQ(m_dlg->m_unit->GetCount(), 3u);
    EXPECT_EQ(wxStripMenuCodes(m_dlg->m_unit->GetString(2)), wxS("Inch"));
    EXPECT_EQ(m_dlg->m_unit->GetSelection(), 0);
    EXPECT_EQ(m_dlg->m_autoSort->GetLabelText(), wxS("Auto Sort"));
    for (wxCheckBox* check : {m_dlg->m_smooth, m_dlg->m_autoJoin, m_dlg->m_autoDecrease, m_dlg->m_autoSort})
        EXPECT_FALSE(check->GetValue());
    EXPECT_EQ(m_dlg->GetDefaultItem(), m_dlg->FindWindow(wxID_OK));
}

TEST_F(ImportDxfDlgTest, BrowsingFillsThePathsAndOkWaitsForBoth)
{
    EXPECT_FALSE(OkEnabled());
    m_dlg->m_dxfPath->ChangeValue(wxS("x.dxf"));
    EXPECT_FALSE(OkEnabled());
    m_dlg->m_dxfPath->ChangeValue(wxEmptyString);
    m_dlg->m_garmentPath->ChangeValue(wxS("x.zid"));
    EXPECT_FALSE(OkEnabled());
    m_dlg->m_garmentPath->ChangeValue(wxEmptyString);

    // With both fields empty the garment dialog offers no name.
    Browse(CImportDxfDlg::ID_GMTBROWSE, wxEmptyString);
    EXPECT_EQ(offered, wxEmptyString);
    EXPECT_EQ(title, wxS("New garment file"));

    dir.Write("front.dxf", "0\nEOF\n");
    Browse(CImportDxfDlg::ID_DXFBROWSE, dir.WxFile("front.dxf"));
    EXPECT_EQ(title, wxS("Import dxf file"));
    // (The patterns take any letter case: DxfChooserListsDrawingsInAnyLetterCase.)
    EXPECT_TRUE(wildcard.StartsWith(wxS("DXF File (*.dxf;*.aam)|"))) << wildcard;
    EXPECT_TRUE(wildcard.EndsWith(wxS("|All File (*.*)|*.*"))) << wildcard;
    EXPECT_TRUE(style & wxFD_OPEN);
    EXPECT_TRUE(style & wxFD_FILE_MUST_EXIST);
    EXPECT_EQ(m_dlg->m_dxfPath->GetValue(), dir.WxFile("front.dxf"));
    EXPECT_EQ(m_dlg->m_garmentPath->GetValue(), dir.WxFile("front.zid"));
    EXPECT_TRUE(OkEnabled());

    // A filled garment field stays as it is.
    m_dlg->m_garmentPath->ChangeValue(dir.WxFile("other.zid"));
    Browse(CImportDxfDlg::ID_DXFBROWSE, dir.WxFile("front.dxf"));
    EXPECT_EQ(m_dlg->m_garmentPath->GetValue(), dir.WxFile("other.zid"));

    // With only the DXF path the garment dialog offers its name.
    m_dlg->m_garmentPath->ChangeValue(wxEmptyString);
    Browse(CImportDxfDlg::ID_GMTBROWSE, dir.WxFile("coat"));
    // (The toolkit shows it with the extension of the filter.)
    EXPECT_EQ(wxFileName(offered).GetName(), wxS("front"));
    EXPECT_EQ(wildcard, wxS("Garment file (*.zid)|*.zid"));
    EXPECT_TRUE(style & wxFD_SAVE);
    // It asks nothing itself: the name is asked about once it has ".zid".
    EXPECT_FALSE(style & wxFD_OVERWRITE_PROMPT);
    EXPECT_EQ(m_dlg->m_garmentPath->GetValue(), dir.WxFile("coat.zid"));
}

// Drawings come from other systems in any letter case: the DXF chooser
// lists "B.DXF" and "c.Aam" beside "a.dxf", and takes them.
TEST_F(ImportDxfDlgTest, DxfChooserListsDrawingsInAnyLetterCase)
{
    std::filesystem::create_directories(dir.File("in"));
    for (const char* name : {"a.dxf", "B.DXF", "c.Aam", "d.AAM", "e.txt", "f.dxf.bak"})
        dir.Write(std::string("in/") + name, "0\nEOF\n");
    wxArrayString listed;
    Browse(CImportDxfDlg::ID_DXFBROWSE, dir.WxFile("in/B.DXF"), [&](wxFileDialog* files) {
        files->SetDirectory(dir.WxFile("in"));
        const wxArrayString expected = wxSplit(wxS("B.DXF a.dxf c.Aam d.AAM"), ' ');
        Run(10, [&] { return FileDialogListing(files) == expected; });
        listed = FileDialogListing(files);
    });
    EXPECT_EQ(wxJoin(listed, ' ').utf8_string(), "B.DXF a.dxf c.Aam d.AAM");
    EXPECT_EQ(m_dlg->m_dxfPath->GetValue(), dir.WxFile("in/B.DXF"));
    EXPECT_EQ(m_dlg->m_garmentPath->GetValue(), dir.WxFile("in/B.zid"));
}

// The browse buttons start in the user's documents folder, then where the
// last DXF file or garment was chosen; never in the program folder. A
// garment path in its field starts the garment's in its folder.
TEST_F(ImportDxfDlgTest, BrowsingStartsInTheDocumentsFolderThenWhereTheLastFileWasChosen)
{
    for (const char* folder : {"Papers", "drawings", "garments"})
        ::mkdir(dir.File(folder).c_str(), 0700);
    dir.Write("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + dir.File("Papers") + "\"\n");
    dir.Write("drawings/front.dxf", "0\nEOF\n");
    struct Step
    {
        const char* what;
        int button;
        std::string chosen; // empty: cancelled
        std::string startsIn;
        bool emptied; // both fields emptied first
    };
    const int Dxf = CImportDxfDlg::ID_DXFBROWSE, Garment = CImportDxfDlg::ID_GMTBROWSE;
    const std::vector<Step> steps{
        {"dxf, cancelled", Dxf, "", dir.File("Papers"), false},
        {"garment, cancelled", Garment, "", dir.File("Papers"), false},
        {"dxf, chosen in another folder", Dxf, dir.File("drawings/front.dxf"), dir.File("Papers"), false},
        {"dxf again", Dxf, "", dir.File("drawings"), false},
        {"garment beside the dxf, chosen elsewhere", Garment, dir.File("garments/coat.zid"), dir.File("drawings"),
         false},
        {"garment, fields empty", Garment, "", dir.File("garments"), true},
        {"dxf, fields empty", Dxf, "", dir.File("drawings"), true},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        if (step.emptied)
        {
            m_dlg->m_dxfPath->ChangeValue(wxEmptyString);
            m_dlg->m_garmentPath->ChangeValue(wxEmptyString);
        }
        startedIn.clear();
        Browse(step.button, wxString::FromUTF8(step.chosen));
        EXPECT_EQ(startedIn, wxString::FromUTF8(step.startsIn));
    }
}

TEST_F(ImportDxfDlgTest, AnExistingGarmentIsReplacedOnlyWhenTheUserSaysSo)
{
    m_dlg->Hide();
    dir.Write("front.zid", "someone's garment");
    m_dlg->m_dxfPath->ChangeValue(dir.WxFile("front.dxf"));
    m_dlg->m_garmentPath->ChangeValue(dir.WxFile("front.zid"));

    MessageBoxRecorder boxes(wxNO);
    bool stillOpen = false;
    {
        ModalDialogDriver user([&](wxDialog* d) {
            PressButton(d, wxID_OK);
            stillOpen = d->IsModal();
            boxes.Answer(wxYES);
            PressButton(d, wxID_OK);
        });
        EXPECT_EQ(m_dlg->ShowModal(), wxID_OK);
    }
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].text,
              wxString::Format(wxS("File \"%s\" is existed ! Will you overwrite it ?"), dir.WxFile("front.zid")));
    EXPECT_EQ(boxes.Shown()[0].caption, wxS("Information"));
    EXPECT_TRUE(boxes.Shown()[0].style & wxYES_NO);
    // The dialog writes nothing itself.
    EXPECT_EQ(dir.Read("front.zid"), "someone's garment");

    // A path confirmed when it was chosen (asked about once it had its
    // ".zid"), and a path of no file, end the dialog at once.
    for (const char* name : {"front.zid", "new.zid"})
    {
        SCOPED_TRACE(name);
        boxes.Clear();
        boxes.Answer(wxYES);
        Browse(CImportDxfDlg::ID_GMTBROWSE, dir.WxFile("front"));
        ASSERT_EQ(boxes.Texts(), std::vector<wxString>{wxString::Format(
                                     wxS("File \"%s\" is existed ! Will you overwrite it ?"), dir.WxFile("front.zid"))});
        m_dlg->m_garmentPath->ChangeValue(dir.WxFile(name));
        ModalDialogDriver user([&](wxDialog* d) { PressButton(d, wxID_OK); },
                               [](wxDialog* d) { return !IsFileDialog(d); });
        EXPECT_EQ(m_dlg->ShowModal(), wxID_OK);
        EXPECT_EQ(boxes.Shown().size(), 1u);
    }
}
} // namespace

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include "design/app/DBM.h"
#include "design/app/MainFrame.h"
#include "design/canvas/DesignPanel.h"
#include "design/canvas/DesignWnd.h"
#include "design/exchange/HpglOptionDlg.h"
#include "design/exchange/ImportDxfDlg.h"
#include "design/piece/PieceInfoDlg.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/piece/Piece.h"
#include "tests/design/app/FrameCommandFixture.h"
#include "tests/design/exchange/DxfFixture.h"
#include "tests/design/exchange/HpglPlots.h"
#include "tests/garvel/history/PieceFixture.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ShownTexts.h"
#include "tests/support/ToolBarReach.h"

namespace {
// Vurovi as a user of the locale first starts it, with the catalogues it
// ships beside it and no language chosen yet.
class LanguageTest : public AppTest
{
protected:
    void Start(const char* locale)
    {
        namespace fs = std::filesystem;
        const fs::path built = fs::path(VUROVI_PROGRAM).parent_path();
        fs::create_directories(dir.File("XPM"));
        fs::copy_file(built / "XPM/About.gif", dir.File("XPM/About.gif"), fs::copy_options::overwrite_existing);
        fs::copy(built / "Language", dir.File("Language"), fs::copy_options::recursive);
        m_env.emplace_back(new ScopedEnv("LC_ALL", nullptr));
        m_env.emplace_back(new ScopedEnv("LC_MESSAGES", nullptr));
        m_env.emplace_back(new ScopedEnv("LANGUAGE", nullptr));
        m_env.emplace_back(new ScopedEnv("LANG", locale));
        m_locale = locale;
        MakeApp();
        ASSERT_TRUE(Init());
        frame = dynamic_cast<CMainFrame*>(m_app->GetTopWindow());
        ASSERT_NE(frame, nullptr);
        Run(0.3);
    }

    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(event);
        Run(0.1);
    }

    // Answers a file dialog with the file of that name in the test's folder.
    DialogScript::Action ChooseFile(const std::string& file)
    {
        return [this, file](wxDialog* d) {
            auto* files = dynamic_cast<wxFileDialog*>(d);
            ASSERT_NE(files, nullptr);
            files->SetPath(dir.WxFile(file));
            Run(10, [files, file, this] { return files->GetPath() == dir.WxFile(file); });
            files->EndModal(wxID_OK);
        };
    }

    // Walks what the desktop shows of the garment type the start
    // registered, the window, its menus, tool bars and the tool bar's
    // overflow menu, and the dialogs of the system menu, of a new garment,
    // of the zoom and of the garment's protection, then the import of a
    // DXF file with its dialog and the pieces of it and of a plot file;
    // every text read is added to shown.
    void Walk()
    {
        auto add = [this](const std::vector<wxString>& texts) { shown.insert(shown.end(), texts.begin(), texts.end()); };
        for (const wxString& text : FileTypeTexts(dir.File("data"), "zid", m_locale))
        {
            EXPECT_FALSE(text.empty());
            shown.push_back(text);
        }
        auto read = [&add](wxDialog* d) {
            add(ShownTexts(d));
            d->EndModal(wxID_CANCEL);
        };
        add(ShownTexts(frame));
        for (int id : {CMainFrame::ID_SYSTEM_OPTION, CMainFrame::ID_TEMPLATE_OPTION, CMainFrame::ID_SETUP_PLOTTER,
                       CMainFrame::ID_EDIT_PARTS, CMainFrame::ID_EDIT_PIECE_NAMES, CMainFrame::ID_EDIT_MATERIAL,
                       CMainFrame::ID_ABOUT})
        {
            SCOPED_TRACE(id);
            DialogScript script;
            script.Then(read);
            Command(id);
            EXPECT_EQ(script.Left(), 0u);
        }

        // A new garment: the file dialog, then the size grid; the design
        // tools then show.
        MessageBoxRecorder boxes(wxOK);
        {
            DialogScript script;
            script.Then(ChooseFile("coat.zid"));
            script.Then([&add](wxDialog* d) {
                add(ShownTexts(d));
                d->EndModal(wxID_OK);
            });
            Command(CMainFrame::ID_NEW);
            EXPECT_EQ(script.Left(), 0u);
        }
        ASSERT_TRUE(m_app->GetGarment().IsValid());
        Run(0.2);
        add(ShownTexts(frame));
        ASSERT_NE(frame->GetToolPanel(), nullptr);
        add(ShownTexts(frame->GetToolPanel()));

        // The piece dialog, as the piece tools show it on a new piece.
        {
            CPiece piece(m_app->GetGarment().GetActionList()->GetDM());
            CPieceInfoDlg dialog(frame, CPieceInfoDlg::ID_PIECEINFODLG, _("Piece information"));
            dialog.SetPiece(&piece);
            add(ShownTexts(&dialog));
        }

        // A piece of the user's cloth and a sewing template: the texts the
        // canvas draws on them, and the material choice.
        {
            CDataManage* store = frame->GetCanvas()->GetDM();
            ASSERT_NE(store, nullptr);
            const struct
            {
                const char* name;
                const char* material;
            } pieces[] = {{"A", "Shell fabric"}, {"B", "模板"}};
            for (const auto& p : pieces)
            {
                std::set<int> before;
                unsigned long at = 0;
                for (CDataObj* o = store->GetFirstObject(at); o; o = store->GetNextObject(at))
                    before.insert(o->GetID());
                const std::string rect = Steps::Rect(float(before.size()) * 10, 0, "20", "20");
                ASSERT_TRUE(m_app->GetGarment().GetActionList()->AddRecord(1, rect.data(), int(rect.size())));
                PieceSteps::PieceForm piece;
                piece.name = p.name;
                piece.material = wxString::FromUTF8(p.material);
                piece.keepOld = false;
                for (CDataObj* o = store->GetFirstObject(at = 0); o; o = store->GetNextObject(at))
                    if (!before.count(o->GetID()))
                        piece.frame.push_back(o->GetID());
                ASSERT_EQ(piece.frame.size(), 4u);
                const std::string made = PieceSteps::Piece(piece);
                ASSERT_TRUE(m_app->GetGarment().GetActionList()->AddRecord(16, made.data(), int(made.size())));
            }
            frame->GetToolPanel()->UpdatePieceList();
            frame->GetCanvas()->Render(true);
            Run(0.2);
            add(ShownTexts(frame->GetToolPanel()));
            for (const auto& piece : store->GetPieces())
            {
                const std::vector<wxString> drawn = piece.second->GetDrawnTexts();
                EXPECT_GE(drawn.size(), 2u) << piece.first;
                add(drawn);
            }
        }

        // The entries of the tool bar's overflow menu, and the zoom asked
        // for through its entry.
        for (const ToolPlace& p : ToolPlaces(frame->GetToolBar()))
            if (!p.menuLabel.empty())
                shown.push_back(p.menuLabel);
        {
            DialogScript script;
            script.Then(read);
            ASSERT_TRUE(ChooseOverflowEntry(frame->GetToolBar(), CMainFrame::ID_ZOOM_BOX));
            Run(5, [&script] { return script.Left() == 0; });
            EXPECT_EQ(script.Left(), 0u);
        }

        // Two passwords that differ: asked twice, then told.
        {
            DialogScript script;
            for (const char* typed : {"one", "two"})
                script.Then([&add, typed](wxDialog* d) {
                    add(ShownTexts(d));
                    auto* entry = dynamic_cast<wxTextEntryDialog*>(d);
                    ASSERT_NE(entry, nullptr);
                    entry->SetValue(typed);
                    d->EndModal(wxID_OK);
                });
            Command(CMainFrame::ID_ENCRYPT);
            EXPECT_EQ(script.Left(), 0u);
        }
        ASSERT_FALSE(boxes.Shown().empty());
        for (const MessageBoxRecorder::Box& box : boxes.Shown())
        {
            shown.push_back(box.text);
            shown.push_back(box.caption);
        }

        // A DXF piece whose file names no material, made through Import Dxf
        // and its dialog, then a piece of a plot's outlines, through Import
        // Plt and the plot dialog; each closes the garment open before. (The
        // plot dialog's own texts are read by a test of their own.)
        {
            MessageBoxRecorder closing(wxYES);
            DxfFixture f;
            f.BeginBlock("F");
            f.Polyline("1", {{0, 0, ""}, {10, 0, ""}, {10, 10, ""}, {0, 10, ""}}, true);
            f.EndBlock();
            dir.Write("front.dxf", f.Dxf());
            {
                DialogScript script;
                script.Then([this, &add](wxDialog* d) {
                    add(ShownTexts(d));
                    auto* dxf = dynamic_cast<CImportDxfDlg*>(d);
                    ASSERT_NE(dxf, nullptr);
                    dxf->m_dxfPath->SetValue(dir.WxFile("front.dxf"));
                    dxf->m_garmentPath->SetValue(dir.WxFile("front.zid"));
                    Run(0.1);
                    PressButton(dxf, wxID_OK);
                });
                Command(CMainFrame::ID_IMPORT_DXF);
                EXPECT_EQ(script.Left(), 0u);
            }
            ASSERT_NO_FATAL_FAILURE(ReadImported(dir.WxFile("front.zid")));

            dir.Write("plate.plt", HpglPlots::Hpgl({HpglPlots::Square(0, 0, 1000)}));
            {
                DialogScript script;
                for (const char* file : {"plate.plt", "plate.zid"})
                    script.Then(ChooseFile(file));
                script.Then([](wxDialog* d) {
                    auto* plot = dynamic_cast<CHpglOptionDlg*>(d);
                    ASSERT_NE(plot, nullptr);
                    wxTheApp->ProcessPendingEvents();
                    Run(30, [plot] { return !plot->IsExtracting(); });
                    Run(0.1);
                    plot->Close();
                });
                Command(CMainFrame::ID_IMPORT_PLT);
                EXPECT_EQ(script.Left(), 0u);
            }
            ASSERT_NO_FATAL_FAILURE(ReadImported(dir.WxFile("plate.zid")));
            EXPECT_EQ(closing.Shown().size(), 2u);
            for (const MessageBoxRecorder::Box& box : closing.Shown())
            {
                shown.push_back(box.text);
                shown.push_back(box.caption);
            }
        }

        // The cloth's name is the user's, as typed.
        shown.erase(std::remove(shown.begin(), shown.end(), wxString(wxS("Shell fabric"))), shown.end());
    }

    // What shows of the one piece of the garment just imported to the path.
    void ReadImported(const wxString& path)
    {
        ASSERT_TRUE(m_app->GetGarment().IsValid());
        EXPECT_EQ(m_app->GetGarment().GetFile(), path);
        CDataManage* store = frame->GetCanvas()->GetDM();
        ASSERT_NE(store, nullptr);
        ASSERT_EQ(store->GetPieces().size(), 1u);
        ReadPiece(store->GetPieces().begin()->second);
    }

    // What shows of a piece of the open garment: the texts the canvas draws
    // on it, the panel with its material choice, and the piece dialog with
    // its title and the material it gives the piece.
    void ReadPiece(CPiece* piece)
    {
        frame->GetToolPanel()->UpdatePieceList();
        frame->GetCanvas()->Render(true);
        Run(0.2);
        const std::vector<wxString> panel = ShownTexts(frame->GetToolPanel());
        shown.insert(shown.end(), panel.begin(), panel.end());
        const std::vector<wxString> drawn = piece->GetDrawnTexts();
        EXPECT_GE(drawn.size(), 2u);
        shown.insert(shown.end(), drawn.begin(), drawn.end());
        CPieceInfoDlg dialog(frame, CPieceInfoDlg::ID_PIECEINFODLG, _("Piece information"));
        dialog.SetPiece(piece);
        shown.push_back(dialog.GetTitle());
        auto* material = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(CPieceInfoDlg::ID_MATERIAL));
        ASSERT_NE(material, nullptr);
        shown.push_back(material->GetValue());
    }

    CMainFrame* frame = nullptr;
    std::vector<wxString> shown;
    std::string m_locale;
};
} // namespace

TEST_F(LanguageTest, AnEnglishUserReadsNoChinese)
{
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "the main frame needs a display";
    Start("en_US.UTF-8");
    ASSERT_NO_FATAL_FAILURE(Walk());
    EXPECT_GT(shown.size(), 300u);
    EXPECT_EQ(NotInEnglish(shown), "");
    // The overflow menu, the zoom asked through it, the template's labels
    // and the imported pieces were read.
    for (const char* text : {"Set zoom...", "Set zoom", "Template", "Fabric", "Material", "Piece-1×1 S"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), wxString::FromUTF8(text)), shown.end()) << text;
    // The odd texts of the code read plainly.
    EXPECT_EQ(frame->GetMenuBar()->GetHelpString(CMainFrame::ID_OPEN), wxS("Open an existing garment"));
    // The default lists a new user starts from.
    EXPECT_EQ(m_app->GetDBM()->MatNames[0], wxS("Shell fabric"));
}

TEST_F(LanguageTest, AChineseUserReadsChinese)
{
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "the main frame needs a display";
    Start("zh_CN.UTF-8");
    ASSERT_NO_FATAL_FAILURE(Walk());
    EXPECT_GT(shown.size(), 300u);
    EXPECT_EQ(NotInChinese(shown), "");
    EXPECT_EQ(frame->GetMenuBar()->GetHelpString(CMainFrame::ID_OPEN), wxString::FromUTF8("打开已有款式"));
    EXPECT_EQ(m_app->GetDBM()->MatNames[0], wxString::FromUTF8("面布"));
}

namespace {
// A welt made by its step in a new garment, and read where the user reads a
// piece's material.
class WeltLanguageTest : public LanguageTest
{
protected:
    void ReadWelt()
    {
        MessageBoxRecorder boxes(wxOK);
        {
            DialogScript script;
            script.Then(ChooseFile("pocket.zid"));
            script.Then([](wxDialog* d) { d->EndModal(wxID_OK); });
            Command(CMainFrame::ID_NEW);
            EXPECT_EQ(script.Left(), 0u);
        }
        ASSERT_TRUE(m_app->GetGarment().IsValid());
        CActionList* history = m_app->GetGarment().GetActionList();
        CDataManage* store = frame->GetCanvas()->GetDM();
        ASSERT_NE(store, nullptr);
        // The base along y = 0 and the two sides across it at x = 5 and 15.
        std::vector<int32_t> ids;
        for (const std::string& line :
             {Steps::Line(0, 0, 20, 0), Steps::Line(5, -5, 5, 5), Steps::Line(15, -5, 15, 5)})
        {
            std::set<int> before;
            unsigned long at = 0;
            for (CDataObj* o = store->GetFirstObject(at); o; o = store->GetNextObject(at))
                before.insert(o->GetID());
            ASSERT_TRUE(history->AddRecord(2, line.data(), int(line.size())));
            for (CDataObj* o = store->GetFirstObject(at = 0); o; o = store->GetNextObject(at))
                if (!before.count(o->GetID()))
                    ids.push_back(o->GetID());
        }
        ASSERT_EQ(ids.size(), 3u);
        // The sides, the base, the side and the width 3.
        CMemFile welt;
        for (int32_t value : {ids[1], ids[2], ids[0], 1})
            welt.Write(value);
        welt.Write(wxString(wxS("3")));
        Edits::NoTable().Save(&welt);
        const std::string step = Steps::Bytes(welt);
        ASSERT_TRUE(history->AddRecord(58, step.data(), int(step.size())));
        ASSERT_EQ(store->GetPieces().size(), 1u);
        CPiece* piece = store->GetPieces().begin()->second;
        EXPECT_EQ(piece->GetMaterial(), wxString::FromUTF8("里料"));
        ReadPiece(piece);
    }
};
} // namespace

TEST_F(WeltLanguageTest, AnEnglishUserReadsAWeltInEnglish)
{
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "the main frame needs a display";
    Start("en_US.UTF-8");
    ASSERT_NO_FATAL_FAILURE(ReadWelt());
    EXPECT_EQ(NotInEnglish(shown), "");
    // In the material choice, on the canvas and in the piece dialog.
    EXPECT_GE(std::count(shown.begin(), shown.end(), wxString(wxS("Lining material"))), 3);
    EXPECT_NE(std::find_if(shown.begin(), shown.end(), [](const wxString& t) { return t.StartsWith(wxS("Welt-1")); }),
              shown.end());
}

// The plot dialog of Import Plt, read once the extraction has ended, speaks
// the user's Chinese in each of the two: its tools, its options with their
// units, its button and its title.
TEST_F(LanguageTest, ThePlotDialogSpeaksEachChinese)
{
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "the main frame needs a display";
    dir.Write("plate.plt", HpglPlots::Hpgl({HpglPlots::Square(0, 0, 1000)}));
    const struct
    {
        const char* locale;
        std::vector<const char*> labels; // some of the options' labels
    } cases[] = {{"zh_CN.UTF-8", {"去除边框", "结构线", "最小闭合", "最小面积", "平方厘米", "导入 HPGL 文件"}},
                 {"zh_TW.UTF-8", {"去除邊框", "結構線", "最小閉合", "最小面積", "平方釐米", "匯入 HPGL 檔案"}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.locale);
        ASSERT_NO_FATAL_FAILURE(Start(c.locale));
        std::vector<wxString> dialog;
        {
            MessageBoxRecorder boxes(wxOK);
            DialogScript script;
            for (const std::string& file : {std::string("plate.plt"), std::string("plate-") + c.locale + ".zid"})
                script.Then(ChooseFile(file));
            script.Then([&dialog](wxDialog* d) {
                auto* plot = dynamic_cast<CHpglOptionDlg*>(d);
                ASSERT_NE(plot, nullptr);
                wxTheApp->ProcessPendingEvents();
                Run(30, [plot] { return !plot->IsExtracting(); });
                Run(0.1);
                dialog = ShownTexts(plot);
                plot->Close();
            });
            Command(CMainFrame::ID_IMPORT_PLT);
            EXPECT_EQ(script.Left(), 0u);
            EXPECT_TRUE(boxes.Shown().empty());
        }
        EXPECT_GE(dialog.size(), 14u);
        EXPECT_EQ(NotInChinese(dialog), "");
        for (const char* label : c.labels)
            EXPECT_NE(std::find(dialog.begin(), dialog.end(), wxString::FromUTF8(label)), dialog.end()) << label;
        // The next language starts as a new user of it would, with the
        // environment of before Start (the fixture's own four variables).
        EndApp();
        std::filesystem::remove_all(dir.File("Language"));
        std::filesystem::remove_all(dir.File("config"));
        std::filesystem::create_directories(dir.File("config"));
        m_env.resize(4);
    }
}

#pragma once

#include <vector>

#include <wx/dynarray.h>

#include "design/tools/ToolPressBase.h"
#include "garvel/drawing/SelObjInfoArray.h"

class CDataManage;
class CDataObj;
class CStepPayload;

// One pair of suture edges in the preview: the real edges, their copies,
// which end of each meets its smooth edge, the preview point in which both
// copies meet and how far that joint was dragged along the edges.
struct SUTUREJOINT
{
    int sutureA = -1;
    int copyA = -1;
    bool aJointAtStart = false;
    int sutureB = -1;
    int copyB = -1;
    bool bJointAtStart = false;
    int jointPoint = -1;
    float offset = 0;
};

// Checks and corrects how edges run on across a seam. The user picks the
// suture edges in pairs (the edges sewn to each other) and confirms with
// the right button, then the smooth edges (the edges meeting them at one
// end) and confirms again: the tool builds a preview of copies in which
// each pair's second edge is turned and moved to leave the joint as the
// first does. The preview copies belong to the shown size only while the
// preview lasts; Reset deletes them.
//
// Made for the command id 10156 ("Smooth" of the tool-group bar).
class CToolSutureSmooth : public CToolPressBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolSutureSmooth);

public:
    static constexpr int ToolId = 10156;
    enum State
    {
        PickSuture = 1,
        PickSmooth = 2,
        EditPreview = 3
    };

    CToolSutureSmooth();
    ~CToolSutureSmooth() override;

    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void Reset() override;
    bool HoldsPreviewObjects() const override { return !m_copies.empty(); }
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;

    // The preview of the picked edges; false, the tool reset, when a pair
    // cannot be joined.
    bool BuildSuturePreview();

    int GetState() const { return m_state; }
    const CSelObjInfoArray& GetSutureList() const { return m_sutures; }
    const wxArrayInt& GetSmoothList() const { return m_smooths; }
    const std::vector<SUTUREJOINT>& GetJoints() const { return m_joints; }
    // The ids of the preview copies, in the order they were made.
    std::vector<int> GetPreviewIds() const;

private:
    CDataManage* Data() const;
    // A pick of the state's list: the ids under the rectangle or the click.
    wxArrayInt Picked(CDataManage* data, int x, int y) const;
    // The checks of the picked edges before the preview; false after their
    // message and a reset.
    bool CheckPairs();
    // The copy of a real edge in the preview; -1 when it has none.
    int CopyOf(int id) const;
    // Deletes the preview copies; how many were deleted.
    int DeleteCopies(CDataManage* data);
    // The model position of a window position; false off the view.
    bool ToModel(int x, int y, float& mx, float& my) const;
    // A Ctrl-click in the preview: an interior spline point of a smooth
    // copy deleted, or a point inserted into one; false when none acted.
    bool EditShapeAt(CDataManage* data, float x, float y, float tol);
    // The copy with that id has become another object (a line turned
    // spline or back).
    void CopyReplaced(CDataObj* now);
    // The step of the edited preview: the joints moved and the smooth
    // edges' new shapes.
    void WriteSutureStep(CDataManage* data, CStepPayload& payload) const;
    // Turns and moves the copies of pair index's second edge and of all
    // later pairs so that both suture copies leave one joint point in one
    // direction; false when the pair cannot be joined.
    bool JoinPair(CDataManage* data, unsigned index, std::vector<bool>& mirrored);

    int m_state = PickSuture;
    int m_pickedPoint = -1;
    wxArrayInt m_smooths;
    CSelObjInfoArray m_sutures;
    // Each suture edge's smooth edge (the real ids), in suture-list order.
    std::vector<int> m_partners;
    std::vector<SUTUREJOINT> m_joints;
    // The preview copies: each real edge's id with its copy, and the copies
    // themselves, so that Reset deletes only objects it made even when an
    // id was given out again.
    struct PreviewCopy
    {
        int source = -1;
        int id = -1;
        const void* object = nullptr;
    };
    std::vector<PreviewCopy> m_copies;
    // The size's data the copies were made in (not owned; compared only).
    const CDataManage* m_previewData = nullptr;
};

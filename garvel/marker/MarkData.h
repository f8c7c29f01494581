#pragma once

#include "garvel/GarvelExport.h"
#include "garvel/marker/CurMarkPiece.h"

// A marking task as its markers see it: the view flags the instances are
// drawn with and the pieces in hand.
class GARVEL_API CMarkData
{
public:
    CMarkData() = default;
    virtual ~CMarkData() = default;

    bool IsShowSew() const { return m_showSew; }
    void EnableShowSew(bool on) { m_showSew = on; }
    bool IsShowFrame() const { return m_showFrame; }
    void EnableShowFrame(bool on) { m_showFrame = on; }
    bool IsShowInner() const { return m_showInner; }
    void EnableShowInner(bool on) { m_showInner = on; }
    bool IsFillPiece() const { return m_fillPiece; }
    void EnableFillPiece(bool on) { m_fillPiece = on; }
    bool IsShowGarment() const { return m_showGarment; }
    void EnableShowGarment(bool on) { m_showGarment = on; }
    bool IsShowMaterial() const { return m_showMaterial; }
    void EnableShowMaterial(bool on) { m_showMaterial = on; }
    bool IsShowName() const { return m_showName; }
    void EnableShowName(bool on) { m_showName = on; }
    bool IsShowSize() const { return m_showSize; }
    void EnableShowSize(bool on) { m_showSize = on; }
    bool IsShowGrain() const { return m_showGrain; }
    void EnableShowGrain(bool on) { m_showGrain = on; }
    bool IsShowShrink() const { return m_showShrink; }
    void EnableShowShrink(bool on) { m_showShrink = on; }
    bool IsShowSizeSN() const { return m_showSizeSN; }
    void EnableShowSizeSN(bool on) { m_showSizeSN = on; }
    bool IsShowSetIndex() const { return m_showSetIndex; }
    void EnableShowSetIndex(bool on) { m_showSetIndex = on; }

    // Paging: the marker is split into pages of pageLength metres.
    bool IsAutoPage() const { return m_autoPage; }
    void EnableAutoPage(bool on) { m_autoPage = on; }
    float GetPageLength() const { return m_pageLength; }
    void SetPageLength(float metres) { m_pageLength = metres; }

    CCurMarkPieces* GetCurPieces() { return &m_curPieces; }
    void SetCurPieces(const CCurMarkPieces& pieces) { m_curPieces = pieces; }
    void NullCurPieces() { m_curPieces.Empty(); }

private:
    CCurMarkPieces m_curPieces;
    bool m_autoPage = false;
    float m_pageLength = 1.5f;
    bool m_showSew = true;
    bool m_showFrame = false;
    bool m_showInner = false;
    bool m_fillPiece = false;
    bool m_showGarment = false;
    bool m_showMaterial = false;
    bool m_showName = false;
    bool m_showSize = true;
    bool m_showGrain = true;
    bool m_showShrink = false;
    bool m_showSizeSN = false;
    bool m_showSetIndex = false;
};

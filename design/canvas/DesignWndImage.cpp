// The kept image of the canvas's scene: the background, the garment list and
// the overlay list as the last full drawing left them, copied into a texture
// so that every temporary redraw of a tool (rubber bands, hover marks,
// previews) and every repaint that changes nothing of the scene puts the
// image back instead of replaying the lists.
#include "design/canvas/DesignWnd.h"
#include "output/GlCanvas.h"
#include "shell/ImageQuad.h"

#include <cstring>

namespace {

bool IsList(GLuint list)
{
    return list && glIsList(list);
}
} // namespace

bool CDesignWnd::SceneKey::operator==(const SceneKey& other) const
{
    return std::memcmp(viewport, other.viewport, sizeof viewport) == 0 &&
           std::memcmp(projection, other.projection, sizeof projection) == 0 &&
           std::memcmp(modelView, other.modelView, sizeof modelView) == 0 && background == other.background;
}

CDesignWnd::SceneKey CDesignWnd::CurrentSceneKey() const
{
    SceneKey key{};
    glGetIntegerv(GL_VIEWPORT, key.viewport);
    glGetFloatv(GL_PROJECTION_MATRIX, key.projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, key.modelView);
    key.background = BackgroundColour();
    return key;
}

void CDesignWnd::SetKeepImage(bool keep)
{
    m_keepImage = keep;
    ForgetImage();
}

bool CDesignWnd::HasKeptImage()
{
    if (!m_keepImage || !m_imageValid || !MakeCurrent())
        return false;
    ApplyModelView();
    return CurrentSceneKey() == m_imageKey;
}

void CDesignWnd::ForgetImage()
{
    m_imageValid = false;
}

void CDesignWnd::DeleteImage()
{
    if (m_imageTexture && glIsTexture(m_imageTexture))
        glDeleteTextures(1, &m_imageTexture);
    m_imageTexture = 0;
    m_imageTextureW = m_imageTextureH = 0;
    m_imageValid = false;
}

void CDesignWnd::DrawScene(bool build)
{
    ApplyModelView();
    // A missing garment list is built when asked: the image cannot stand
    // for a list that does not exist yet.
    const bool building = build && !IsList(m_garmentList);
    if (m_keepImage && m_imageValid && !building && CurrentSceneKey() == m_imageKey && PutBackImage())
        return;
    ClearToBackground();
    if (IsList(m_garmentList))
        glCallList(m_garmentList);
    else if (build)
        BuildGarmentList();
    if (IsList(m_overlayList))
        glCallList(m_overlayList);
    if (m_keepImage)
        KeepImage();
}

bool CDesignWnd::KeepImage()
{
    m_imageValid = false;
    const SceneKey key = CurrentSceneKey();
    const GLsizei w = key.viewport[2], h = key.viewport[3];
    if (w <= 0 || h <= 0)
        return false;
    // Drawn before the window got the canvas's size on the screen (just
    // shown, or resized): the scene is not all there to copy, and the
    // window's next paint draws it again.
    if (!DrawableHolds(key.viewport[0], key.viewport[1], w, h))
        return false;
    // Errors left by earlier drawing are not the copy's.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    glPushAttrib(GL_TEXTURE_BIT | GL_PIXEL_MODE_BIT);
    if (!m_imageTexture)
        glGenTextures(1, &m_imageTexture);
    glBindTexture(GL_TEXTURE_2D, m_imageTexture);
    if (m_imageTextureW < w || m_imageTextureH < h)
    {
        // Sizes of powers of two, which every OpenGL takes.
        m_imageTextureW = CImageQuad::TextureSize(w);
        m_imageTextureH = CImageQuad::TextureSize(h);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_imageTextureW, m_imageTextureH, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    }
    // From the buffer being drawn.
    GLint drawBuffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    glReadBuffer(GLenum(drawBuffer));
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, key.viewport[0], key.viewport[1], w, h);
    glPopAttrib();
    if (glGetError() != GL_NO_ERROR)
    {
        DeleteImage();
        return false;
    }
    glGetFloatv(GL_CURRENT_COLOR, m_imageColour);
    glGetFloatv(GL_LINE_WIDTH, &m_imageLineWidth);
    m_imageStipple = glIsEnabled(GL_LINE_STIPPLE);
    glGetIntegerv(GL_LINE_STIPPLE_PATTERN, &m_imageStipplePattern);
    glGetIntegerv(GL_LINE_STIPPLE_REPEAT, &m_imageStippleRepeat);
    m_imageKey = key;
    m_imageValid = true;
    return true;
}

bool CDesignWnd::PutBackImage()
{
    if (!m_imageTexture || !glIsTexture(m_imageTexture))
        return false;
    const GLint* viewport = m_imageKey.viewport;
    CImageQuad::Draw(m_imageTexture, viewport[2], viewport[3], m_imageTextureW, m_imageTextureH);
    // The rest of what clearing to the background did.
    glClear(GL_DEPTH_BUFFER_BIT);
    glColor4fv(m_imageColour);
    glLineWidth(m_imageLineWidth);
    if (m_imageStipple)
        glEnable(GL_LINE_STIPPLE);
    else
        glDisable(GL_LINE_STIPPLE);
    glLineStipple(m_imageStippleRepeat, GLushort(m_imageStipplePattern));
    return true;
}

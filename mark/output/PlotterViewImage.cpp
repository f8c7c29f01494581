#include "mark/output/PlotterViewImage.h"

#include <cstring>
#include <cstdlib>

#include "output/GlCanvas.h"
#include "shell/ImageQuad.h"

bool CPlotterViewImage::Key::operator==(const Key& other) const
{
    return std::memcmp(viewport, other.viewport, sizeof viewport) == 0 &&
           std::memcmp(projection, other.projection, sizeof projection) == 0 &&
           std::memcmp(modelView, other.modelView, sizeof modelView) == 0 && kind == other.kind;
}

CPlotterViewImage::Key CPlotterViewImage::CurrentKey(int kind)
{
    Key key{};
    glGetIntegerv(GL_VIEWPORT, key.viewport);
    glGetFloatv(GL_PROJECTION_MATRIX, key.projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, key.modelView);
    key.kind = kind;
    return key;
}

bool CPlotterViewImage::Matches(int kind) const
{
    return m_valid && CurrentKey(kind) == m_key;
}

void CPlotterViewImage::Delete()
{
    if (m_texture && glIsTexture(m_texture))
        glDeleteTextures(1, &m_texture);
    m_texture = 0;
    m_textureW = m_textureH = 0;
    m_valid = false;
    m_uploaded = false;
    m_pixels.clear();
    m_pixels.shrink_to_fit();
}

bool CPlotterViewImage::Keep(int kind)
{
    m_valid = false;
    const Key key = CurrentKey(kind);
    const GLsizei w = key.viewport[2], h = key.viewport[3];
    if (w <= 0 || h <= 0)
        return false;
    // Drawn before the window got the view's size on the screen (just
    // shown, or resized): the scene is not all there to read, and the
    // window's next paint draws it again.
    if (!DrawableHolds(key.viewport[0], key.viewport[1], w, h))
        return false;
    // Errors left by the drawing are not the copy's.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    // Read into memory and handed to the texture at the first put-back: a
    // copy from the buffer straight into a texture costs the software
    // renderer more than the smoothed lines themselves.
    m_pixels.resize(size_t(w) * size_t(h) * 4);
    glPushAttrib(GL_PIXEL_MODE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    GLint drawBuffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    glReadBuffer(GLenum(drawBuffer));
    glReadPixels(key.viewport[0], key.viewport[1], w, h, GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data());
    glPopClientAttrib();
    glPopAttrib();
    if (glGetError() != GL_NO_ERROR)
        return false;
    m_uploaded = false;
    glGetFloatv(GL_CURRENT_COLOR, m_colour);
    m_stipple = glIsEnabled(GL_LINE_STIPPLE);
    glGetIntegerv(GL_LINE_STIPPLE_PATTERN, &m_stipplePattern);
    glGetIntegerv(GL_LINE_STIPPLE_REPEAT, &m_stippleRepeat);
    m_key = key;
    m_valid = true;
    return true;
}

bool CPlotterViewImage::Upload()
{
    const GLsizei w = m_key.viewport[2], h = m_key.viewport[3];
    while (glGetError() != GL_NO_ERROR)
    {
    }
    glPushAttrib(GL_TEXTURE_BIT | GL_PIXEL_MODE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    if (!m_texture || !glIsTexture(m_texture))
    {
        m_texture = 0;
        m_textureW = m_textureH = 0;
        glGenTextures(1, &m_texture);
    }
    glBindTexture(GL_TEXTURE_2D, m_texture);
    if (m_textureW < w || m_textureH < h)
    {
        // Sizes of powers of two, which every OpenGL takes.
        m_textureW = CImageQuad::TextureSize(w);
        m_textureH = CImageQuad::TextureSize(h);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_textureW, m_textureH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data());
    glPopClientAttrib();
    glPopAttrib();
    if (glGetError() != GL_NO_ERROR)
    {
        Delete();
        return false;
    }
    m_uploaded = true;
    return true;
}

bool CPlotterViewImage::PutBack()
{
    if (!m_valid)
        return false;
    if (!m_uploaded || !m_texture || !glIsTexture(m_texture))
        if (!Upload())
            return false;
    const GLint* viewport = m_key.viewport;
    CImageQuad::Draw(m_texture, viewport[2], viewport[3], m_textureW, m_textureH);
    // The rest of what the scene's drawing did.
    glClear(GL_DEPTH_BUFFER_BIT);
    glColor4fv(m_colour);
    if (m_stipple)
        glEnable(GL_LINE_STIPPLE);
    else
        glDisable(GL_LINE_STIPPLE);
    glLineStipple(m_stippleRepeat, GLushort(m_stipplePattern));
    return true;
}

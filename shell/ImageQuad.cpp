/*
 * Puts a picture kept in a texture back over the viewport as one textured quad, texel for pixel.
 * TextureSize gives a power-of-two texture size to hold it, and Draw maps the used corner of that
 * texture onto the viewport, then restores the state it changed.
 */
#include "shell/ImageQuad.h"

// Doubles from 1 until it reaches v: v = 300 gives 512, v = 256 gives 256, and any v of 1 or less
// gives 1.
GLsizei CImageQuad::TextureSize(GLsizei v)
{
    GLsizei p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

void CImageQuad::Draw(GLuint texture, GLsizei width, GLsizei height, GLsizei textureWidth,
                      GLsizei textureHeight)
{
    const GLfloat w = GLfloat(width), h = GLfloat(height);
    // The share of the texture the picture uses, e.g. 300 of 512 texels gives s ≈ 0.586.
    const GLfloat s = w / GLfloat(textureWidth), t = h / GLfloat(textureHeight);
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_POLYGON_BIT);
    // Texel for pixel: nothing blended, smoothed or lit on the way.
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_POLYGON_SMOOTH);
    glDisable(GL_POLYGON_STIPPLE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_COLOR_LOGIC_OP);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit per pixel, origin at the lower left, matching the texture's first row.
    glOrtho(0, w, 0, h, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(s, 0);
    glVertex2f(w, 0);
    glTexCoord2f(s, t);
    glVertex2f(w, h);
    glTexCoord2f(0, t);
    glVertex2f(0, h);
    glEnd();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

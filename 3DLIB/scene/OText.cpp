/*
 * Draws the text and cursor that the text buffer lays out, as immediate-mode OpenGL quads. Draw
 * sets up camera, frame and states, asks the buffer for glyph quads and then for the cursor quad,
 * and finally logs pending OpenGL errors. Its state changes sit between a pair of PushState calls,
 * so an early return must not be added between them.
 */
#include "scene/OText.h"

#include "core/OLog.h"
#include "render/OCamera.h"
#include "render/OGLFunctions.h"
#include "render/ORenderer.h"

namespace {
// The line every logged error names, whatever the source's layout.
constexpr int ERROR_LINE = 311;
// The bound ends the loop even when getError keeps reporting an error, as it may without a current
// context.
constexpr int MAX_ERRORS_LOGGED = 10;

// Without a glyph the quad gets no texture coordinates, as for the cursor. Each quad has its own
// begin and end because OpenGL allows no texture change between the two.
void DrawQuad(const OGLFunctions& gl, float x, float y, float z, float width, float height, const OGlyph* glyph)
{
    const GLfloat corners[4][3] = {{x, y, z}, {x + width, y, z}, {x + width, y + height, z}, {x, y + height, z}};
    gl.begin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        if (glyph != nullptr) {
            const GLfloat uv[2] = {glyph->corners[i].x, glyph->corners[i].y};
            gl.texCoord2fv(uv);
        }
        gl.vertex3fv(corners[i]);
    }
    gl.end();
}
} // namespace

OText::OText() : depthTest(1, 0)
{
    depthTest.enabled = 0;
    blend.enabled = 1;
    textMaterial.flags = OMaterial::FLAG_FRONT;
    textMaterial.ambient.Set(1.0f, 1.0f, 1.0f, 1.0f);
    textMaterial.diffuse.Set(1.0f, 1.0f, 1.0f, 1.0f);
    textMaterial.specular.Set(0.0f, 0.0f, 0.0f, 1.0f);
    // Copied last, so that the cursor starts with the finished text material.
    cursorMaterial = textMaterial;
}

OText::~OText() = default;

void OText::Draw()
{
    if (!glyphs || g_Renderer == nullptr || active == 0) {
        return;
    }
    const OGLFunctions* gl = g_Renderer->GetGL();
    g_Renderer->PushState(true);
    if (screenSpace != 0) {
        g_ScreenCamera.Enable();
    }
    if (gl != nullptr) {
        // Multiplied onto the current matrix, so the screen camera has to be enabled first.
        gl->multMatrixf(frame.ToFloatPtr());
    }
    textMaterial.Apply();
    depthTest.Apply();
    blend.Apply();
    g_Renderer->ApplyStates();

    // Not a pure query: it may replace entries of the shared glyph table, so it must run before
    // the glyphs are read below.
    const std::vector<OTextQuad> quads = LayoutGlyphs();
    const float width = GetCharWidth();
    const float height = GetLineHeight();
    for (const OTextQuad& quad : quads) {
        OGlyph& glyph = glyphs[quad.code];
        glyph.texture->Apply();
        if (gl != nullptr) {
            DrawQuad(*gl, quad.x, quad.y, 0.0f, width, height, &glyph);
        }
    }
    if (const std::optional<OTextCursorQuad> cursorQuad = LayoutCursor()) {
        // Takes off the last glyph's texture, which would otherwise colour the cursor.
        g_Renderer->SetTexture(nullptr);
        cursorMaterial.Apply();
        if (gl != nullptr) {
            DrawQuad(*gl, cursorQuad->x, cursorQuad->y, cursorQuad->z, cursorQuad->width, cursorQuad->height, nullptr);
        }
    }
    if (gl != nullptr) {
        LogGLErrors(*gl);
    }
    g_Renderer->PushState(false);
}

void OText::LogGLErrors(const OGLFunctions& gl) const
{
    if (gl.getError == nullptr) {
        return;
    }
    for (int i = 0; i < MAX_ERRORS_LOGGED; ++i) {
        const GLenum error = gl.getError();
        if (error == GL_NO_ERROR) {
            return;
        }
        const GLubyte* text = gl.errorString != nullptr ? gl.errorString(error) : nullptr;
        g_Log.Error("%s:%s:%d GL error - %s", "", __FILE__, ERROR_LINE,
            text != nullptr ? reinterpret_cast<const char*>(text) : "");
    }
}

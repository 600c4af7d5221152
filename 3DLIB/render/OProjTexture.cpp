/*
 * Casts an image onto the scene by turning the camera part's frame and view plane into texture
 * coordinate planes. The constructor allocates the plane and eye matrices; Apply refills them from
 * the frame, viewport and picture size, then hands the object to g_Renderer as a texture.
 * Creating, reading and writing are left to OTexture.
 */
#include "render/OProjTexture.h"

#include "render/ORenderer.h"

namespace {
OMatrix4 Identity()
{
    OMatrix4 m;
    m.SetIdentity();
    return m;
}

// The factor 0xF sets four neighbouring bits at once, 0x100000 becoming 0xF00000, which works only
// while the four generation flags are adjacent.
constexpr unsigned int PROJECTOR_FLAGS_LOW = OTexture::CLAMP_S | OTexture::CLAMP_T | (OTexture::GEN_EYE_LINEAR_S * 0xF);
constexpr unsigned int PROJECTOR_FLAGS_HIGH = OTexture::ENV_ADD;
static_assert(PROJECTOR_FLAGS_LOW == 0x00F00030, "clamp s and t, eye-linear s, t, r and q");
}

OProjTexture::OProjTexture() : O3DState(1), O3D(), OCamera(), OTexture(3, 1)
{
    flagsLow = PROJECTOR_FLAGS_LOW;
    flagsHigh = PROJECTOR_FLAGS_HIGH;
    unit = 0;
    genPlanes.Reset(new OMatrix4(Identity()));
    eyeMatrix.Reset(new OMatrix4(Identity()));
    SetProjection(16, 16, 60, 120, 1);
}

OProjTexture::OProjTexture(const OProjTexture& other) : O3DState(other), O3D(other), OCamera(other), OTexture(other)
{
    eyeMatrixFromCamera = other.eyeMatrixFromCamera;
    list = other.list;
    pbufferId = other.pbufferId;
}

OProjTexture& OProjTexture::operator=(const OProjTexture& other)
{
    OCamera::operator=(other);
    OTexture::operator=(other);
    eyeMatrixFromCamera = other.eyeMatrixFromCamera;
    list = other.list;
    pbufferId = other.pbufferId;
    return *this;
}

OProjTexture::~OProjTexture()
{
    // ORenderer's destructor clears g_Renderer, so a texture that outlives the renderer skips the
    // call.
    if (pbufferId != 0 && g_Renderer != nullptr) {
        g_Renderer->DeletePBuffer(static_cast<unsigned>(pbufferId));
    }
}

void OProjTexture::Create(int target, int width, int height, int format, bool allocate)
{
    OTexture::Create(target, width, height, format, allocate);
    if (OTexObject* created = GetImage()) {
        created->filterMode = 1;
    }
}

void OProjTexture::Write(OChunkWriter& writer, const char* name)
{
    OTexture::Write(writer, name);
}

bool OProjTexture::Read(OChunkReader& reader, int index)
{
    return OTexture::Read(reader, index);
}

void OProjTexture::Apply()
{
    OTexObject* picture = GetImage();
    if (picture == nullptr || picture->width == 0 || picture->height == 0) {
        return;
    }
    if (!enabled) {
        OTexture::Apply();
        return;
    }
    const float a = planeWidth;
    const float b = planeHeight;
    const float n = nearDistance;
    const float f = farDistance;
    const float d = f - n;
    // All three are divisors below; a degenerate projector returns here and leaves the renderer's
    // texture as it was.
    if (d < 0.0001f || a < 0.0001f || b < 0.0001f) {
        return;
    }
    // The projector's projection with the texture bias folded in: s / q and
    // t / q run from 0 to 1 across the view plane.
    OMatrix4 pj;
    // With a = 2 and n = 1, the point x = 1, z = -1 gives s = 0.5 + 0.5 = 1 and q = 1, the right
    // edge; x = -1 gives 0. Since q is -z, the -0.5 factors become a constant +0.5 after the
    // division.
    pj.m[0] = n / a;
    pj.m[5] = n / b;
    pj.m[8] = -0.5f;
    pj.m[9] = -0.5f;
    pj.m[10] = -(n + f) / d;
    pj.m[11] = -1.0f;
    pj.m[14] = -2.0f * n * f / d;
    const OMatrix4 view = frame.InverseOfFrame();

    // A size of 0 stands for the whole picture. The values filled in stay in the members, so later
    // calls find them set.
    if (viewportWidth == 0.0f) {
        viewportX = 0.0f;
        viewportWidth = static_cast<float>(picture->width);
    }
    if (viewportHeight == 0.0f) {
        viewportY = 0.0f;
        viewportHeight = static_cast<float>(picture->height);
    }
    const float w = static_cast<float>(picture->width);
    const float h = static_cast<float>(picture->height);
    // A viewport 128 wide at x = 64 of a 256 wide picture scales by 0.5 and shifts by 0.25, so s /
    // q runs from 0.25 to 0.75.
    const OMatrix4 scale = OMatrix4::Scaling(OVector3(viewportWidth / w, viewportHeight / h, 0.0f));
    const OMatrix4 shift = OMatrix4::Translation(OVector3(viewportX / w, viewportY / h, 0.0f));
    const OMatrix4 m = ((shift * scale) * pj) * view;

    // The transpose puts each row of m into four consecutive floats, one plane per coordinate; a
    // texture matrix takes m as it is.
    if (genPlanes) {
        *genPlanes = m.Transpose();
    } else if (textureMatrix) {
        *textureMatrix = m;
    }
    if (g_Renderer == nullptr) {
        return;
    }
    if (eyeMatrix) {
        g_Renderer->GetMatrix(eyeMatrix->m,
            eyeMatrixFromCamera ? ORenderer::MATRIX_VIEW : ORenderer::MATRIX_MODELVIEW_INVERSE);
    }
    g_Renderer->SetTexture(this);
}

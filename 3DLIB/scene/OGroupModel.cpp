/*
 * Implements the inner node of a model tree. A group holds its children by shared handles, while a
 * child points back with a raw parent pointer that this code sets and clears. Most operations
 * treat the group's own mesh first through OModel and then recurse into the children, so a call on
 * the root reaches the whole tree. Children may be shared between groups, but each has one parent
 * pointer, which belongs to the group that linked it last.
 */
#include "scene/OGroupModel.h"

#include "core/OChunkReader.h"
#include "core/OChunkWriter.h"
#include "core/OLog.h"
#include "render/ORenderer.h"

#include <algorithm>

OGroupModel::OGroupModel()
{
    flags |= MODEL_GROUP;
}

OGroupModel::~OGroupModel()
{
    ClearChildren();
}

void OGroupModel::AddChild(OPtr<OModel> child)
{
    if (!child) {
        return;
    }
    // The parent pointer moves to this group, but a group that already lists the child keeps its
    // entry.
    child->parent = this;
    children.push_back(child);
}

OPtr<OModel> OGroupModel::GetChild(uint32_t i) const
{
    return i < children.size() ? children[i] : OPtr<OModel>();
}

void OGroupModel::ClearChildren()
{
    for (const OPtr<OModel>& child : children) {
        // A shared child may belong to a newer clone by now.
        if (child && child->parent == this) {
            // A child can outlive the group through another handle, and its raw parent pointer
            // would then dangle.
            child->parent = nullptr;
        }
    }
    children.clear();
}

OModel* OGroupModel::GetRoot(OModel* model)
{
    while (model != nullptr && model->parent != nullptr) {
        model = model->parent;
    }
    return model;
}

void OGroupModel::LinkChildren()
{
    for (const OPtr<OModel>& child : children) {
        if (child) {
            // Claims the children for this group, even those shared with another one, then lets
            // each child do the same below itself.
            child->parent = this;
            child->LinkChildren();
        }
    }
}

OPtr<OModel> OGroupModel::FindModel(const char* name)
{
    // A null name gives an empty handle without a log line; only a real name that is not found
    // counts as an error.
    if (name == nullptr) {
        return OPtr<OModel>();
    }
    OPtr<OModel> found = FindDescendant(name);
    if (!found) {
        // The root's name serves as the file name in the message, so the search may start at any
        // group in the tree.
        const OModel* root = GetRoot(this);
        const char* file = root->GetName();
        g_Log.Error("Model %s not found in file %s", name, file != nullptr ? file : "");
    }
    return found;
}

OPtr<OModel> OGroupModel::FindDescendant(const char* name) const
{
    for (const OPtr<OModel>& child : children) {
        if (!child) {
            continue;
        }
        // Depth first: a child is compared before its own subtree, and the subtree before the next
        // sibling. With duplicate names the first in that order is returned. Failure is silent
        // here, so the recursion does not log at every level.
        if (child->HasName(name)) {
            return child;
        }
        if (const auto* group = dynamic_cast<const OGroupModel*>(child.Get())) {
            OPtr<OModel> found = group->FindDescendant(name);
            if (found) {
                return found;
            }
        }
    }
    return OPtr<OModel>();
}

void OGroupModel::SetFlags(uint32_t newFlags)
{
    // Replaces the flags rather than adding to them, so the caller has to include the bits it
    // wants to keep.
    flags = newFlags;
    if ((newFlags & MODEL_FLAGS_TO_CHILDREN) != 0) {
        for (const OPtr<OModel>& child : children) {
            if (child) {
                // Children receive the value with the pass-on flag still in it, so nested groups
                // hand it further down. Each group then removes it from its own flags.
                child->SetFlags(newFlags);
            }
        }
        flags &= ~MODEL_FLAGS_TO_CHILDREN;
    }
}

void OGroupModel::CloneFrom(const OModel* source)
{
    // Cloning from itself would empty the child list before it could be copied.
    if (source == nullptr || source == this) {
        return;
    }
    OModel::CloneFrom(source);
    const auto* group = dynamic_cast<const OGroupModel*>(source);
    // Reads this group's flags as they stand after the base class has cloned, so this test must
    // follow that call.
    if (group != nullptr && (flags & (MODEL_GROUP | MODEL_SHARE_CHILDREN)) != 0) {
        ClearChildren();
        if ((flags & MODEL_SHARE_CHILDREN) != 0) {
            // Copies handles only: both groups now list the same child objects, and LinkChildren
            // below turns their parent pointers to this one.
            children = group->children;
        } else {
            for (const OPtr<OModel>& child : group->children) {
                if (!child) {
                    continue;
                }
                // The copy is a group or a plain model. Another kind of node would need its own
                // branch here to keep its type.
                OPtr<OModel> copy(dynamic_cast<const OGroupModel*>(child.Get()) != nullptr ? new OGroupModel
                                                                                             : new OModel);
                copy->CloneFrom(child.Get());
                AddChild(copy);
            }
        }
    }
    LinkChildren();
}

void OGroupModel::Update(float dt)
{
    // An inactive group stops its whole subtree, including children that are active themselves.
    if (active == 0) {
        return;
    }
    OModel::Update(dt);
    for (const OPtr<OModel>& child : children) {
        if (child) {
            child->Update(dt);
        }
    }
}

void OGroupModel::Draw()
{
    // Leaves before PushState, so that each push below meets its pop.
    if (active == 0 || g_Renderer == nullptr) {
        return;
    }
    // Each child compiles its own lists.
    if (compiling != 0) {
        OModel::Draw();
        return;
    }
    g_Renderer->PushState(true);
    ApplyStates();
    // The states stay in force for the own mesh and the children.
    const int disabled = statesDisabled;
    // Keeps OModel::Draw from handling the states again, since they were applied above. The former
    // value is put back because a caller may have disabled them already.
    statesDisabled = 1;
    OModel::Draw();
    statesDisabled = disabled;
    // Multiplied only after the own mesh is drawn: these matrices place the children. The frame
    // comes first and the local matrix second, so a child's points pass through the local matrix
    // before the frame.
    g_Renderer->MultMatrix(frame.ToFloatPtr(), ORenderer::MATRIX_MODELVIEW);
    if (localMatrix != nullptr) {
        g_Renderer->MultMatrix(localMatrix->ToFloatPtr(), ORenderer::MATRIX_MODELVIEW);
    }
    for (const OPtr<OModel>& child : children) {
        if (child) {
            child->Draw();
        }
    }
    g_Renderer->PushState(false);
}

void OGroupModel::CompileDisplayLists()
{
    // Frees the old lists of the whole subtree before new ones are made, or they would be lost
    // when replaced.
    FreeDisplayLists();
    OModel::CompileDisplayLists();
    for (const OPtr<OModel>& child : children) {
        if (child) {
            child->CompileDisplayLists();
        }
    }
}

void OGroupModel::FreeDisplayLists()
{
    OModel::FreeDisplayLists();
    for (const OPtr<OModel>& child : children) {
        if (child) {
            child->FreeDisplayLists();
        }
    }
}

void OGroupModel::BuildVertexArrays()
{
    // No freeing first: a node already in the vertex-array form has no faces
    // left to build from, so freeing would lose its geometry.
    OModel::BuildVertexArrays();
    for (const OPtr<OModel>& child : children) {
        if (child) {
            child->BuildVertexArrays();
        }
    }
}

void OGroupModel::FreeVertexArrays()
{
    OModel::FreeVertexArrays();
    for (const OPtr<OModel>& child : children) {
        if (child) {
            child->FreeVertexArrays();
        }
    }
}

void OGroupModel::SetTimeScale(float msPerUnit)
{
    for (const OPtr<OModel>& child : children) {
        if (child) {
            child->SetTimeScale(msPerUnit);
        }
    }
}

float OGroupModel::PlayRange(float from, float to, float duration)
{
    // A negative duration is resolved once, here, to the largest time scale in the subtree. With
    // 500 on the group and 800 on a child, all of them play for 800 and stay in step; passing the
    // negative value on would let each child choose its own.
    const float d = duration < 0.0f ? GetMaxTimeScale() : duration;
    OModel::PlayRange(from, to, d);
    for (const OPtr<OModel>& child : children) {
        if (child) {
            child->PlayRange(from, to, d);
        }
    }
    return d;
}

float OGroupModel::GetMaxTimeScale() const
{
    float largest = OModel::GetMaxTimeScale();
    for (const OPtr<OModel>& child : children) {
        if (child) {
            largest = std::max(largest, child->GetMaxTimeScale());
        }
    }
    return largest;
}

void OGroupModel::MultiplyTimeScale(float factor)
{
    OModel::MultiplyTimeScale(factor);
    for (const OPtr<OModel>& child : children) {
        if (child) {
            child->MultiplyTimeScale(factor);
        }
    }
}

void OGroupModel::GetBoundingBox(OVector3& min, OVector3& max)
{
    OModel::GetBoundingBox(min, max);
    for (const OPtr<OModel>& child : children) {
        if (!child) {
            continue;
        }
        OVector3 childMin;
        OVector3 childMax;
        child->GetBoundingBox(childMin, childMax);
        OMatrix4 m;
        child->GetModelMatrix(m);
        const OVector3 a = m.TransformPoint(childMin);
        const OVector3 b = m.TransformPoint(childMax);
        min.Set(std::min(min.x, a.x), std::min(min.y, a.y), std::min(min.z, a.z));
        max.Set(std::max(max.x, b.x), std::max(max.y, b.y), std::max(max.z, b.z));
    }
    boxMin = min;
    boxMax = max;
}

void OGroupModel::GetBoundingSphere(float& radius, OVector3& centre)
{
    float r = 0.0f;
    OVector3 c;
    OModel::GetBoundingSphere(r, c);
    for (const OPtr<OModel>& child : children) {
        if (!child) {
            continue;
        }
        float childRadius = 0.0f;
        OVector3 childCentre;
        child->GetBoundingSphere(childRadius, childCentre);
        OMatrix4 m;
        child->GetModelMatrix(m);
        const OVector3 otherCentre = m.TransformPoint(childCentre);
        // The length of (0, 0, r) turned by the matrix, without its translation.
        const float otherRadius = childRadius * m.GetColumn(2).Length();
        const OVector3 v = c - otherCentre;
        const float d = v.Length();
        OVector3 n = v;
        n.Normalize();
        float a = r;
        float b = otherRadius;
        if (r > d + otherRadius) {
            b = r - d;
        } else if (d + r < otherRadius) {
            a = otherRadius - d;
        }
        // Merges two spheres along the line through their centres; a and b are how far the result
        // reaches beyond each centre. Radius 1 at x = 0 and radius 2 at x = 4 give d = 4, r = 3.5
        // and centre x = 2.5, which spans -1 to 6. If one sphere contains the other, the adjusted
        // a or b makes the result equal to the larger one.
        r = (d + a + b) / 2.0f;
        c = (c + otherCentre + n * (a - b)) / 2.0f;
    }
    groupRadius = r;
    groupCentre = c;
    radius = r;
    centre = c;
}

bool OGroupModel::IntersectsPlane(const OVector3& normal, const OVector3& point)
{
    OVector3 n = normal;
    n.Normalize();
    if (OModel::IntersectsPlane(n, point)) {
        return true;
    }
    OMatrix4 own;
    GetModelMatrix(own);
    for (const OPtr<OModel>& child : children) {
        if (!child) {
            continue;
        }
        // The child is tested in the group's parent space.
        const OMatrix4 saved = child->frame;
        // The child's frame is replaced for the duration of the test, and a nested group builds on
        // it in the same way. It must be restored before any return, so the object cannot be drawn
        // or tested elsewhere meanwhile.
        OMatrix4::Multiply(own, saved, child->frame);
        const bool hit = child->IntersectsPlane(n, point);
        child->frame = saved;
        if (hit) {
            return true;
        }
    }
    return false;
}

void OGroupModel::Write(OChunkWriter& writer, const char* name)
{
    writer.BeginChunk(CHUNK_ID, name, this);
    OModel::Write(writer, nullptr);
    // Empty handles are not written, so they must not be counted either: the stored count has to
    // match the chunks that follow.
    const auto count = static_cast<uint32_t>(
        std::count_if(children.begin(), children.end(), [](const OPtr<OModel>& child) { return child.Get() != nullptr; }));
    if (count > 0) {
        // Writes only the array's header, with no data of its own. The children follow as complete
        // chunks, each under its own id, which is how Read tells groups from plain models.
        writer.WriteFieldBytes(OModel::CHUNK_ID | OChunkReader::FLAG_ARRAY, FIELD_CHILDREN, nullptr, 0, count);
        for (const OPtr<OModel>& child : children) {
            if (child) {
                child->Write(writer, nullptr);
            }
        }
    }
    writer.EndChunk();
}

bool OGroupModel::Read(OChunkReader& reader, int index)
{
    // Comes before anything can fail, so a failed read leaves no old children behind.
    ClearChildren();
    if (!reader.BeginChunk(CHUNK_ID, index, this)) {
        g_Log.Error("OGroupModel::Read: can't enter group chunk %d of %s", index, reader.GetFileName().c_str());
        return false;
    }
    if (!OModel::Read(reader, index)) {
        // The group's chunk was entered above and must be left on this path too, or the reader's
        // nesting would be off for the caller.
        reader.EndChunk();
        return false;
    }
    const uint32_t count = reader.FindField(OModel::CHUNK_ID, FIELD_CHILDREN);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t id = reader.GetFieldType();
        OPtr<OModel> child;
        if (id == OModel::CHUNK_ID) {
            child = new OModel;
        } else if (id == CHUNK_ID) {
            child = new OGroupModel;
        } else {
            // Entered and left, so that the entries after it are read.
            const char skipped = 0;
            // No object is made for this entry, so the address of a local serves as the pointer
            // BeginChunk takes.
            if (id == 0 || !reader.BeginChunk(id, 0, &skipped)) {
                g_Log.Error("OGroupModel::Read: child %u of %s cannot be entered", i, reader.GetFileName().c_str());
                break;
            }
            reader.EndChunk();
            g_Log.Print("OGroupModel::Read: child %u of %s is chunk %u, skipped", i, reader.GetFileName().c_str(), id);
            continue;
        }
        // Entered here for the child, so that its own entering only re-enters:
        // a child that fails inside is left, and the next entry can be read.
        if (!reader.BeginChunk(id, 0, child.Get())) {
            g_Log.Error("OGroupModel::Read: child %u of %s cannot be entered", i, reader.GetFileName().c_str());
            break;
        }
        const bool read = child->Read(reader, 0);
        // Leaves the entry whether or not the child could be read, which puts the reader at the
        // next one.
        reader.EndChunk();
        if (!read) {
            g_Log.Print("OGroupModel::Read: child %u of %s left out", i, reader.GetFileName().c_str());
            // The handle goes out of scope and releases the partly read child.
            continue;
        }
        AddChild(child);
    }
    reader.EndChunk();
    // Children that were skipped or left out do not fail the group: the caller gets the ones that
    // could be read.
    return true;
}

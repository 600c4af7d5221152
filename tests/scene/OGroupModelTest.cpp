/*
 * Checks a model that holds child models, where searching, flags, playback, bounds, drawing,
 * cloning and file reading all have to reach nested levels. Parent links tie the levels together:
 * GetRoot climbs them, and a failed search is logged under the root's name. A child has a single
 * parent pointer, so a shared child points at the group that linked it last. Bounds of children
 * are carried into the group's space before they are merged.
 */
#include "scene/OGroupModel.h"

#include "LogCapture.h"
#include "ModelFixture.h"
#include "RecordingRenderer.h"
#include "TrackFixture.h"
#include "core/OChunkReader.h"
#include "core/OChunkWriter.h"
#include "render/OBlend.h"
#include "scene/OAniVector.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// The returned handle owns the model. The default argument makes a fresh model on each call.
OPtr<OModel> Named(const char* name, OModel* model = new OModel)
{
    model->SetName(name);
    return OPtr<OModel>(model);
}

// Key times run from 0 to 1, so timeScale is the time one full pass takes. No key values are set,
// as the tests read just ranges and scales.
OPtr<OAni> Track(float timeScale)
{
    auto* track = new OAniVector;
    track->SetTimes(2, Times({0.0f, 1.0f}));
    track->SetTimeScale(timeScale);
    return OPtr<OAni>(track);
}

// Counts lines, not occurrences, so a search that logged once per level would give a higher
// number.
int CountLines(LogCapture& log, const std::string& text)
{
    int count = 0;
    for (const std::string& line : log.Lines()) {
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

// root { a, inner { b, deep { c } } }
struct Tree {
    Tree()
    {
        root.SetName("scene.yrn");
        root.AddChild(Named("a"));
        auto* innerGroup = new OGroupModel;
        inner = Named("inner", innerGroup);
        innerGroup->AddChild(Named("b"));
        auto* deepGroup = new OGroupModel;
        deep = Named("deep", deepGroup);
        deepGroup->AddChild(Named("c"));
        innerGroup->AddChild(deep);
        root.AddChild(inner);
    }
    OGroupModel root;
    OPtr<OModel> inner;
    OPtr<OModel> deep;
};

TEST(OGroupModel, ANewGroupIsAModelWithTheGroupBit)
{
    OGroupModel group;
    EXPECT_EQ(group.GetFlags(), 0x44Au);
    EXPECT_EQ(group.GetChildCount(), 0u);
    EXPECT_FALSE(group.GetChild(0));
    group.AddChild(OPtr<OModel>());
    EXPECT_EQ(group.GetChildCount(), 0u);
}

TEST(OGroupModel, FindingLooksThroughNestedGroupsWithoutRegardToCase)
{
    LogCapture log;
    Tree tree;
    OPtr<OModel> c = tree.root.FindModel("C");
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->HasName("c"));
    EXPECT_EQ(c->parent, tree.deep.Get());
    EXPECT_EQ(OGroupModel::GetRoot(c.Get()), &tree.root);
    EXPECT_EQ(OGroupModel::GetRoot(nullptr), nullptr);
    EXPECT_EQ(tree.root.FindModel("INNER").Get(), tree.inner.Get());
    EXPECT_FALSE(tree.root.FindModel("scene.yrn")) << "the group itself is not compared";
    EXPECT_FALSE(tree.root.FindModel("missing"));
    EXPECT_FALSE(tree.root.FindModel(nullptr));
    // Of the three failing searches above, two leave a line; the one for a null name stays silent.
    EXPECT_EQ(CountLines(log, "Model missing not found in file scene.yrn"), 1);
    EXPECT_EQ(CountLines(log, "Model scene.yrn not found in file scene.yrn"), 1);
    EXPECT_EQ(CountLines(log, "not found"), 2) << "one line a failed search, not one a level";
    static_cast<OGroupModel*>(tree.deep.Get())->FindModel("nothing");
    EXPECT_TRUE(log.Contains("Model nothing not found in file scene.yrn")) << "named after the top model";
}

TEST(OGroupModel, FlagsForTheChildrenReachTheWholeTree)
{
    Tree tree;
    // 0x1058 includes 0x1000, which sends the value on to the children. Groups clear that bit from
    // their own flags, leaving 0x58, while plain models keep it. The value replaces the old flags
    // rather than adding to them.
    tree.root.SetFlags(0x1058);
    EXPECT_EQ(tree.root.GetFlags(), 0x58u);
    EXPECT_EQ(tree.inner->GetFlags(), 0x58u) << "a child group loses the group bit too";
    EXPECT_EQ(tree.deep->GetFlags(), 0x58u);
    EXPECT_EQ(tree.root.FindModel("a")->GetFlags(), 0x1058u);
    EXPECT_EQ(tree.root.FindModel("c")->GetFlags(), 0x1058u);
    tree.root.SetFlags(0x4A);
    EXPECT_EQ(tree.root.FindModel("a")->GetFlags(), 0x1058u) << "without the bit only the group changes";
}

TEST(OGroupModel, TheWholeTreePlaysOneRangeInOneDuration)
{
    OGroupModel group;
    group.AddTrack(Track(400.0f));
    OPtr<OModel> child(new OModel);
    child->AddTrack(Track(800.0f));
    group.AddChild(child);
    EXPECT_EQ(group.GetMaxTimeScale(), 800.0f);
    // The longest time scale, 800, becomes the duration for the whole tree. The group's own track
    // has scale 400 and would finish in half that, so its range end is stretched by 800 / 400 to
    // 2; the child's stays at 1.
    EXPECT_EQ(group.PlayRange(0.0f, 1.0f), 800.0f);
    EXPECT_EQ(group.countdown, 800.0f);
    EXPECT_EQ(child->countdown, 800.0f);
    EXPECT_FLOAT_EQ(group.GetTrack(0)->GetRangeEnd(), 2.0f);
    EXPECT_FLOAT_EQ(child->GetTrack(0)->GetRangeEnd(), 1.0f);

    group.SetTimeScale(500.0f);
    EXPECT_EQ(group.GetTrack(0)->GetTimeScale(), 400.0f) << "the group's own tracks keep theirs";
    EXPECT_EQ(child->GetTrack(0)->GetTimeScale(), 500.0f);
    // Unlike SetTimeScale, this reaches the group's own tracks too: 400 x 2 = 800 for the group,
    // 500 x 2 = 1000 for the child.
    group.MultiplyTimeScale(2.0f);
    EXPECT_EQ(group.GetTrack(0)->GetTimeScale(), 800.0f);
    EXPECT_EQ(child->GetTrack(0)->GetTimeScale(), 1000.0f);

    group.active = 0;
    group.Update(100.0f);
    EXPECT_EQ(child->countdown, 800.0f) << "an inactive group updates no child";
    group.active = 1;
    group.Update(100.0f);
    EXPECT_EQ(child->countdown, 700.0f);
}

TEST(OGroupModel, TheBoxGrowsByEachChildsCornersInTheGroupsSpace)
{
    OGroupModel group;
    OPtr<OModel> child(new OModel);
    BuildTriangle(*child, OVector3(1.0f, 1.0f, 1.0f), OVector3(2.0f, 2.0f, 2.0f), OVector3(1.0f, 2.0f, 1.0f));
    group.AddChild(child);
    OVector3 min;
    OVector3 max;
    group.GetBoundingBox(min, max);
    EXPECT_EQ(min, OVector3(0.0f, 0.0f, 0.0f)) << "a group without a mesh starts at its origin";
    EXPECT_EQ(max, OVector3(2.0f, 2.0f, 2.0f));
    // Moves the child's z range from 1..2 to -4..-3. The box is rebuilt from the group's origin,
    // so max.z falls back to 0 instead of keeping the earlier 2.
    child->SetPosition(OVector3(0.0f, 0.0f, -5.0f));
    group.GetBoundingBox(min, max);
    EXPECT_EQ(min, OVector3(0.0f, 0.0f, -4.0f));
    EXPECT_EQ(max, OVector3(2.0f, 2.0f, 0.0f));
    EXPECT_EQ(group.boxMax, max);
}

TEST(OGroupModel, TheSphereEnclosesTheOwnMeshAndEveryChild)
{
    struct Case {
        OVector3 childPosition;
        float childScale;
        float radius;
        OVector3 centre;
    };
    // The group's own sphere: centre 0, radius 1; the child's: radius 1 x scale.
    const Case cases[] = {
        {OVector3(0.25f, 0.0f, 0.0f), 0.5f, 1.0f, OVector3()},                     // inside
        {OVector3(1.0f, 0.0f, 0.0f), 4.0f, 4.0f, OVector3(1.0f, 0.0f, 0.0f)},      // around
        {OVector3(4.0f, 0.0f, 0.0f), 1.0f, 3.0f, OVector3(2.0f, 0.0f, 0.0f)},      // apart
    };
    // Apart: the group spans x from -1 to 1 and the child 3 to 5, so one sphere over -1 to 5 has
    // radius 3 and centre 2. Around: the child spans -3 to 5 and already holds the group. Inside:
    // the child spans -0.25 to 0.75 and adds nothing.
    for (const Case& c : cases) {
        OGroupModel group;
        BuildTriangle(group, OVector3(-1.0f, -1.0f, 0.0f), OVector3(1.0f, 1.0f, 0.0f), OVector3(0.0f, 1.0f, 0.0f));
        OPtr<OModel> child(new OModel);
        BuildTriangle(*child, OVector3(-1.0f, -1.0f, 0.0f), OVector3(1.0f, 1.0f, 0.0f), OVector3(0.0f, 1.0f, 0.0f));
        child->SetPosition(c.childPosition);
        child->SetScale(c.childScale);
        group.AddChild(child);
        float radius = 0.0f;
        OVector3 centre;
        group.GetBoundingSphere(radius, centre);
        EXPECT_FLOAT_EQ(radius, c.radius);
        EXPECT_NEAR(centre.x, c.centre.x, 1e-6f);
        // The merged sphere has its own cache, groupRadius, apart from the sphereRadius of the
        // mesh alone.
        EXPECT_EQ(group.groupRadius, radius);
        EXPECT_FLOAT_EQ(group.sphereRadius, 1.0f) << "the model's own cache holds the own mesh";
    }
}

TEST(OGroupModel, ChildrenAreTestedAgainstAPlaneInTheGroupsParentSpace)
{
    OGroupModel group;
    OPtr<OModel> child(new OModel);
    BuildTriangle(*child, OVector3(-1.0f, 0.0f, 0.0f), OVector3(1.0f, 0.0f, 0.0f), OVector3(0.0f, 1.0f, 0.0f));
    float radius = 0.0f;
    OVector3 centre;
    child->GetBoundingSphere(radius, centre);
    child->SetPosition(OVector3(0.0f, 0.0f, 3.0f));
    group.AddChild(child);
    group.SetPosition(OVector3(0.0f, 0.0f, 10.0f));
    const OMatrix4 before = child->frame;
    // The first argument is the normal, here of length 2, and the second a point on the plane. The
    // child sits at z = 10 + 3 = 13, half a unit from the plane at 13.5. The plane at 3.5 is close
    // to the child's z within the group and must miss, which shows that the group's position is
    // counted.
    EXPECT_TRUE(group.IntersectsPlane(OVector3(0.0f, 0.0f, 2.0f), OVector3(0.0f, 0.0f, 13.5f)));
    EXPECT_FALSE(group.IntersectsPlane(OVector3(0.0f, 0.0f, 1.0f), OVector3(0.0f, 0.0f, 3.5f)));
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(child->frame[i], before[i]) << "the child's frame is restored";
    }
}

TEST(OGroupModel, CloningATreeMakesNewNodesOverSharedMeshes)
{
    Tree prototype;
    BuildStripMesh(*prototype.root.FindModel("c"), {1});
    // A new mesh resets the parent link.
    prototype.root.LinkChildren();
    OGroupModel clone;
    clone.CloneFrom(&prototype.root);
    OPtr<OModel> c = clone.FindModel("c");
    ASSERT_TRUE(c);
    OPtr<OModel> original = prototype.root.FindModel("c");
    EXPECT_NE(c.Get(), original.Get());
    EXPECT_EQ(&c->GetMesh(), &original->GetMesh());
    // One handle belongs to the prototype's node and one to the clone's, so a change made to the
    // mesh through either shows in both.
    EXPECT_EQ(original->GetMeshHandle().GetCount(), 2);
    OPtr<OModel> deep = clone.FindModel("deep");
    // Cloning must keep each node's real type; a nested group copied as a plain OModel would lose
    // its children.
    ASSERT_NE(dynamic_cast<OGroupModel*>(deep.Get()), nullptr);
    EXPECT_EQ(c->parent, deep.Get());
    EXPECT_EQ(deep->parent, clone.FindModel("inner").Get());
    EXPECT_EQ(clone.FindModel("inner")->parent, &clone);
    EXPECT_EQ(original->parent, prototype.deep.Get()) << "the prototype's links stay";
}

TEST(OGroupModel, SharedChildrenFollowTheNewestClone)
{
    Tree prototype;
    prototype.root.SetFlags(OModel::DEFAULT_FLAGS | OModel::MODEL_GROUP | OModel::MODEL_SHARE_CHILDREN);
    OGroupModel clone;
    clone.CloneFrom(&prototype.root);
    ASSERT_EQ(clone.GetChildCount(), 2u);
    EXPECT_EQ(clone.GetChild(1).Get(), prototype.inner.Get());
    // The child is one object in both groups, and linking it to the clone overwrites its pointer
    // to the prototype. ClearChildren then nulls that pointer, though the prototype still holds
    // the child.
    EXPECT_EQ(prototype.inner->parent, &clone);
    clone.ClearChildren();
    EXPECT_EQ(prototype.inner->parent, nullptr);
}

TEST(OGroupModel, GroupsDrawTheirStatesAroundTheirChildren)
{
    RecordingRenderer renderer;
    OGroupModel group;
    auto* blend = new OBlend;
    blend->enabled = 1;
    group.AddState(OPtr<O3DState>(blend));
    OPtr<OModel> child(new OModel);
    BuildTriangle(*child, OVector3(), OVector3(1.0f, 0.0f, 0.0f), OVector3(0.0f, 1.0f, 0.0f));
    child->useMaterials = 0;
    group.AddChild(child);
    group.AddChild(OPtr<OModel>(new OModel));
    group.Draw();
    // The outer pair encloses the blend and both children, so the blend holds for them and ends
    // with the group. A push and pop with nothing between them comes from a model without a mesh,
    // like the second child.
    const std::vector<std::string> expected = {"PushState(true)", "SetBlend", "PushState(true)", "PushState(false)",
        "MultMatrix(0)", "PushState(true)", "ApplyStates", "PushState(false)", "PushState(true)", "PushState(false)",
        "PushState(false)"};
    EXPECT_EQ(renderer.calls, expected);
    EXPECT_EQ(group.statesDisabled, 0);
    // The renderer is local, so the global pointer is cleared before it goes out of scope.
    g_Renderer = nullptr;
}

// A child of a kind no reader knows.
class Alien : public OModel {
public:
    // Writes a well-formed chunk with a field inside, so the reader has real content to skip
    // before the next child.
    void Write(OChunkWriter& writer, const char* name) override
    {
        writer.BeginChunk(77, name, this);
        writer.WriteField(OChunkReader::CODE_INTEGER, 1, &active, 1);
        writer.EndChunk();
    }
};

// A child whose face points past its three vertices.
class Broken : public OModel {
public:
    void Write(OChunkWriter& writer, const char* name) override
    {
        writer.BeginChunk(CHUNK_ID, name, this);
        writer.WriteField(OChunkReader::CODE_VECTOR3 | OChunkReader::FLAG_ARRAY, FIELD_VERTICES, vertices, 3);
        writer.WriteFieldBytes(PART_CHUNK_ID | OChunkReader::FLAG_ARRAY, FIELD_PARTS, nullptr, 0, 1);
        writer.BeginChunk(PART_CHUNK_ID, nullptr, indices);
        writer.WriteField(OChunkReader::CODE_INTEGER | OChunkReader::FLAG_ARRAY, FIELD_VERTEX_INDICES, indices, 3);
        writer.EndChunk();
        writer.EndChunk();
    }
    OVector3 vertices[3];
    // Three vertices allow indices 0 to 2, so the 5 has to be caught while reading.
    int32_t indices[3] = {0, 1, 5};
};

TEST(OGroupModel, AGroupFileComesBackWithUnknownAndBrokenChildrenLeftOut)
{
    LogCapture log;
    OGroupModel written;
    written.SetName("top");
    BuildStripMesh(written, {1});
    OPtr<OModel> first = Named("first");
    BuildStripMesh(*first, {2});
    written.AddChild(first);
    auto* middleGroup = new OGroupModel;
    OPtr<OModel> middle = Named("middle", middleGroup);
    middleGroup->AddChild(Named("leaf"));
    written.AddChild(middle);
    // Children 2 and 3 in file order are the ones to be dropped, and the one written after them
    // shows that reading goes on. It comes back as child 2, while the log counts positions in the
    // file.
    written.AddChild(OPtr<OModel>(new Alien));
    written.AddChild(OPtr<OModel>(new Broken));
    written.AddChild(Named("last"));

    OChunkWriter writer;
    written.Write(writer, "top");
    OChunkReader reader;
    Reopen(writer, reader);
    OGroupModel read;
    ASSERT_TRUE(read.Read(reader, 0));
    // Depth 0 means that each chunk opened was closed again, also for the children left out.
    EXPECT_EQ(reader.GetDepth(), 0u);
    EXPECT_STREQ(read.GetName(), "top");
    EXPECT_EQ(read.GetFlags(), 0x44Au);
    EXPECT_EQ(read.GetMesh().parts[0].faceCount, 1);
    ASSERT_EQ(read.GetChildCount(), 3u);
    EXPECT_TRUE(read.GetChild(0)->HasName("first"));
    EXPECT_EQ(read.GetChild(0)->GetMesh().parts[0].faceCount, 2);
    auto* readMiddle = dynamic_cast<OGroupModel*>(read.GetChild(1).Get());
    ASSERT_NE(readMiddle, nullptr);
    ASSERT_EQ(readMiddle->GetChildCount(), 1u);
    EXPECT_EQ(readMiddle->GetChild(0)->parent, readMiddle);
    EXPECT_TRUE(read.GetChild(2)->HasName("last"));
    EXPECT_EQ(read.GetChild(2)->parent, &read);
    EXPECT_TRUE(log.Contains("OGroupModel::Read: child 2 of tracks.yrn is chunk 77, skipped"));
    EXPECT_TRUE(log.Contains("OGroupModel::Read: child 3 of tracks.yrn left out"));
}
}

/*
 * Checks OModel in memory, without files or drawing, and the OMesh and OModelPart it is built on.
 * The clone tests set flags on a prototype, construct a model from it and look at which mesh,
 * materials, states and tracks are shared and which are copied. The track tests use VectorTrack
 * and VertexTrack, whose keys run from time 0 to 1, so that positions and countdowns can be worked
 * out by hand. The rest covers bounds, matrices, names, vertex arrays and the handling of small or
 * invalid counts.
 */
#include "scene/OModel.h"

#include "ModelFixture.h"
#include "render/OBlend.h"
#include "render/ODepthTest.h"
#include "render/OTexture.h"
#include "scene/OAniRotate.h"
#include "scene/OAniVector.h"
#include "scene/OAniVectorArray.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {
// Copies the values into an array that the returned pointer owns. The array does not know its
// length, so the count passed beside it has to match the list.
OArrayPtr<float> Times(std::initializer_list<float> values)
{
    OArrayPtr<float> times(new float[values.size()]);
    int i = 0;
    for (float v : values) {
        times[i++] = v;
    }
    return times;
}

// Moves x from 0 to 10 while the key time runs from 0 to 1. The time scale is the length of one
// unit of key time in the units of Update: at 100, an update of 50 gives x = 5. The target may be
// null for tests that look at timing alone.
OPtr<OAni> VectorTrack(float timeScale, float* target)
{
    auto* track = new OAniVector;
    track->SetTimes(2, Times({0.0f, 1.0f}));
    OArrayPtr<OVector3> keys(new OVector3[2]);
    keys[0].Set(0.0f, 0.0f, 0.0f);
    keys[1].Set(10.0f, 0.0f, 0.0f);
    track->SetKeys(2, keys);
    track->SetTimeScale(timeScale);
    track->SetTarget(target);
    return OPtr<OAni>(track);
}

// Moves vertex 1 of the model's mesh from (0, 0, 0) at time 0 to (4, 0, 0) at 1.
OPtr<OAni> VertexTrack(OModel& model)
{
    auto* track = new OAniVectorArray;
    track->SetTimes(2, Times({0.0f, 1.0f}));
    OArrayPtr<int> indices(new int[1]);
    indices[0] = 1;
    track->SetIndices(1, indices);
    OArrayPtr<OVector3> frames(new OVector3[2]);
    frames[0].Set(0.0f, 0.0f, 0.0f);
    frames[1].Set(4.0f, 0.0f, 0.0f);
    track->SetFrames(2, frames);
    track->SetTimeScale(100.0f);
    // Points into the vertex array the model has now, so the mesh has to be built before the
    // track.
    track->SetTarget(model.GetMesh().vertices.get(), model.GetMesh().vertexCount);
    return OPtr<OAni>(track);
}

std::unique_ptr<OModel> TexturedPrototype(uint32_t flags)
{
    auto prototype = std::make_unique<OModel>();
    BuildStripMesh(*prototype, {1, 2});
    prototype->GetMaterial(0)->GetDiffuse().Set(1.0f, 0.0f, 0.0f, 1.0f);
    (void)prototype->GetMaterial(0)->AddTexture(OPtr<OTexture>(new OTexture(3, 1)));
    // A clone takes its orders from the flags of the prototype, so they have to be set before a
    // model is constructed from it.
    prototype->SetFlags(flags);
    return prototype;
}

TEST(OModel, ANewModelHoldsAnEmptyMeshOfItsOwn)
{
    OModel model;
    // Compared with the number and not the named constant, so a change of the default value shows
    // here.
    EXPECT_EQ(model.GetFlags(), 0x4Au);
    EXPECT_EQ(model.GetMeshHandle().GetCount(), 1);
    EXPECT_EQ(model.GetMesh().partCount, 0);
    EXPECT_EQ(model.GetMesh().vertices, nullptr);
    EXPECT_EQ(model.GetMaterial(0), nullptr);
    EXPECT_EQ(model.active, 1);
    EXPECT_TRUE(model.IsPlayFinished());
}

TEST(OModel, ADefaultCloneSharesTheMeshUntilItGoes)
{
    OModel prototype;
    BuildStripMesh(prototype, {2});
    prototype.frame.SetColumn(3, OVector3(1.0f, 2.0f, 3.0f));
    prototype.active = 0;
    prototype.SetName("shell");
    auto clone = std::make_unique<OModel>(&prototype);
    EXPECT_EQ(prototype.GetMeshHandle().GetCount(), 2);
    EXPECT_EQ(&clone->GetMesh(), &prototype.GetMesh());
    EXPECT_EQ(clone->GetPosition(), OVector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(clone->active, 1) << "the active flag is not cloned";
    EXPECT_TRUE(clone->HasName("SHELL"));
    // Own materials, copied from the prototype's.
    ASSERT_NE(clone->GetMaterial(0), nullptr);
    EXPECT_NE(clone->GetMaterial(0), prototype.GetMaterial(0));
    clone.reset();
    EXPECT_EQ(prototype.GetMeshHandle().GetCount(), 1);
    // Face 1 of the strip ends in vertex 3. The faces have to keep pointing into the array after
    // the clone has dropped its share of it.
    EXPECT_EQ(prototype.GetMesh().parts[0].faces[1].vertices[2], &prototype.GetMesh().vertices[3]);
}

TEST(OModel, CopiedMeshesPointIntoTheirOwnArrays)
{
    OModel prototype;
    BuildStripMesh(prototype, {2, 1});
    // One reference is cleared to see that the copy keeps it null instead of working out an index
    // from it.
    prototype.GetMesh().parts[1].faces[0].normals[0] = nullptr;
    // This has to follow the building of the faces, since SetFaceCount drops the indices of a
    // part.
    ASSERT_TRUE(prototype.GetMesh().parts[1].AllocateIndices(3));
    prototype.GetMesh().parts[1].strip = 1;
    prototype.GetMesh().parts[1].displayList = 0;
    prototype.SetFlags(OModel::OWN_MESH_FLAGS);
    OModel clone(&prototype);
    // The prototype's flags change after the cloning. The clone still shows OWN_MESH_FLAGS, so it
    // holds its own copy of them.
    prototype.SetFlags(OModel::DEFAULT_FLAGS);
    const OMesh& a = prototype.GetMesh();
    const OMesh& b = clone.GetMesh();
    EXPECT_EQ(prototype.GetMeshHandle().GetCount(), 1);
    EXPECT_EQ(clone.GetFlags(), OModel::OWN_MESH_FLAGS);
    ASSERT_EQ(b.vertexCount, a.vertexCount);
    EXPECT_EQ(b.vertices[3], a.vertices[3]);
    // The copy has to turn each reference into the matching place in its own array. A pointer
    // taken over as it is would lead into the prototype's mesh and dangle once that is gone.
    EXPECT_EQ(b.parts[0].faces[1].vertices[2], &b.vertices[3]);
    EXPECT_EQ(b.parts[0].faces[1].normals[0], &b.normals[1]);
    EXPECT_EQ(b.parts[0].faces[1].texCoords[1], &b.texCoords[2]);
    EXPECT_EQ(b.parts[1].faces[0].normals[0], nullptr) << "a null reference stays null";
    EXPECT_EQ(b.parts[1].indexCount, 3);
    EXPECT_EQ(b.parts[1].strip, 1);
}

TEST(OModel, CopyingOverAFilledMeshKeepsWhatTheCloneHasSet)
{
    OModel source;
    BuildStripMesh(source, {1});
    OModel model;
    BuildStripMesh(model, {3, 3});
    model.AddState(OPtr<O3DState>(new OBlend));
    model.SetLocalMatrix(source);
    // Replaces the geometry but leaves the state and the local matrix that were set before,
    // whereas ReleaseMesh clears both.
    model.CopyMeshFrom(&source);
    EXPECT_EQ(model.GetMesh().partCount, 1);
    EXPECT_EQ(model.GetMesh().vertexCount, 3);
    EXPECT_EQ(model.GetStates().size(), 1u);
    EXPECT_NE(model.GetLocalMatrix(), nullptr);
}

TEST(OModel, TheFlagsDecideWhatMaterialsAndTexturesAClonesShares)
{
    struct Case {
        uint32_t flags;
        bool sharedArray;
        bool sameTexture;
    };
    const Case cases[] = {
        {OModel::DEFAULT_FLAGS, false, true},
        {OModel::MODEL_SHARE_MESH | OModel::MODEL_SHARE_MATERIALS, true, true},
        {OModel::MODEL_SHARE_MESH | OModel::MODEL_COPY_MATERIALS | OModel::MODEL_COPY_TEXTURES, false, false},
        {OModel::MODEL_SHARE_MESH | OModel::MODEL_COPY_MATERIALS | OModel::MODEL_SHARE_TEXTURES, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        auto prototype = TexturedPrototype(c.flags);
        OModel clone(prototype.get());
        OMaterial* own = clone.GetMaterial(0);
        OMaterial* theirs = prototype->GetMaterial(0);
        ASSERT_NE(own, nullptr);
        // With MODEL_SHARE_MATERIALS both models return the very same material, so a colour
        // changed through one shows in the other. In the other cases the material is a copy, and
        // its texture is shared or copied by a flag of its own.
        EXPECT_EQ(own == theirs, c.sharedArray);
        EXPECT_EQ(own->GetDiffuse().x, 1.0f);
        ASSERT_EQ(own->GetTextureCount(), 1);
        EXPECT_EQ(own->GetTextureSlot(0).Get() == theirs->GetTextureSlot(0).Get(), c.sameTexture);
    }
}

TEST(OModel, ACloneWithoutMaterialFlagsHasNoMaterials)
{
    // Sharing the mesh does not bring the materials along; without a flag for them the clone has
    // none, and lookups give null.
    auto prototype = TexturedPrototype(OModel::MODEL_SHARE_MESH);
    OModel clone(prototype.get());
    EXPECT_EQ(clone.GetMaterial(0), nullptr);
    EXPECT_EQ(clone.GetMaterialCount(), 0);
}

TEST(OModel, MaterialsAreLookedUpWithinTheirArray)
{
    OModel model;
    BuildStripMesh(model, {1, 1});
    EXPECT_NE(model.GetMaterial(1), nullptr);
    EXPECT_EQ(model.GetMaterial(2), nullptr);
    EXPECT_EQ(model.GetMaterial(-1), nullptr);
    // One material for a mesh of two parts. The lookup goes by the size of the material array, not
    // by the number of parts.
    model.SetMaterials(OArrayPtr<OMaterial>(new OMaterial[1]), 1);
    EXPECT_NE(model.GetMaterial(0), nullptr);
    EXPECT_EQ(model.GetMaterial(1), nullptr) << "a file may give fewer materials than parts";
}

TEST(OModel, SharedStatesAreTheSameObjects)
{
    OModel prototype;
    OPtr<O3DState> blend(new OBlend);
    prototype.AddState(blend);
    OModel clone(&prototype);
    ASSERT_EQ(clone.GetStates().size(), 1u);
    EXPECT_EQ(clone.GetStates()[0].Get(), blend.Get());
    // With the mesh flag alone a new clone gets no states, so sharing them depends on a flag that
    // the default set includes.
    prototype.SetFlags(OModel::MODEL_SHARE_MESH);
    OModel bare(&prototype);
    EXPECT_TRUE(bare.GetStates().empty());
}

TEST(OModel, ReleasingTheMeshEmptiesWhatBelongsToIt)
{
    OModel model;
    BuildStripMesh(model, {2});
    model.AddState(OPtr<O3DState>(new OBlend));
    model.AddTrack(VectorTrack(100.0f, &model.frame.m[12]));
    model.SetLocalMatrix(model);
    model.PlayRange(0.0f, 1.0f);
    model.ReleaseMesh();
    EXPECT_EQ(model.GetMesh().partCount, 0);
    EXPECT_EQ(model.GetMaterialCount(), 0);
    EXPECT_TRUE(model.GetStates().empty());
    EXPECT_EQ(model.GetTrackCount(), 0);
    EXPECT_EQ(model.GetLocalMatrix(), nullptr);
    // PlayRange had started a countdown, which has to go with the tracks; otherwise the model
    // would count as still playing.
    EXPECT_EQ(model.countdown, 0.0f);
}

TEST(OModel, ClonedTracksMoveTheCloneOnly)
{
    OModel prototype;
    prototype.AddTrack(VectorTrack(100.0f, &prototype.frame.m[12]));
    auto* turn = new OAniRotate;
    turn->SetTarget(&prototype.frame);
    prototype.AddTrack(OPtr<OAni>(turn));
    OModel clone(&prototype);
    ASSERT_EQ(clone.GetTrackCount(), 2);
    EXPECT_NE(clone.GetTrack(0).Get(), prototype.GetTrack(0).Get());
    // The copied track has to be aimed at the clone's frame. With the old target the clone would
    // turn the prototype.
    EXPECT_EQ(static_cast<OAniRotate*>(clone.GetTrack(1).Get())->GetTarget(), &clone.frame);
    clone.Update(50.0f);
    // 50 of 100 is half the key time, so x is half of 10.
    EXPECT_FLOAT_EQ(clone.GetPosition().x, 5.0f);
    EXPECT_EQ(prototype.GetPosition().x, 0.0f);
}

TEST(OModel, AVertexTrackMakesEveryCloneCopyTheMesh)
{
    OModel prototype;
    BuildStripMesh(prototype, {1});
    prototype.AddTrack(VertexTrack(prototype));
    // The flag still asks for sharing, but a vertex track writes into the vertices, and one
    // animated clone would deform the others. The track therefore overrides the flag and the clone
    // gets a mesh of its own.
    ASSERT_EQ(prototype.GetFlags() & OModel::MODEL_SHARE_MESH, OModel::MODEL_SHARE_MESH);
    OModel clone(&prototype);
    EXPECT_EQ(prototype.GetMeshHandle().GetCount(), 1);
    ASSERT_NE(&clone.GetMesh(), &prototype.GetMesh());
    ASSERT_EQ(clone.GetTrackCount(), 1);
    auto* track = static_cast<OAniVectorArray*>(clone.GetTrack(0).Get());
    EXPECT_EQ(track->GetTarget(), clone.GetMesh().vertices.get());
    clone.PlayRange(0.5f, 0.5f, 100.0f);
    // Half way between 0 and 4. The prototype's vertex 1 keeps the x = 1 it was built with.
    EXPECT_FLOAT_EQ(clone.GetMesh().vertices[1].x, 2.0f);
    EXPECT_FLOAT_EQ(prototype.GetMesh().vertices[1].x, 1.0f);
}

TEST(OModel, SharingWithAPlainSourceDropsOwnVertexTracks)
{
    OModel own;
    BuildStripMesh(own, {1});
    own.AddTrack(VertexTrack(own));
    own.AddTrack(VectorTrack(100.0f, &own.frame.m[12]));
    OModel plain;
    BuildStripMesh(plain, {1});
    // Fills the source's own cached sphere, so that there is a radius for ShareMeshFrom to hand
    // on.
    plain.GetBoundingSphere(plain.sphereRadius, plain.sphereCentre);
    own.ShareMeshFrom(&plain);
    EXPECT_EQ(&own.GetMesh(), &plain.GetMesh());
    // The vertex track has to go, because it would write into a mesh that now belongs to both
    // models. The track that moves the frame touches no mesh data and stays.
    ASSERT_EQ(own.GetTrackCount(), 1);
    EXPECT_NE(dynamic_cast<OAniVector*>(own.GetTrack(0).Get()), nullptr);
    EXPECT_EQ(own.sphereRadius, plain.sphereRadius);
}

TEST(OModel, TrackListIndicesOutOfRangeChangeNothing)
{
    OModel model;
    model.AddTrack(VectorTrack(100.0f, nullptr));
    model.AddTrack(VectorTrack(200.0f, nullptr));
    model.RemoveTrack(5);
    model.RemoveTrack(-1);
    EXPECT_EQ(model.GetTrackCount(), 2);
    EXPECT_FALSE(model.GetTrack(2));
    model.RemoveTrack(0);
    ASSERT_EQ(model.GetTrackCount(), 1);
    // Removing a track closes the gap, so the one that was at index 1 now answers at 0.
    EXPECT_EQ(model.GetTrack(0)->GetTimeScale(), 200.0f);
}

TEST(OModel, TimeScalesApplyToEveryTrack)
{
    OModel model;
    EXPECT_EQ(model.GetMaxTimeScale(), 0.0f);
    model.AddTrack(VectorTrack(500.0f, nullptr));
    // An empty handle is allowed in the list and keeps its place: the next track has index 2.
    // Loops over the tracks have to step over it.
    model.AddTrack(OPtr<OAni>());
    model.AddTrack(VectorTrack(1000.0f, nullptr));
    EXPECT_EQ(model.GetMaxTimeScale(), 1000.0f);
    model.MultiplyTimeScale(0.5f);
    EXPECT_EQ(model.GetTrack(0)->GetTimeScale(), 250.0f);
    EXPECT_EQ(model.GetMaxTimeScale(), 500.0f);
    model.SetTimeScale(40.0f);
    EXPECT_EQ(model.GetTrack(0)->GetTimeScale(), 40.0f);
    EXPECT_EQ(model.GetTrack(2)->GetTimeScale(), 40.0f);
}

TEST(OModel, PlayingARangeTimesEveryTrackByOneDuration)
{
    // A duration of -1 takes the largest time scale of the tracks, here 1000. The countdown is (to
    // - from) * duration, so the last case gives 0.5 * 2000 = 1000. A range with equal ends, or
    // with an end of -1, has no length to count down and gets 1e12 instead.
    struct Case {
        float from, to, duration;
        float used, countdown;
        float slowEnd, fastEnd; // range ends of the 1000 and 500 ms tracks
    };
    const float endless = std::numeric_limits<float>::max();
    const Case cases[] = {
        {0.0f, 1.0f, -1.0f, 1000.0f, 1000.0f, 1.0f, 2.0f},
        {0.0f, 0.0f, -1.0f, 1000.0f, 1e12f, 0.0f, 0.0f},
        {0.0f, -1.0f, -1.0f, 1000.0f, 1e12f, endless, endless},
        {0.25f, 0.75f, 2000.0f, 2000.0f, 1000.0f, 1.5f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        OModel model;
        model.AddTrack(VectorTrack(1000.0f, nullptr));
        model.AddTrack(VectorTrack(500.0f, nullptr));
        EXPECT_EQ(model.PlayRange(c.from, c.to, c.duration), c.used);
        EXPECT_EQ(model.countdown, c.countdown);
        EXPECT_FALSE(model.IsPlayFinished());
        EXPECT_FLOAT_EQ(model.GetTrack(0)->GetRangeEnd(), c.slowEnd);
        // Each track gets the range in its own key time, to * duration / time scale. In the last
        // case that is 0.75 * 2000 / 500 = 3 here and 1.5 for the slower track, so both cover the
        // same span of time.
        EXPECT_FLOAT_EQ(model.GetTrack(1)->GetRangeEnd(), c.fastEnd);
        EXPECT_FLOAT_EQ(model.GetTrack(1)->GetRangeStart(), c.from * c.used / 500.0f);
    }
}

TEST(OModel, WithoutTracksARangeIsOverAtOnce)
{
    OModel model;
    // Without tracks there is no time scale to take a duration from. The -1 comes back as it is
    // and no countdown starts.
    EXPECT_EQ(model.PlayRange(0.0f, 1.0f), -1.0f);
    EXPECT_TRUE(model.IsPlayFinished());
}

TEST(OModel, UpdatingCountsDownAndAdvancesOnlyAnActiveModel)
{
    OModel model;
    model.AddTrack(VectorTrack(100.0f, &model.frame.m[12]));
    model.PlayRange(0.0f, 1.0f, 100.0f);
    model.active = 0;
    model.Update(60.0f);
    // An inactive model stands still as a whole: neither the countdown nor the tracks use up the
    // 60.
    EXPECT_EQ(model.countdown, 100.0f);
    EXPECT_EQ(model.GetPosition().x, 0.0f);
    model.active = 1;
    model.Update(60.0f);
    EXPECT_FLOAT_EQ(model.countdown, 40.0f);
    EXPECT_FLOAT_EQ(model.GetPosition().x, 6.0f);
    model.Update(60.0f);
    EXPECT_FLOAT_EQ(model.countdown, -20.0f) << "the countdown may go below 0";
    EXPECT_TRUE(model.IsPlayFinished());
    model.Update(60.0f);
    // Once the countdown has passed 0 it is left alone, so further updates don't drive it lower.
    EXPECT_FLOAT_EQ(model.countdown, -20.0f);
}

TEST(OModel, BoundsComeFromTheVertices)
{
    OModel model;
    // Starts with values that no empty model should give, to show that the outputs are written and
    // not left as they were.
    OVector3 min(9.0f, 9.0f, 9.0f);
    OVector3 max(9.0f, 9.0f, 9.0f);
    float radius = 9.0f;
    OVector3 centre(9.0f, 9.0f, 9.0f);
    model.GetBoundingBox(min, max);
    model.GetBoundingSphere(radius, centre);
    EXPECT_EQ(min, OVector3());
    EXPECT_EQ(max, OVector3());
    EXPECT_EQ(radius, 0.0f);
    EXPECT_EQ(centre, OVector3());

    BuildTriangle(model, OVector3(-1.0f, 2.0f, 3.0f), OVector3(1.0f, -2.0f, 0.0f), OVector3(0.0f, 0.0f, -3.0f));
    model.GetBoundingBox(min, max);
    EXPECT_EQ(min, OVector3(-1.0f, -2.0f, -3.0f));
    EXPECT_EQ(max, OVector3(1.0f, 2.0f, 3.0f));
    model.GetBoundingSphere(radius, centre);
    EXPECT_EQ(centre, OVector3());
    // The extents are 2, 4 and 6, so the radius is 6 / 2 = 3. Half the diagonal would be about
    // 3.74, and corners of the box can therefore lie outside the sphere.
    EXPECT_EQ(radius, 3.0f) << "half the largest extent, not half the diagonal";
    EXPECT_EQ(model.sphereRadius, 3.0f);
}

TEST(OModel, ThePlaneTestMovesTheCachedSphereByTheModelMatrix)
{
    OModel model;
    BuildTriangle(model, OVector3(-1.0f, 0.0f, 0.0f), OVector3(1.0f, 0.0f, 0.0f), OVector3(0.0f, 1.0f, 0.0f));
    float radius = 0.0f;
    OVector3 centre;
    // The plane test works on the cached sphere, so this call has to come first. The extents are 2
    // and 1 and give a radius of 1.
    model.GetBoundingSphere(radius, centre);
    ASSERT_EQ(radius, 1.0f);
    O3D local;
    local.SetPosition(OVector3(0.0f, 0.0f, 5.0f));
    model.SetLocalMatrix(local);
    model.SetPosition(OVector3(0.0f, 0.0f, 1.0f));
    // The sphere centre now lies at z = 6.
    EXPECT_TRUE(model.IntersectsPlane(OVector3(0.0f, 0.0f, 4.0f), OVector3(0.0f, 0.0f, 6.5f)));
    // The distance is exactly 1, and touching counts as a hit. The normal points the other way, so
    // the side does not matter.
    EXPECT_TRUE(model.IntersectsPlane(OVector3(0.0f, 0.0f, -1.0f), OVector3(0.0f, 0.0f, 5.0f)));
    EXPECT_FALSE(model.IntersectsPlane(OVector3(0.0f, 0.0f, 1.0f), OVector3(0.0f, 0.0f, 4.9f)));
    // A zero normal is taken as x.
    EXPECT_FALSE(model.IntersectsPlane(OVector3(), OVector3(2.5f, 0.0f, 0.0f)));
    EXPECT_TRUE(model.IntersectsPlane(OVector3(), OVector3(0.5f, 0.0f, 0.0f)));
}

TEST(OModel, WorldMatricesStackTheParentsOnTheLeft)
{
    OModel root;
    root.SetScale(2.0f);
    OModel middle;
    middle.parent = &root;
    middle.SetPosition(OVector3(1.0f, 0.0f, 0.0f));
    O3D turn;
    turn.RotateZ(1.5707964f);
    // The local matrix acts before the model's own frame. In the other order the leaf would go to
    // (2, 0, 0), turn to (0, 2, 0) and end at (0, 4, 0).
    middle.SetLocalMatrix(turn);
    OModel leaf;
    leaf.parent = &middle;
    leaf.SetPosition(OVector3(1.0f, 0.0f, 0.0f));
    OMatrix4 world;
    leaf.GetWorldMatrix(world);
    // The leaf's origin: turned onto y, moved by 1 along x, then doubled.
    const OVector3 origin = world.TransformPoint(OVector3());
    EXPECT_NEAR(origin.x, 2.0f, 1e-6f);
    EXPECT_NEAR(origin.y, 2.0f, 1e-6f);
    OMatrix4 own;
    // The model matrix stops at the model itself, so the parents' turn, shift and scale are
    // missing from the result.
    leaf.GetModelMatrix(own);
    EXPECT_EQ(own.TransformPoint(OVector3()), OVector3(1.0f, 0.0f, 0.0f));
}

TEST(OModel, NamesAndPathsKeepTheirRules)
{
    OModel model;
    EXPECT_FALSE(model.HasName("x"));
    model.SetName("Bubble");
    // For a name, null means no change and an empty text removes it. A path is different: null
    // removes it as well.
    model.SetName(nullptr);
    EXPECT_STREQ(model.GetName(), "Bubble");
    EXPECT_TRUE(model.HasName("bUBBLE"));
    EXPECT_FALSE(model.HasName("Bubbl"));
    EXPECT_FALSE(model.HasName(nullptr));
    model.SetName("");
    EXPECT_EQ(model.GetName(), nullptr);

    struct Case {
        const char* given;
        const char* stored;
    };
    // One trailing separator is taken off, of either kind, so "data//" keeps one. A lone "/"
    // becomes an empty text, which is not the same as having no path.
    const Case paths[] = {{"data/models/", "data/models"}, {"data\\models\\", "data\\models"},
        {"data//", "data/"}, {"data", "data"}, {"/", ""}, {"", nullptr}, {nullptr, nullptr}};
    for (const Case& c : paths) {
        // Sets a path first, so that a null afterwards shows it was removed and not merely never
        // set.
        model.SetPath("old");
        model.SetPath(c.given);
        if (c.stored == nullptr) {
            EXPECT_EQ(model.GetPath(), nullptr) << (c.given ? c.given : "null");
        } else {
            EXPECT_STREQ(model.GetPath(), c.stored);
        }
    }
}

TEST(OModel, ACloneSharesTheNameButNotThePath)
{
    OModel prototype;
    prototype.SetName("fish");
    prototype.SetPath("data/");
    OModel clone(&prototype);
    // The pointers themselves are compared: both models use the same text, not two equal ones.
    EXPECT_EQ(clone.GetName(), prototype.GetName());
    EXPECT_EQ(clone.GetPath(), nullptr);
}

TEST(OModel, VertexArraysNumberTheCornersAcrossParts)
{
    OModel model;
    BuildStripMesh(model, {2, 3});
    model.BuildVertexArrays();
    const OMesh& mesh = model.GetMesh();
    ASSERT_EQ(mesh.vertexCount, 15);
    EXPECT_EQ(mesh.normalCount, 15);
    EXPECT_EQ(mesh.texCoordCount, 15);
    ASSERT_EQ(mesh.partCount, 2);
    const int expectedCounts[2] = {6, 9};
    // Runs on from one part to the next, because the parts share one set of arrays: part 0 uses 0
    // to 5 and part 1 uses 6 to 14.
    uint32_t next = 0;
    for (int p = 0; p < 2; ++p) {
        const OModelPart& part = mesh.parts[p];
        EXPECT_EQ(part.faceCount, 0);
        EXPECT_EQ(part.strip, 0);
        ASSERT_EQ(part.indexCount, expectedCounts[p]);
        for (int i = 0; i < part.indexCount; ++i) {
            EXPECT_EQ(part.indices[i], next++);
        }
    }
    // Corner 1 of face 1 of part 1 was vertex 4 (faces of part 1 start at 2).
    EXPECT_EQ(mesh.vertices[10], OVector3(4.0f, 8.0f, -4.0f));
    EXPECT_FLOAT_EQ(mesh.texCoords[10].x, 0.4f);
}

TEST(OModel, VertexArraysWriteZerosForMissingReferences)
{
    OModel model;
    BuildStripMesh(model, {1, 1});
    OModelFace& bare = model.GetMesh().parts[1].faces[0];
    for (int c = 0; c < 3; ++c) {
        bare.normals[c] = nullptr;
        bare.texCoords[c] = nullptr;
    }
    model.BuildVertexArrays();
    const OMesh& mesh = model.GetMesh();
    EXPECT_EQ(mesh.normals[2], OVector3(0.0f, 0.0f, 1.0f));
    // The first part takes corners 0 to 2, so 3 to 5 belong to the bare face. Corners without a
    // reference still need an entry, or the arrays would no longer run in step with the vertices.
    EXPECT_EQ(mesh.normals[3], OVector3());
    EXPECT_EQ(mesh.texCoords[5], OVector2());
}

TEST(OModel, VertexArraysLeaveClonesTheOldMesh)
{
    OModel prototype;
    BuildStripMesh(prototype, {2});
    OModel clone(&prototype);
    const OMesh* shared = &prototype.GetMesh();
    prototype.BuildVertexArrays();
    // The arrays go into a new mesh. The clone keeps the old one with its faces and is now the
    // sole holder.
    EXPECT_EQ(&clone.GetMesh(), shared);
    EXPECT_EQ(clone.GetMeshHandle().GetCount(), 1);
    EXPECT_EQ(clone.GetMesh().parts[0].faceCount, 2);
    prototype.FreeVertexArrays();
    EXPECT_EQ(prototype.GetMesh().parts[0].indexCount, 0);
    EXPECT_EQ(prototype.GetMesh().parts[0].indices, nullptr);
}

TEST(OModel, VertexArraysNeedFacesAndNoVertexTrack)
{
    OModel empty;
    empty.BuildVertexArrays();
    EXPECT_EQ(empty.GetMesh().vertexCount, 0);

    OModel animated;
    BuildStripMesh(animated, {1});
    animated.AddTrack(VertexTrack(animated));
    const OMesh* before = &animated.GetMesh();
    animated.BuildVertexArrays();
    // A vertex track addresses vertices by index. Numbering the corners anew would make its index
    // 1 mean something else, so the mesh is left as it is.
    EXPECT_EQ(&animated.GetMesh(), before);
    EXPECT_EQ(animated.GetMesh().parts[0].faceCount, 1);
}

TEST(OMesh, AllocatingDropsWhatItHeldAndClampsSmallCounts)
{
    OMesh mesh;
    ASSERT_TRUE(mesh.Allocate(4, 4, 4, 2));
    ASSERT_TRUE(mesh.parts[0].SetFaceCount(1));
    // Fewer than 3 entries can't make a triangle, so counts of 2 and 1 become 0 with null arrays.
    // The second call also drops the parts and faces of the first.
    ASSERT_TRUE(mesh.Allocate(3, 2, 1, 0));
    EXPECT_EQ(mesh.vertexCount, 3);
    EXPECT_EQ(mesh.normalCount, 0);
    EXPECT_EQ(mesh.normals, nullptr);
    EXPECT_EQ(mesh.texCoordCount, 0);
    EXPECT_EQ(mesh.partCount, 0);
    EXPECT_EQ(mesh.parts, nullptr);
}

TEST(OMesh, FacesOutsideTheArraysGetNullReferences)
{
    OMesh mesh;
    ASSERT_TRUE(mesh.Allocate(4, 0, 4, 1));
    OModelFace face;
    EXPECT_TRUE(mesh.SetFace(face, 0, 1, 3));
    EXPECT_EQ(face.vertices[2], &mesh.vertices[3]);
    EXPECT_EQ(face.normals[0], nullptr) << "the mesh has no normals";
    EXPECT_EQ(face.texCoords[1], &mesh.texCoords[1]);
    // One bad index does not stop the work: the valid corner is set, the bad ones become null, and
    // the result is false. Missing normals alone, as above, are no failure.
    EXPECT_FALSE(mesh.SetFace(face, 0, 4, -1));
    EXPECT_EQ(face.vertices[0], &mesh.vertices[0]);
    EXPECT_EQ(face.vertices[1], nullptr);
    EXPECT_EQ(face.texCoords[2], nullptr);
}

TEST(OModelPart, NewFacesDropTheIndices)
{
    OModelPart part;
    // A part is drawn from faces or from indices, so setting new faces has to discard the index
    // array.
    ASSERT_TRUE(part.AllocateIndices(6));
    ASSERT_TRUE(part.SetFaceCount(2));
    EXPECT_EQ(part.indexCount, 0);
    EXPECT_EQ(part.indices, nullptr);
    EXPECT_EQ(part.faces[1].vertices[0], nullptr);
    // A negative count is treated as 0 and frees the faces.
    ASSERT_TRUE(part.SetFaceCount(-3));
    EXPECT_EQ(part.faceCount, 0);
    EXPECT_EQ(part.faces, nullptr);
}
}

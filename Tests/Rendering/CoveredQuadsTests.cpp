#include "Rendering/DrawList/ScreenDrawListData.h"
#include "Rendering/Field/CoveredQuads.h"
#include "Rendering/Field/FieldScene.h"

#include <gmock/gmock.h>

#include <functional>

namespace corvath::test {
namespace {

using testing::ElementsAre;

/// A pass of bands across the view, each a quad of its own polygon, in the order that they are added.
struct Bands {
    FFieldStaticScene scene;
    FScreenDrawListData data;
    std::vector<u32> order;

    Bands() { data.Objects.emplace_back(); }

    /// Its six corners in the order 0, 1, 2, 1, 3, 2 of a quad's top left, top right, bottom left, bottom right.
    void addBand(float left, float right, float top, float bottom, bool textured = false, float depth = 100,
                 u32 object = 0)
    {
        const auto polygon = static_cast<u32>(data.DynamicPolygons.size());
        data.DynamicPolygons.push_back({.Texture = textured ? 0u : FFieldPolygon::kUntextured});
        const FloatVector corners[] = {
            {left, top, depth}, {right, top, depth}, {left, bottom, depth}, {right, bottom, depth}};
        for (const int corner : {0, 1, 2, 1, 3, 2}) {
            order.push_back(static_cast<u32>(data.DynamicCorners.size()));
            data.DynamicCorners.push_back({.Position = corners[corner], .Polygon = polygon, .Object = object});
        }
    }

    /// The polygons whose quads are left, one for each.
    std::vector<u32> kept()
    {
        DropCoveredQuads(scene, data, order, 0);
        std::vector<u32> polygons;
        for (size_t at = 0; at < order.size(); at += 6)
            polygons.push_back(data.DynamicCorners[order[at]].Polygon);
        return polygons;
    }
};

TEST(CoveredQuads, AQuadThatLaterUntexturedQuadsCoverTogetherIsLeftOut)
{
    Bands t;
    t.addBand(-10, 10, 0, 10, true);
    t.addBand(-10, 10, 8, 9);
    t.addBand(-20, 20, 0, 5);
    t.addBand(-10, 10, 10, 5); // Upside down, as the backdrop's bands may be.
    EXPECT_THAT(t.kept(), ElementsAre(2, 3));
    EXPECT_EQ(t.order.size(), 12u);

    // A wide window moves what stands nowhere of its own with its transform, all alike.
    Bands wide;
    wide.data.WideScene = true;
    wide.addBand(-10, 10, 0, 10);
    wide.addBand(-20, 20, -5, 15);
    wide.data.CornerHasPosition.assign(12, 0);
    EXPECT_THAT(wide.kept(), ElementsAre(1));
}

TEST(CoveredQuads, WhatIsNotCoveredWholeIsKept)
{
    const struct {
        const char* name;
        std::function<void(Bands&)> covers;
    } cases[] = {
        {"a gap between the covers", [](Bands& t) { t.addBand(-10, 10, 0, 5), t.addBand(-10, 10, 5.5f, 10); }},
        {"a narrower cover", [](Bands& t) { t.addBand(-9, 10, 0, 10); }},
        {"a textured cover", [](Bands& t) { t.addBand(-10, 10, 0, 10, true); }},
        {"a cover at another depth", [](Bands& t) { t.addBand(-10, 10, 0, 10, false, 200); }},
        {"a cover of another transform", [](Bands& t) { t.addBand(-10, 10, 0, 10, false, 100, 1); }},
        {"a quad that a wide window moves apart by where it stands",
         [](Bands& t) {
             t.addBand(-10, 10, 0, 10);
             t.data.WideScene = true;
             t.data.CornerHasPosition = {1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0};
         }},
    };
    for (const auto& each : cases) {
        Bands test;
        test.data.Objects.emplace_back();
        test.addBand(-10, 10, 0, 10);
        each.covers(test);
        EXPECT_EQ(test.kept().front(), 0u) << each.name;
    }
}

TEST(CoveredQuads, OnlyLaterQuadsOfATransformThatKeepsThemSquareCover)
{
    Bands t;
    t.addBand(-10, 10, 0, 10);
    t.addBand(-20, 20, -5, 15);
    t.addBand(-10, 10, 0, 10);
    EXPECT_THAT(t.kept(), ElementsAre(1, 2));

    Bands turned;
    turned.data.Objects[0].rows = {{{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}}};
    turned.addBand(-10, 10, 0, 10);
    turned.addBand(-20, 20, -5, 15);
    EXPECT_THAT(turned.kept(), ElementsAre(0, 1));
}

} // namespace
} // namespace corvath::test

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/resbuf.h"
#include "database/app_id.h"
#include "database/block.h"
#include "database/dim_style.h"
#include "database/extended_data.h"
#include "database/graph.h"
#include "entities/dimensions/dim_linear.h"
#include "entities/text/mtext.h"
#include "entities/text/mtext_layout.h"
#include "files/object_registrations.h"

namespace {

class DimensionTextTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterObjectFactories(); }
  void SetUp() override {
    FcDimStyle& s = *graph_.GetCurrentDimStyle();
    s.dimscale = 1.0, s.dimasz = 0.18, s.dimgap = 0.09, s.dimtxt = 1.0, s.dimtad = 0, s.dimtix = 0, s.dimtih = 1;
    s.dimjust = 0, s.dimatfit = 3, s.dimtmove = 0;
  }

  // A horizontal dimension from (0,0) to (length,0), its line at y = 5.
  FcDimRotate* Dimension(double length, const std::string& text) {
    auto* dimension = new FcDimRotate;
    dimension->SetDefPoint13({0, 0});
    dimension->SetDefPoint14({length, 0});
    dimension->SetDefPoint10({length, 5});
    dimension->SetTextOverride(text);
    graph_.AddEntity(dimension, false);
    dimension->RebuildBlock();
    return dimension;
  }
  static FcMText* BlockText(const FcDimension& dimension) {
    for (FcEntity* entity : dimension.GetDimBlock()->GetEntities()) {
      if (auto* text = dynamic_cast<FcMText*>(entity)) return text;
    }
    return nullptr;
  }

  FcGraph graph_;
};

// The width a dimension's text is given is the width its font lays it out
// at, so texts of as many characters differ as their glyphs do.
TEST_F(DimensionTextTest, TextIsAsWideAsItsFontLaysItOut) {
  std::vector<double> widths;
  for (const char* contents : {"iiii", "MMMM", "\\S1/2;"}) {
    SCOPED_TRACE(contents);
    FcMText* text = BlockText(*Dimension(40.0, contents));
    ASSERT_NE(text, nullptr);
    const double measured = text->GetLaidOutWidth();
    ASSERT_GT(measured, 0.0);
    std::array<FcPoint2d, 4> box;
    MTextRenderRequest request;
    request.box = &box;
    RenderMText(*text, request);
    EXPECT_NEAR(text->GetLaidOutWidth(), measured, 1e-9);
    widths.push_back(measured);
  }
  EXPECT_GT(widths[1], 1.5 * widths[0]);
}

// Between the extension lines there is room for the narrow text and its
// gaps but not for the wide one of as many characters: only the narrow
// one stays inside.
TEST_F(DimensionTextTest, FitFollowsTheTrueWidth) {
  const double narrow = BlockText(*Dimension(40.0, "iiii"))->GetLaidOutWidth();
  const double wide = BlockText(*Dimension(40.0, "MMMM"))->GetLaidOutWidth();
  const double length = (narrow + wide) / 2.0 + 2.0 * 0.09;
  for (const auto& [contents, inside] : {std::pair{"iiii", true}, std::pair{"MMMM", false}}) {
    SCOPED_TRACE(contents);
    const FcPoint2d at = BlockText(*Dimension(length, contents))->GetInsertionPoint();
    EXPECT_EQ(at.x > 0.0 && at.x < length && at.y == 5.0, inside) << at.x << "," << at.y;
  }
}

// A dimension shows the units, scale, precision, tolerances and prefix of
// its own overrides (as other programs write them), and the next
// dimension of the style shows the style's own again.
TEST_F(DimensionTextTest, MeasuredTextFollowsTheDimensionsOverrides) {
  FcDimStyle& style = *graph_.GetCurrentDimStyle();
  style.dimdec = 4, style.dimzin = 0, style.dimlunit = 2, style.dimlfac = 1.0, style.dimtol = 0, style.dimtolj = 1;
  style.dimtfac = 1.0, style.dimtdec = 4, style.dimalt = 0, style.dimpost = "";
  struct Case {
    const char* name;
    FcResBuf* overrides;
    const char* contents;
  };
  const Case cases[] = {
      {"none", nullptr, "\\A1;10.0000"},
      {"scale", BuildResBufList(1070, 144, 1040, 2.0, 0), "\\A1;20.0000"},
      {"places", BuildResBufList(1070, 271, 1070, 2, 0), "\\A1;10.00"},
      {"fractions",
       BuildResBufList(1070, 277, 1070, 5, 1070, 271, 1070, 2, 1070, 144, 1040, 0.125, 1070, 276, 1070, 2, 0),
       "\\A1;1 1/4"},
      {"tolerance", BuildResBufList(1070, 71, 1070, 1, 1070, 47, 1040, 0.1, 1070, 48, 1040, 0.2, 1070, 272, 1070, 2, 0),
       "\\A1;10.0000{\\H1.000000x;\\S+0.10^ -0.20;}"},
      {"limits", BuildResBufList(1070, 72, 1070, 1, 1070, 47, 1040, 0.5, 1070, 48, 1040, 0.25, 0),
       "\\A1;{\\H1.000000x;\\S10.5000^9.7500;}"},
      {"prefix", BuildResBufList(1070, 3, 1000, "<> mm", 0), "\\A1;10.0000 mm"},
      {"alternate",
       BuildResBufList(1070, 170, 1070, 1, 1070, 143, 1040, 2.0, 1070, 171, 1070, 1, 1070, 4, 1000, "[] in", 0),
       "\\A1;10.0000[20.0 in]"},
      {"none again", nullptr, "\\A1;10.0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* dimension = new FcDimRotate;
    dimension->SetDefPoint13({0, 0});
    dimension->SetDefPoint14({10, 0});
    dimension->SetDefPoint10({10, 5});
    graph_.AddEntity(dimension, false);
    if (c.overrides != nullptr) {
      dimension->GetXdata().GetForApp(graph_.GetAppIdList().FindByName("ACAD"))->SetChain(c.overrides);
    }
    dimension->RebuildBlock();
    const FcMText* text = BlockText(*dimension);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetContents(), c.contents);
  }
}

}  // namespace

/*
 * Checks ButtonFieldModel. It hit-tests a row of button rectangles and follows one lit and one
 * pressed button through pointer events, answering each event with FieldActions and a face per
 * button. Each story is replayed step by step on a fresh three-button field. After every step both
 * the returned actions and every button's image are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skin/button_field_model.h"

namespace zuno::skin {
namespace {

// Three buttons in a row with gaps between them, as the Main page's keys stand.
ButtonFieldModel Field() {
  // The rectangles are half-open: x 25 and y 19 fall outside button 0.
  return ButtonFieldModel({{0, 0, 25, 19}, {26, 0, 51, 19}, {52, 0, 77, 19}});
}

TEST(ButtonFieldModel, FindsTheButtonAtAPointAndNoneInTheGaps) {
  const ButtonFieldModel field = Field();
  EXPECT_EQ(field.ButtonAt(0, 0), 0);
  EXPECT_EQ(field.ButtonAt(24, 18), 0);
  EXPECT_EQ(field.ButtonAt(25, 5), -1) << "the gap";
  EXPECT_EQ(field.ButtonAt(26, 5), 1);
  EXPECT_EQ(field.ButtonAt(76, 5), 2);
  EXPECT_EQ(field.ButtonAt(77, 5), -1);
  EXPECT_EQ(field.ButtonAt(10, 19), -1);
  EXPECT_EQ(field.ButtonAt(-1, 5), -1);
}

// One step of a pointer's story: the event, then what the window must do and the faces.
struct Step {
  // Each kind maps to one model call in Apply, so kMoveHeld and kMoveInactive differ from kMove
  // only in the flags they pass.
  enum Kind { kMove, kMoveHeld, kMoveInactive, kDown, kUp, kCaptureLost, kLight } kind;
  int under;  // the button under the pointer (the lit one for kLight)
  FieldActions expected;
  // faces needs at least count() entries, because it is indexed by every button.
  std::vector<ButtonImage> faces;
};

// Single-letter aliases keep the face lists short enough to read as rows.
constexpr auto N = ButtonImage::kNormal;
constexpr auto O = ButtonImage::kOver;
constexpr auto D = ButtonImage::kDown;

FieldActions Apply(ButtonFieldModel& field, const Step& step) {
  switch (step.kind) {
    case Step::kMove:
      // The second OnMove argument says whether the left button is held. The third says whether
      // the application is active.
      return field.OnMove(step.under, false, true);
    case Step::kMoveHeld:
      return field.OnMove(step.under, true, true);
    case Step::kMoveInactive:
      return field.OnMove(step.under, false, false);
    case Step::kDown:
      return field.OnLeftButtonDown(step.under);
    case Step::kUp:
      return field.OnLeftButtonUp(step.under);
    case Step::kCaptureLost:
      return field.OnCaptureLost();
    case Step::kLight:
      return field.Light(step.under);
  }
  // This is reached only when kind holds a value outside the enum.
  return {};
}

TEST(ButtonFieldModel, PointerStoriesLightPressAndClickAsAButtonDoes) {
  struct Story {
    const char* name;
    std::vector<Step> steps;
  };
  // The last number of each expectation is -1 except on the release over the button that was
  // pressed, which is the click. A second move over the same button returns empty actions.
  // Releasing over another button lights that button without a click. Light with an index outside
  // the field (7) unlights the lit button without lighting another.
  const std::vector<Story> stories = {
      {"hover across two buttons and out",
       {{Step::kMove, 0, {{0}, true, false, -1, 0, -1}, {O, N, N}},
        {Step::kMove, 0, {}, {O, N, N}},
        {Step::kMove, 1, {{0, 1}, true, false, 0, 1, -1}, {N, O, N}},
        {Step::kMove, -1, {{1}, false, true, 1, -1, -1}, {N, N, N}}}},
      {"a click: pressed down, released on the button, still lit",
       {{Step::kMove, 2, {{2}, true, false, -1, 2, -1}, {N, N, O}},
        {Step::kDown, 2, {{2}, true, false, -1, -1, -1}, {N, N, D}},
        {Step::kUp, 2, {{2}, false, false, -1, -1, 2}, {N, N, O}}}},
      {"held and dragged off: no click, the capture kept until the release",
       {{Step::kMove, 0, {{0}, true, false, -1, 0, -1}, {O, N, N}},
        {Step::kDown, 0, {{0}, true, false, -1, -1, -1}, {D, N, N}},
        {Step::kMoveHeld, 1, {{0}, false, false, 0, -1, -1}, {N, N, N}},
        {Step::kMoveHeld, 0, {{0}, false, false, -1, 0, -1}, {D, N, N}},
        {Step::kMoveHeld, -1, {{0}, false, false, 0, -1, -1}, {N, N, N}},
        {Step::kUp, 1, {{1, 0}, false, false, -1, 1, -1}, {N, O, N}}}},
      {"released outside every button: no click, the capture given up",
       {{Step::kDown, 1, {{1}, true, false, -1, 1, -1}, {N, D, N}},
        {Step::kUp, -1, {{1}, false, true, 1, -1, -1}, {N, N, N}}}},
      {"a press that began elsewhere lights nothing",
       {{Step::kMoveHeld, 1, {}, {N, N, N}}, {Step::kUp, 1, {}, {N, N, N}}}},
      {"an inactive application lights nothing",
       {{Step::kMoveInactive, 1, {{}, false, true, -1, -1, -1}, {N, N, N}}}},
      {"a menu takes the capture: nothing stays lit or held",
       {{Step::kDown, 0, {{0}, true, false, -1, 0, -1}, {D, N, N}},
        {Step::kCaptureLost, -1, {{0}, false, false, 0, -1, -1}, {N, N, N}},
        {Step::kUp, 0, {}, {N, N, N}}}},
      {"lit from outside while its menu is open",
       {{Step::kLight, 2, {{2}}, {N, N, O}},
        {Step::kLight, 0, {{2, 0}}, {O, N, N}},
        {Step::kLight, 7, {{0}}, {N, N, N}},
        {Step::kLight, -1, {}, {N, N, N}}}},
  };
  // A fresh field per story keeps state from leaking between stories. The scoped traces add the
  // story name and step index to any failure.
  for (const Story& story : stories) {
    SCOPED_TRACE(story.name);
    ButtonFieldModel field = Field();
    for (std::size_t s = 0; s < story.steps.size(); ++s) {
      SCOPED_TRACE("step " + std::to_string(s));
      const Step& step = story.steps[s];
      EXPECT_EQ(Apply(field, step), step.expected);
      for (int b = 0; b < field.count(); ++b)
        EXPECT_EQ(field.ImageOf(b), step.faces[static_cast<std::size_t>(b)]) << b;
    }
  }
}

}  // namespace
}  // namespace zuno::skin
